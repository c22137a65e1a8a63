#include "tests/support/run_binary.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <fstream>
#include <random>

namespace test {
namespace {

// Reads what is ready on each open pipe; a pipe at its end is closed and set to -1.
void drain(std::array<int, 2>& fds, std::array<std::string*, 2> into, int waitMs) {
    std::array<pollfd, 2> polls{};
    for (int i = 0; i < 2; ++i) polls[i] = {fds[i], POLLIN, 0};
    if (::poll(polls.data(), polls.size(), waitMs) <= 0) return;
    for (int i = 0; i < 2; ++i) {
        if (fds[i] < 0 || !(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buf[4096];
        ssize_t n = ::read(fds[i], buf, sizeof buf);
        if (n > 0) {
            into[i]->append(buf, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            ::close(fds[i]);
            fds[i] = -1;
        }
    }
}

}  // namespace

BinaryResult runQuillmoor(const std::string& arguments, std::chrono::seconds limit) {
    // exec: the shell only splits the arguments, so the signals seen are the game's own.
    return runCommand(std::string("exec '") + QM_BINARY + "' " + arguments, limit);
}

BinaryResult runCommand(const std::string& cmd, std::chrono::seconds limit) {
    BinaryResult r;
    int outPipe[2], errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0) return r;
    if (::pipe2(errPipe, O_CLOEXEC) != 0) return r;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        int none = ::open("/dev/null", O_RDONLY);
        ::dup2(none, 0);
        ::dup2(outPipe[1], 1);
        ::dup2(errPipe[1], 2);
        ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    std::array<int, 2> fds{outPipe[0], errPipe[0]};
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (fds[0] >= 0 || fds[1] >= 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            r.timedOut = true;
            ::kill(-pid, SIGKILL);
            for (int fd : fds)
                if (fd >= 0) ::close(fd);
            break;
        }
        drain(fds, {&r.out, &r.err}, 100);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && !r.timedOut) r.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    r.output = r.out + r.err;
    return r;
}

testing::AssertionResult failedWithOneLine(const BinaryResult& r, const std::string& mentions) {
    if (r.timedOut) return testing::AssertionFailure() << "did not finish";
    std::string problems;
    if (r.signal) problems += "ended by signal " + std::to_string(r.signal) + "; ";
    if (r.exitCode != 1) problems += "exit status " + std::to_string(r.exitCode) + "; ";
    if (!r.out.empty()) problems += "stdout is not empty; ";
    if (r.err.empty() || r.err.find('\n') != r.err.size() - 1) problems += "not one line; ";
    if (r.err.find(mentions) == std::string::npos) problems += "no \"" + mentions + "\"; ";
    if (problems.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << problems << "stderr:\n" << r.err;
}

TempDir::TempDir() {
    std::random_device rd;
    path = std::filesystem::temp_directory_path() /
           ("qm-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

void TempDir::write(const std::string& name, const std::string& text) const {
    std::ofstream(path / name) << text;
}

}  // namespace test

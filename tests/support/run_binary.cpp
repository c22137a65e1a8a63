#include "tests/support/run_binary.h"

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <fstream>
#include <random>

namespace test {

BinaryResult runQuillmoor(const std::string& arguments) {
    return runCommand(std::string("'") + QM_BINARY + "' " + arguments);
}

BinaryResult runCommand(const std::string& command) {
    std::string cmd = command + " 2>&1";
    BinaryResult r{-1, ""};
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe))
        r.output.append(buf.data(), n);
    int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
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

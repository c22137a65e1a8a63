#include "engine/util/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/util/atomic_file_temporary.h"

namespace eng {
namespace {

[[noreturn]] void fail(const char* what, const std::filesystem::path& target, int error) {
    throw std::runtime_error(std::string(what) + " " + target.string() + ": " +
                             std::strerror(error));
}

bool writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Replacing a file keeps who may read it.
void keepPermissions(int fd, const std::filesystem::path& target) {
    struct stat st;
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(fd, st.st_mode & 07777);
}

// Makes the rename itself survive a power cut. Some file systems refuse to
// flush a folder; the new file is in place by then, so that is no failure.
void flushFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    AtomicTemporary tmp = createAtomicTemporary(folder);
    if (tmp.fd < 0) fail("cannot write", target, errno);
    auto abandon = [&](const char* what) {
        int error = errno;
        ::unlink(tmp.path.c_str());
        ::close(tmp.fd);
        fail(what, target, error);
    };
    keepPermissions(tmp.fd, target);
    if (!writeAll(tmp.fd, bytes)) abandon("cannot write");
    if (::fsync(tmp.fd) != 0) abandon("cannot flush");
    if (std::rename(tmp.path.c_str(), target.c_str()) != 0) abandon("cannot replace");
    flushFolder(folder);
    // Closing last keeps the lock until the temporary's name is gone.
    ::close(tmp.fd);
}

}  // namespace eng

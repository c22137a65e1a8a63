#include "engine/util/atomic_file_temporary.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <random>
#include <string>

#include "engine/util/atomic_file.h"

namespace eng {
namespace {

constexpr std::string_view kPrefix = ".qm-";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kRandomLength = 6;
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// A temporary younger than this is never swept: it may belong to a writer in
// the instant between creating the file and locking it.
constexpr double kFreshSeconds = 60;
// Where the file system cannot lock, age alone decides; no save takes this long.
constexpr double kAbandonedSeconds = 60 * 60;

// Not the game's seeded randomness: drawing from it would change a replay.
std::string randomLetters() {
    thread_local std::minstd_rand random(static_cast<unsigned>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ (::getpid() * 2654435761u)));
    std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
    std::string letters(kRandomLength, ' ');
    for (char& c : letters) c = kAlphabet[pick(random)];
    return letters;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the temporary's writer is gone: its lock is free (or, where locks do
// not work, the file is long untouched) and the name still holds that file.
bool isAbandoned(int fd, const struct stat& seen, double ageSeconds) {
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !sameFile(opened, seen)) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    return errno != EWOULDBLOCK && ageSeconds >= kAbandonedSeconds;
}

bool removeIfAbandoned(const std::filesystem::path& file) {
    struct stat seen;
    if (::lstat(file.c_str(), &seen) != 0 || !S_ISREG(seen.st_mode)) return false;
    double age = std::difftime(std::time(nullptr), seen.st_mtime);
    if (age < kFreshSeconds) return false;
    int fd = ::open(file.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return age >= kAbandonedSeconds && ::unlink(file.c_str()) == 0;
    bool removed = isAbandoned(fd, seen, age) && ::unlink(file.c_str()) == 0;
    ::close(fd);
    return removed;
}

}  // namespace

bool isAtomicTemporaryName(std::string_view name) {
    if (name.size() != kPrefix.size() + kRandomLength + kSuffix.size()) return false;
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return false;
    std::string_view letters = name.substr(kPrefix.size(), kRandomLength);
    return letters.find_first_not_of(kAlphabet) == std::string_view::npos;
}

AtomicTemporary createAtomicTemporary(const std::filesystem::path& folder) {
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::filesystem::path path =
            folder / (std::string(kPrefix) + randomLetters() + std::string(kSuffix));
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return {};
        // A file system without locks still saves; its leftovers go by age.
        ::flock(fd, LOCK_EX | LOCK_NB);
        return {fd, std::move(path)};
    }
    errno = EEXIST;
    return {};
}

std::size_t removeStaleTemporaries(const std::filesystem::path& folder) {
    std::size_t removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::filesystem::path& file = it->path();
        if (isAtomicTemporaryName(file.filename().string()) && removeIfAbandoned(file)) ++removed;
    }
    return removed;
}

}  // namespace eng

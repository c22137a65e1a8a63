#pragma once
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <filesystem>

namespace test {

// Dates a file (or a link itself, never what it points to) back by `age`, as
// if it had last been written that long ago.
inline bool makeOld(const std::filesystem::path& file, std::chrono::seconds age) {
    timespec when{std::time(nullptr) - static_cast<std::time_t>(age.count()), 0};
    const timespec times[2] = {when, when};
    return ::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace test

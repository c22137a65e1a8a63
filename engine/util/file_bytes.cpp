#include "engine/util/file_bytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace eng {

std::string readFileBytes(const std::filesystem::path& file, std::size_t maxBytes) {
    auto fail = [&](const std::string& why) {
        throw std::runtime_error("cannot read " + file.string() + ": " + why);
    };
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) fail("it is a folder");
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!f) fail(std::strerror(errno));
    std::string bytes;
    if (auto size = std::filesystem::file_size(file, ec); !ec && size <= maxBytes)
        bytes.reserve(size);
    char buffer[1 << 16];
    for (;;) {
        std::size_t n = std::fread(buffer, 1, sizeof buffer, f.get());
        if (n == 0) break;
        if (bytes.size() + n > maxBytes) fail("the file is too large");
        bytes.append(buffer, n);
    }
    if (std::ferror(f.get())) fail(std::strerror(errno));
    return bytes;
}

}  // namespace eng

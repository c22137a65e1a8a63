#include "core/files/file_name.h"

namespace Quillmoor {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 when malformed.
std::size_t decode(std::string_view s, std::size_t i, char32_t& c) {
    auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80           ? 1
                    : (b >> 5) == 0x6  ? 2
                    : (b >> 4) == 0xe  ? 3
                    : (b >> 3) == 0x1e ? 4
                                       : 0;
    if (n == 0 || i + n > s.size()) return 0;
    c = n == 1 ? b : b & (0x7f >> n);
    for (std::size_t k = 1; k < n; ++k) {
        auto cont = static_cast<unsigned char>(s[i + k]);
        if ((cont & 0xc0) != 0x80) return 0;
        c = (c << 6) | (cont & 0x3f);
    }
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kMin[n] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return 0;
    return n;
}

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
}

}  // namespace

FileNameCheck checkFileName(std::string_view typed) {
    std::string_view name = trim(typed);
    auto refuse = [](std::string why) { return FileNameCheck{{}, std::move(why)}; };
    std::size_t characters = 0;
    for (std::size_t i = 0; i < name.size();) {
        char32_t c = 0;
        std::size_t n = decode(name, i, c);
        if (n == 0) return refuse("The name is not valid text.");
        if (isControl(c)) return refuse("The name cannot contain control characters.");
        if (c == '/' || c == '\\') return refuse("The name cannot contain / or \\.");
        i += n;
        ++characters;
    }
    if (name.find("..") != std::string_view::npos) return refuse("The name cannot contain \"..\".");
    if (characters == 0 || characters > kMaxFileNameLength)
        return refuse("The name must be 1 to " + std::to_string(kMaxFileNameLength) +
                      " characters long.");
    return {std::string(name), {}};
}

}  // namespace Quillmoor

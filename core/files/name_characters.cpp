#include "core/files/name_characters.h"

#include <algorithm>
#include <iterator>

namespace Quillmoor {
namespace {

struct Range {
    char32_t first, last;
};

template <std::size_t N>
bool inRanges(char32_t c, const Range (&ranges)[N]) {
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [c](Range r) { return c >= r.first && c <= r.last; });
}

// Unicode general category Cf.
constexpr Range kFormat[] = {
    {0x00ad, 0x00ad},   {0x0600, 0x0605},   {0x061c, 0x061c},   {0x06dd, 0x06dd},
    {0x070f, 0x070f},   {0x0890, 0x0891},   {0x08e2, 0x08e2},   {0x180e, 0x180e},
    {0x200b, 0x200f},   {0x202a, 0x202e},   {0x2060, 0x2064},   {0x2066, 0x206f},
    {0xfeff, 0xfeff},   {0xfff9, 0xfffb},   {0x110bd, 0x110bd}, {0x110cd, 0x110cd},
    {0x13430, 0x1343f}, {0x1bca0, 0x1bca3}, {0x1d173, 0x1d17a}, {0xe0001, 0xe0001},
    {0xe0020, 0xe007f},
};

// Unicode space separators beyond ASCII.
constexpr Range kSpaces[] = {
    {0x00a0, 0x00a0}, {0x1680, 0x1680}, {0x2000, 0x200a},
    {0x202f, 0x202f}, {0x205f, 0x205f}, {0x3000, 0x3000},
};

// Letters and marks that show as nothing: Hangul fillers, the blank braille
// pattern, the grapheme joiner, variation selectors.
constexpr Range kBlank[] = {
    {0x034f, 0x034f}, {0x115f, 0x1160}, {0x180b, 0x180d}, {0x180f, 0x180f},   {0x2800, 0x2800},
    {0x3164, 0x3164}, {0xfe00, 0xfe0f}, {0xffa0, 0xffa0}, {0xe0100, 0xe01ef},
};

// Decodes one sequence at s[i]; returns its length, or 0 when malformed.
std::size_t decodeOne(std::string_view s, std::size_t i, char32_t& c) {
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

}  // namespace

std::optional<std::u32string> decodeUtf8(std::string_view text) {
    std::u32string chars;
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = 0;
        std::size_t n = decodeOne(text, i, c);
        if (n == 0) return std::nullopt;
        chars.push_back(c);
        i += n;
    }
    return chars;
}

std::size_t utf8Length(char32_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

bool isControlCharacter(char32_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
}

bool isSpaceCharacter(char32_t c) {
    return c == ' ' || (c >= '\t' && c <= '\r') || inRanges(c, kSpaces);
}

bool isFormatCharacter(char32_t c) {
    return inRanges(c, kFormat);
}

bool drawsNothing(char32_t c) {
    return isSpaceCharacter(c) || isFormatCharacter(c) || inRanges(c, kBlank);
}

}  // namespace Quillmoor

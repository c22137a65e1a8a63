#include "core/files/file_name.h"

#include <algorithm>
#include <optional>

#include "core/files/name_characters.h"

namespace Quillmoor {
namespace {

constexpr std::u32string_view kForbidden = U"/\\:*?\"<>|";
constexpr char32_t kZeroWidthNonJoiner = 0x200c, kZeroWidthJoiner = 0x200d;
constexpr char32_t kBlackFlag = 0x1f3f4, kFirstTag = 0xe0020, kCancelTag = 0xe007f;

FileNameCheck refuse(std::string why) {
    return {{}, std::move(why)};
}

// The joiners shape the characters on both sides (emoji sequences, Persian
// and Indic words); anywhere else they only hide.
bool joinsVisibleCharacters(std::u32string_view chars, std::size_t i) {
    if (chars[i] != kZeroWidthJoiner && chars[i] != kZeroWidthNonJoiner) return false;
    if (i == 0 || i + 1 >= chars.size()) return false;
    char32_t before = chars[i - 1], after = chars[i + 1];
    return !isSpaceCharacter(before) && !isFormatCharacter(before) && !drawsNothing(after);
}

// The tag letters and cancel tag after a black flag that make it a region's
// flag (England's, Scotland's); 0 when none follow at i.
std::size_t flagTagsLength(std::u32string_view chars, std::size_t i) {
    std::size_t n = 0;
    while (i + n < chars.size() && chars[i + n] >= kFirstTag && chars[i + n] < kCancelTag) ++n;
    return n > 0 && i + n < chars.size() && chars[i + n] == kCancelTag ? n + 1 : 0;
}

std::optional<std::string> refusedCharacter(std::u32string_view chars) {
    for (std::size_t i = 0; i < chars.size(); ++i) {
        char32_t c = chars[i];
        if (isControlCharacter(c)) return "The name cannot contain control characters.";
        if (kForbidden.find(c) != std::u32string_view::npos)
            return "The name cannot contain / \\ : * ? \" < > or |.";
        if (c == kBlackFlag) i += flagTagsLength(chars, i + 1);
        if (isFormatCharacter(c) && !joinsVisibleCharacters(chars, i))
            return "The name cannot contain invisible characters.";
    }
    return std::nullopt;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char x, char y) { return lower(x) == lower(y); });
}

// Windows opens a device instead of a file for these, in any case and whatever
// follows the first dot ("con.txt", "Nul .bp"). Returns the device's name.
std::optional<std::string_view> windowsDevice(std::string_view name) {
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    for (std::string_view device : {"CON", "PRN", "AUX", "NUL"})
        if (equalsIgnoringCase(base, device)) return base;
    if (base.size() < 4) return std::nullopt;
    std::string_view port = base.substr(0, 3), number = base.substr(3);
    if (!equalsIgnoringCase(port, "COM") && !equalsIgnoringCase(port, "LPT")) return std::nullopt;
    bool digit = number.size() == 1 && number[0] >= '1' && number[0] <= '9';
    bool superscript = number == "\xc2\xb9" || number == "\xc2\xb2" || number == "\xc2\xb3";
    return digit || superscript ? std::optional(base) : std::nullopt;
}

// Surrounding spaces of any script are dropped, not refused: nobody sees them,
// and Windows drops trailing ones itself.
std::string_view trimSpaces(std::string_view text, std::u32string_view& chars) {
    std::size_t front = 0, back = 0;
    while (!chars.empty() && isSpaceCharacter(chars.front())) {
        front += utf8Length(chars.front());
        chars.remove_prefix(1);
    }
    while (!chars.empty() && isSpaceCharacter(chars.back())) {
        back += utf8Length(chars.back());
        chars.remove_suffix(1);
    }
    return text.substr(front, text.size() - front - back);
}

}  // namespace

FileNameCheck checkFileName(std::string_view typed) {
    std::optional<std::u32string> decoded = decodeUtf8(typed);
    if (!decoded) return refuse("The name is not valid text.");
    std::u32string_view chars = *decoded;
    std::string_view name = trimSpaces(typed, chars);
    if (auto why = refusedCharacter(chars)) return refuse(*why);
    if (std::all_of(chars.begin(), chars.end(), drawsNothing))
        return refuse("The name cannot be blank.");
    if (name.find("..") != std::string_view::npos) return refuse("The name cannot contain \"..\".");
    if (name.back() == '.') return refuse("The name cannot end with a dot.");
    if (auto device = windowsDevice(name))
        return refuse("The name cannot be \"" + std::string(*device) + "\" or begin with \"" +
                      std::string(*device) + ".\": Windows keeps it for a device.");
    if (chars.size() > kMaxFileNameLength)
        return refuse("The name must be 1 to " + std::to_string(kMaxFileNameLength) +
                      " characters long.");
    if (name.size() + kMaxExtensionBytes > kMaxFileNameBytes)
        return refuse("The name is too long to be a file name; use fewer characters.");
    return {std::string(name), {}};
}

bool looksBlank(std::string_view typed) {
    std::optional<std::u32string> chars = decodeUtf8(typed);
    return chars && std::all_of(chars->begin(), chars->end(), drawsNothing);
}

}  // namespace Quillmoor

#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Quillmoor {

// The characters of strict UTF-8 text, or nothing when it is malformed
// (overlong forms, surrogates, values past U+10FFFF, cut sequences).
std::optional<std::u32string> decodeUtf8(std::string_view text);
// How many bytes the character takes in UTF-8.
std::size_t utf8Length(char32_t c);

// C0 and C1 controls and the line and paragraph separators.
bool isControlCharacter(char32_t c);
// A space of any script: ASCII white space and the Unicode space separators.
bool isSpaceCharacter(char32_t c);
// The Unicode format characters: invisible marks such as direction overrides,
// zero-width spaces and joiners, the byte-order mark and the soft hyphen.
bool isFormatCharacter(char32_t c);
// Draws nothing of its own: a space, a filler letter, a variation selector.
bool drawsNothing(char32_t c);

}  // namespace Quillmoor

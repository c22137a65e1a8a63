#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace Quillmoor {

inline constexpr std::size_t kMaxFileNameLength = 100;

// A name typed by the user, checked before it becomes a file name.
struct FileNameCheck {
    std::string name;   // the accepted name, trimmed
    std::string error;  // why the name was refused; empty when accepted
    bool ok() const { return error.empty(); }
};

// Trims surrounding white space, then refuses path separators, "..", control
// characters, text that is not UTF-8, and names outside 1..kMaxFileNameLength
// characters. An accepted name can only ever name a file inside its folder.
FileNameCheck checkFileName(std::string_view typed);

}  // namespace Quillmoor

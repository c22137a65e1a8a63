#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace Quillmoor {

inline constexpr std::size_t kMaxFileNameLength = 100;
// A name's limit on the common file systems: 255 bytes (ext4) or 255 UTF-16
// units (NTFS), which a UTF-8 byte count never exceeds.
inline constexpr std::size_t kMaxFileNameBytes = 255;
// The longest extension a user file gets: ".room" (the previews' ".png" and
// ".bp", ".p" and ".w" are shorter).
inline constexpr std::size_t kMaxExtensionBytes = 5;

// A name typed by the user, checked before it becomes a file name.
struct FileNameCheck {
    std::string name;   // the accepted name, trimmed
    std::string error;  // why the name was refused; empty when accepted
    bool ok() const { return error.empty(); }
};

// Trims surrounding spaces of any script, then refuses what could leave the
// folder or break the file on another system: path separators and the other
// characters Windows forbids, "..", a final dot, control and invisible format
// characters, Windows device names, text that is not UTF-8, a blank name, and
// names over kMaxFileNameLength characters or too long, with any extension of
// ours, for a file name. An accepted name can only ever name a file inside its
// folder, on any of the systems the game runs on.
FileNameCheck checkFileName(std::string_view typed);

// Whether the typed text shows nothing: empty, spaces of any script, fillers.
bool looksBlank(std::string_view typed);

}  // namespace Quillmoor

#pragma once
#include <string>

namespace Quillmoor {

// Whether a template can be built, asked of the loaded templates rather than
// of the disk: a gun asks it at every shot.
bool IsKnownTemplate(const std::string& resourcePath);

}  // namespace Quillmoor

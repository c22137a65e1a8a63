#pragma once
#include <string>

namespace Quillmoor {

// A stored value of a setting brought within what its control allows: clamped
// into [lowest, highest], or the fallback when it is not a finite number. A
// change is told in one warning line naming the setting.
float HeldToRange(const std::string& settingName, float value, float fallback, float lowest,
                  float highest);

}  // namespace Quillmoor

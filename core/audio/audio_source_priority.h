#pragma once

namespace Quillmoor {

// Handed to the engine's source priority, where 0 is the most important and
// 255 the least: when voices run out, collision sounds go first.
enum class AudioSourcePriority : int { UI = 0, Action = 128, Collision = 255 };

}  // namespace Quillmoor

#pragma once
#include <cstdint>
#include <span>

namespace eng {

// What the voice pool knows of one voice when a new sound asks for it.
struct VoiceState {
    bool busy = false;
    int priority = 0;  // 0 is the most important, 255 the least
    std::uint64_t startOrder = 0;
};

// The voice a new sound of `priority` gets: a free one if any; otherwise the
// least important busy voice (the earliest started among equals), provided it
// is not more important than the newcomer. -1 when the newcomer must give way.
int chooseVoice(std::span<const VoiceState> voices, int priority);

}  // namespace eng

#include "engine/audio/voice_choice.h"

namespace eng {

int chooseVoice(std::span<const VoiceState> voices, int priority) {
    int victim = -1;
    for (int i = 0; i < static_cast<int>(voices.size()); ++i) {
        const VoiceState& v = voices[i];
        if (!v.busy) return i;
        if (victim < 0) {
            victim = i;
            continue;
        }
        const VoiceState& w = voices[victim];
        if (v.priority > w.priority || (v.priority == w.priority && v.startOrder < w.startOrder))
            victim = i;
    }
    if (victim >= 0 && voices[victim].priority < priority) return -1;
    return victim;
}

}  // namespace eng

#include "engine/audio/voice_choice.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(VoiceChoice, FreeVoiceFirstThenTheLeastImportantThatIsNotMoreImportant) {
    using V = eng::VoiceState;
    struct Case {
        const char* what;
        std::vector<V> voices;
        int priority;
        int expected;
    } cases[] = {
        {"a free voice wins", {{true, 255, 1}, {false, 0, 0}, {true, 255, 2}}, 0, 1},
        {"least important is taken", {{true, 0, 1}, {true, 255, 2}, {true, 128, 3}}, 128, 1},
        {"oldest among equals", {{true, 200, 5}, {true, 200, 2}, {true, 200, 9}}, 200, 1},
        {"equal priority may take it", {{true, 128, 1}, {true, 128, 2}}, 128, 0},
        {"newcomer gives way", {{true, 0, 1}, {true, 128, 2}}, 255, -1},
        {"no voices at all", {}, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eng::chooseVoice(c.voices, c.priority), c.expected) << c.what;
}

}  // namespace

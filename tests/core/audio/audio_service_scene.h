#pragma once
#include <nlohmann/json.hpp>
#include <vector>

#include "app/game_statics.h"
#include "core/audio/audio.h"
#include "core/settings/settings.h"
#include "engine/templates/templates.h"
#include "tests/engine/audio/silent_audio_scene.h"

namespace qmtest {

// The silent scene with the sound service set up as the main scene has it.
class AudioServiceScene : public SilentAudioScene {
  protected:
    void SetUp() override {
        SilentAudioScene::SetUp();
        qm::resetGameStatics();
        nlohmann::json node = {{"name", "Audio"},
                               {"components",
                                {{{"type", "Audio"},
                                  {"fields",
                                   {{"_ambientMixer", "Ambient"},
                                    {"_soundsMixer", "Sounds"},
                                    {"_soundsParent", "Sounds"}}}}}},
                               {"children", {{{"name", "Sounds"}}}}};
        eng::GameObject* root = eng::Templates::build(scene, node, "test");
        scene.activateTree(*root);
        audio = Quillmoor::Audio::Instance;
        soundsParent = root->transform().child(0);
        ASSERT_NE(audio, nullptr);
    }
    void TearDown() override {
        SilentAudioScene::TearDown();
        qm::resetGameStatics();
    }

    std::vector<eng::AudioSource*> liveSounds() const {
        std::vector<eng::AudioSource*> out;
        for (eng::Transform* t : soundsParent->children())
            if (!t->gameObject().destroyRequested())
                out.push_back(t->gameObject().getComponent<eng::AudioSource>());
        return out;
    }

    static eng::AudioMixerGroup& sounds() { return eng::AudioMixer::group("Sounds"); }
    static eng::AudioMixerGroup& ambient() { return eng::AudioMixer::group("Ambient"); }

    Quillmoor::Audio* audio = nullptr;
    eng::Transform* soundsParent = nullptr;
};

}  // namespace qmtest

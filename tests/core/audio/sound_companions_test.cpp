#include <gtest/gtest.h>

#include <algorithm>

#include "core/audio/button_sound_player.h"
#include "core/audio/playlist.h"
#include "core/audio/sound_on_collision.h"
#include "core/services/material_properties.h"
#include "engine/ui/ui_signals.h"
#include "tests/core/audio/audio_service_scene.h"

namespace {

using Quillmoor::Settings;
using SoundCompanionsTest = qmtest::AudioServiceScene;

eng::GameObject* build(eng::Scene& scene, const nlohmann::json& node) {
    eng::GameObject* object = eng::Templates::build(scene, node, "test");
    scene.activateTree(*object);
    return object;
}

TEST_F(SoundCompanionsTest, ImpactsPlayTheMaterialSoundLouderTheHarderTheHit) {
    eng::GameObject* plank = build(
        scene, {{"name", "Plank"},
                {"components",
                 {{{"type", "PhysicsProperties"}, {"fields", {{"MaterialProperties", "Wood"}}}},
                  {{"type", "SoundOnCollision"}}}}});
    auto* listener = plank->getComponent<Quillmoor::SoundOnCollision>();
    const auto& wood = Quillmoor::MaterialProperties::Load("Wood")->CollisionSounds;
    ASSERT_EQ(listener->_collisionSounds, wood);

    struct Case {
        float sqrMagnitude, volume;
    } cases[] = {{0, 0}, {5, 0.5f}, {10, 1}, {40, 1}};
    for (const Case& c : cases) {
        listener->RecordImpact({1, 2}, c.sqrMagnitude);
        listener->PlayImpactSound();
        eng::AudioSource* s = liveSounds().back();
        EXPECT_FLOAT_EQ(s->volume, c.volume) << c.sqrMagnitude;
        EXPECT_EQ(s->priority, 255);
        EXPECT_GT(s->pitch, 0);
        EXPECT_NE(std::find(wood.begin(), wood.end(), s->clip), wood.end());
        EXPECT_EQ(s->transform().position(), (eng::Vec3{1, 2, 0}));
    }
    plank->transform().setPosition(eng::Vec2{0, 10});
    frames(1);
    EXPECT_EQ(liveSounds().back()->transform().position(), (eng::Vec3{1, 12, 0}))
        << "the sound follows the object it came from";
}

TEST_F(SoundCompanionsTest, ButtonsClickOnlyWhileTheClickSoundIsOn) {
    eng::GameObject* object = build(
        scene,
        {{"name", "Button Click"},
         {"components",
          {{{"type", "AudioSource"}, {"fields", {{"clip", "UI/Click"}, {"playOnAwake", false}}}},
           {{"type", "ButtonSoundPlayer"}}}}});
    auto* click = object->getComponent<eng::AudioSource>();

    Settings::UserInterfaceClickSound = 0;
    eng::UiSignals::ButtonPressed.raise();
    frames(1);
    EXPECT_FALSE(click->isPlaying());

    Settings::UserInterfaceClickSound = 1;
    eng::UiSignals::ButtonPressed.raise();
    EXPECT_TRUE(click->isPlaying());
    EXPECT_GE(click->pitch, 0.9f);
    EXPECT_LE(click->pitch, 1.1f);

    scene.destroy(object);
    frames(1);
    eng::UiSignals::ButtonPressed.raise();  // a destroyed player no longer listens
}

class PlaylistTest : public qmtest::SilentAudioScene {
  protected:
    Quillmoor::Playlist* playlist(std::vector<std::string> tracks) {
        nlohmann::json paths = nlohmann::json::array();
        for (auto& t : tracks) paths.push_back("Test/" + t);
        eng::GameObject* music =
            build(scene, {{"name", "Music"},
                          {"components",
                           {{{"type", "AudioSource"},
                             {"fields", {{"output", "Ambient"}, {"playOnAwake", false}}}},
                            {{"type", "Playlist"}, {"fields", {{"_audioClips", paths}}}}}}});
        return music->getComponent<Quillmoor::Playlist>();
    }
    // The tracks heard over `seconds`, one entry each time a track starts.
    std::vector<const eng::AudioClip*> listen(Quillmoor::Playlist* p, float seconds) {
        std::vector<const eng::AudioClip*> heard;
        float lastTime = 1e9f;
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            frames(1);
            eng::AudioSource* s = p->_audioSource.get();
            if (!s->isPlaying()) continue;  // between two tracks
            if (s->time() < lastTime) heard.push_back(s->clip);
            lastTime = s->time();
        }
        return heard;
    }
};

TEST_F(PlaylistTest, ASingleTrackRepeats) {
    const eng::AudioClip* track = tone("Track", 0.3f);
    Quillmoor::Playlist* p = playlist({"Track"});
    auto heard = listen(p, 1.1f);
    EXPECT_EQ(heard, (std::vector<const eng::AudioClip*>(4, track)));
    EXPECT_TRUE(p->_audioSource->isPlaying());
    EXPECT_FLOAT_EQ(p->_currentFinalPosition, 0.3f);
    // Recorded during the frame, before the frame's sound was mixed.
    EXPECT_NEAR(p->_currentTrackPosition, p->_audioSource->time() - kFrame, 1e-4);
}

TEST_F(PlaylistTest, TracksPlayInTurnStartingAfterTheRandomOne) {
    std::vector<const eng::AudioClip*> tracks = {tone("First", 0.2f), tone("Second", 0.2f),
                                                 tone("Third", 0.2f)};
    Quillmoor::Playlist* p = playlist({"First", "Second", "Third"});
    frames(1);
    int start = static_cast<int>(std::find(tracks.begin(), tracks.end(), p->_audioSource->clip) -
                                 tracks.begin());
    ASSERT_LT(start, 3);
    auto heard = listen(p, 1.18f);
    ASSERT_EQ(heard.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(heard[i], tracks[(start + i) % 3]) << i;
    EXPECT_EQ(p->_audioSource->output, &eng::AudioMixer::group("Ambient"));
}

TEST_F(SoundCompanionsTest, TheMainSceneHasTheServiceTheClickAndTheMusic) {
    const nlohmann::json& main = eng::Templates::node("Scenes/Main");
    for (const nlohmann::json& root : main["roots"])
        if (root["name"] == "Audio" || root["name"] == "Music") build(scene, root);
    Quillmoor::Audio* service = Quillmoor::Audio::Instance;
    ASSERT_NE(service, audio);
    frames(1);
    ASSERT_NE(service->ShotSound, nullptr);
    EXPECT_EQ(service->RicochetSound.size(), 3u);
    EXPECT_NE(service->MakeRandomlyPickedSound(service->RicochetSound, {}), nullptr);
    EXPECT_EQ(service->LiveSoundCount(), 1u);

    auto* music = scene.find("/Music")->getComponent<eng::AudioSource>();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip, eng::AudioClip::load("Music/Ambient"));
    EXPECT_EQ(music->output, &ambient());

    auto* click = scene.find("/Audio/Button Click")->getComponent<eng::AudioSource>();
    eng::UiSignals::ButtonPressed.raise();
    EXPECT_TRUE(click->isPlaying());
}

}  // namespace

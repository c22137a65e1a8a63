#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/templates/templates.h"
#include "tests/engine/audio/silent_audio_scene.h"

namespace {

using qmtest::SilentAudioScene;
using AudioSourceTest = SilentAudioScene;

TEST_F(AudioSourceTest, PlaysForTheClipLengthOverItsPitchInRealTime) {
    struct Case {
        float pitch;
        float groupPitch;
        float timeScale;
    } cases[] = {{1, 1, 1}, {2, 1, 1}, {0.5f, 1, 1}, {1, 0.5f, 1}, {1, 1, 0.25f}, {-1, 1, 1}};
    const eng::AudioClip* clip = tone("Half second", 0.5f);
    auto& group = eng::AudioMixer::group("Playback test");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " group " << c.groupPitch
                                        << " time scale " << c.timeScale);
        group.setFloat("Pitch", c.groupPitch);
        eng::Time::setTimeScale(c.timeScale);
        eng::AudioSource* s = source(clip);
        s->output = &group;
        s->pitch = c.pitch;
        s->play();
        float speed = std::fabs(c.pitch) * c.groupPitch;
        float start = c.pitch < 0 ? 0.5f : 0;
        float direction = c.pitch < 0 ? -1 : 1;
        EXPECT_TRUE(s->isPlaying());
        EXPECT_NEAR(s->time(), start, 1e-3);
        seconds(0.1f);
        EXPECT_NEAR(s->time(), start + direction * 0.1f * speed, 2e-3);
        float lasts = 0.5f / speed;
        seconds(lasts - 0.1f - 2 * kFrame);
        EXPECT_TRUE(s->isPlaying());
        frames(3);
        EXPECT_FALSE(s->isPlaying());
        scene.destroy(&s->gameObject());
        frames(1);
    }
}

TEST_F(AudioSourceTest, StartsWhereItWasSetAndSeeksWhilePlaying) {
    eng::AudioSource* s = source(tone("One second", 1.0f));
    s->setTime(0.6f);
    EXPECT_NEAR(s->time(), 0.6f, 1e-6);
    s->play();
    seconds(0.2f);
    EXPECT_NEAR(s->time(), 0.8f, 2e-3);
    s->setTime(0.1f);
    seconds(0.1f);
    EXPECT_NEAR(s->time(), 0.2f, 2e-3);
}

TEST_F(AudioSourceTest, LoopingKeepsPlayingPastTheEnd) {
    eng::AudioSource* s = source(tone("Quarter second", 0.25f));
    s->loop = true;
    s->play();
    seconds(0.6f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.1f, 2e-3);
}

TEST_F(AudioSourceTest, TheLeastImportantVoiceGivesWayWhenVoicesRunOut) {
    eng::AudioDevice::setVoiceCount(2);
    const eng::AudioClip* clip = tone("Long", 2.0f);
    auto play = [&](int priority) {
        eng::AudioSource* s = source(clip);
        s->priority = priority;
        s->play();
        frames(1);
        return s;
    };
    eng::AudioSource* collision = play(255);
    eng::AudioSource* action = play(128);
    eng::AudioSource* ui = play(0);
    EXPECT_FALSE(collision->isPlaying());
    EXPECT_TRUE(action->isPlaying());
    EXPECT_TRUE(ui->isPlaying());

    eng::AudioSource* late = play(255);  // everything playing matters more
    EXPECT_FALSE(late->isPlaying());
    EXPECT_TRUE(action->isPlaying());

    eng::AudioSource* another = play(128);  // equals give way oldest first
    EXPECT_FALSE(action->isPlaying());
    EXPECT_TRUE(another->isPlaying());
    EXPECT_TRUE(ui->isPlaying());

    scene.destroy(&ui->gameObject());
    frames(1);
    EXPECT_EQ(eng::AudioDevice::busyVoiceCount(), 1);
    EXPECT_TRUE(play(255)->isPlaying());
}

TEST_F(AudioSourceTest, GroupVolumeInDecibelsScalesTheOutput) {
    auto& group = eng::AudioMixer::group("Level test");
    eng::AudioSource* s = source(tone("Level", 2.0f));
    s->output = &group;
    s->play();
    frames(5);
    float full = eng::AudioDevice::lastPeak();
    ASSERT_GT(full, 0.1f);
    group.setFloat("Volume", -20);
    frames(5);
    EXPECT_NEAR(eng::AudioDevice::lastPeak() / full, 0.1f, 0.01f);
    group.setFloat("Volume", -80);
    frames(5);
    EXPECT_LT(eng::AudioDevice::lastPeak(), full * 0.001f);
}

TEST_F(AudioSourceTest, PositionalSoundsFadeAwayFromTheListener) {
    eng::Vec2 listener{0, 0};
    eng::AudioSystem::setListenerHook([&] { return listener; });
    eng::AudioSource* s = source(tone("Placed", 3.0f), {60, 0});
    auto levelWith = [&](float blend) {
        s->spatialBlend = blend;
        frames(5);
        return eng::AudioDevice::lastPeak();
    };
    s->play();
    float flat = levelWith(0);
    float far = levelWith(1);
    listener = {60, 0};
    float near = levelWith(1);
    EXPECT_LT(far, flat * 0.3f);
    EXPECT_NEAR(near, flat, flat * 0.05f);
}

TEST_F(AudioSourceTest, DestroyingTheSourceSilencesIt) {
    eng::AudioSource* s = source(tone("Long", 2.0f));
    s->play();
    frames(2);
    EXPECT_GT(eng::AudioDevice::lastPeak(), 0.1f);
    scene.destroy(&s->gameObject());
    frames(3);
    EXPECT_EQ(eng::AudioDevice::busyVoiceCount(), 0);
    EXPECT_EQ(eng::AudioDevice::lastPeak(), 0.0f);
}

TEST_F(AudioSourceTest, TemplateFieldsNameTheClipAndTheGroup) {
    nlohmann::json node = {
        {"name", "Speaker"},
        {"components",
         {{{"type", "AudioSource"},
           {"fields", {{"clip", "UI/Click"}, {"output", "Sounds"}, {"priority", 3}}}}}}};
    eng::GameObject* object = eng::Templates::build(scene, node, "test");
    scene.activateTree(*object);
    auto* s = object->getComponent<eng::AudioSource>();
    EXPECT_EQ(s->clip, eng::AudioClip::load("UI/Click"));
    EXPECT_EQ(s->output, &eng::AudioMixer::group("Sounds"));
    EXPECT_TRUE(s->isPlaying()) << "plays on awake by default";

    node["components"][0]["fields"]["clip"] = "No/Such Sound";
    EXPECT_THROW(eng::Templates::build(scene, node, "test"), eng::TemplateError);
}

}  // namespace

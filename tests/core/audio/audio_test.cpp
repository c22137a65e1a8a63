#include "core/audio/audio.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

#include "core/audio/time_scale_events.h"
#include "core/options/options_panel.h"
#include "tests/core/audio/audio_service_scene.h"

namespace {

using Quillmoor::AudioSourcePriority;
using Quillmoor::Settings;
using AudioTest = qmtest::AudioServiceScene;

TEST_F(AudioTest, MakesASourceAtThePointUnderTheSoundsParent) {
    const eng::AudioClip* clip = tone("Shot", 1.0f);
    eng::AudioSource* s =
        audio->MakeSound(clip, {3, -2}, nullptr, 0.7f, AudioSourcePriority::UI, false, 0, 0.25f);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->gameObject().name, "Shot");
    EXPECT_EQ(s->transform().parent(), soundsParent);
    EXPECT_EQ(s->transform().position(), (eng::Vec3{3, -2, 0}));
    EXPECT_EQ(s->clip, clip);
    EXPECT_EQ(s->output, &sounds());
    EXPECT_EQ(s->priority, 0);
    EXPECT_FLOAT_EQ(s->volume, 0.7f);
    EXPECT_FLOAT_EQ(s->spatialBlend, 0.25f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0, 1e-3);
}

TEST_F(AudioTest, PitchVariesAndReversedSoundsRunBackwards) {
    eng::AudioDevice::setVoiceCount(80);
    const eng::AudioClip* clip = tone("Varied", 1.0f);
    for (bool reverse : {false, true}) {
        float lowest = 10, highest = -10;
        for (int i = 0; i < 40; ++i) {
            eng::AudioSource* s =
                audio->MakeSound(clip, {}, nullptr, 1, AudioSourcePriority::Action, reverse);
            ASSERT_TRUE(s->isPlaying());
            if (reverse) {
                EXPECT_NEAR(s->time(), 1.0f, 1e-3) << "starts from the end";
            }
            lowest = std::min(lowest, s->pitch);
            highest = std::max(highest, s->pitch);
        }
        auto [low, high] = reverse ? std::pair{-1.1f, -0.9f} : std::pair{0.9f, 1.1f};
        EXPECT_GE(lowest, low) << reverse;
        EXPECT_LE(highest, high) << reverse;
        EXPECT_GT(highest - lowest, 0.1f) << "the pitch is random";
    }
}

TEST_F(AudioTest, ALengthPlaysThatLongFromARandomPlaceInTheClip) {
    const eng::AudioClip* clip = tone("Long", 3.0f);
    std::vector<float> starts;
    for (int i = 0; i < 5; ++i)
        starts.push_back(
            audio->MakeSound(clip, {}, nullptr, 1, AudioSourcePriority::Action, false, 0.3f)
                ->time());
    for (float t : starts) {
        EXPECT_GE(t, 0.0f);
        EXPECT_LE(t, 3.0f);
    }
    EXPECT_NE(starts.front(), starts.back());
    seconds(0.26f);
    EXPECT_EQ(liveSounds().size(), 5u);
    seconds(0.06f);
    EXPECT_TRUE(liveSounds().empty());
    frames(1);
    EXPECT_EQ(audio->LiveSoundCount(), 0u);
}

TEST_F(AudioTest, AFollowingSoundKeepsItsOffsetAndStaysWhenTheLeaderGoes) {
    eng::GameObject* leader = scene.createObject("Body");
    leader->transform().setPosition(eng::Vec2{2, 1});
    eng::AudioSource* s = audio->MakeSound(tone("Long", 3.0f), {3, 1}, leader);
    leader->transform().setPosition(eng::Vec2{5, 5});
    leader->transform().setRotation(90);
    frames(1);
    EXPECT_NEAR(s->transform().position().x, 5, 1e-5);
    EXPECT_NEAR(s->transform().position().y, 6, 1e-5);

    leader->transform().setRotation(180);
    frames(1);
    EXPECT_NEAR(s->transform().position().x, 4, 1e-5);
    EXPECT_NEAR(s->transform().position().y, 5, 1e-5);

    scene.destroy(leader);
    frames(3);
    ASSERT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->transform().position().x, 4, 1e-5);
    EXPECT_NEAR(s->transform().position().y, 5, 1e-5);
}

TEST_F(AudioTest, FinishedAndVanishedSoundsAreReclaimed) {
    for (int i = 0; i < 4; ++i) audio->MakeSound(tone("Short", 0.1f), {});
    eng::AudioSource* lasting = audio->MakeSound(tone("Long", 3.0f), {});
    eng::AudioSource* removed = audio->MakeSound(tone("Long", 3.0f), {});
    scene.destroy(&removed->gameObject());
    frames(2);
    EXPECT_EQ(audio->LiveSoundCount(), 5u);
    seconds(0.2f);
    EXPECT_EQ(audio->LiveSoundCount(), 1u);
    ASSERT_EQ(liveSounds().size(), 1u);
    EXPECT_EQ(liveSounds()[0], lasting);
    EXPECT_EQ(eng::AudioDevice::busyVoiceCount(), 1);
}

TEST_F(AudioTest, RandomlyPickedSoundsComeFromTheGivenClips) {
    std::vector<const eng::AudioClip*> list = {tone("A", 1.0f), tone("B", 1.0f)};
    std::array<const eng::AudioClip*, 2> array = {tone("C", 1.0f), tone("D", 1.0f)};
    std::set<const eng::AudioClip*> fromList, fromArray;
    for (int i = 0; i < 40; ++i) {
        eng::AudioSource* a = audio->MakeRandomlyPickedSound(list, {});
        eng::AudioSource* b = audio->MakeRandomlyPickedSound(array, {});
        fromList.insert(a->clip);
        fromArray.insert(b->clip);
        EXPECT_FLOAT_EQ(a->spatialBlend, 1);
    }
    EXPECT_EQ(fromList, (std::set<const eng::AudioClip*>(list.begin(), list.end())));
    EXPECT_EQ(fromArray, (std::set<const eng::AudioClip*>(array.begin(), array.end())));
    EXPECT_EQ(audio->MakeRandomlyPickedSound(std::vector<const eng::AudioClip*>{}, {}), nullptr);
}

TEST_F(AudioTest, SlowMotionSlowsTheSoundsButNotTheAmbience) {
    eng::Time::setTimeScale(0.3f);
    frames(1);  // the first frame applies the current scale
    EXPECT_FLOAT_EQ(*sounds().getFloat("Pitch"), 0.3f);

    eng::Time::setTimeScale(0.5f);
    Quillmoor::TimeScaleEvents::OnTimeScaleChanged.raise();
    EXPECT_FLOAT_EQ(*sounds().getFloat("Pitch"), 0.5f);
    EXPECT_FLOAT_EQ(*ambient().getFloat("Pitch"), 1);

    eng::AudioSource* s = audio->MakeSound(tone("Long", 3.0f), {});
    s->pitch = 1;
    seconds(0.4f);
    EXPECT_NEAR(s->time(), 0.2f, 3e-3);

    audio->setEnabled(false);  // a disabled service no longer listens
    eng::Time::setTimeScale(1);
    Quillmoor::TimeScaleEvents::OnTimeScaleChanged.raise();
    EXPECT_FLOAT_EQ(*sounds().getFloat("Pitch"), 0.5f);
}

TEST_F(AudioTest, TheOptionsVolumesSetTheGroupLevels) {
    frames(1);
    eng::AudioSource* s = audio->MakeSound(tone("Long", 3.0f), {}, nullptr, 1,
                                           AudioSourcePriority::Action, false, 0, 0);
    frames(5);
    float full = eng::AudioDevice::lastPeak();
    ASSERT_GT(full, 0.1f);

    Settings::SoundsVolume = -6;
    Settings::AmbientVolume = -30;
    Quillmoor::OptionsPanel::OnSomeSliderChanged.raise();
    EXPECT_FLOAT_EQ(*sounds().getFloat("Volume"), -6);
    EXPECT_FLOAT_EQ(*ambient().getFloat("Volume"), -30);
    frames(5);
    EXPECT_NEAR(eng::AudioDevice::lastPeak() / full, 0.5f, 0.02f);
    EXPECT_TRUE(s->isPlaying());
}

}  // namespace

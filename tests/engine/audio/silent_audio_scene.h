#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/util/random.h"

namespace qmtest {

// A scene on the silent device with a fixed frame time, so playback is repeatable.
class SilentAudioScene : public ::testing::Test {
  protected:
    static constexpr float kFrame = 0.02f;

    void SetUp() override {
        eng::Time::reset();
        eng::Random::seed(11);
        eng::AudioMixer::resetAll();
        eng::AudioSystem::setListenerHook(nullptr);
        eng::AudioDevice::openSilent();
        eng::AudioDevice::setVoiceCount(32);
    }
    void TearDown() override {
        scene.clear();
        eng::AudioDevice::close();
        eng::AudioSystem::setListenerHook(nullptr);
        eng::AudioMixer::resetAll();
        eng::Time::reset();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) scene.frame(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(std::lround(s / kFrame))); }

    // A steady 440 Hz tone of the given length, made once per name.
    static const eng::AudioClip* tone(const std::string& name, float length) {
        static std::map<std::string, const eng::AudioClip*> made;
        if (auto it = made.find(name); it != made.end()) return it->second;
        eng::PcmSound pcm;
        pcm.sampleRate = 22050;
        pcm.samples.resize(static_cast<std::size_t>(length * pcm.sampleRate));
        for (std::size_t i = 0; i < pcm.samples.size(); ++i)
            pcm.samples[i] = static_cast<std::int16_t>(
                16000 * std::sin(2 * 3.14159265 * 440 * i / pcm.sampleRate));
        return made[name] = eng::AudioClip::create("Test/" + name, std::move(pcm));
    }

    eng::AudioSource* source(const eng::AudioClip* clip, eng::Vec2 at = {}) {
        auto* object = scene.createObject(clip ? clip->name() : "Silence");
        object->transform().setPosition(at);
        auto* s = object->addComponent<eng::AudioSource>();
        s->playOnAwake = false;
        s->clip = clip;
        return s;
    }

    eng::Scene scene;
};

}  // namespace qmtest

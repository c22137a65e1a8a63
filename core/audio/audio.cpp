#include "core/audio/audio.h"

#include "core/audio/time_scale_events.h"
#include "core/options/options_panel.h"
#include "core/settings/settings.h"
#include "engine/audio/audio_fields.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/util/log.h"
#include "engine/util/random.h"

namespace Quillmoor {

eng::AudioSource* Audio::MakeSound(const eng::AudioClip* audioClip, eng::Vec2 point,
                                   eng::GameObject* leader, float volume,
                                   AudioSourcePriority audioSourcePriority, bool reverse,
                                   float length, float blend) {
    if (!audioClip) {
        eng::logWarning("a sound was asked for without a clip");
        return nullptr;
    }
    eng::GameObject* object = scene().createObject(audioClip->name(), &SoundsParent().transform());
    object->transform().setPosition(eng::Vec3{point, 0});

    auto* source = object->addComponent<eng::AudioSource>();
    source->playOnAwake = false;
    source->clip = audioClip;
    source->output = _soundsMixer;
    source->spatialBlend = blend;
    source->priority = static_cast<int>(audioSourcePriority);
    source->volume = volume;
    auto [minPitch, maxPitch] = Settings::MinMaxAudioPitch;
    source->pitch = eng::Random::range(minPitch, maxPitch) * (reverse ? -1.0f : 1.0f);
    if (length > 0) {
        source->setTime(eng::Random::range(0.0f, audioClip->length()));
        scene().destroy(object, length);
    }
    source->play();

    LiveSound sound{source, leader, {}};
    if (leader) sound.leaderOffset = eng::Vec3{leader->transform().inverseTransformPoint(point), 0};
    _audioSources.push_back(sound);
    return source;
}

eng::AudioSource* Audio::MakeRandomlyPickedSound(std::span<const eng::AudioClip* const> audioClips,
                                                 eng::Vec2 point, eng::GameObject* leader,
                                                 float volume,
                                                 AudioSourcePriority audioSourcePriority,
                                                 bool reverse) {
    if (audioClips.empty()) {
        eng::logWarning("a random sound was asked for from no clips");
        return nullptr;
    }
    const eng::AudioClip* clip = audioClips[eng::Random::range(0, int(audioClips.size()))];
    return MakeSound(clip, point, leader, volume, audioSourcePriority, reverse, 0, 1);
}

eng::AudioSource* Audio::MakeRandomlyPickedSound(
    const std::vector<const eng::AudioClip*>& audioClips, eng::Vec2 point, eng::GameObject* leader,
    float volume, AudioSourcePriority audioSourcePriority, bool reverse) {
    return MakeRandomlyPickedSound(std::span<const eng::AudioClip* const>(audioClips), point,
                                   leader, volume, audioSourcePriority, reverse);
}

void Audio::UpdateVolume() {
    ChangeExposedParameter(_ambientMixer, "Volume", Settings::AmbientVolume);
    ChangeExposedParameter(_soundsMixer, "Volume", Settings::SoundsVolume);
}

void Audio::UpdatePitch() {
    ChangeExposedParameter(_soundsMixer, "Pitch", eng::Time::timeScale());
}

void Audio::ChangeExposedParameter(eng::AudioMixerGroup* audioMixerGroup,
                                   const std::string& parameterName, float value) {
    if (!audioMixerGroup) return;
    if (!audioMixerGroup->setFloat(parameterName, value))
        eng::logWarning("the mixer group " + audioMixerGroup->name() + " has no parameter \"" +
                        parameterName + "\"");
}

eng::GameObject& Audio::SoundsParent() {
    return _soundsParent ? *_soundsParent : gameObject();
}

void Audio::ReclaimFinishedSounds() {
    std::erase_if(_audioSources, [this](const LiveSound& sound) {
        eng::AudioSource* source = sound.source.get();
        if (source && source->isPlaying()) return false;
        if (source) scene().destroy(&source->gameObject());
        return true;
    });
}

void Audio::FollowLeaders() {
    for (const LiveSound& sound : _audioSources) {
        eng::GameObject* leader = sound.leader.get();
        if (!leader) continue;
        eng::Vec2 at = leader->transform().transformPoint(sound.leaderOffset.xy());
        sound.source->transform().setPosition(eng::Vec3{at, sound.leaderOffset.z});
    }
}

void Audio::onCreated() {
    Instance = this;
}

void Audio::onEnabled() {
    OptionsPanel::OnSomeSliderChanged.add(this, [this] { UpdateVolume(); });
    TimeScaleEvents::OnTimeScaleChanged.add(this, [this] { UpdatePitch(); });
}

void Audio::onDisabled() {
    OptionsPanel::OnSomeSliderChanged.remove(this);
    TimeScaleEvents::OnTimeScaleChanged.remove(this);
}

void Audio::onFirstFrame() {
    UpdateVolume();
    UpdatePitch();
}

void Audio::onLateUpdate() {
    ReclaimFinishedSounds();
    FollowLeaders();
}

void Audio::onDestroyed() {
    if (Instance == this) Instance = nullptr;
}

QM_COMPONENT_TYPE(Audio, eng::ExecutionOrder::Default,
                  f("ShotSound", &Audio::ShotSound)("RicochetSound", &Audio::RicochetSound)(
                      "_ambientMixer", &Audio::_ambientMixer)("_soundsMixer", &Audio::_soundsMixer)(
                      "_soundsParent", &Audio::_soundsParent));

}  // namespace Quillmoor

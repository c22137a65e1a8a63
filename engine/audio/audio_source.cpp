#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_fields.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/scene/fields.h"

namespace eng {

void AudioSource::play() {
    if (!isActiveAndEnabled()) return;  // nothing would stop it again
    float at = startTime_;
    startTime_ = 0;
    startVoice(at);
}

void AudioSource::startVoice(float clipTime) {
    AudioDevice::stop(voice_);
    voice_ = {};
    if (!clip) return;
    voiceReversed_ = pitch < 0;
    float length = clip->length();
    clipTime = std::clamp(clipTime, 0.0f, length);
    float bufferOffset = voiceReversed_ ? (clipTime > 0 ? length - clipTime : 0) : clipTime;
    voice_ = AudioDevice::start(*clip, voiceReversed_, bufferOffset, std::clamp(priority, 0, 255),
                                voiceParams(AudioSystem::listenerPosition()));
}

void AudioSource::stop() {
    AudioDevice::stop(voice_);
    voice_ = {};
    startTime_ = 0;
}

bool AudioSource::isPlaying() const {
    return AudioDevice::isPlaying(voice_);
}

float AudioSource::time() const {
    if (!clip || !isPlaying()) return startTime_;
    float offset = AudioDevice::offset(voice_);
    return voiceReversed_ ? clip->length() - offset : offset;
}

void AudioSource::setTime(float seconds) {
    if (!clip) return;
    seconds = std::clamp(seconds, 0.0f, clip->length());
    if (isPlaying())
        AudioDevice::seek(voice_, voiceReversed_ ? clip->length() - seconds : seconds);
    else
        startTime_ = seconds;
}

VoiceParams AudioSource::voiceParams(Vec2 listener) const {
    VoiceParams p;
    p.gain = std::max(0.0f, volume) * groupGain(output);
    p.pitch = std::fabs(pitch) * groupPitch(output);
    float blend = clamp01(spatialBlend);
    Vec2 d = (transform().position().xy() - listener) * blend;
    p.position = {d.x, d.y, -kListenerDistance * blend};
    p.looping = loop;
    return p;
}

void AudioSource::refreshVoice(Vec2 listener) {
    if (!isPlaying()) return;
    if ((pitch < 0) != voiceReversed_) {
        startVoice(time());  // the direction changed: continue from here on the other buffer
        return;
    }
    AudioDevice::update(voice_, voiceParams(listener));
}

void AudioSource::onEnabled() {
    AudioSystem::instance().add(*this);
    if (playOnAwake && clip) play();
}

void AudioSource::onDisabled() {
    stop();
    AudioSystem::instance().remove(*this);
}

QM_COMPONENT_TYPE(
    AudioSource, ExecutionOrder::Default,
    f("clip", &AudioSource::clip)("output", &AudioSource::output)("volume", &AudioSource::volume)(
        "pitch", &AudioSource::pitch)("loop", &AudioSource::loop)("playOnAwake",
                                                                  &AudioSource::playOnAwake)(
        "priority", &AudioSource::priority)("spatialBlend", &AudioSource::spatialBlend)
        .property("time", &AudioSource::time, &AudioSource::setTime)
        .property<bool>("isPlaying", &AudioSource::isPlaying, nullptr));

}  // namespace eng

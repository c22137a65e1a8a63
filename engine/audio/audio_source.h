#pragma once
#include "engine/audio/audio_device.h"
#include "engine/scene/component.h"

namespace eng {

class AudioClip;
class AudioMixerGroup;

// Plays a clip at its object's position through a mixer group. A negative
// pitch plays the clip backwards at the absolute pitch. When voices run out,
// the least important sound (highest priority number) is dropped first.
class AudioSource : public Component {
    QM_COMPONENT(AudioSource)
  public:
    const AudioClip* clip = nullptr;
    AudioMixerGroup* output = nullptr;  // none: straight to the speakers
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;
    int priority = 128;      // 0 most important .. 255 least
    float spatialBlend = 0;  // 0 flat, 1 placed relative to the listener

    void play();
    void stop();
    bool isPlaying() const;
    // Seconds along the clip. Set before play, it is where play starts; a
    // backwards source started at 0 starts from the clip's end.
    float time() const;
    void setTime(float seconds);

    // What the device is told: level and speed with the group applied, and
    // the position relative to a listener at `listener`.
    VoiceParams voiceParams(Vec2 listener) const;
    // Brings the playing voice up to date with the fields; run every frame.
    void refreshVoice(Vec2 listener);

    void onEnabled() override;
    void onDisabled() override;

  private:
    void startVoice(float clipTime);

    VoiceHandle voice_;
    bool voiceReversed_ = false;
    float startTime_ = 0;
};

}  // namespace eng

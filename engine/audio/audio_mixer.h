#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// A mixer group that sources send their output to. It exposes two named
// parameters: "Volume" in decibels (0 leaves the level unchanged) and "Pitch"
// as a factor on the pitch of every source in the group.
class AudioMixerGroup {
  public:
    explicit AudioMixerGroup(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    // False, leaving everything unchanged, for a parameter the group lacks.
    bool setFloat(std::string_view parameter, float value);
    std::optional<float> getFloat(std::string_view parameter) const;

    float volumeDecibels() const { return volumeDecibels_; }
    float pitch() const { return pitch_; }
    // The volume as an amplitude factor.
    float linearGain() const;

  private:
    std::string name_;
    float volumeDecibels_ = 0;
    float pitch_ = 1;
};

// The process-wide mixer: groups by name, made on first mention, living for
// the process so their parameters survive a scene restart.
class AudioMixer {
  public:
    static AudioMixerGroup& group(const std::string& name);
    // Puts every group back to 0 dB and pitch 1.
    static void resetAll();
};

// Combined effect of a group on one source; a source with no group is direct.
float groupGain(const AudioMixerGroup* group);
float groupPitch(const AudioMixerGroup* group);

}  // namespace eng

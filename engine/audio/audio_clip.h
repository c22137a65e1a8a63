#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/audio/wav_reader.h"

namespace eng {

// A sound asset: PCM kept in memory, addressed by resource path under
// assets/sounds/ ("Collisions/Wood1" is assets/sounds/Collisions/Wood1.wav).
// Clips are loaded once and live for the process, so a pointer to one never
// dangles.
class AudioClip {
  public:
    // The cached clip, or nullptr (with a logged warning) when the file is
    // missing or not a WAV we can play.
    static const AudioClip* load(const std::string& resourcePath);
    // Registers a clip made in code under a resource path that is not taken yet.
    static const AudioClip* create(const std::string& resourcePath, PcmSound pcm);

    static void setDirectory(std::filesystem::path dir);
    static const std::filesystem::path& directory();

    const std::string& resourcePath() const { return resourcePath_; }
    // The last part of the resource path ("Wood1").
    const std::string& name() const { return name_; }
    const PcmSound& pcm() const { return pcm_; }
    int channels() const { return pcm_.channels; }
    int frequency() const { return pcm_.sampleRate; }
    std::size_t frames() const { return pcm_.frames(); }
    float length() const { return static_cast<float>(frames()) / pcm_.sampleRate; }
    // Distinguishes clips for the device's buffer table.
    std::uint32_t id() const { return id_; }

    AudioClip(std::string resourcePath, PcmSound pcm);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

  private:
    std::string resourcePath_;
    std::string name_;
    PcmSound pcm_;
    std::uint32_t id_;
};

}  // namespace eng

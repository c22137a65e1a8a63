#include "engine/audio/audio_mixer.h"

#include <cmath>
#include <map>
#include <memory>

namespace eng {
namespace {

std::map<std::string, std::unique_ptr<AudioMixerGroup>, std::less<>>& groups() {
    static std::map<std::string, std::unique_ptr<AudioMixerGroup>, std::less<>> all;
    return all;
}

}  // namespace

bool AudioMixerGroup::setFloat(std::string_view parameter, float value) {
    if (!std::isfinite(value)) return false;
    if (parameter == "Volume") {
        volumeDecibels_ = value;
    } else if (parameter == "Pitch") {
        pitch_ = value < 0 ? 0 : value;
    } else {
        return false;
    }
    return true;
}

std::optional<float> AudioMixerGroup::getFloat(std::string_view parameter) const {
    if (parameter == "Volume") return volumeDecibels_;
    if (parameter == "Pitch") return pitch_;
    return std::nullopt;
}

float AudioMixerGroup::linearGain() const {
    return std::pow(10.0f, volumeDecibels_ / 20.0f);
}

AudioMixerGroup& AudioMixer::group(const std::string& name) {
    auto& all = groups();
    auto it = all.find(name);
    if (it == all.end()) it = all.emplace(name, std::make_unique<AudioMixerGroup>(name)).first;
    return *it->second;
}

void AudioMixer::resetAll() {
    for (auto& [name, g] : groups()) {
        g->setFloat("Volume", 0);
        g->setFloat("Pitch", 1);
    }
}

float groupGain(const AudioMixerGroup* group) {
    return group ? group->linearGain() : 1.0f;
}

float groupPitch(const AudioMixerGroup* group) {
    return group ? group->pitch() : 1.0f;
}

}  // namespace eng

#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace eng {
namespace {
std::function<Vec2()>& listenerHook() {
    static std::function<Vec2()> hook;
    return hook;
}
}  // namespace

AudioSystem& AudioSystem::instance() {
    static AudioSystem system;
    return system;
}

void AudioSystem::setListenerHook(std::function<Vec2()> hook) {
    listenerHook() = std::move(hook);
}

Vec2 AudioSystem::listenerPosition() {
    return listenerHook() ? listenerHook()() : Vec2{};
}

void AudioSystem::add(AudioSource& source) {
    source.scene().addSystem(this);
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end())
        sources_.push_back(&source);
}

void AudioSystem::remove(AudioSource& source) {
    std::erase(sources_, &source);
}

void AudioSystem::endOfFrame() {
    Vec2 listener = listenerPosition();
    for (AudioSource* s : sources_) s->refreshVoice(listener);
    AudioDevice::advance(Time::unscaledDeltaTime());
}

}  // namespace eng

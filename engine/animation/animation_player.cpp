#include "engine/animation/animation_player.h"

#include <algorithm>

#include "engine/animation/animation_clips.h"
#include "engine/animation/animation_event_receivers.h"
#include "engine/animation/clip_events.h"
#include "engine/animation/update_mode_field.h"

namespace eng {

QM_COMPONENT_TYPE(AnimationPlayer, ExecutionOrder::Animation,
                  f.property("clips", &AnimationPlayer::clipPaths, &AnimationPlayer::setClipPaths),
                  f.property("clip", &AnimationPlayer::defaultClipField,
                             &AnimationPlayer::setDefaultClipField)(
                      "playAutomatically", &AnimationPlayer::playAutomatically)(
                      "updateMode", &AnimationPlayer::updateMode)("speed", &AnimationPlayer::speed),
                  f.property<bool>("isPlaying", &AnimationPlayer::isPlaying, nullptr),
                  f.property<float>("time", &AnimationPlayer::time, nullptr));

std::vector<std::string> AnimationPlayer::clipPaths() const {
    std::vector<std::string> out;
    for (const Entry& e : clips_) out.push_back(e.name);
    return out;
}

// From a template: resource paths, each added under its clip's name.
void AnimationPlayer::setClipPaths(std::vector<std::string> paths) {
    for (const std::string& path : paths) {
        auto clip = AnimationClips::load(path);
        if (!clip) throw FieldError("no animation clip \"" + path + "\"");
        addClip(clip, clip->name);
    }
}

void AnimationPlayer::setDefaultClipField(std::string name) {
    auto clip = getClip(name);
    if (!clip && !name.empty()) {
        clip = AnimationClips::load(name);
        if (!clip) throw FieldError("no animation clip \"" + name + "\"");
        addClip(clip, clip->name);
        name = clip->name;
    }
    clip_ = clip;
    clipName_ = clip ? name : std::string();
}

void AnimationPlayer::addClip(std::shared_ptr<const AnimationClip> clip, const std::string& name) {
    if (!clip) return;
    removeClip(name);
    clips_.push_back({name, std::move(clip)});
}

void AnimationPlayer::removeClip(const std::string& name) {
    std::erase_if(clips_, [&](const Entry& e) { return e.name == name; });
    if (clipName_ == name) {
        clip_.reset();
        clipName_.clear();
        playing_ = false;
        curves_.clear();
    }
}

std::shared_ptr<const AnimationClip> AnimationPlayer::getClip(const std::string& name) const {
    for (const Entry& e : clips_)
        if (e.name == name) return e.clip;
    return nullptr;
}

bool AnimationPlayer::play() {
    return !clipName_.empty() && play(clipName_);
}

bool AnimationPlayer::play(const std::string& name) {
    auto clip = getClip(name);
    if (!clip) return false;
    clip_ = std::move(clip);
    clipName_ = name;
    time_ = 0;
    playing_ = true;
    bindCurrent();
    return true;
}

void AnimationPlayer::stop() {
    playing_ = false;
    time_ = 0;
}

void AnimationPlayer::bindCurrent() {
    channels_.setRoot(&gameObject());
    curves_ = clip_ ? channels_.bind(*clip_) : std::vector<AnimationChannels::Curve>{};
}

void AnimationPlayer::sample() {
    if (clip_) channels_.sample(curves_, clip_->wrapTime(time_));
}

void AnimationPlayer::onEnabled() {
    if (playAutomatically && clip_ && !playing_) play();
}

void AnimationPlayer::onLateUpdate() {
    if (!playing_ || !clip_) return;
    double from = time_;
    time_ += static_cast<double>(animationDeltaTime(updateMode)) * speed;
    // Keep the clip alive through events that may remove it.
    auto clip = clip_;
    channels_.sample(curves_, clip->wrapTime(time_));
    for (const AnimationEvent* e : eventsPassed(*clip, from, time_)) {
        AnimationEvent copy = *e;
        AnimationEventReceivers::send(gameObject(), copy);
    }
}

}  // namespace eng

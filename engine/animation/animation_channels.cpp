#include "engine/animation/animation_channels.h"

#include "engine/scene/game_object.h"

namespace eng {

void AnimationChannels::setRoot(GameObject* root) {
    root_ = root;
    clear();
}

int AnimationChannels::channel(const std::string& path, AnimatedProperty property) {
    for (std::size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].property == property && paths_[i] == path) return static_cast<int>(i);
    Channel c{nullptr, property, 0};
    if (GameObject* root = root_.get())
        if (Transform* t = root->transform().find(path)) {
            c.target = &t->gameObject();
            c.defaultValue = readProperty(*t, property);
            t->markAnimated();
        }
    channels_.push_back(c);
    paths_.push_back(path);
    return static_cast<int>(channels_.size() - 1);
}

std::vector<AnimationChannels::Curve> AnimationChannels::bind(const AnimationClip& clip) {
    std::vector<Curve> out;
    out.reserve(clip.curves().size());
    for (const CurveBinding& b : clip.curves())
        out.push_back({channel(b.path, b.property), &b.curve});
    return out;
}

void AnimationChannels::write(const Channel& c, float value) {
    if (GameObject* target = c.target.get()) writeProperty(target->transform(), c.property, value);
}

void AnimationChannels::sample(const std::vector<Curve>& curves, float clipTime) {
    for (const Curve& c : curves) write(channels_[c.channel], c.curve->evaluate(clipTime));
}

void AnimationChannels::writeDefault(int channel) {
    const Channel& c = channels_[channel];
    write(c, c.defaultValue);
}

}  // namespace eng

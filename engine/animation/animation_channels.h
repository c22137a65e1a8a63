#pragma once
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/scene/object.h"

namespace eng {

class GameObject;

// The transform values a player drives below its object, each found once by
// path and property, with the value it had when first bound (its default).
class AnimationChannels {
  public:
    struct Curve {
        int channel;
        const AnimationCurve* curve;
    };

    void setRoot(GameObject* root);
    // The channel of a path and property, bound now if new.
    int channel(const std::string& path, AnimatedProperty property);
    // The clip's curves as channels; the clip must outlive the result.
    std::vector<Curve> bind(const AnimationClip& clip);
    // Writes every curve's value at a time on the clip.
    void sample(const std::vector<Curve>& curves, float clipTime);
    void writeDefault(int channel);
    std::size_t size() const { return channels_.size(); }
    void clear() {
        channels_.clear();
        paths_.clear();
    }

  private:
    // What every frame's writes read, a quarter of a cache line each; the
    // paths, read only while binding, lie apart.
    struct Channel {
        Ref<GameObject> target;
        AnimatedProperty property;
        float defaultValue = 0;
    };
    void write(const Channel& c, float value);

    Ref<GameObject> root_;
    std::vector<Channel> channels_;
    std::vector<std::string> paths_;  // by channel
};

}  // namespace eng

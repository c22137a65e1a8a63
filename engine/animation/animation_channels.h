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
    void clear() { channels_.clear(); }

  private:
    struct Channel {
        std::string path;
        AnimatedProperty property;
        Ref<GameObject> target;
        float defaultValue = 0;
    };
    void write(Channel& c, float value);

    Ref<GameObject> root_;
    std::vector<Channel> channels_;
};

}  // namespace eng

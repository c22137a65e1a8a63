#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_channels.h"
#include "engine/animation/animation_update_mode.h"
#include "engine/scene/component.h"

namespace eng {

// Plays one clip at a time from a set of named clips, writing its curves to
// the transforms below its object after the frame's updates (values the clip
// does not animate are left alone) and calling its events on the object's
// components. A clamped clip holds its last key for as long as it plays.
class AnimationPlayer final : public Component {
    QM_COMPONENT(AnimationPlayer)
  public:
    void addClip(std::shared_ptr<const AnimationClip> clip, const std::string& name);
    void removeClip(const std::string& name);
    std::shared_ptr<const AnimationClip> getClip(const std::string& name) const;
    std::size_t clipCount() const { return clips_.size(); }

    // The clip played by play() and on enabling: the last one played, or the
    // one the template names.
    const std::shared_ptr<const AnimationClip>& clip() const { return clip_; }
    const std::string& clipName() const { return clipName_; }

    bool play();
    bool play(const std::string& name);
    void stop();
    bool isPlaying() const { return playing_; }
    bool isPlaying(const std::string& name) const { return playing_ && clipName_ == name; }
    // Seconds into the playing clip.
    float time() const { return static_cast<float>(time_); }
    void setTime(float seconds) { time_ = seconds; }
    // Writes the pose of the current time now.
    void sample();

    bool playAutomatically = true;
    AnimationUpdateMode updateMode = AnimationUpdateMode::Normal;
    float speed = 1;

    void onEnabled() override;
    void onLateUpdate() override;

  private:
    struct Entry {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
    };
    std::vector<std::string> clipPaths() const;
    void setClipPaths(std::vector<std::string> paths);
    std::string defaultClipField() const { return clipName_; }
    void setDefaultClipField(std::string name);
    void bindCurrent();

    std::vector<Entry> clips_;
    std::shared_ptr<const AnimationClip> clip_;
    std::string clipName_;
    bool playing_ = false;
    double time_ = 0;
    AnimationChannels channels_;
    std::vector<AnimationChannels::Curve> curves_;
};

}  // namespace eng

#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_channels.h"
#include "engine/animation/animation_update_mode.h"
#include "engine/animation/animator_controller.h"
#include "engine/scene/component.h"

namespace eng {

// A state machine of clips: each layer plays one state of its controller at a
// time, switched by code. After the frame's updates it advances every layer,
// writes the pose below its object (later layers over earlier ones) and calls
// the events its clips passed on the components of its object
// (AnimationEventReceivers).
class Animator final : public Component {
    QM_COMPONENT(Animator)
  public:
    // As a play time: keep a state that is already playing where it is, and
    // start any other from its beginning.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    const std::string& controllerPath() const { return controllerPath_; }
    void setControllerPath(std::string resourcePath);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    void setController(std::shared_ptr<const AnimatorController> controller);

    AnimationUpdateMode updateMode = AnimationUpdateMode::Normal;
    float speed = 1;

    // Plays a state on a layer (-1: the first layer that has it) from a time
    // given as a fraction of its clip, or in seconds. False when no such state.
    bool play(const std::string& state, int layer = -1, float normalizedTime = kKeepTime);
    bool playInFixedTime(const std::string& state, int layer = -1, float seconds = kKeepTime);

    bool hasState(const std::string& state, int layer = -1) const;
    // "" when the layer does not exist.
    std::string currentStateName(int layer = 0) const;
    bool isInState(const std::string& state, int layer = 0) const;
    // Seconds into the current state, and that as passes through its clip.
    float stateTime(int layer = 0) const;
    float normalizedTime(int layer = 0) const;
    int layerCount() const { return static_cast<int>(layers_.size()); }
    // The names of the controller's clips, in its order.
    std::vector<std::string> clipNames() const;

    // Advances by `seconds` and writes the pose; update(0) just writes it.
    void update(float seconds);

    void onCreated() override;
    void onLateUpdate() override;

  private:
    struct LayerPlayback {
        int state = 0;
        double time = 0;
    };
    void bind();
    bool start(const std::string& state, int layer, double seconds, bool keepIfPlaying);
    const AnimatorController::State* current(int layer) const;
    void writeDefaults();
    const std::vector<int>& unwrittenChannels();
    std::string controllerField() const { return controllerPath_; }
    std::string currentStateField() const { return currentStateName(0); }
    float normalizedTimeField() const { return normalizedTime(0); }

    std::string controllerPath_;
    std::shared_ptr<const AnimatorController> controller_;
    std::vector<LayerPlayback> layers_;
    bool bound_ = false;
    AnimationChannels channels_;
    // Per layer, per state: its clip's curves as channels.
    std::vector<std::vector<std::vector<AnimationChannels::Curve>>> stateCurves_;
    // The channels no layer drives in the states it was in when last worked out.
    std::vector<int> unwritten_;
    std::vector<int> unwrittenFor_;
    bool unwrittenKnown_ = false;
    // All of them found in place when Transform::animatedWrites() was this.
    bool defaultsHeld_ = false;
    std::uint64_t defaultsHeldAt_ = 0;
};

}  // namespace eng

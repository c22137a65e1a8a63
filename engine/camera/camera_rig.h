#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/camera/easing.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {

class Camera;

// A named shake: how far and how long the view trembles.
struct ShakePreset {
    std::string name;
    Vec2 strength{0.2f, 0.2f};  // largest offset, world units
    float duration = 0.3f;      // seconds
    float vibrato = 25;         // direction changes per second
    float rotation = 0;         // largest turn, degrees
    bool operator==(const ShakePreset&) const = default;
};

// Moves the camera on its object: zooms over time with easing, jumps to a
// position, follows targets by weighted influence, and shakes. One rig runs
// at a time (instance()). It works on real time, so it keeps moving while the
// game's time is stopped. Shaking moves the view, never the object.
class CameraRig : public Component {
    QM_COMPONENT(CameraRig)
  public:
    static CameraRig* instance() { return instance_; }

    // Follow: the camera eases toward the targets' weighted position plus
    // `offset`; `followSmoothness` is the time to close most of the gap (0
    // snaps).
    Vec2 offset;
    float followSmoothness = 0.15f;
    std::vector<ShakePreset> shakePresets{
        {"Gun", {0.08f, 0.08f}, 0.12f, 30, 0.4f},
        {"Explosion", {0.6f, 0.6f}, 0.6f, 25, 2.0f},
    };

    // Influences weigh each axis; a target added with a duration fades in.
    void addFollowTarget(GameObject& target, float horizontalInfluence = 1,
                         float verticalInfluence = 1, float duration = 0, Vec2 targetOffset = {});
    // A target removed with a duration fades out first.
    void removeFollowTarget(GameObject& target, float duration = 0);
    void removeAllFollowTargets();
    // Live targets only: a destroyed one counts as gone at once.
    int followTargetCount() const;

    // Changes the camera's half-height by `amount` (positive shows more) over
    // `duration` seconds; 0 applies it at once, before returning.
    void zoom(float amount, float duration = 0, EaseType easing = EaseType::EaseInOut);
    bool zooming() const { return zoom_.active; }
    // Puts the camera at a point at once (its depth stays).
    void moveCameraInstantlyToPosition(Vec2 position);

    // By index into shakePresets (0 is "Gun", 1 "Explosion"), or by name;
    // unknown presets do nothing.
    void shake(int presetIndex);
    void shake(const std::string& presetName);
    void shake(const ShakePreset& preset);
    void stopShaking();
    bool shaking() const { return !shakes_.empty(); }

    Camera* camera() const;

    void onCreated() override;
    void onDisabled() override;
    void onDestroyed() override;
    void onLateUpdate() override;

  private:
    struct Target {
        Ref<GameObject> object;
        float horizontal, vertical;
        Vec2 offset;
        float weight;     // 0..1, for fading in and out
        float fadeSpeed;  // weight per second; negative while leaving
    };
    struct Zoom {
        bool active = false;
        float from = 0, amount = 0, duration = 0, elapsed = 0;
        EaseType easing = EaseType::EaseInOut;
    };
    struct Shake {
        ShakePreset preset;
        float elapsed = 0;
        Vec2 from, to;  // offsets of the current beat, before decay
        float turnFrom = 0, turnTo = 0;
        float beat = 0;
    };
    void follow(float dt);
    void runZoom(float dt);
    void runShakes(float dt);
    float random();  // in [-1, 1]

    static inline CameraRig* instance_ = nullptr;
    std::vector<Target> targets_;
    Zoom zoom_;
    std::vector<Shake> shakes_;
    std::uint64_t randomState_ = 0x2545F4914F6CDD1Dull;
};

}  // namespace eng

#include "engine/camera/camera_rig.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/scene/fields.h"
#include "engine/time/time.h"

namespace eng {

template <>
struct FieldCodec<ShakePreset> {
    static json save(const ShakePreset& p, const FieldWriteContext&) {
        return {{"name", p.name},
                {"strength", {p.strength.x, p.strength.y}},
                {"duration", p.duration},
                {"vibrato", p.vibrato},
                {"rotation", p.rotation}};
    }
    static void load(ShakePreset& p, const json& j, const FieldReadContext& ctx) {
        if (!j.is_object()) detail::fieldTypeError("a shake preset", j);
        auto number = [&](const char* key, float fallback) {
            if (!j.contains(key)) return fallback;
            if (!j[key].is_number()) detail::fieldTypeError("a number", j[key]);
            return std::max(0.0f, j[key].get<float>());
        };
        if (j.contains("name")) FieldCodec<std::string>::load(p.name, j["name"], ctx);
        if (j.contains("strength")) FieldCodec<Vec2>::load(p.strength, j["strength"], ctx);
        p.duration = number("duration", p.duration);
        p.vibrato = number("vibrato", p.vibrato);
        p.rotation = number("rotation", p.rotation);
    }
};

QM_COMPONENT_TYPE(CameraRig, ExecutionOrder::Default, f("offset", &CameraRig::offset);
                  f("followSmoothness", &CameraRig::followSmoothness);
                  f("shakePresets", &CameraRig::shakePresets));

Camera* CameraRig::camera() const {
    return getComponent<Camera>();
}

void CameraRig::onCreated() {
    instance_ = this;
}

void CameraRig::onDisabled() {
    stopShaking();
}

void CameraRig::onDestroyed() {
    if (instance_ == this) instance_ = nullptr;
}

// --- follow ----------------------------------------------------------------

void CameraRig::addFollowTarget(GameObject& target, float h, float v, float duration, Vec2 off) {
    for (Target& t : targets_)
        if (t.object.get() == &target) {
            t.horizontal = h;
            t.vertical = v;
            t.offset = off;
            t.fadeSpeed = duration > 0 ? 1 / duration : 0;
            if (duration <= 0) t.weight = 1;
            return;
        }
    targets_.push_back(
        {&target, h, v, off, duration > 0 ? 0.0f : 1.0f, duration > 0 ? 1 / duration : 0.0f});
}

void CameraRig::removeFollowTarget(GameObject& target, float duration) {
    for (auto it = targets_.begin(); it != targets_.end(); ++it)
        if (it->object.get() == &target) {
            if (duration <= 0)
                targets_.erase(it);
            else
                it->fadeSpeed = -1 / duration;
            return;
        }
}

int CameraRig::followTargetCount() const {
    return static_cast<int>(std::count_if(targets_.begin(), targets_.end(),
                                          [](const Target& t) { return !!t.object; }));
}

void CameraRig::removeAllFollowTargets() {
    targets_.clear();
}

void CameraRig::follow(float dt) {
    // Destroyed targets drop out; fading ones change weight.
    std::erase_if(targets_, [](const Target& t) { return !t.object; });
    for (Target& t : targets_) t.weight = clamp01(t.weight + t.fadeSpeed * dt);
    std::erase_if(targets_, [](const Target& t) { return t.fadeSpeed < 0 && t.weight <= 0; });
    if (targets_.empty()) return;
    Vec2 sum, weights;
    for (const Target& t : targets_) {
        Vec2 p = t.object->transform().position().xy() + t.offset;
        float wx = t.horizontal * t.weight, wy = t.vertical * t.weight;
        sum += Vec2{p.x * wx, p.y * wy};
        weights += Vec2{wx, wy};
    }
    Vec3 pos = transform().position();
    // Exponential smoothing closes the same share of the gap at any frame rate.
    float k = followSmoothness > 0 ? 1 - std::exp(-dt * 3 / followSmoothness) : 1;
    if (weights.x > 0) pos.x = lerp(pos.x, sum.x / weights.x + offset.x, k);
    if (weights.y > 0) pos.y = lerp(pos.y, sum.y / weights.y + offset.y, k);
    transform().setPosition(pos);
}

// --- zoom and moves ----------------------------------------------------------

void CameraRig::zoom(float amount, float duration, EaseType easing) {
    Camera* cam = camera();
    if (!cam) return;
    if (duration <= 0) {
        zoom_.active = false;
        cam->orthographicSize += amount;
        return;
    }
    zoom_ = {true, cam->orthographicSize, amount, duration, 0, easing};
}

void CameraRig::runZoom(float dt) {
    Camera* cam = camera();
    if (!zoom_.active || !cam) return;
    zoom_.elapsed += dt;
    float t = zoom_.elapsed / zoom_.duration;
    cam->orthographicSize = zoom_.from + zoom_.amount * ease(zoom_.easing, t);
    if (t >= 1) zoom_.active = false;
}

void CameraRig::moveCameraInstantlyToPosition(Vec2 position) {
    transform().setPosition(Vec3{position, transform().position().z});
}

// --- shake -----------------------------------------------------------------

float CameraRig::random() {
    // xorshift64*: the shake's own source, so shaking leaves the game's
    // random sequence alone.
    randomState_ ^= randomState_ >> 12;
    randomState_ ^= randomState_ << 25;
    randomState_ ^= randomState_ >> 27;
    std::uint64_t r = randomState_ * 0x2545F4914F6CDD1Dull;
    return static_cast<float>(r >> 40) / static_cast<float>(1ull << 23) - 1.0f;
}

void CameraRig::shake(int presetIndex) {
    if (presetIndex >= 0 && presetIndex < static_cast<int>(shakePresets.size()))
        shake(shakePresets[presetIndex]);
}

void CameraRig::shake(const std::string& presetName) {
    for (const ShakePreset& p : shakePresets)
        if (p.name == presetName) return shake(p);
}

void CameraRig::shake(const ShakePreset& preset) {
    if (preset.duration <= 0) return;
    Shake s;
    s.preset = preset;
    s.to = {preset.strength.x * random(), preset.strength.y * random()};
    s.turnTo = preset.rotation * random();
    shakes_.push_back(s);
}

void CameraRig::stopShaking() {
    shakes_.clear();
    if (Camera* cam = camera()) {
        cam->viewOffset = {};
        cam->viewRotation = 0;
    }
}

void CameraRig::runShakes(float dt) {
    Vec2 offset;
    float turn = 0;
    for (Shake& s : shakes_) {
        s.elapsed += dt;
        const float beatLength = s.preset.vibrato > 0 ? 1 / s.preset.vibrato : s.preset.duration;
        s.beat += dt / beatLength;
        while (s.beat >= 1) {
            s.beat -= 1;
            s.from = s.to;
            s.turnFrom = s.turnTo;
            s.to = {s.preset.strength.x * random(), s.preset.strength.y * random()};
            s.turnTo = s.preset.rotation * random();
        }
        // Smooth between beats, fading out over the duration.
        float k = ease(EaseType::EaseInOut, s.beat);
        float fade = 1 - clamp01(s.elapsed / s.preset.duration);
        fade *= fade;
        offset += lerp(s.from, s.to, k) * fade;
        turn += lerp(s.turnFrom, s.turnTo, k) * fade;
    }
    std::erase_if(shakes_, [](const Shake& s) { return s.elapsed >= s.preset.duration; });
    if (Camera* cam = camera()) {
        cam->viewOffset = offset;
        cam->viewRotation = turn;
    }
}

void CameraRig::onLateUpdate() {
    const float dt = Time::unscaledDeltaTime();
    follow(dt);
    runZoom(dt);
    if (!shakes_.empty())
        runShakes(dt);
    else if (Camera* cam = camera(); cam && (cam->viewOffset != Vec2{} || cam->viewRotation != 0))
        stopShaking();
}

}  // namespace eng

#include "creations/posimation/posimation.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace Quillmoor {
namespace {

// Euler z as the engine reports it: 0 to 360.
float reportedEulerZ(const eng::Transform& t) {
    float z = std::fmod(t.localRotation(), 360.0f);
    if (z < 0) z += 360.0f;
    return z == 360.0f ? 0.0f : z;
}

Frame frameOf(const eng::Transform& t) {
    eng::Vec3 p = t.localPosition();
    return {t.gameObject().name, {p.x, p.y, reportedEulerZ(t)}};
}

eng::Transform* handleNamed(std::span<eng::Transform* const> handles, const std::string& name) {
    for (eng::Transform* h : handles)
        if (h && h->gameObject().name == name) return h;
    return nullptr;
}

// Ascending, NaN first, as the platform sorts floats.
bool keyBefore(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && !std::isnan(b);
    return a < b;
}

}  // namespace

void Posimation::AddFrames(float time, std::span<eng::Transform* const> handles) {
    FrameList frames;
    for (eng::Transform* h : handles)
        if (h) frames.Add(frameOf(*h));
    Timeline.Add(time, std::move(frames));
}

bool Posimation::ReadFrames(float time, std::span<eng::Transform* const> handles) const {
    const FrameList* frames = Timeline.find(time);
    if (!frames) return false;
    for (const Frame& f : *frames) {
        eng::Transform* h = handleNamed(handles, f.TransformName);
        if (!h) continue;
        h->setLocalPosition({f.Properties.x, f.Properties.y, 0});
        h->setLocalRotation(f.Properties.z);
    }
    return true;
}

bool Posimation::SetFrames(float time, std::span<eng::Transform* const> handles) {
    FrameList* frames = Timeline.find(time);
    if (!frames) return false;
    for (std::size_t i = 0; i < frames->size(); ++i)
        if (eng::Transform* h = handleNamed(handles, (*frames)[i].TransformName))
            frames->Set(i, frameOf(*h));
    return true;
}

void Posimation::RemoveFrames(float time) {
    Timeline.Remove(time);
}

void Posimation::SortTimelineFramesByTime() {
    std::vector<float> keys = Timeline.keys();
    std::sort(keys.begin(), keys.end(), keyBefore);
    TimelineMap sorted;
    for (float k : keys) sorted.Add(k, std::move(*Timeline.find(k)));
    Timeline = std::move(sorted);
}

}  // namespace Quillmoor

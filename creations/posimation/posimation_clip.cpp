#include "creations/posimation/posimation_clip.h"

#include <cmath>
#include <stdexcept>

#include "core/services/extension_methods.h"
#include "creations/posimation/posimation.h"
#include "engine/scene/game_object.h"

namespace Quillmoor {

namespace {
constexpr std::string_view kSkeletonRoot = "Pose/";

// The handle's path below the skeleton root: the piece after the first "Pose/".
std::string pathBelowSkeleton(const eng::Transform& handle) {
    std::string path = ExtensionMethods::GetPath(handle);
    auto at = path.find(kSkeletonRoot);
    if (at == std::string::npos)
        throw std::invalid_argument("the handle " + path + " is not in a pose skeleton");
    std::string rest = path.substr(at + kSkeletonRoot.size());
    auto next = rest.find(kSkeletonRoot);
    return next == std::string::npos ? rest : rest.substr(0, next);
}
}  // namespace

float PosimationKeyAngle(float z) {
    float r = std::fmod(z, 360.0f);
    return r > 180 ? r - 360 : r;
}

std::shared_ptr<eng::AnimationClip> GetAnimationClip(const Posimation& posimation,
                                                     std::span<eng::Transform* const> handles) {
    auto clip = std::make_shared<eng::AnimationClip>();
    clip->wrapMode = posimation.Repeats ? eng::AnimationClip::WrapMode::Loop
                                        : eng::AnimationClip::WrapMode::ClampForever;
    for (eng::Transform* h : handles) {
        if (!h) continue;
        std::string path = pathBelowSkeleton(*h);
        const std::string& name = h->gameObject().name;
        eng::AnimationCurve x, y, z;
        posimation.Timeline.forEach([&](float time, const FrameList& frames) {
            for (const Frame& f : frames) {
                if (f.TransformName != name) continue;
                x.addKey(time, f.Properties.x);
                y.addKey(time, f.Properties.y);
                z.addKey(time, PosimationKeyAngle(f.Properties.z));
            }
        });
        // A handle no key names is left alone rather than pinned at zero.
        if (x.empty()) continue;
        clip->setCurve(path, eng::AnimatedProperty::LocalPositionX, std::move(x));
        clip->setCurve(path, eng::AnimatedProperty::LocalPositionY, std::move(y));
        clip->setCurve(path, eng::AnimatedProperty::LocalEulerAnglesZ, std::move(z));
    }
    clip->name = posimation.FileName;
    return clip;
}

}  // namespace Quillmoor

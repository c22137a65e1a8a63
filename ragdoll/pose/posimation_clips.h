#pragma once
#include <memory>
#include <span>
#include <string>

namespace eng {
class AnimationClip;
class Transform;
}  // namespace eng

namespace Quillmoor {

// Where a stickman gets the clip of a posimation it is told to play.
// Posimations are the user's creations: their files and the making of their
// clips live above the ragdoll, which sets the reader once at start-up.
class PosimationClips {
  public:
    // The clip of the named posimation over these pose handles. Throws with
    // the reason (std::runtime_error, std::invalid_argument) when it cannot.
    using Reader = std::shared_ptr<eng::AnimationClip> (*)(
        const std::string& fileName, std::span<eng::Transform* const> handles);
    // Returns true, so that it can initialise a static.
    static bool SetReader(Reader reader);
    static std::shared_ptr<eng::AnimationClip> Read(const std::string& fileName,
                                                    std::span<eng::Transform* const> handles);

  private:
    // Constant-initialised, so a reader set during static initialisation finds it ready.
    static inline constinit Reader reader_ = nullptr;
};

}  // namespace Quillmoor

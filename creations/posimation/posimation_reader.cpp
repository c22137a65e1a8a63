// Gives the stickmen the posimation files they are told to play.
#include <stdexcept>

#include "core/files/user_files.h"
#include "creations/posimation/posimation_clip.h"
#include "creations/posimation/posimation_file.h"
#include "ragdoll/pose/posimation_clips.h"

namespace Quillmoor {
namespace {

std::shared_ptr<eng::AnimationClip> readPosimationClip(const std::string& fileName,
                                                       std::span<eng::Transform* const> handles) {
    LoadResult<Posimation> loaded =
        loadPosimation(userFilePath(kPosimationsFolder, fileName, kPosimationExtension));
    if (!loaded.ok()) throw std::runtime_error(loaded.error);
    return GetAnimationClip(*loaded.value, handles);
}

[[maybe_unused]] const bool readerSet = PosimationClips::SetReader(&readPosimationClip);

}  // namespace
}  // namespace Quillmoor

#include "ragdoll/pose/posimation_clips.h"

#include <stdexcept>

#include "engine/animation/animation_clip.h"

namespace Quillmoor {

bool PosimationClips::SetReader(Reader reader) {
    reader_ = reader;
    return true;
}

std::shared_ptr<eng::AnimationClip> PosimationClips::Read(
    const std::string& fileName, std::span<eng::Transform* const> handles) {
    if (!reader_) throw std::runtime_error("no posimation reader in this build");
    return reader_(fileName, handles);
}

}  // namespace Quillmoor

#pragma once
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

namespace Quillmoor {

// Background music: plays its tracks one after another, round and round,
// starting after a randomly chosen one.
class Playlist : public eng::Component {
    QM_COMPONENT(Playlist)
  public:
    std::vector<const eng::AudioClip*> _audioClips;
    eng::Ref<eng::AudioSource> _audioSource;  // on this object unless set
    int _currentTrackIndex = 0;
    float _currentTrackPosition = 0;  // seconds into the track, for display
    float _currentFinalPosition = 0;  // the track's length

    void onCreated() override;
    void onFirstFrame() override;
    void onUpdate() override;
};

}  // namespace Quillmoor

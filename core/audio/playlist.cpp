#include "core/audio/playlist.h"

#include "engine/audio/audio_fields.h"
#include "engine/audio/audio_source.h"
#include "engine/util/random.h"

namespace Quillmoor {

void Playlist::onCreated() {
    if (!_audioSource) _audioSource = getComponent<eng::AudioSource>();
}

void Playlist::onFirstFrame() {
    _currentTrackIndex = eng::Random::range(0, static_cast<int>(_audioClips.size()));
}

void Playlist::onUpdate() {
    eng::AudioSource* source = _audioSource.get();
    if (!source || _audioClips.empty()) return;
    if (!source->isPlaying()) {
        int count = static_cast<int>(_audioClips.size());
        _currentTrackIndex = ((_currentTrackIndex + 1) % count + count) % count;
        source->clip = _audioClips[_currentTrackIndex];
        source->setTime(0);
        source->play();
    }
    _currentTrackPosition = source->time();
    _currentFinalPosition = source->clip ? source->clip->length() : 0;
}

QM_COMPONENT_TYPE(Playlist, eng::ExecutionOrder::Default,
                  f("_audioClips", &Playlist::_audioClips)("_audioSource", &Playlist::_audioSource)(
                      "_currentTrackIndex", &Playlist::_currentTrackIndex)(
                      "_currentTrackPosition",
                      &Playlist::_currentTrackPosition)("_currentFinalPosition",
                                                        &Playlist::_currentFinalPosition));

}  // namespace Quillmoor

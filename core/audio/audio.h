#pragma once
#include <span>
#include <string>
#include <vector>

#include "core/audio/audio_source_priority.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {
class AudioClip;
class AudioMixerGroup;
class AudioSource;
class GameObject;
}  // namespace eng

namespace Quillmoor {

// The scene's sound service: plays a clip at a world point, optionally
// following an object, each on its own short-lived source routed to the
// sound-effects group, whose level follows the settings and whose pitch
// follows the time scale.
class Audio : public eng::Component {
    QM_COMPONENT(Audio)
  public:
    static inline Audio* Instance = nullptr;

    const eng::AudioClip* ShotSound = nullptr;
    std::vector<const eng::AudioClip*> RicochetSound;

    eng::AudioMixerGroup* _ambientMixer = nullptr;
    eng::AudioMixerGroup* _soundsMixer = nullptr;
    eng::Ref<eng::GameObject> _soundsParent;

    // Plays `audioClip` at `point`. A `leader` makes the sound follow it;
    // `reverse` plays backwards; `length` > 0 plays only that many seconds
    // from a random place in the clip; `blend` 0 is flat, 1 fully positional.
    // The source lives until it stops; null for a missing clip.
    eng::AudioSource* MakeSound(
        const eng::AudioClip* audioClip, eng::Vec2 point, eng::GameObject* leader = nullptr,
        float volume = 1, AudioSourcePriority audioSourcePriority = AudioSourcePriority::Action,
        bool reverse = false, float length = 0, float blend = 1);
    // One clip picked uniformly at random, played whole and fully positional.
    eng::AudioSource* MakeRandomlyPickedSound(
        std::span<const eng::AudioClip* const> audioClips, eng::Vec2 point,
        eng::GameObject* leader = nullptr, float volume = 1,
        AudioSourcePriority audioSourcePriority = AudioSourcePriority::Action,
        bool reverse = false);
    eng::AudioSource* MakeRandomlyPickedSound(
        const std::vector<const eng::AudioClip*>& audioClips, eng::Vec2 point,
        eng::GameObject* leader = nullptr, float volume = 1,
        AudioSourcePriority audioSourcePriority = AudioSourcePriority::Action,
        bool reverse = false);

    void UpdateVolume();
    void UpdatePitch();
    static void ChangeExposedParameter(eng::AudioMixerGroup* audioMixerGroup,
                                       const std::string& parameterName, float value);

    // Sounds made and not yet reclaimed.
    std::size_t LiveSoundCount() const { return _audioSources.size(); }

    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;
    void onFirstFrame() override;
    void onLateUpdate() override;
    void onDestroyed() override;

  private:
    struct LiveSound {
        eng::Ref<eng::AudioSource> source;
        eng::Ref<eng::GameObject> leader;  // none, or gone: the sound stays where it is
        eng::Vec3 leaderOffset;            // the sound's position in its leader's space
    };

    eng::GameObject& SoundsParent();
    void ReclaimFinishedSounds();
    void FollowLeaders();

    std::vector<LiveSound> _audioSources;
};

}  // namespace Quillmoor

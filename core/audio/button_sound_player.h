#pragma once
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {
class AudioSource;
}

namespace Quillmoor {

// Clicks when a user-interface button is pressed, if the click sound is on.
class ButtonSoundPlayer : public eng::Component {
    QM_COMPONENT(ButtonSoundPlayer)
  public:
    eng::Ref<eng::AudioSource> _audioSource;  // the click, on this object

    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;

  private:
    void PlayClick();
};

}  // namespace Quillmoor

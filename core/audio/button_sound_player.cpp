#include "core/audio/button_sound_player.h"

#include "core/settings/settings.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/fields.h"
#include "engine/ui/ui_signals.h"
#include "engine/util/random.h"

namespace Quillmoor {

void ButtonSoundPlayer::onCreated() {
    if (!_audioSource) _audioSource = getComponent<eng::AudioSource>();
}

void ButtonSoundPlayer::onEnabled() {
    eng::UiSignals::ButtonPressed.add(this, [this] { PlayClick(); });
}

void ButtonSoundPlayer::onDisabled() {
    eng::UiSignals::ButtonPressed.remove(this);
}

void ButtonSoundPlayer::PlayClick() {
    eng::AudioSource* source = _audioSource.get();
    if (!source || Settings::UserInterfaceClickSound < 1) return;
    auto [minPitch, maxPitch] = Settings::MinMaxAudioPitch;
    source->pitch = eng::Random::range(minPitch, maxPitch);
    source->play();
}

QM_COMPONENT_TYPE(ButtonSoundPlayer, eng::ExecutionOrder::Default,
                  f("_audioSource", &ButtonSoundPlayer::_audioSource));

}  // namespace Quillmoor

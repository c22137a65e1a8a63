#include "core/shell/frames_counter.h"

#include <algorithm>
#include <cmath>

#include "core/options/options_panel.h"
#include "core/settings/settings.h"
#include "engine/scene/fields.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(FramesCounter, eng::ExecutionOrder::Default,
                  f("updateInterval", &FramesCounter::updateInterval);
                  f("_frames", &FramesCounter::_frames);
                  f("_accumulated", &FramesCounter::_accumulated);
                  f("_timeLeft", &FramesCounter::_timeLeft); f("_text", &FramesCounter::_text));

void FramesCounter::onCreated() {
    _text = getComponent<eng::ui::Text>();
    _timeLeft = updateInterval;
}

void FramesCounter::onEnabled() {
    OptionsPanel::OnSomeToggleChanged.add(this, [this] { SwitchTextVisibility(); });
}

void FramesCounter::onDisabled() {
    OptionsPanel::OnSomeToggleChanged.remove(this);
}

void FramesCounter::onFirstFrame() {
    SwitchTextVisibility();
}

void FramesCounter::SwitchTextVisibility() {
    bool on = Settings::ShowFramesPerSecond.on();
    if (eng::ui::Text* text = _text.get()) text->setEnabled(on);
    // The plate behind the text goes with it.
    if (auto* plate = getComponent<eng::ui::Image>()) plate->setEnabled(on);
}

bool FramesCounter::shown() const {
    eng::ui::Text* text = _text.get();
    return text && text->enabled();
}

void FramesCounter::onUpdate() {
    if (shown()) Count(eng::Time::unscaledDeltaTime());
}

void FramesCounter::Count(float realSeconds) {
    // The frame's rate is the time scale over the scaled frame time, which is
    // one over the real frame time, and stays defined while time stands still.
    if (!(realSeconds > 0) || !std::isfinite(realSeconds)) return;
    _frames += 1;
    _accumulated += 1 / realSeconds;
    _timeLeft -= realSeconds;
    if (_timeLeft > 0) return;
    FPS = _accumulated / static_cast<float>(_frames);
    if (eng::ui::Text* text = _text.get()) text->text = Format(FPS);
    _frames = 0;
    _accumulated = 0;
    _timeLeft = updateInterval;
}

std::string FramesCounter::Format(float fps) {
    if (!(fps > 0) || !std::isfinite(fps)) return "0";
    return std::to_string(std::lround(std::min(fps, 1e6f)));
}

}  // namespace Quillmoor

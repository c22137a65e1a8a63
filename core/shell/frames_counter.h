#pragma once
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng::ui {
class Text;
}

namespace Quillmoor {

// The frames-per-second readout: shown while the setting asks for it, it
// averages the frame rate over `updateInterval` seconds of real time. Hidden,
// it stops counting and keeps its last text; shown again, it carries on with
// the interval where it stopped.
class FramesCounter : public eng::Component {
    QM_COMPONENT(FramesCounter)
  public:
    static inline float FPS = 0;
    static void ResetStatics() { FPS = 0; }

    float updateInterval = 1;
    int _frames = 0;
    float _accumulated = 0;
    float _timeLeft = 0;
    eng::Ref<eng::ui::Text> _text;

    void SwitchTextVisibility();
    // One frame of `realSeconds`; public so that a rate can be fed directly.
    void Count(float realSeconds);
    // The readout of a rate: whole frames, "0" for none.
    static std::string Format(float fps);

    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;
    void onFirstFrame() override;
    void onUpdate() override;

  private:
    bool shown() const;
};

}  // namespace Quillmoor

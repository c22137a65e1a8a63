#pragma once
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace Quillmoor {

// The motion recorder tool: a press on a body gives it a motion recorder,
// which records while the body is dragged and then replays the path; a press
// on a body that has one takes it away again.
class PuppeterPanel : public eng::Component {
    QM_COMPONENT(PuppeterPanel)
  public:
    static inline bool _selectMessageShown = false;
    eng::Ref<eng::GameObject> Message;

    static void ResetStatics() { _selectMessageShown = false; }

    void onEnabled() override;
    void onDisabled() override;
    void onUpdate() override;

  private:
    void showMessage(bool on);
};

}  // namespace Quillmoor

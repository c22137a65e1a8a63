#pragma once
#include "engine/scene/component.h"
#include "engine/scene/event.h"

namespace Quillmoor {

// The options screen: binds its controls to settings by name and keeps them
// in the preferences store.
class OptionsPanel : public eng::Component {
    QM_COMPONENT(OptionsPanel)
  public:
    static inline eng::Event OnSomeToggleChanged;
    static inline eng::Event OnSomeSliderChanged;

    void Initialize();
};

}  // namespace Quillmoor

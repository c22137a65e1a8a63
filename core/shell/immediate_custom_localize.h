#pragma once
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng::ui {
class ScrollView;
}

namespace Quillmoor {

// A long text kept in two written-out versions (the privacy note): shows the
// Russian one while the language is Russian, the English one otherwise, and
// scrolls whichever is shown.
class ImmediateCustomLocalize : public eng::Component {
    QM_COMPONENT(ImmediateCustomLocalize)
  public:
    eng::Ref<eng::ui::ScrollView> ScrollRect;
    eng::Ref<eng::GameObject> englishPrivacy;
    eng::Ref<eng::GameObject> russianPrivacy;

    void onUpdate() override;
};

}  // namespace Quillmoor

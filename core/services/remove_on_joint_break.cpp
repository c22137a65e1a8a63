#include "core/services/remove_on_joint_break.h"

#include "core/services/fade_and_destroy.h"
#include "core/services/shrink_and_destroy.h"
#include "core/settings/settings.h"
#include "engine/scene/fields.h"

namespace Quillmoor {

void RemoveOnJointBreak::onJointBreak(eng::Joint&) {
    if (_putOutsideOfParent) transform().setParent(nullptr);
    // Broken-off pieces are garbage, so the garbage switch decides, not the stain one.
    bool remove = Settings::RemoveGarbageAutomatically.on();
    if (_fadeAndDestroy) gameObject().addComponent<FadeAndDestroy>()->RemoveAutomatically = remove;
    if (_shrinkAndDestroy)
        gameObject().addComponent<ShrinkAndDestroy>()->RemoveAutomatically = remove;
}

QM_COMPONENT_TYPE(RemoveOnJointBreak, eng::ExecutionOrder::Default,
                  f("_putOutsideOfParent",
                    &RemoveOnJointBreak::_putOutsideOfParent)("_fadeAndDestroy",
                                                              &RemoveOnJointBreak::_fadeAndDestroy)(
                      "_shrinkAndDestroy", &RemoveOnJointBreak::_shrinkAndDestroy));

}  // namespace Quillmoor

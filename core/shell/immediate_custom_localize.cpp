#include "core/shell/immediate_custom_localize.h"

#include "engine/platform/localization.h"
#include "engine/scene/fields.h"
#include "engine/ui/scroll_view.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(ImmediateCustomLocalize, eng::ExecutionOrder::Default,
                  f("ScrollRect", &ImmediateCustomLocalize::ScrollRect);
                  f("englishPrivacy", &ImmediateCustomLocalize::englishPrivacy);
                  f("russianPrivacy", &ImmediateCustomLocalize::russianPrivacy));

void ImmediateCustomLocalize::onUpdate() {
    bool russian = eng::Localization::currentLanguage() == "Russian";
    eng::GameObject* shown = (russian ? russianPrivacy : englishPrivacy).get();
    eng::GameObject* other = (russian ? englishPrivacy : russianPrivacy).get();
    if (other && other != shown && other->activeSelf()) other->setActive(false);
    if (!shown) return;
    if (!shown->activeSelf()) shown->setActive(true);
    if (eng::ui::ScrollView* view = ScrollRect.get(); view && view->content.get() != shown)
        view->content = shown;
}

}  // namespace Quillmoor

#include "engine/ui/localized_text.h"

#include "engine/platform/localization.h"
#include "engine/scene/fields.h"
#include "engine/ui/text.h"

namespace eng::ui {

void LocalizedText::refresh() {
    if (auto* text = getComponent<Text>(); text && !key.empty())
        text->text = Localization::get(key);
}

void LocalizedText::onEnabled() {
    refresh();
    Localization::languageChanged().add(this, [this] { refresh(); });
}

void LocalizedText::onDisabled() {
    Localization::languageChanged().remove(this);
}

QM_COMPONENT_TYPE(LocalizedText, ExecutionOrder::Default, f("key", &LocalizedText::key));

}  // namespace eng::ui

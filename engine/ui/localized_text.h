#pragma once
#include <string>

#include "engine/ui/widget.h"

namespace eng::ui {

// Shows the text of `key` in the current language in the Text on its
// object, and follows when the language changes.
class LocalizedText : public Widget {
    QM_COMPONENT(LocalizedText)
  public:
    std::string key;

    void refresh();
    void onEnabled() override;
    void onDisabled() override;
};

}  // namespace eng::ui

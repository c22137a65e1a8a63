#pragma once
#include <string>

#include "engine/math/vec.h"
#include "engine/scene/object.h"
#include "engine/ui/actions.h"
#include "engine/ui/selectable.h"
#include "engine/ui/value_event.h"

namespace eng::ui {

// A one-line text input. A click starts editing (keys go to it through the
// drawing layer); a press elsewhere, Enter or endEdit() finishes it and raises
// `onEndEdit` (then the template's "onEndEdit" calls, given the text).
// `onValueChanged` follows every change of the text while editing or by
// setText. Texts longer than `characterLimit` (0: no limit) are cut.
class TextField : public Selectable {
    QM_COMPONENT(TextField)
  public:
    std::string placeholder;
    int characterLimit = 0;
    float fontSize = 32;
    Color boxColor{0.20f, 0.23f, 0.29f, 1};
    Color textColor{0.91f, 0.93f, 0.95f, 1};
    ValueEvent<std::string> onValueChanged;
    ValueEvent<std::string> onEndEdit;
    TemplateCalls endEditCalls;

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    void setTextWithoutNotify(const std::string& text);

    bool editing() const { return focused() == this; }
    void beginEdit();
    void endEdit();
    // The field being edited, if any.
    static TextField* focused() { return focused_.get(); }

    void onDisabled() override;

  protected:
    void clicked(const PointerEvent&) override { beginEdit(); }

  private:
    std::string limited(const std::string& text) const;
    std::string text_;
    static inline Ref<TextField> focused_;
};

}  // namespace eng::ui

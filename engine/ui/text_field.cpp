#include "engine/ui/text_field.h"

#include "engine/ui/template_call_codec.h"

namespace eng::ui {

std::string TextField::limited(const std::string& text) const {
    if (characterLimit <= 0) return text;
    // Count characters, not bytes, so a cut never splits a UTF-8 sequence.
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (count++ == characterLimit) return text.substr(0, i);
    }
    return text;
}

void TextField::setText(const std::string& text) {
    std::string before = text_;
    setTextWithoutNotify(text);
    if (text_ != before) onValueChanged.raise(text_);
}

void TextField::setTextWithoutNotify(const std::string& text) {
    text_ = limited(text);
}

void TextField::beginEdit() {
    if (editing()) return;
    if (TextField* other = focused()) other->endEdit();
    focused_ = this;
}

void TextField::endEdit() {
    if (!editing()) return;
    focused_.reset();
    onEndEdit.raise(text_);
    CallArgument arg;
    arg.text = text_;
    Actions::invoke(endEditCalls, arg);
}

void TextField::onDisabled() {
    Selectable::onDisabled();
    endEdit();
}

QM_COMPONENT_TYPE(TextField, ExecutionOrder::Default, f("interactable", &TextField::interactable);
                  f.property("text", &TextField::text, &TextField::setTextWithoutNotify);
                  f("placeholder", &TextField::placeholder);
                  f("characterLimit", &TextField::characterLimit);
                  f("fontSize", &TextField::fontSize); f("boxColor", &TextField::boxColor);
                  f("textColor", &TextField::textColor); f("onEndEdit", &TextField::endEditCalls));

}  // namespace eng::ui

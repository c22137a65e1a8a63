#include "engine/ui/dropdown.h"

#include "engine/ui/template_call_codec.h"

namespace eng::ui {

int Dropdown::value() const {
    return value_ >= 0 && value_ < static_cast<int>(options.size()) ? value_ : -1;
}

void Dropdown::setValue(int index) {
    int before = value();
    value_ = index;
    if (value() == before) return;
    onValueChanged.raise(value());
    CallArgument arg;
    arg.number = static_cast<float>(value());
    arg.text = selectedText();
    Actions::invoke(changeCalls, arg);
}

std::string Dropdown::selectedText() const {
    int v = value();
    return v < 0 ? std::string() : options[v];
}

int Dropdown::indexOf(const std::string& option) const {
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i] == option) return static_cast<int>(i);
    return -1;
}

std::vector<ScreenRect> Dropdown::rowRects(const ScreenRect& box, float screenHeight) const {
    std::vector<ScreenRect> rows;
    float total = box.height * static_cast<float>(options.size());
    bool below = box.y + box.height + total <= screenHeight || box.y - total < 0;
    float y = below ? box.y + box.height : box.y - total;
    for (std::size_t i = 0; i < options.size(); ++i)
        rows.push_back({box.x, y + box.height * static_cast<float>(i), box.width, box.height});
    return rows;
}

void Dropdown::clicked(const PointerEvent& e) {
    if (e.option >= 0) {
        setExpanded(false);
        setValue(e.option);
    } else if (e.option == PointerEvent::kOutsideList) {
        setExpanded(false);
    } else {
        setExpanded(!expanded_);
    }
}

void Dropdown::onDisabled() {
    Selectable::onDisabled();
    expanded_ = false;
}

QM_COMPONENT_TYPE(Dropdown, ExecutionOrder::Default, f("interactable", &Dropdown::interactable);
                  f("options", &Dropdown::options);
                  f.property("value", &Dropdown::value, &Dropdown::setValueWithoutNotify);
                  f("fontSize", &Dropdown::fontSize); f("boxColor", &Dropdown::boxColor);
                  f("listColor", &Dropdown::listColor); f("textColor", &Dropdown::textColor);
                  f("highlightColor", &Dropdown::highlightColor);
                  f("onValueChanged", &Dropdown::changeCalls));

}  // namespace eng::ui

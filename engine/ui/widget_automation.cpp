#include "engine/ui/widget_automation.h"

#include <nlohmann/json.hpp>

#include "engine/ui/colour_picker.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/slider.h"
#include "engine/ui/switch.h"
#include "engine/ui/text_field.h"
#include "engine/ui/ui_frame.h"
#include "engine/ui/widget_path.h"

namespace eng::ui {
namespace {

using json = nlohmann::json;

GameObject& widgetAt(const Scene& scene, const std::string& path) {
    GameObject* w = findWidget(scene, path);
    if (!w) throw WidgetError("no active widget \"" + path + "\"");
    return *w;
}

void requireInteractable(const Selectable& s, const std::string& path) {
    if (!s.isInteractable()) throw WidgetError("widget \"" + path + "\" is not interactable");
}

void setSlider(Slider& s, const json& v, const std::string& path) {
    if (!v.is_number()) throw WidgetError("slider \"" + path + "\" takes a number");
    s.setValue(v.get<float>());
    s.release();
}

void setSwitch(Switch& s, const json& v, const std::string& path) {
    if (!v.is_boolean() && !v.is_number())
        throw WidgetError("switch \"" + path + "\" takes true or false");
    s.setIsOn(v.is_boolean() ? v.get<bool>() : v.get<double>() > 0);
}

void setDropdown(Dropdown& d, const json& v, const std::string& path) {
    int index = -1;
    if (v.is_string()) index = d.indexOf(v.get<std::string>());
    if (v.is_number_integer()) index = v.get<int>();
    if (index < 0 || index >= static_cast<int>(d.options.size()))
        throw WidgetError("drop-down \"" + path + "\" has no option " + v.dump());
    d.setValue(index);
}

void setTextField(TextField& f, const json& v, const std::string& path) {
    if (!v.is_string()) throw WidgetError("text field \"" + path + "\" takes a text");
    f.beginEdit();
    f.setText(v.get<std::string>());
    f.endEdit();
}

void setColour(ColourPicker& p, const json& v, const std::string& path) {
    if (!v.is_array() || v.size() < 3 || v.size() > 4)
        throw WidgetError("colour picker \"" + path + "\" takes [r, g, b] or [r, g, b, a]");
    float c[4]{1, 1, 1, 1};
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) throw WidgetError("colour picker \"" + path + "\" takes numbers");
        c[i] = v[i].get<float>();
    }
    p.setColor({c[0], c[1], c[2], c[3]});
}

}  // namespace

void clickWidget(const Scene& scene, const std::string& path) {
    GameObject& w = widgetAt(scene, path);
    if (auto* s = w.getComponent<Selectable>()) requireInteractable(*s, path);
    if (!EventSystem::click(w)) throw WidgetError("widget \"" + path + "\" cannot be pressed");
}

void setWidget(const Scene& scene, const std::string& path, const json& value) {
    GameObject& w = widgetAt(scene, path);
    if (auto* s = w.getComponent<Selectable>()) requireInteractable(*s, path);
    if (auto* s = w.getComponent<Slider>()) return setSlider(*s, value, path);
    if (auto* s = w.getComponent<Switch>()) return setSwitch(*s, value, path);
    if (auto* d = w.getComponent<Dropdown>()) return setDropdown(*d, value, path);
    if (auto* f = w.getComponent<TextField>()) return setTextField(*f, value, path);
    if (auto* p = w.getComponent<ColourPicker>()) return setColour(*p, value, path);
    throw WidgetError("widget \"" + path + "\" holds no value to set");
}

}  // namespace eng::ui

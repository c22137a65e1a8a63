#pragma once
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/object.h"

namespace eng::ui {

// What a template call hands to its action: the fixed argument written in the
// template, or else the value the widget raised its event with.
struct CallArgument {
    float number = 0;
    std::string text;
    Ref<GameObject> object;
};

// A call written in a template, bound to a widget's event: an action of a
// component on the target object, e.g.
//   {"target": "/Canvas/Options Panel", "call": "OptionsPanel.ResetToDefaults"}
// with an optional fixed "number", "text" or "object" argument. Without a
// "target" the widget's own object is meant. "GameObject.SetActive" and
// "GameObject.ToggleActive" act on the target object itself.
struct TemplateCall {
    Ref<GameObject> target;
    std::string action;
    std::optional<CallArgument> argument;
};
using TemplateCalls = std::vector<TemplateCall>;

// The actions that templates may call, by "Type.Method".
class Actions {
  public:
    using Fn = std::function<void(GameObject& target, const CallArgument&)>;
    static bool define(const std::string& action, Fn fn);
    static bool exists(const std::string& action);
    // Runs each call in order; a missing target or component is logged and skipped.
    static void invoke(const TemplateCalls& calls, const CallArgument& value);
};

namespace detail {
template <class C>
using Method = std::function<void(C&, const CallArgument&)>;
}

// One callable method of component class C, adapted to the argument it takes.
template <class C>
struct Action {
    const char* name;
    detail::Method<C> fn;
    Action(const char* n, void (C::*m)())
        : name(n), fn([m](C& c, const CallArgument&) { (c.*m)(); }) {}
    Action(const char* n, void (C::*m)(float))
        : name(n), fn([m](C& c, const CallArgument& a) { (c.*m)(a.number); }) {}
    Action(const char* n, void (C::*m)(bool))
        : name(n), fn([m](C& c, const CallArgument& a) { (c.*m)(a.number > 0); }) {}
    Action(const char* n, void (C::*m)(const std::string&))
        : name(n), fn([m](C& c, const CallArgument& a) { (c.*m)(a.text); }) {}
    Action(const char* n, void (C::*m)(GameObject*))
        : name(n), fn([m](C& c, const CallArgument& a) { (c.*m)(a.object.get()); }) {}
};

template <class C>
bool defineActions(const char* typeName, std::vector<Action<C>> actions) {
    for (auto& a : actions)
        Actions::define(std::string(typeName) + "." + a.name,
                        [fn = a.fn](GameObject& target, const CallArgument& arg) {
                            C* c = target.getComponent<C>();
                            if (!c)
                                throw std::runtime_error(target.path() + " has no such component");
                            fn(*c, arg);
                        });
    return true;
}

}  // namespace eng::ui

// Makes methods of a component class callable from templates, e.g.
//   QM_UI_ACTIONS(OptionsPanel, {"ResetToDefaults", &OptionsPanel::ResetToDefaults});
#define QM_UI_ACTIONS(Type, ...)                            \
    [[maybe_unused]] static const bool qmUiActions_##Type = \
        ::eng::ui::defineActions<Type>(#Type, {__VA_ARGS__})

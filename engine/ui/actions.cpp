#include "engine/ui/actions.h"

#include <map>

#include "engine/util/log.h"

namespace eng::ui {
namespace {

std::map<std::string, Actions::Fn>& table() {
    static std::map<std::string, Actions::Fn> t = {
        {"GameObject.SetActive",
         [](GameObject& o, const CallArgument& a) { o.setActive(a.number > 0); }},
        {"GameObject.ToggleActive",
         [](GameObject& o, const CallArgument&) { o.setActive(!o.activeSelf()); }},
    };
    return t;
}

}  // namespace

bool Actions::define(const std::string& action, Fn fn) {
    table()[action] = std::move(fn);
    return true;
}

bool Actions::exists(const std::string& action) {
    return table().count(action) != 0;
}

void Actions::invoke(const TemplateCalls& calls, const CallArgument& value) {
    for (const TemplateCall& call : calls) {
        GameObject* target = call.target.get();
        auto it = table().find(call.action);
        if (!target || it == table().end()) {
            logWarning("UI call " + call.action + ": its target is gone");
            continue;
        }
        try {
            it->second(*target, call.argument ? *call.argument : value);
        } catch (const std::exception& e) {
            logError("UI call " + call.action + " failed: " + e.what());
        }
    }
}

}  // namespace eng::ui

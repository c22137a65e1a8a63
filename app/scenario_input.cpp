#include "app/scenario_input.h"

#include "app/scenario.h"

#include <string_view>
#include <utility>
#include <vector>
#include "core/camera/camera.h"
#include "engine/window/input.h"
#include "engine/window/keys.h"

namespace qm {
namespace {

eng::Vec2 screenPointOf(const nlohmann::json& at, const std::string& where) {
    if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number())
        throw ScenarioError(where + ": \"at\" must be two numbers");
    eng::Camera* view = Quillmoor::Camera::ViewCamera();
    if (!view) throw ScenarioError(where + ": the scene has no main camera");
    eng::Vec3 world{at[0].get<float>(), at[1].get<float>(), 0};
    return view->worldToScreenPoint(world).xy();
}

}  // namespace

void runPointerStep(const nlohmann::json& step, const std::string& where) {
    if (!step["pointer"].is_string()) throw ScenarioError(where + ": must be down, move or up");
    std::string what = step["pointer"].get<std::string>();
    if (what != "down" && what != "move" && what != "up")
        throw ScenarioError(where + ": must be down, move or up, not \"" + what + "\"");
    eng::InputState& in = eng::InputState::instance();
    bool hasPoint = step.contains("at");
    if (!hasPoint && what != "up") throw ScenarioError(where + ": needs \"at\"");
    eng::Vec2 screen = hasPoint ? screenPointOf(step["at"], where) : eng::Vec2{};
    if (step.contains("touch")) {
        if (!step["touch"].is_number_integer() || step["touch"].get<int>() < 0)
            throw ScenarioError(where + ": \"touch\" must be a finger number");
        in.setTouchPlatform(true);
        auto phase = what == "down"   ? eng::TouchPhase::Began
                     : what == "move" ? eng::TouchPhase::Moved
                                      : eng::TouchPhase::Ended;
        in.pushTouch(step["touch"].get<int>(), phase, screen);
        return;
    }
    if (hasPoint) in.pushMouseMove(screen);
    if (what != "move") in.pushMouseButton(eng::MouseButton::Left, what == "down");
}

void runKeyStep(const nlohmann::json& step, const std::string& where) {
    if (!step["key"].is_string()) throw ScenarioError(where + ": must be a key name");
    const std::string name = step["key"].get<std::string>();
    // "Ctrl+Shift+Z": the modifiers go down first and up last, as fingers press them.
    std::vector<eng::Key> keys;
    std::string rest = name;
    for (auto [prefix, modifier] :
         {std::pair{"Ctrl+", eng::Key::LeftControl}, std::pair{"Shift+", eng::Key::LeftShift}})
        if (rest.starts_with(prefix)) {
            keys.push_back(modifier);
            rest = rest.substr(std::string_view(prefix).size());
        }
    eng::Key key = eng::keyFromName(rest);
    if (key == eng::Key::Unknown) throw ScenarioError(where + ": unknown key \"" + name + "\"");
    keys.push_back(key);
    eng::InputState& in = eng::InputState::instance();
    for (eng::Key k : keys) in.pushKey(k, true);
    for (auto k = keys.rbegin(); k != keys.rend(); ++k) in.pushKey(*k, false);
}

}  // namespace qm

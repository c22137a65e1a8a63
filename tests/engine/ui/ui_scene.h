#pragma once
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/scene/scene.h"
#include "engine/templates/templates.h"
#include "engine/ui/event_system.h"
#include "engine/ui/screen.h"
#include "engine/window/input.h"

namespace test {

// A scene with an event system and interface trees built from inline JSON,
// on a 1920 x 1080 screen, so a 1920 x 1080 canvas has one pixel per
// reference pixel. Pointers go through the engine's input state, a frame each.
struct UiScene {
    static constexpr float kFrame = 1.0f / 60;

    UiScene() : oldSize_(eng::ui::Screen::size()) {
        eng::ui::Screen::setSize({1920, 1080});
        eng::InputState::instance().reset();
        events = scene.createObject("EventSystem")->addComponent<eng::ui::EventSystem>();
    }
    ~UiScene() {
        scene.clear();
        eng::InputState::instance().reset();
        eng::ui::Screen::setSize(oldSize_);
    }
    eng::GameObject* build(const std::string& json) {
        auto node = eng::Templates::expand(nlohmann::json::parse(json), "inline test tree");
        eng::GameObject* root = eng::Templates::build(scene, node, "inline test tree");
        scene.activateTree(*root);
        return root;
    }
    // Moves the mouse (id -1) or a finger (its platform id) there, pressed or
    // not, and runs a frame.
    void pointer(eng::Vec2 at, bool down, int id = eng::ui::PointerEvent::kMouse) {
        push(at, down, id);
        scene.frame(kFrame);
    }
    void push(eng::Vec2 at, bool down, int id = eng::ui::PointerEvent::kMouse) {
        auto& input = eng::InputState::instance();
        eng::Vec2 p{at.x, eng::ui::Screen::size().y - at.y};
        if (id == eng::ui::PointerEvent::kMouse) {
            input.pushMouseMove(p);
            if (down != mouseDown_) input.pushMouseButton(eng::MouseButton::Left, down);
            mouseDown_ = down;
            return;
        }
        bool touching = fingers_.count(id) != 0;
        if (!down && !touching) return;
        auto phase = !down ? eng::TouchPhase::Ended
                           : (touching ? eng::TouchPhase::Moved : eng::TouchPhase::Began);
        input.pushTouch(id, phase, p);
        if (down)
            fingers_.insert(id);
        else
            fingers_.erase(id);
    }
    void tap(eng::Vec2 at) {
        pointer(at, true);
        pointer(at, false);
    }
    eng::Scene scene;
    eng::ui::EventSystem* events;

  private:
    eng::Vec2 oldSize_;
    bool mouseDown_ = false;
    std::set<int> fingers_;
};

}  // namespace test

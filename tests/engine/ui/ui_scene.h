#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/scene.h"
#include "engine/templates/templates.h"
#include "engine/ui/event_system.h"
#include "engine/ui/screen.h"

namespace test {

// A scene with an event system and interface trees built from inline JSON,
// on a 1920 x 1080 screen, so a 1920 x 1080 canvas has one pixel per
// reference pixel.
struct UiScene {
    UiScene() {
        eng::ui::Screen::setSize({1920, 1080});
        events = scene.createObject("EventSystem")->addComponent<eng::ui::EventSystem>();
    }
    eng::GameObject* build(const std::string& json) {
        auto node = eng::Templates::expand(nlohmann::json::parse(json), "inline test tree");
        eng::GameObject* root = eng::Templates::build(scene, node, "inline test tree");
        scene.activateTree(*root);
        return root;
    }
    // One frame of one pointer.
    void pointer(eng::Vec2 at, bool down, int id = eng::ui::PointerEvent::kMouse) {
        events->process({{id, at, down, 0}});
    }
    void tap(eng::Vec2 at) {
        pointer(at, true);
        pointer(at, false);
    }
    eng::Scene scene;
    eng::ui::EventSystem* events;
};

}  // namespace test

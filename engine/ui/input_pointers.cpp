#include "engine/ui/input_pointers.h"

#include "engine/ui/screen.h"
#include "engine/window/input.h"

namespace eng::ui {

std::vector<PointerSample> pointersOf(const InputState& input) {
    std::vector<PointerSample> out;
    if (!input.touchPlatform()) {
        PointerSample m{PointerEvent::kMouse, Screen::fromEngine(input.mousePosition()),
                        input.mouseButton(MouseButton::Left), input.wheel().y};
        bool pressed = input.mouseButtonDown(MouseButton::Left);
        bool released = input.mouseButtonUp(MouseButton::Left);
        if (pressed && released) {
            // Both edges in one frame: the order follows where the button ended.
            PointerSample first = m, second = m;
            first.down = !m.down;
            second.wheel = 0;
            out.push_back(first);
            out.push_back(second);
        } else {
            out.push_back(m);
        }
    }
    for (const Touch& t : input.touches()) {
        if (t.phase == TouchPhase::Canceled) continue;
        out.push_back(
            {t.fingerId, Screen::fromEngine(t.position), t.phase != TouchPhase::Ended, 0});
    }
    return out;
}

}  // namespace eng::ui

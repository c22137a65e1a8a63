#include "engine/ui/frame_layout.h"

#include "engine/time/time.h"
#include "engine/ui/screen.h"

namespace eng::ui {
namespace {

struct Kept {
    // Shared, so a layout stays whole for whoever is still reading it.
    std::shared_ptr<const UiFrame> layout;
    long drawnInFrame = -1;
    Vec2 screen;
};

Kept& kept() {
    static Kept k;
    return k;
}

}  // namespace

std::shared_ptr<const UiFrame> FrameLayout::forEvents() {
    Kept& k = kept();
    bool shown = k.layout && k.drawnInFrame >= 0 && k.drawnInFrame == Time::frameCount() - 1 &&
                 k.screen == Screen::size();
    if (!shown) {
        k.layout = std::make_shared<const UiFrame>(UiFrame::build());
        k.drawnInFrame = -1;
    }
    return k.layout;
}

std::shared_ptr<const UiFrame> FrameLayout::forDrawing() {
    Kept& k = kept();
    k.layout = std::make_shared<const UiFrame>(UiFrame::build());
    k.drawnInFrame = Time::frameCount();
    k.screen = Screen::size();
    return k.layout;
}

void FrameLayout::forget() {
    kept() = {};
}

}  // namespace eng::ui

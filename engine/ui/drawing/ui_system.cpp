#include "engine/ui/ui_system.h"

#include "engine/render/render_system.h"
#include "engine/ui/frame_layout.h"
#include "engine/ui/ui_drawing.h"

namespace eng::ui {

UiSystem::UiSystem(RenderSystem& renderer)
    : SceneSystem(FramePhase::Overlay), renderer_(renderer) {}

UiSystem::~UiSystem() = default;

void UiSystem::endOfFrame() {
    // Over an old picture the interface would show where things were.
    if (!renderer_.drewScreenThisFrame()) return;
    if (!drawing_) drawing_ = std::make_unique<UiDrawing>();
    renderer_.bindScreenToDrawOver();
    drawing_->draw(*FrameLayout::forDrawing());
}

}  // namespace eng::ui

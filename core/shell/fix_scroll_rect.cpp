#include "core/shell/fix_scroll_rect.h"

#include "engine/scene/fields.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(FixScrollRect, eng::ExecutionOrder::Default,
                  f("MainScroll", &FixScrollRect::MainScroll));

bool FixScrollRect::acceptsDrag(eng::Vec2 delta) const {
    eng::ui::ScrollView* main = MainScroll.get();
    return main && main->isActiveAndEnabled() && main->acceptsDrag(delta);
}

void FixScrollRect::onBeginDrag(const eng::ui::PointerEvent& e) {
    if (eng::ui::ScrollView* main = MainScroll.get()) main->onBeginDrag(e);
}

void FixScrollRect::onDrag(const eng::ui::PointerEvent& e) {
    if (eng::ui::ScrollView* main = MainScroll.get()) main->onDrag(e);
}

void FixScrollRect::onEndDrag(const eng::ui::PointerEvent& e) {
    if (eng::ui::ScrollView* main = MainScroll.get()) main->onEndDrag(e);
}

}  // namespace Quillmoor

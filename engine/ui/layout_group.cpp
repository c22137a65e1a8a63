#include "engine/ui/layout_group.h"

#include "engine/scene/fields.h"
#include "engine/ui/rect_transform.h"

QM_ENUM_NAMES(eng::ui::LayoutDirection, "Vertical", "Horizontal");
QM_ENUM_NAMES(eng::ui::LayoutAlignment, "Start", "Center", "End");

namespace eng::ui {
namespace {

std::vector<GameObject*> activeChildren(const GameObject& object) {
    std::vector<GameObject*> out;
    for (Transform* t : object.transform().children())
        if (t->gameObject().activeSelf() && !t->gameObject().destroyRequested())
            out.push_back(&t->gameObject());
    return out;
}

}  // namespace

Vec2 preferredSize(const GameObject& object) {
    auto* rt = object.getComponent<RectTransform>();
    Vec2 size = rt ? rt->size : Vec2{};
    if (auto* group = object.getComponent<LayoutGroup>(); group && group->fitContent) {
        if (group->direction == LayoutDirection::Vertical)
            size.y = group->contentLength();
        else
            size.x = group->contentLength();
    }
    return size;
}

float LayoutGroup::contentLength() const {
    bool vertical = direction == LayoutDirection::Vertical;
    float length = vertical ? paddingTop + paddingBottom : paddingLeft + paddingRight;
    auto children = activeChildren(gameObject());
    for (GameObject* c : children) {
        Vec2 s = preferredSize(*c);
        length += vertical ? s.y : s.x;
    }
    if (children.size() > 1) length += spacing * static_cast<float>(children.size() - 1);
    return length;
}

std::vector<std::pair<GameObject*, ScreenRect>> LayoutGroup::placeChildren(const ScreenRect& rect,
                                                                           float scale) const {
    bool vertical = direction == LayoutDirection::Vertical;
    ScreenRect inner = rect.inset(paddingLeft * scale, paddingTop * scale, paddingRight * scale,
                                  paddingBottom * scale);
    float along = vertical ? inner.y : inner.x;
    float across = vertical ? inner.width : inner.height;
    std::vector<std::pair<GameObject*, ScreenRect>> out;
    for (GameObject* c : activeChildren(gameObject())) {
        Vec2 s = preferredSize(*c) * scale;
        float length = vertical ? s.y : s.x;
        float thickness = stretchChildren ? across : (vertical ? s.x : s.y);
        float offset = 0;
        if (!stretchChildren && alignment == LayoutAlignment::Center)
            offset = (across - thickness) / 2;
        if (!stretchChildren && alignment == LayoutAlignment::End) offset = across - thickness;
        ScreenRect r = vertical ? ScreenRect{inner.x + offset, along, thickness, length}
                                : ScreenRect{along, inner.y + offset, length, thickness};
        out.emplace_back(c, r);
        along += length + spacing * scale;
    }
    return out;
}

QM_COMPONENT_TYPE(
    LayoutGroup, ExecutionOrder::Default, f("direction", &LayoutGroup::direction);
    f("paddingLeft", &LayoutGroup::paddingLeft); f("paddingRight", &LayoutGroup::paddingRight);
    f("paddingTop", &LayoutGroup::paddingTop); f("paddingBottom", &LayoutGroup::paddingBottom);
    f("spacing", &LayoutGroup::spacing); f("stretchChildren", &LayoutGroup::stretchChildren);
    f("alignment", &LayoutGroup::alignment); f("fitContent", &LayoutGroup::fitContent));

}  // namespace eng::ui

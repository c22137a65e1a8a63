#include "engine/ui/ui_frame.h"

#include "engine/ui/canvas.h"
#include "engine/ui/colour_picker.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"

namespace eng::ui {

namespace {

template <class T>
T* live(const GameObject& o) {
    T* c = o.getComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

bool takesPointer(const GameObject& o) {
    if (auto* i = live<Image>(o); i && i->raycastTarget) return true;
    if (auto* t = live<Text>(o); t && t->raycastTarget) return true;
    for (auto& c : o.components())
        if (c->enabled() &&
            (dynamic_cast<PointerHandler*>(c.get()) || dynamic_cast<DragHandler*>(c.get()) ||
             dynamic_cast<ColourPicker*>(c.get())))
            return true;
    return false;
}

// Where a child goes in its parent's rectangle, with the length a fitting
// layout group of its own gives it.
ScreenRect placeInParent(const GameObject& child, const ScreenRect& parent, float scale) {
    auto* rt = child.getComponent<RectTransform>();
    ScreenRect r = rt ? rt->place(parent, scale) : parent;
    auto* group = live<LayoutGroup>(child);
    if (!group || !group->fitContent) return r;
    Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
    float length = group->contentLength() * scale;
    if (group->direction == LayoutDirection::Vertical) {
        r.y += (r.height - length) * pivot.y;
        r.height = length;
    } else {
        r.x += (r.width - length) * pivot.x;
        r.width = length;
    }
    return r;
}

struct Inherited {
    float alpha = 1;
    bool interactable = true;
    bool blocks = true;
    ScreenRect clip;
};

}  // namespace

class FrameBuilder {
  public:
    explicit FrameBuilder(UiFrame& frame) : frame_(frame) {}

    void canvas(const Canvas& c) {
        canvas_ = &c;
        scale_ = c.scaleFactor();
        Inherited root;
        root.clip = c.screenRect();
        visit(c.gameObject(), c.screenRect(), root);
    }

    void openLists() {
        for (const Element& box : lists_) {
            auto* d = box.object->getComponent<Dropdown>();
            Element cover = box;
            cover.rect = cover.clip = {0, 0, Screen::size().x, Screen::size().y};
            cover.takesPointer = true;
            cover.option = PointerEvent::kOutsideList;
            frame_.elements_.push_back(cover);
            auto rows = d->rowRects(box.rect, Screen::size().y);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                Element row = cover;
                row.rect = row.clip = rows[i];
                row.option = static_cast<int>(i);
                frame_.elements_.push_back(row);
            }
        }
    }

  private:
    void visit(GameObject& o, const ScreenRect& rect, Inherited in) {
        for (Group* g : o.getComponents<Group>()) {
            if (!g->enabled()) continue;
            in.alpha *= g->alpha;
            in.interactable = in.interactable && g->interactable;
            in.blocks = in.blocks && g->blocksPointer;
        }
        Element e{&o,
                  canvas_,
                  rect,
                  in.clip,
                  scale_,
                  in.alpha,
                  in.interactable,
                  in.blocks && takesPointer(o)};
        frame_.elements_.push_back(e);
        if (auto* d = live<Dropdown>(o); d && d->expanded()) lists_.push_back(e);

        auto* scroll = live<ScrollView>(o);
        if (scroll) in.clip = in.clip.intersect(rect);
        for (auto& [child, childRect] : childRects(o, rect)) {
            ScreenRect r = childRect;
            if (scroll && scroll->content == child)
                r.y -= scroll->contentOffset(r.height, rect.height);
            visit(*child, r, in);
        }
    }

    std::vector<std::pair<GameObject*, ScreenRect>> childRects(GameObject& o,
                                                               const ScreenRect& rect) {
        std::vector<std::pair<GameObject*, ScreenRect>> out;
        if (auto* layout = live<LayoutGroup>(o)) {
            out = layout->placeChildren(rect, scale_);
        } else {
            for (Transform* t : o.transform().children())
                out.emplace_back(&t->gameObject(), placeInParent(t->gameObject(), rect, scale_));
        }
        // Inactive children take no place; nested canvases draw on their own.
        std::erase_if(out, [](auto& p) {
            return !p.first->activeInHierarchy() || p.first->template getComponent<Canvas>();
        });
        return out;
    }

    UiFrame& frame_;
    const Canvas* canvas_ = nullptr;
    float scale_ = 1;
    std::vector<Element> lists_;
};

namespace {
std::uint64_t gBuilds = 0;
}  // namespace

std::uint64_t UiFrame::buildCount() {
    return gBuilds;
}

UiFrame UiFrame::build() {
    ++gBuilds;
    UiFrame frame;
    FrameBuilder builder(frame);
    for (Canvas* c : Canvas::inDrawOrder()) builder.canvas(*c);
    builder.openLists();
    return frame;
}

const Element* UiFrame::find(const GameObject& object) const& {
    for (const Element& e : elements_)
        if (e.object == &object && e.option == -1) return &e;
    return nullptr;
}

const Element* UiFrame::hit(Vec2 point) const& {
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it)
        if (it->takesPointer && it->rect.contains(point) && it->clip.contains(point)) return &*it;
    return nullptr;
}

}  // namespace eng::ui

#include "engine/ui/event_system.h"

#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/frame_layout.h"
#include "engine/ui/input_pointers.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text_field.h"
#include "engine/ui/ui_frame.h"
#include "engine/ui/ui_signals.h"
#include "engine/window/input.h"

namespace eng::ui {
namespace {

GameObject* pressTarget(GameObject* hit) {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (c->isActiveAndEnabled() && dynamic_cast<PointerHandler*>(c.get()))
                return &t->gameObject();
    return nullptr;
}

std::vector<Ref<Component>> handlersOn(GameObject& o) {
    std::vector<Ref<Component>> out;
    for (auto& c : o.components())
        if (c->isActiveAndEnabled() && dynamic_cast<PointerHandler*>(c.get()))
            out.push_back(c.get());
    return out;
}

// Sends one event to every handler on the object; a handler that the
// previous one destroyed or disabled is skipped.
template <class Fn>
void send(GameObject& o, Fn fn) {
    for (auto& ref : handlersOn(o))
        if (Component* c = ref.get(); c && c->isActiveAndEnabled())
            Scene::safeCall(*c, "pointer event", [&] { fn(*dynamic_cast<PointerHandler*>(c)); });
}

PointerEvent eventAt(GameObject& target, int option, const PointerSample& s, Vec2 delta,
                     const UiFrame& frame, GameObject* selected) {
    PointerEvent e;
    e.pointerId = s.id;
    e.position = s.position;
    e.delta = delta;
    e.option = option;
    e.selected = selected;
    e.frame = &frame;
    for (const Element& el : frame.elements())
        if (el.object == &target && el.option == option) {
            e.rect = el.rect;
            e.scale = el.scale;
            break;
        }
    return e;
}

// The click sound listens for presses of the primary pointer on buttons.
void announceButtonPress(GameObject& target) {
    if (auto* b = target.getComponent<Button>(); b && b->isInteractable())
        UiSignals::ButtonPressed.raise();
}

}  // namespace

void EventSystem::onCreated() {
    current_ = this;
}

void EventSystem::onDestroyed() {
    if (current_ == this) current_ = nullptr;
}

void EventSystem::onUpdate() {
    process(pointersOf(InputState::instance()));
}

bool EventSystem::isPointerOverUI(int pointerId) const {
    auto it = tracks_.find(pointerId);
    return it != tracks_.end() && it->second.over;
}

void EventSystem::process(const std::vector<PointerSample>& pointers) {
    std::shared_ptr<const UiFrame> layout = FrameLayout::forEvents();
    const UiFrame& frame = *layout;
    std::vector<int> seen;
    for (const PointerSample& s : pointers) {
        seen.push_back(s.id);
        route(tracks_[s.id], s, frame);
    }
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        if (std::find(seen.begin(), seen.end(), it->first) != seen.end()) {
            ++it;
            continue;
        }
        PointerSample gone{it->first, it->second.lastPosition, false, 0};
        if (it->second.down) end(it->second, gone, nullptr, frame, true);
        it = tracks_.erase(it);
    }
}

void EventSystem::route(Track& t, const PointerSample& s, const UiFrame& frame) {
    const Element* hit = frame.hit(s.position);
    t.over = hit != nullptr;
    if (s.id == PointerEvent::kMouse) hover(hit);
    if (s.wheel != 0) wheel(s, hit, frame);
    if (s.down && !t.down)
        begin(t, s, hit, frame);
    else if (s.down)
        move(t, s, frame);
    else if (t.down)
        end(t, s, hit, frame);
    t.down = s.down;
    t.lastPosition = s.position;
}

void EventSystem::begin(Track& t, const PointerSample& s, const Element* hit,
                        const UiFrame& frame) {
    GameObject* target = pressTarget(hit ? hit->object : nullptr);
    t.pressHit = hit ? hit->object : nullptr;
    t.pressed = target;
    t.pressOption = target && hit && hit->object == target ? hit->option : -1;
    t.pressPosition = s.position;
    t.dragging = false;
    t.dragged.reset();
    selected_ = target && target->getComponent<Selectable>() ? target : nullptr;
    if (TextField* f = TextField::focused(); f && &f->gameObject() != target) f->endEdit();
    if (!target) return;
    PointerEvent e = eventAt(*target, t.pressOption, s, {}, frame, selected_.get());
    send(*target, [&](PointerHandler& h) { h.onPointerDown(e); });
    if (s.id == PointerEvent::kMouse || s.id == 0) announceButtonPress(*target);
}

void EventSystem::move(Track& t, const PointerSample& s, const UiFrame& frame) {
    if (!t.dragging) {
        Vec2 travel = s.position - t.pressPosition;
        if (travel.magnitude() < kDragThreshold) return;
        for (Transform* x = t.pressHit ? &t.pressHit->transform() : nullptr; x && !t.dragged;
             x = x->parent())
            for (auto& c : x->gameObject().components())
                if (auto* d = dynamic_cast<DragHandler*>(c.get());
                    d && c->isActiveAndEnabled() && d->acceptsDrag(travel)) {
                    t.dragged = &x->gameObject();
                    break;
                }
        if (!t.dragged) return;
        t.dragging = true;
        if (GameObject* p = t.pressed.get(); p && p != t.dragged.get()) {
            PointerEvent up = eventAt(*p, t.pressOption, s, {}, frame, selected_.get());
            send(*p, [&](PointerHandler& h) { h.onPointerUp(up); });
            t.pressed.reset();
        }
        if (auto* d = t.dragged->getComponent<DragHandler>())
            d->onBeginDrag(
                eventAt(*t.dragged, -1, s, s.position - t.lastPosition, frame, selected_.get()));
        return;
    }
    GameObject* dragged = t.dragged.get();
    if (auto* d = dragged ? dragged->getComponent<DragHandler>() : nullptr)
        d->onDrag(eventAt(*dragged, -1, s, s.position - t.lastPosition, frame, selected_.get()));
}

void EventSystem::end(Track& t, const PointerSample& s, const Element* hit, const UiFrame& frame,
                      bool cancelled) {
    if (t.dragging) {
        GameObject* dragged = t.dragged.get();
        if (auto* d = dragged ? dragged->getComponent<DragHandler>() : nullptr) {
            Vec2 last = s.position - t.lastPosition;
            if (last != Vec2{}) d->onDrag(eventAt(*dragged, -1, s, last, frame, selected_.get()));
            d->onEndDrag(eventAt(*dragged, -1, s, {}, frame, selected_.get()));
        }
    }
    GameObject* p = t.pressed.get();
    t.pressed.reset();
    t.dragged.reset();
    if (!p) return;
    PointerEvent e = eventAt(*p, t.pressOption, s, {}, frame, selected_.get());
    send(*p, [&](PointerHandler& h) { h.onPointerUp(e); });
    bool sameTarget =
        hit && pressTarget(hit->object) == p && (hit->object != p || hit->option == t.pressOption);
    if (!t.dragging && !cancelled && sameTarget)
        send(*p, [&](PointerHandler& h) { h.onPointerClick(e); });
    t.dragging = false;
}

void EventSystem::hover(const Element* hit) {
    Selectable* now = findInParents<Selectable>(hit ? hit->object : nullptr);
    Selectable* before = hovered_ ? hovered_->getComponent<Selectable>() : nullptr;
    if (before == now) return;
    if (before) before->setHovered(false);
    if (now) now->setHovered(true);
    hovered_ = now ? &now->gameObject() : nullptr;
}

void EventSystem::wheel(const PointerSample& s, const Element* hit, const UiFrame& frame) {
    auto* view = findInParents<ScrollView>(hit ? hit->object : nullptr);
    if (!view) return;
    PointerEvent e = eventAt(view->gameObject(), -1, s, {}, frame, selected_.get());
    view->scrollBy(-s.wheel * view->wheelStep * e.scale, e);
}

bool EventSystem::click(GameObject& widget) {
    UiFrame frame = UiFrame::build();
    const Element* at = frame.find(widget);
    if (!at || handlersOn(widget).empty()) return false;
    if (!at->interactable) return false;
    if (auto* s = widget.getComponent<Selectable>(); s && !s->isInteractable()) return false;
    EventSystem* es = current();
    GameObject* selected = widget.getComponent<Selectable>() ? &widget : nullptr;
    if (es) es->selected_ = selected;
    if (TextField* f = TextField::focused(); f && &f->gameObject() != &widget) f->endEdit();
    PointerSample s{PointerEvent::kMouse, at->rect.center(), true, 0};
    PointerEvent e = eventAt(widget, -1, s, {}, frame, selected);
    send(widget, [&](PointerHandler& h) { h.onPointerDown(e); });
    announceButtonPress(widget);
    send(widget, [&](PointerHandler& h) { h.onPointerUp(e); });
    send(widget, [&](PointerHandler& h) { h.onPointerClick(e); });
    return true;
}

QM_COMPONENT_TYPE(EventSystem, ExecutionOrder::InterfaceEvents, );

}  // namespace eng::ui

#include "engine/window/input.h"

#include <algorithm>
#include <set>
#include <utility>

namespace eng {

InputState& InputState::instance() {
    static InputState state;
    return state;
}

void InputState::pushMouseMove(Vec2 screen) {
    queue_.push_back({.kind = Event::Kind::MouseMove, .at = screen});
}
void InputState::pushMouseButton(MouseButton button, bool down) {
    queue_.push_back({.kind = Event::Kind::MouseButton, .button = button, .down = down});
}
void InputState::pushWheel(Vec2 notches) {
    queue_.push_back({.kind = Event::Kind::Wheel, .at = notches});
}
void InputState::pushTouch(std::int64_t finger, TouchPhase phase, Vec2 screen) {
    queue_.push_back({.kind = Event::Kind::Touch, .at = screen, .finger = finger, .phase = phase});
}
void InputState::pushKey(Key key, bool down) {
    if (key != Key::Unknown) queue_.push_back({.kind = Event::Kind::Key, .down = down, .key = key});
}
void InputState::pushText(std::string utf8) {
    queue_.push_back({.kind = Event::Kind::Text, .text = std::move(utf8)});
}
void InputState::pushFileDrop(std::string path) {
    queue_.push_back({.kind = Event::Kind::FileDrop, .text = std::move(path)});
}
void InputState::pushCancelAll() {
    queue_.push_back({.kind = Event::Kind::CancelAll});
}

void InputState::reset() {
    *this = InputState{};
}

int InputState::freeFingerId() const {
    for (int id = 0;; ++id)
        if (std::none_of(touches_.begin(), touches_.end(),
                         [id](const Touch& t) { return t.fingerId == id; }))
            return id;
}

bool InputState::applyTouch(const Event& e) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [&](const Finger& f) { return f.platformId == e.finger && !f.ending; });
    if (e.phase == TouchPhase::Began) {
        if (it != fingers_.end()) return true;  // already down
        touches_.push_back({freeFingerId(), e.at, {}, TouchPhase::Began});
        fingers_.push_back({e.finger});
        return true;
    }
    if (it == fingers_.end()) return true;  // a finger we never saw go down
    Touch& t = touches_[it - fingers_.begin()];
    const bool ending = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled;
    // Every touch is seen in its Began phase for one whole frame.
    if (ending && t.phase == TouchPhase::Began) return false;
    t.deltaPosition += e.at - t.position;
    t.position = e.at;
    if (ending) {
        t.phase = e.phase;
        it->ending = true;
    } else if (t.phase != TouchPhase::Began) {
        t.phase = TouchPhase::Moved;
    }
    return true;
}

bool InputState::apply(const Event& e) {
    switch (e.kind) {
        case Event::Kind::MouseMove:
            mouse_ = e.at;
            break;
        case Event::Kind::MouseButton: {
            int i = index(e.button);
            if (e.down && !held_[i]) pressed_[i] = true;
            if (!e.down && held_[i]) released_[i] = true;
            held_[i] = e.down;
            break;
        }
        case Event::Kind::Wheel:
            wheel_ += e.at;
            break;
        case Event::Kind::Touch:
            return applyTouch(e);
        case Event::Kind::Key: {
            KeyState& s = keys_[static_cast<int>(e.key)];
            if (e.down && !s.held) s.pressed = true;
            if (!e.down && s.held) s.released = true;
            s.held = e.down;
            break;
        }
        case Event::Kind::Text:
            text_ += e.text;
            break;
        case Event::Kind::FileDrop:
            dropped_.push_back(e.text);
            break;
        case Event::Kind::CancelAll:
            cancelAll();
            break;
    }
    return true;
}

void InputState::cancelAll() {
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        touches_[i].phase = TouchPhase::Canceled;
        fingers_[i].ending = true;
    }
    for (KeyState& s : keys_) {
        if (s.held) s.released = true;
        s.held = false;
    }
    for (int i = 0; i < 3; ++i) {
        if (held_[i]) released_[i] = true;
        held_[i] = false;
    }
}

void InputState::beginFrame() {
    pressed_ = {};
    released_ = {};
    wheel_ = {};
    text_.clear();
    dropped_.clear();
    for (KeyState& s : keys_) s.pressed = s.released = false;
    for (std::size_t i = touches_.size(); i-- > 0;) {
        if (fingers_[i].ending) {
            touches_.erase(touches_.begin() + static_cast<long>(i));
            fingers_.erase(fingers_.begin() + static_cast<long>(i));
        } else {
            touches_[i].phase = TouchPhase::Stationary;
            touches_[i].deltaPosition = {};
        }
    }
    // A finger whose event waits keeps all its later events waiting too.
    std::vector<Event> events = std::exchange(queue_, {});
    std::set<std::int64_t> waiting;
    for (Event& e : events) {
        const bool touch = e.kind == Event::Kind::Touch;
        if ((touch && waiting.count(e.finger)) || !apply(e)) {
            if (touch) waiting.insert(e.finger);
            queue_.push_back(std::move(e));
        }
    }
}

}  // namespace eng

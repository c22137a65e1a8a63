#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vec.h"
#include "engine/window/keys.h"

namespace eng {

enum class MouseButton { Left, Right, Middle };
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen. Finger ids are small numbers, the lowest free
// one at touch-down, and stay with the finger until it lifts.
struct Touch {
    int fingerId = 0;
    Vec2 position;       // screen pixels, origin bottom left
    Vec2 deltaPosition;  // movement in this frame
    TouchPhase phase = TouchPhase::Began;
};

// The platform's input as the game sees it in one frame. The window (or a
// scenario, or a test) pushes events at any time; they take effect when the
// next frame begins, so every step of a frame sees the same state. A touch
// that lifts in the frame it began stays Began for that frame and ends in
// the next; a mouse click within one frame is both down and up in it.
class InputState {
  public:
    static InputState& instance();

    // Events. Screen points are pixels with the origin at the bottom left.
    void pushMouseMove(Vec2 screen);
    void pushMouseButton(MouseButton button, bool down);
    void pushWheel(Vec2 notches);  // y > 0 away from the user
    void pushTouch(std::int64_t platformFinger, TouchPhase phase, Vec2 screen);
    void pushKey(Key key, bool down);
    void pushText(std::string utf8);
    void pushFileDrop(std::string path);
    // The platform lost the fingers or the keys (focus lost, app paused).
    void pushCancelAll();

    // Starts a frame: last frame's edges clear, then the pushed events apply.
    void beginFrame();
    // Forgets everything, events included (tests, a new session).
    void reset();

    Vec2 mousePosition() const { return mouse_; }
    bool mouseButton(MouseButton b) const { return held_[index(b)]; }
    bool mouseButtonDown(MouseButton b) const { return pressed_[index(b)]; }
    bool mouseButtonUp(MouseButton b) const { return released_[index(b)]; }
    Vec2 wheel() const { return wheel_; }

    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }

    bool key(Key k) const { return keys_[static_cast<int>(k)].held; }
    bool keyDown(Key k) const { return keys_[static_cast<int>(k)].pressed; }
    bool keyUp(Key k) const { return keys_[static_cast<int>(k)].released; }
    const std::string& text() const { return text_; }
    const std::vector<std::string>& droppedFiles() const { return dropped_; }

    // Whether the pointer is a finger (phones): set from the platform at
    // start-up, and by tests and scenarios that play a phone.
    bool touchPlatform() const { return touchPlatform_; }
    void setTouchPlatform(bool on) { touchPlatform_ = on; }

  private:
    struct Event {
        enum class Kind { MouseMove, MouseButton, Wheel, Touch, Key, Text, FileDrop, CancelAll };
        Kind kind = Kind::MouseMove;
        Vec2 at{};  // mouse and touch position, wheel notches
        MouseButton button = MouseButton::Left;
        bool down = false;
        std::int64_t finger = 0;
        TouchPhase phase = TouchPhase::Began;
        Key key = Key::Unknown;
        std::string text{};  // typed text, dropped path
    };
    struct KeyState {
        bool held = false, pressed = false, released = false;
    };
    struct Finger {
        std::int64_t platformId;
        bool ending = false;
    };

    static int index(MouseButton b) { return static_cast<int>(b); }
    // False when the event must wait for the next frame.
    bool apply(const Event& e);
    bool applyTouch(const Event& e);
    void cancelAll();
    int freeFingerId() const;

    std::vector<Event> queue_;
    Vec2 mouse_;
    std::array<bool, 3> held_{}, pressed_{}, released_{};
    Vec2 wheel_;
    std::vector<Touch> touches_;
    std::vector<Finger> fingers_;  // parallel to touches_
    std::array<KeyState, static_cast<int>(Key::Count)> keys_{};
    std::string text_;
    std::vector<std::string> dropped_;
    bool touchPlatform_ = false;
};

}  // namespace eng

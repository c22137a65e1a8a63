#include "engine/window/sdl/sdl_events.h"

namespace eng::sdl {

Key keyOf(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(int(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(int(Key::Num0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return static_cast<Key>(int(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_INSERT:
            return Key::Insert;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        case SDLK_MINUS:
            return Key::Minus;
        case SDLK_EQUALS:
            return Key::Equals;
        case SDLK_COMMA:
            return Key::Comma;
        case SDLK_PERIOD:
            return Key::Period;
        default:
            return Key::Unknown;
    }
}

Vec2 toScreen(SDL_Window* window, float x, float y) {
    int w = 1, h = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    const float sx = w > 0 ? float(dw) / w : 1, sy = h > 0 ? float(dh) / h : 1;
    return {x * sx, dh - y * sy};
}

namespace {
bool mouseButtonOf(Uint8 sdlButton, MouseButton& out) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            out = MouseButton::Left;
            return true;
        case SDL_BUTTON_RIGHT:
            out = MouseButton::Right;
            return true;
        case SDL_BUTTON_MIDDLE:
            out = MouseButton::Middle;
            return true;
        default:
            return false;
    }
}
}  // namespace

bool pushEvent(SDL_Window* window, const SDL_Event& e, InputState& input) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            // Touches also arrive as mouse events; the touch events carry them.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            input.pushMouseMove(toScreen(window, float(e.motion.x), float(e.motion.y)));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            MouseButton b;
            if (e.button.which == SDL_TOUCH_MOUSEID || !mouseButtonOf(e.button.button, b))
                return true;
            input.pushMouseMove(toScreen(window, float(e.button.x), float(e.button.y)));
            input.pushMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.pushWheel({e.wheel.preciseX * dir, e.wheel.preciseY * dir});
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int dw = 1, dh = 1;
            SDL_GL_GetDrawableSize(window, &dw, &dh);
            Vec2 at{e.tfinger.x * dw, (1 - e.tfinger.y) * dh};
            TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
            // Finger ids are unique per touch device only.
            std::int64_t id = static_cast<std::int64_t>(e.tfinger.fingerId) * 31 +
                              static_cast<std::int64_t>(e.tfinger.touchId);
            input.pushTouch(id, phase, at);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) return true;
            input.pushKey(keyOf(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            return true;
        case SDL_TEXTINPUT:
            input.pushText(e.text.text);
            return true;
        case SDL_DROPFILE:
            if (e.drop.file) {
                input.pushFileDrop(e.drop.file);
                SDL_free(e.drop.file);
            }
            return true;
        case SDL_APP_WILLENTERBACKGROUND:
            input.pushCancelAll();
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.pushCancelAll();
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
                // Keep reporting where the pointer really is, outside the window.
                int gx = 0, gy = 0, wx = 0, wy = 0;
                SDL_GetGlobalMouseState(&gx, &gy);
                SDL_GetWindowPosition(window, &wx, &wy);
                input.pushMouseMove(toScreen(window, float(gx - wx), float(gy - wy)));
            }
            return true;
        default:
            return false;
    }
}

}  // namespace eng::sdl

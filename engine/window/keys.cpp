#include "engine/window/keys.h"

#include <array>

namespace eng {
namespace {

struct Named {
    Key key;
    const char* name;
};

const std::array kNamed = {
    Named{Key::Space, "Space"},
    Named{Key::Enter, "Enter"},
    Named{Key::Escape, "Escape"},
    Named{Key::Tab, "Tab"},
    Named{Key::Backspace, "Backspace"},
    Named{Key::Delete, "Delete"},
    Named{Key::Insert, "Insert"},
    Named{Key::Home, "Home"},
    Named{Key::End, "End"},
    Named{Key::PageUp, "Page Up"},
    Named{Key::PageDown, "Page Down"},
    Named{Key::Left, "Left"},
    Named{Key::Right, "Right"},
    Named{Key::Up, "Up"},
    Named{Key::Down, "Down"},
    Named{Key::LeftShift, "Left Shift"},
    Named{Key::RightShift, "Right Shift"},
    Named{Key::LeftControl, "Left Ctrl"},
    Named{Key::RightControl, "Right Ctrl"},
    Named{Key::LeftAlt, "Left Alt"},
    Named{Key::RightAlt, "Right Alt"},
    Named{Key::Minus, "-"},
    Named{Key::Equals, "="},
    Named{Key::Comma, ","},
    Named{Key::Period, "."},
};

}  // namespace

std::string keyName(Key key) {
    int k = static_cast<int>(key);
    if (key >= Key::A && key <= Key::Z)
        return std::string(1, static_cast<char>('A' + k - int(Key::A)));
    if (key >= Key::Num0 && key <= Key::Num9)
        return std::string(1, static_cast<char>('0' + k - int(Key::Num0)));
    if (key >= Key::F1 && key <= Key::F12) return "F" + std::to_string(k - int(Key::F1) + 1);
    for (const Named& n : kNamed)
        if (n.key == key) return n.name;
    return "Unknown";
}

Key keyFromName(std::string_view name) {
    for (int k = 1; k < static_cast<int>(Key::Count); ++k)
        if (keyName(static_cast<Key>(k)) == name) return static_cast<Key>(k);
    // Letters are accepted in either case.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return static_cast<Key>(int(Key::A) + (name[0] - 'a'));
    return Key::Unknown;
}

}  // namespace eng

#pragma once
#include <string>

namespace eng::ui {

// Where the interface font (DejaVu Sans, regular and bold) lives, as
// fontconfig knows it; a style it cannot find is "".
struct FontFiles {
    std::string regular;
    std::string bold;
};
FontFiles findInterfaceFonts();

}  // namespace eng::ui

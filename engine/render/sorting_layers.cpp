#include "engine/render/sorting_layers.h"

namespace eng {

const std::vector<std::string>& SortingLayers::all() {
    static const std::vector<std::string> layers = {"Background",           "Back Sticker",
                                                    "Behind Stickman",      "Default",
                                                    "In Front of Stickman", "Front Sticker"};
    return layers;
}

int SortingLayers::index(const std::string& name) {
    const auto& layers = all();
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == name) return static_cast<int>(i);
    return -1;
}

const std::string& SortingLayers::name(int index) {
    const auto& layers = all();
    if (index < 0 || index >= static_cast<int>(layers.size())) return layers[defaultIndex()];
    return layers[index];
}

int SortingLayers::defaultIndex() {
    static const int i = index("Default");
    return i;
}

unsigned SortingLayers::mask(const std::vector<std::string>& names) {
    unsigned m = 0;
    for (const auto& n : names) {
        int i = index(n);
        if (i >= 0) m |= 1u << i;
    }
    return m;
}

}  // namespace eng

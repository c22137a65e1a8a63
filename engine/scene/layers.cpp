#include "engine/scene/layers.h"

#include <stdexcept>

namespace eng {
namespace {
std::vector<std::string>& table() {
    static std::vector<std::string> names{"Default"};
    return names;
}
}  // namespace

void Layers::define(const std::vector<std::string>& names) {
    if (names.empty() || names[0] != "Default" || names.size() > kMax)
        throw std::invalid_argument("layers must start with \"Default\" and number at most 32");
    table() = names;
}

int Layers::index(const std::string& name) {
    const auto& t = table();
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i] == name) return static_cast<int>(i);
    return -1;
}

const std::string& Layers::name(int index) {
    static const std::string unknown;
    const auto& t = table();
    return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : unknown;
}

const std::vector<std::string>& Layers::all() {
    return table();
}

unsigned Layers::mask(const std::vector<std::string>& names) {
    unsigned m = 0;
    for (const auto& n : names) {
        int i = index(n);
        if (i >= 0) m |= 1u << i;
    }
    return m;
}

}  // namespace eng

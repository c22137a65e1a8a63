#pragma once
#include <string>

namespace eng {

// A template held by a component, by resource path ("Handhelds/Knife").
struct TemplateRef {
    std::string path;
    bool empty() const { return path.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

}  // namespace eng

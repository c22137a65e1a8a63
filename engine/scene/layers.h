#pragma once
#include <string>
#include <vector>

namespace eng {

// Named object layers (up to 32, as collision masks need). "Default" is 0.
class Layers {
  public:
    static constexpr int kMax = 32;
    static void define(const std::vector<std::string>& names);
    static int index(const std::string& name);  // -1 when unknown
    static const std::string& name(int index);
    static const std::vector<std::string>& all();
    static unsigned mask(const std::vector<std::string>& names);
    static constexpr unsigned kAll = 0xFFFFFFFFu;
};

}  // namespace eng

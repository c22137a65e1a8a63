#include "core/services/utils.h"

namespace Quillmoor {

eng::Vec2 Utils::GetMiddlePoint(const std::vector<eng::Vec2>& points) {
    if (points.empty()) return {};
    eng::Vec2 sum;
    for (eng::Vec2 p : points) sum += p;
    return sum / static_cast<float>(points.size());
}

}  // namespace Quillmoor

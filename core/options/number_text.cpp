#include "core/options/number_text.h"

#include <cmath>
#include <cstdio>

namespace Quillmoor {

std::string FormatNumber(float value, int decimals) {
    double scale = std::pow(10.0, decimals);
    double rounded = std::round(static_cast<double>(value) * scale) / scale;
    if (rounded == 0) rounded = 0;  // no "-0"
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, rounded);
    return text;
}

}  // namespace Quillmoor

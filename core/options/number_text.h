#pragma once
#include <string>

namespace Quillmoor {

// A number with a fixed count of decimals, halves rounded away from zero,
// with "." as the decimal mark (the process keeps the C locale): the "0" and
// "0.00" formats of the options screen.
std::string FormatNumber(float value, int decimals);

}  // namespace Quillmoor

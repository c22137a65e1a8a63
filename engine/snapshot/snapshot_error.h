#pragma once
#include <stdexcept>

namespace eng {

// A snapshot that cannot be rebuilt; one line naming the object at fault.
struct SnapshotError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace eng

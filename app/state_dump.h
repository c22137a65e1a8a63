#pragma once
#include <nlohmann/json.hpp>

namespace qm {

// The whole state of the running game: clock, settings and every object.
nlohmann::ordered_json dumpState();

}  // namespace qm

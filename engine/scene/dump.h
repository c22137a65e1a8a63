#pragma once
#include <nlohmann/json_fwd.hpp>

namespace eng {

class Scene;
class GameObject;

// Numbers from float fields are written at float precision.
// The state of every root object, recursively: transform, components and
// their declared fields, references as object paths.
nlohmann::ordered_json dumpObjects(const Scene& scene);
nlohmann::ordered_json dumpObject(const GameObject& object);

}  // namespace eng

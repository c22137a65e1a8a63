#pragma once
#include <nlohmann/json_fwd.hpp>

namespace eng {

class Scene;
class GameObject;

// The state of every root object, recursively: transform, components and
// their declared fields, references as object paths.
nlohmann::json dumpObjects(const Scene& scene);
nlohmann::json dumpObject(const GameObject& object);

}  // namespace eng

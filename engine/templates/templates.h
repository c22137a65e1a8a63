#pragma once
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/vec.h"

namespace eng {

class GameObject;
class Scene;
class Transform;

// A template that cannot be read or built; the message is one line naming
// the file and the object, component and field at fault.
struct TemplateError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Object templates: JSON files under assets/templates/ addressed by resource
// path ("Handhelds/Knife"). A node may name a "base" template whose tree it
// extends; references inside a template are paths relative to the component's
// object ("../Chest"), or to the template's root ("~/Chest").
class Templates {
  public:
    static void setDirectory(std::filesystem::path dir);
    static const std::filesystem::path& directory();
    static bool exists(const std::string& resourcePath);
    // The template with its bases merged in; cached.
    static const nlohmann::json& node(const std::string& resourcePath);

    // Builds "<name>(Clone)" at a world point; created and enabled have run on return.
    static GameObject* instantiate(Scene& scene, const std::string& resourcePath, Vec2 at,
                                   Transform* parent = nullptr);
    static GameObject* instantiate(Scene& scene, const std::string& resourcePath);
    // Builds the roots of a scene template under their own names.
    static std::vector<GameObject*> loadScene(Scene& scene, const std::string& resourcePath);
    // Builds a tree from an already expanded node (tests, tools).
    static GameObject* build(Scene& scene, const nlohmann::json& node, const std::string& source);
    // A node written inline with its "base" templates merged in, ready for build.
    static nlohmann::json expand(const nlohmann::json& node, const std::string& source);

    static void clearCache();
};

}  // namespace eng

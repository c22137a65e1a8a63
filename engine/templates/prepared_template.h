#pragma once
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/math/vec.h"

namespace eng {

class Component;
class ComponentType;
struct FieldInfo;
class GameObject;
class Scene;

// The file a build reads, for its error lines; named only when one is written.
using SourceName = std::function<std::string()>;

// An expanded template checked once and laid out for building: its objects in
// creation order with their parents by index, their component types found and
// their fields matched, so that building it again only makes the objects and
// components and hands each field its value. Field values point into the
// expanded node, which must outlive this.
struct PreparedTemplate {
    struct Node {
        std::string name;
        std::string tag;
        int layer = 0;
        int parent = -1;       // index of the parent node; -1 for the root
        int templateRoot = 0;  // the node "~/" paths start from
        Vec3 position, scale;
        float rotation = 0;
        bool active = true;
        int firstComponent = 0, componentCount = 0;
    };
    struct Part {
        const ComponentType* type = nullptr;
        int enabled = -1;  // -1: as the type makes it
        int firstField = 0, fieldCount = 0;
    };
    struct Field {
        const FieldInfo* info;
        const nlohmann::json* value;
    };
    std::vector<Node> nodes;  // depth first, each parent before its children
    std::vector<Part> parts;
    std::vector<Field> fields;

    // Throws TemplateError naming the source and the place at fault.
    static PreparedTemplate prepare(const nlohmann::json& node, const SourceName& source);
};

// Builds prepared templates into a scene: every tree first, then every field,
// so that references between the trees resolve; discard() removes what was
// built when a field turns out bad.
class PreparedBuilder {
  public:
    PreparedBuilder(Scene& scene, const SourceName& source) : scene_(scene), source_(source) {}
    GameObject* buildTree(const PreparedTemplate& prepared);
    void loadFields();
    void discard();

  private:
    struct Built {
        const PreparedTemplate* prepared;
        std::size_t firstObject, firstComponent;
    };
    struct Owner {
        GameObject* object;
        GameObject* templateRoot;
    };
    void loadFields(const Built& built);
    GameObject* resolve(const std::string& path, const Owner& owner) const;
    [[noreturn]] void fail(const Component& c, const PreparedTemplate::Field& field,
                           const char* what) const;

    Scene& scene_;
    const SourceName& source_;
    // Most templates fit in place, so building one allocates nothing here.
    static constexpr std::size_t kInPlace = 24;
    template <class T>
    struct Scratch {
        T inPlace[kInPlace];
        std::vector<T> spilled;
        std::size_t size = 0;
        T* data() { return spilled.empty() ? inPlace : spilled.data(); }
        void push(T v);
    };
    Scratch<GameObject*> objects_;
    Scratch<Component*> components_;
    Scratch<Built> built_;
};

}  // namespace eng

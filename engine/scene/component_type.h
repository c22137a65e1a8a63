#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Component;
class GameObject;
class Object;
class ValueReader;
class ValueWriter;

// How a field reads references while loading: paths are resolved by the
// template loader; a copy between live components passes handles directly.
// A snapshot names objects by identities of its own, which `identity` turns
// back into the objects rebuilt from it.
struct FieldReadContext {
    GameObject* owner = nullptr;
    std::function<GameObject*(const std::string& path)> resolve = {};
    std::function<Object*(const nlohmann::json& identity)> identity = {};
};
struct FieldWriteContext {
    bool copy = false;  // references as live handles instead of paths
    // References as the snapshot's identities, when set.
    std::function<nlohmann::json(const Object& target)> identify = {};
};

struct FieldInfo {
    std::string name;
    std::function<nlohmann::json(const Component&, const FieldWriteContext&)> save;
    std::function<void(Component&, const nlohmann::json&, const FieldReadContext&)> load;
    // The same value in a binary snapshot (engine/snapshot), without JSON.
    std::function<void(const Component&, ValueWriter&)> writeBytes;
    std::function<void(Component&, ValueReader&)> readBytes;
    // Restored after the other fields, whose setters would undo it.
    bool restoredLast = false;
    bool readOnly = false;  // shown in dumps, never set
};

// Thrown by a field that cannot take a value; the caller adds file and field.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Which of the stepping hooks a component class overrides; the scene steps a
// component only through the hooks it has.
struct StepHooks {
    bool physicsStep = true;
    bool update = true;
    bool lateUpdate = true;
};

// The one description of a component class: its name, its factory, its
// execution order and its declared fields, which serve template loading,
// copying, the state dump and debugging views alike.
class ComponentType {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    ComponentType(std::string name, int executionOrder, Factory factory,
                  std::vector<FieldInfo> fields, StepHooks hooks = {});

    const std::string& name() const { return name_; }
    int executionOrder() const { return executionOrder_; }
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const FieldInfo* field(std::string_view name) const;
    bool isAbstract() const { return !factory_; }
    const StepHooks& stepHooks() const { return hooks_; }
    std::unique_ptr<Component> create() const;

  private:
    std::string name_;
    int executionOrder_;
    Factory factory_;
    std::vector<FieldInfo> fields_;
    StepHooks hooks_;
};

class ComponentRegistry {
  public:
    static bool add(const ComponentType& type);
    static const ComponentType* find(std::string_view name);
    static std::vector<const ComponentType*> all();
};

// Copies every declared field of `from` onto `to` when both are of one type.
bool copyFields(Component& to, const Component& from);

}  // namespace eng

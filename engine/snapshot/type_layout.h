#pragma once
#include <cstdint>
#include <vector>

namespace eng {

class ComponentType;
struct FieldInfo;

// The fields of a component type as a snapshot holds them: one value per
// field name, in the order of the names, as JSON's "fields" object keeps
// them; so a restore from bytes sets them in the order one from a file does.
struct TypeLayout {
    struct Slot {
        const FieldInfo* written;  // the last writable field of the name; null: none
        const FieldInfo* read;     // the one restoring takes, as ComponentType::field finds it
    };
    const ComponentType* type;
    std::vector<Slot> slots;
};

// Types are numbered for the life of the process, as the snapshot's bytes are.
std::uint32_t layoutId(const ComponentType& type);
const TypeLayout& layoutOf(std::uint32_t id);  // throws SnapshotError for an unknown id

}  // namespace eng

/*
 * Gives each component type a number on first use, together with a layout that says which fields a
 * snapshot holds for it and in what order. layoutId hands out the number and layoutOf finds the
 * layout by it, both through one table that only grows.
 */
#include "engine/snapshot/type_layout.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "engine/scene/component_type.h"
#include "engine/snapshot/snapshot_error.h"

namespace eng {

namespace {

struct Layouts {
    // Held by pointer, so that a layout keeps its address when the vector grows; a restore keeps
    // such addresses between its passes.
    std::vector<std::unique_ptr<TypeLayout>> byId;
    std::unordered_map<const ComponentType*, std::uint32_t> ids;
};
Layouts& layouts() {
    static Layouts l;
    return l;
}

std::unique_ptr<TypeLayout> makeLayout(const ComponentType& type) {
    std::vector<const std::string*> names;
    for (const FieldInfo& f : type.fields()) names.push_back(&f.name);
    std::sort(names.begin(), names.end(), [](auto* a, auto* b) { return *a < *b; });
    names.erase(std::unique(names.begin(), names.end(), [](auto* a, auto* b) { return *a == *b; }),
                names.end());
    auto layout = std::make_unique<TypeLayout>();
    layout->type = &type;
    for (const std::string* name : names) {
        const FieldInfo* written = nullptr;
        // With a writable x followed by a read-only x, the first is the one written. A name with
        // read-only fields alone gets no slot, so written is set in every slot.
        for (const FieldInfo& f : type.fields())
            if (f.name == *name && !f.readOnly) written = &f;
        if (written) layout->slots.push_back({written, type.field(*name)});
    }
    return layout;
}

}  // namespace

std::uint32_t layoutId(const ComponentType& type) {
    Layouts& l = layouts();
    if (auto it = l.ids.find(&type); it != l.ids.end()) return it->second;
    auto id = static_cast<std::uint32_t>(l.byId.size());
    l.byId.push_back(makeLayout(type));
    l.ids.emplace(&type, id);
    return id;
}

const TypeLayout& layoutOf(std::uint32_t id) {
    const Layouts& l = layouts();
    if (id >= l.byId.size()) throw SnapshotError("a damaged snapshot: an unknown component type");
    return *l.byId[id];
}

}  // namespace eng

// The bytes of a snapshot, written from the declared fields, and their JSON form.
//
// root     := varint object count, object
// object   := name, tag (length and bytes), varint layer, byte active,
//             floats position x y z, rotation, scale x y z,
//             varint component count, components, varint child count, children
// component:= varint type (type_layout.h), byte flags (1 enabled, 2 started),
//             4-byte length of the values, one value per slot of the type's layout
#include <algorithm>

#include "engine/scene/component_type.h"
#include "engine/scene/game_object.h"
#include "engine/scene/layers.h"
#include "engine/snapshot/object_numbering.h"
#include "engine/snapshot/snapshot.h"
#include "engine/snapshot/type_layout.h"
#include "engine/snapshot/value_bytes.h"

namespace eng {

using json = nlohmann::json;

namespace {

// The count is written ahead of the items, so the test given here must agree with the one in the
// writing loop, or a reader would take the bytes that follow for something else.
template <class Range>
std::size_t liveCount(const Range& items, auto&& dead) {
    return static_cast<std::size_t>(
        std::count_if(items.begin(), items.end(), [&](const auto& i) { return !dead(i); }));
}
bool componentGone(const std::unique_ptr<Component>& c) {
    return !captured(*c);
}
bool childGone(const Transform* t) {
    return t->gameObject().destroyRequested();
}

// A field with no byte writer of its own is stored through its JSON form. Either way it must come
// out as one value, as readers go slot by slot.
void writeField(const FieldInfo& f, const Component& c, ValueWriter& w) {
    if (f.writeBytes)
        f.writeBytes(c, w);
    else
        w.json(f.save(c, w.context()));
}

// Writes the object and its live descendants depth first, in the order that objectJson and
// BytesRebuilder::buildObject read them; a change here needs the same change in both.
void writeObject(const GameObject& obj, ValueWriter& w) {
    w.rawText(obj.name);
    w.rawText(obj.tag);
    w.varint(static_cast<std::uint64_t>(obj.layer));
    w.byte(obj.activeSelf() ? 1 : 0);
    const Transform& t = obj.transform();
    Vec3 p = t.localPosition(), s = t.localScale();
    for (float f : {p.x, p.y, p.z, t.localRotation(), s.x, s.y, s.z}) w.rawFloat(f);
    w.varint(liveCount(obj.components(), componentGone));
    for (const auto& c : obj.components()) {
        if (!captured(*c)) continue;
        std::uint32_t id = layoutId(c->type());
        w.varint(id);
        // The two bits combine: enabled but not started gives 1, both give 3.
        w.byte((c->enabled() ? 1 : 0) | (c->started() ? 2 : 0));
        // The length is known only once the values are written, so its place is filled in
        // afterwards. It lets a restore pass over the values while later objects are still
        // unbuilt.
        std::size_t length = w.reserveLength();
        for (const TypeLayout::Slot& slot : layoutOf(id).slots) writeField(*slot.written, *c, w);
        w.patchLength(length);
    }
    const auto& children = t.children();
    w.varint(liveCount(children, childGone));
    for (const Transform* child : children)
        if (!child->gameObject().destroyRequested()) writeObject(child->gameObject(), w);
}

// --- the JSON form ------------------------------------------------------------

json objectJson(ValueReader& r) {
    json node = json::object();
    node["name"] = std::string(r.rawText());
    node["tag"] = std::string(r.rawText());
    node["layer"] = Layers::name(static_cast<int>(r.varint()));
    node["active"] = r.byte() != 0;
    float f[7];
    for (float& v : f) v = r.rawFloat();
    // f holds the position in 0 to 2, the rotation in 3 and the scale in 4 to 6.
    node["position"] = json::array({f[0], f[1], f[2]});
    node["rotation"] = f[3];
    node["scale"] = json::array({f[4], f[5], f[6]});
    json components = json::array();
    for (std::size_t i = r.count(); i > 0; --i) {
        const TypeLayout& layout = layoutOf(static_cast<std::uint32_t>(r.varint()));
        std::uint8_t flags = r.byte();
        // Read only to get past it: every value is decoded here, so the length is not needed.
        r.rawLength();
        json fields = json::object();
        for (const TypeLayout::Slot& slot : layout.slots) fields[slot.written->name] = r.json();
        components.push_back({{"type", layout.type->name()},
                              {"enabled", (flags & 1) != 0},
                              {"started", (flags & 2) != 0},
                              {"fields", std::move(fields)}});
    }
    node["components"] = std::move(components);
    json children = json::array();
    for (std::size_t i = r.count(); i > 0; --i) children.push_back(objectJson(r));
    node["children"] = std::move(children);
    return node;
}

}  // namespace

// Goes over the roots twice: all are numbered before the first is written, so that a reference to
// an object in a later root already has its number. Roots about to be destroyed are dropped
// beforehand and take no number.
Snapshot captureObjects(const std::vector<GameObject*>& roots) {
    std::vector<const GameObject*> live;
    for (const GameObject* r : roots)
        if (!r->destroyRequested()) live.push_back(r);
    ObjectNumbering numbering;
    std::vector<std::uint32_t> counts;
    for (std::size_t i = 0; i < live.size(); ++i)
        counts.push_back(numbering.number(*live[i], static_cast<std::uint32_t>(i)));
    Snapshot snapshot;
    std::size_t expected = 4096;
    for (std::size_t i = 0; i < live.size(); ++i) {
        ValueWriter w(&numbering, static_cast<std::uint32_t>(i), expected);
        // The block opens with its object count, which lets snapshotJson number across roots
        // before decoding them and lets a restore check what it built.
        w.varint(counts[i]);
        writeObject(*live[i], w);
        snapshot.roots.push_back(std::make_shared<const std::string>(w.bytes()));
        expected = w.bytes().size() + 1024;  // roots of a room are often alike
    }
    return snapshot;
}

// First adds up the counts to find where each root's numbers start, then decodes. Roots of 3 and 2
// objects start at 0 and 3, so the second object of the second root is number 4.
json snapshotJson(const Snapshot& snapshot) {
    std::vector<std::size_t> starts;
    std::size_t total = 0;
    for (const auto& root : snapshot.roots) {
        starts.push_back(total);
        total += ValueReader(*root, {}, 0).count();
    }
    json objects = json::array();
    for (std::size_t i = 0; i < snapshot.roots.size(); ++i) {
        ValueReader r(*snapshot.roots[i], starts, static_cast<std::uint32_t>(i));
        // Steps over the object count, already used above.
        r.count();
        objects.push_back(objectJson(r));
    }
    return {{"objects", std::move(objects)}};
}

json snapshotObjects(const std::vector<GameObject*>& roots) {
    return snapshotJson(captureObjects(roots));
}

}  // namespace eng

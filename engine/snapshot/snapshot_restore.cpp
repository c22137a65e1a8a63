// Rebuilding from a snapshot's bytes (snapshot_capture.cpp has their layout).
#include "engine/scene/component_type.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "engine/snapshot/rebuilt_objects.h"
#include "engine/snapshot/snapshot.h"
#include "engine/snapshot/type_layout.h"

namespace eng {

namespace {

// A component's values, left unread in the snapshot's bytes until all roots are built; root and
// offset say where they start.
struct PendingValues {
    Component* component;
    const TypeLayout* layout;
    std::uint32_t root;
    std::size_t offset;  // of the value of `slot`
    std::size_t slot = 0;
    bool late = false;  // only this value, restored after all the others
};

// Builds in two passes: buildRoots makes the objects and components and remembers where their
// values lie, then loadFields goes back to them. By then starts_ and the numbering are complete,
// which references to later roots need.
class BytesRebuilder {
  public:
    BytesRebuilder(Scene& scene, const Snapshot& snapshot, RestoreReport* report)
        : built_(scene, report), snapshot_(snapshot) {}

    void buildRoots() {
        for (std::uint32_t i = 0; i < snapshot_.roots.size(); ++i) {
            // The number of this root's first object: after a first root of 3 objects, the second
            // starts at 3.
            starts_.push_back(built_.objectCount());
            ValueReader r(*snapshot_.roots[i], {}, i);
            std::size_t count = r.count();
            buildObject(r, nullptr, i);
            // A block must hold exactly as many objects as it announces and end with the last of
            // them, or it counts as damaged.
            if (built_.objectCount() - starts_.back() != count || !r.atEnd())
                r.fail("a root of another size than it says");
        }
    }

    // The first loop fills late_ while it walks pending_. The second adds nothing more, since a
    // late value is loaded and not put aside again, so late_ does not change while it is walked.
    void loadFields() {
        for (const PendingValues& p : pending_) loadComponent(p);
        // Fields whose setters would undo others' effect come last.
        for (const PendingValues& p : late_) loadComponent(p);
    }

    RebuiltObjects& built() { return built_; }

  private:
    void buildObject(ValueReader& r, GameObject* parent, std::uint32_t root) {
        GameObject& obj = built_.create(std::string(r.rawText()), parent);
        obj.tag = r.rawText();
        std::uint64_t layer = r.varint();
        // Tested before the cast to int, so that a huge number cannot narrow to a layer that
        // exists.
        if (layer >= Layers::all().size()) r.fail("an unknown layer");
        obj.layer = static_cast<int>(layer);
        bool active = r.byte() != 0;
        float f[7];
        for (float& v : f) v = r.rawFloat();
        Transform& t = obj.transform();
        t.setLocalPosition({f[0], f[1], f[2]});
        t.setLocalRotation(f[3]);
        t.setLocalScale({f[4], f[5], f[6]});
        if (!active) obj.setActive(false);
        for (std::size_t i = r.count(); i > 0; --i) addComponent(r, obj, root);
        for (std::size_t i = r.count(); i > 0; --i) buildObject(r, &obj, root);
    }

    void addComponent(ValueReader& r, GameObject& obj, std::uint32_t root) {
        const TypeLayout& layout = layoutOf(static_cast<std::uint32_t>(r.varint()));
        std::uint8_t flags = r.byte();
        std::uint32_t length = r.rawLength();
        Component* comp = obj.addComponent(*layout.type);
        built_.add(comp);
        if (!(flags & 1)) comp->setEnabled(false);
        if (flags & 2) built_.scene().markStarted(*comp);
        // The offset is taken before the skip, so it points at the component's first value.
        pending_.push_back({comp, &layout, root, r.offset()});
        r.skip(length);
    }

    // The values of one component from p.slot on; those to restore last are
    // put aside on the first pass, each as a pending value of its own.
    void loadComponent(const PendingValues& p) {
        const bool late = p.late;
        ValueReader r(*snapshot_.roots[p.root], starts_, p.root);
        r.seek(p.offset);
        // Fields read from bytes find identities through lookup, those read from JSON through
        // context.identity; both end in RebuiltObjects::at.
        r.lookup = &built_;
        r.context.owner = &p.component->gameObject();
        r.context.resolve = [this](const std::string& path) { return built_.scene().find(path); };
        r.context.identity = [this](const nlohmann::json& id) { return identity(id); };
        const auto& slots = p.layout->slots;
        // A late entry covers one slot: with slot 2 the loop runs for 2 alone, while a first pass
        // starts at 0 and goes through all slots.
        for (std::size_t i = p.slot; i < (late ? p.slot + 1 : slots.size()); ++i) {
            const FieldInfo& f = *slots[i].read;
            std::size_t at = r.offset();
            if (f.readOnly || (f.restoredLast && !late)) {
                if (f.restoredLast && !f.readOnly)
                    late_.push_back({p.component, p.layout, p.root, at, i, true});
                // The values lie one after another, so one that is not loaded now must still be
                // stepped over to reach the next.
                r.skipValue();
                continue;
            }
            try {
                if (f.readBytes)
                    f.readBytes(*p.component, r);
                else
                    f.load(*p.component, r.json(), r.context);
            } catch (const FieldError& e) {
                // A reference to an object gone since leaves the field as it was.
                built_.skip(whereOf(p.component->gameObject()) + ": " + p.layout->type->name() +
                            "." + f.name + ": " + e.what());
                // The failed read may have stopped partway, so go back to the start of the value
                // and pass over it whole.
                r.seek(at);
                r.skipValue();
            } catch (const nlohmann::json::exception&) {
                built_.fail(&p.component->gameObject(),
                            p.layout->type->name() + "." + f.name + ": wrong type of value");
            }
        }
    }

    // An identity as snapshotJson writes it, for fields read through JSON.
    Object* identity(const nlohmann::json& id) const {
        const auto& n = id["$id"];
        return built_.at(n[0].get<std::size_t>(), n.size() > 1 ? n[1].get<int>() : -1);
    }

    RebuiltObjects built_;
    const Snapshot& snapshot_;
    std::vector<std::size_t> starts_;
    std::vector<PendingValues> pending_;
    std::vector<PendingValues> late_;
};

}  // namespace

std::vector<GameObject*> buildObjects(Scene& scene, const Snapshot& snapshot,
                                      RestoreReport* report) {
    BytesRebuilder b(scene, snapshot, report);
    try {
        b.buildRoots();
        b.loadFields();
    } catch (...) {
        // Half-built objects already sit in the scene, so they are removed before the exception
        // goes on to the caller.
        b.built().discard();
        throw;
    }
    return b.built().roots();
}

}  // namespace eng

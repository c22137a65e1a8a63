#include <gtest/gtest.h>

#include <limits>

#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/snapshot/snapshot.h"
#include "engine/snapshot/snapshot_difference.h"

namespace {

using eng::GameObject;
using eng::Ref;
using nlohmann::json;

enum class Mood { Calm, Cross, Sleepy };

// A kind of value with only a JSON codec, holding a reference of its own.
struct Leash {
    Ref<GameObject> to;
    float length = 0;
};

}  // namespace

QM_ENUM_NAMES(Mood, "Calm", "Cross", "Sleepy");

template <>
struct eng::FieldCodec<Leash> {
    static json save(const Leash& l, const FieldWriteContext& ctx) {
        return {{"to", FieldCodec<Ref<GameObject>>::save(l.to, ctx)}, {"length", l.length}};
    }
    static void load(Leash& l, const json& j, const FieldReadContext& ctx) {
        FieldCodec<Ref<GameObject>>::load(l.to, j.at("to"), ctx);
        l.length = j.at("length").get<float>();
    }
};

namespace {

// One field of every kind a component may declare.
class Keeper : public eng::Component {
    QM_COMPONENT(Keeper)
  public:
    bool flag = false;
    int count = 0;
    unsigned stamp = 0;
    float reach = 0;
    double age = 0;
    std::string label;
    eng::TemplateRef spawns;
    eng::Vec2 aim;
    eng::Vec3 offset;
    eng::Color tint;
    Mood mood = Mood::Calm;
    Ref<GameObject> target;
    Ref<Keeper> partner;
    std::vector<Ref<GameObject>> friends;
    std::vector<bool> switches;
    Leash leash;
    float scaled() const { return reach * 2; }
    void setScaled(float v) { reach = v / 2; }
};
QM_COMPONENT_TYPE(Keeper, eng::ExecutionOrder::Default, f("flag", &Keeper::flag);
                  f("count", &Keeper::count); f("stamp", &Keeper::stamp);
                  f("reach", &Keeper::reach); f("age", &Keeper::age); f("label", &Keeper::label);
                  f("spawns", &Keeper::spawns); f("aim", &Keeper::aim);
                  f("offset", &Keeper::offset); f("tint", &Keeper::tint); f("mood", &Keeper::mood);
                  f("target", &Keeper::target); f("partner", &Keeper::partner);
                  f("friends", &Keeper::friends); f("switches", &Keeper::switches);
                  f("leash", &Keeper::leash);
                  f.property("scaled", &Keeper::scaled, &Keeper::setScaled));

struct SnapshotBytesTest : ::testing::Test {
    GameObject* make(const std::string& name, GameObject* parent = nullptr) {
        GameObject* o = scene.createObject(name, parent ? &parent->transform() : nullptr);
        o->addComponent<Keeper>();
        return o;
    }
    static Keeper& keeper(GameObject* o) { return *o->getComponent<Keeper>(); }
    std::vector<GameObject*> rebuild(const eng::Snapshot& s, eng::RestoreReport* report = nullptr) {
        std::vector<GameObject*> out = eng::buildObjects(scene, s, report);
        eng::activateRestored(scene, out);
        return out;
    }
    std::size_t objectCount() { return scene.roots().size(); }
    eng::Scene scene;
};

// Every kind of field comes back from bytes, and from the JSON made of them.
TEST_F(SnapshotBytesTest, EveryKindOfFieldComesBackInBothForms) {
    GameObject* a = make("A");
    GameObject* child = make("Child", a);
    GameObject* b = make("A");  // same name: identities, not paths
    Keeper& k = keeper(a);
    k.flag = true;
    k.count = -7;
    k.stamp = 4000000000u;
    k.reach = std::numeric_limits<float>::infinity();
    k.age = 1e-300;
    k.label = "hello\nthere";
    k.spawns.path = "Handhelds/Knife";
    k.aim = {1.5f, -2};
    k.offset = {1, 2, 3};
    k.tint = {0.1f, 0.2f, 0.3f, 0.4f};
    k.mood = Mood::Sleepy;
    k.target = child;
    k.partner = &keeper(b);
    k.friends = {b, child, nullptr};
    k.switches = {true, false, true};
    k.leash = {b, 2.5f};
    a->transform().setLocalPosition({1, 2, 0.5f});
    child->setActive(false);
    eng::Snapshot first = eng::captureObjects({a, b});
    for (bool viaJson : {false, true}) {
        SCOPED_TRACE(viaJson ? "via JSON" : "from bytes");
        std::vector<GameObject*> roots =
            viaJson ? eng::buildObjects(scene, eng::snapshotJson(first)) : rebuild(first);
        if (viaJson) eng::activateRestored(scene, roots);
        ASSERT_EQ(roots.size(), 2u);
        EXPECT_EQ(eng::snapshotDifference(first, eng::captureObjects(roots)), "");
        Keeper& back = keeper(roots[0]);
        GameObject* backChild = &roots[0]->transform().children().at(0)->gameObject();
        EXPECT_EQ(back.target.get(), backChild);
        EXPECT_EQ(back.partner.get(), &keeper(roots[1]));
        EXPECT_EQ(back.friends, (std::vector<Ref<GameObject>>{roots[1], backChild, nullptr}));
        EXPECT_EQ(back.leash.to.get(), roots[1]);
        EXPECT_EQ(back.reach, std::numeric_limits<float>::infinity());
        EXPECT_EQ(back.stamp, 4000000000u);
        EXPECT_EQ(back.label, "hello\nthere");
        EXPECT_EQ(back.mood, Mood::Sleepy);
        EXPECT_FALSE(backChild->activeSelf());
        for (GameObject* r : roots) scene.destroyImmediate(r);
    }
}

// A difference between two captures in memory names the object, the
// component and the field, as it does between two files.
TEST_F(SnapshotBytesTest, ADifferenceNamesObjectComponentAndField) {
    GameObject* a = make("A");
    GameObject* inner = make("Inner", a);
    eng::Snapshot before = eng::captureObjects({a});
    keeper(inner).aim = {3, 4};
    std::string d = eng::snapshotDifference(before, eng::captureObjects({a}));
    EXPECT_NE(d.find("/A/Inner: Keeper.aim"), std::string::npos) << d;
    EXPECT_NE(d.find("[3.0,4.0]"), std::string::npos) << d;
}

// Each root counts its own objects, so a root that did not change keeps its
// bytes when a root before it goes: what lets undo steps share it.
TEST_F(SnapshotBytesTest, ARootsBytesDoNotDependOnTheRootsBeforeIt) {
    GameObject* a = make("A");
    make("Inner", a);
    GameObject* b = make("B");
    keeper(b).target = b;
    GameObject* c = make("C");
    keeper(c).target = b;  // across roots
    eng::Snapshot all = eng::captureObjects({a, b, c});
    eng::Snapshot later = eng::captureObjects({b, c});
    EXPECT_EQ(*all.roots[1], *later.roots[0]);
    EXPECT_EQ(eng::snapshotJson(all)["objects"][2]["components"][0]["fields"]["target"],
              (json{{"$id", {2}}}))
        << "in files, identities count across all roots";
}

// An identity in a file naming a component past the object's own is reported
// and left out, however large: never wrapped onto a component that exists.
TEST_F(SnapshotBytesTest, AnIdentityPastTheComponentsIsLeftOutNotWrapped) {
    GameObject* a = make("A");
    keeper(a).partner = &keeper(a);
    json file = eng::snapshotJson(eng::captureObjects({a}));
    scene.destroyImmediate(a);
    for (std::uint64_t component : {std::uint64_t{1}, std::uint64_t{1} << 32}) {
        SCOPED_TRACE(component);
        file["objects"][0]["components"][0]["fields"]["partner"] = {{"$id", {0, component}}};
        eng::RestoreReport report;
        std::vector<GameObject*> roots = eng::buildObjects(scene, file, &report);
        ASSERT_EQ(roots.size(), 1u);
        EXPECT_EQ(keeper(roots[0]).partner.get(), nullptr);
        ASSERT_EQ(report.skipped.size(), 1u);
        EXPECT_NE(report.skipped[0].find("Keeper.partner"), std::string::npos) << report.skipped[0];
        scene.destroyImmediate(roots[0]);
    }
}

// A reference outside the snapshot goes by path; once its object is gone it
// is reported and the field left as it was.
TEST_F(SnapshotBytesTest, AReferenceOutsideGoesByPathAndIsReportedWhenGone) {
    GameObject* outside = scene.createObject("Outside");
    GameObject* a = make("A");
    keeper(a).target = outside;
    eng::Snapshot s = eng::captureObjects({a});
    EXPECT_EQ(eng::snapshotJson(s)["objects"][0]["components"][0]["fields"]["target"],
              json("/Outside"));
    scene.destroyImmediate(a);
    EXPECT_EQ(keeper(rebuild(s).at(0)).target.get(), outside);
    scene.destroyImmediate(outside);
    eng::RestoreReport report;
    rebuild(s, &report);
    ASSERT_EQ(report.skipped.size(), 1u);
    EXPECT_NE(report.skipped[0].find("Keeper.target"), std::string::npos) << report.skipped[0];
}

// Damaged bytes are refused with one line and leave the scene as it was.
TEST_F(SnapshotBytesTest, DamagedBytesAreRefusedAndChangeNothing) {
    GameObject* a = make("A");
    make("Inner", a);
    keeper(a).label = "a label long enough to cut";
    const std::string good = *eng::captureObjects({a}).roots[0];
    struct Damage {
        const char* name;
        std::string bytes;
    };
    const Damage damages[] = {
        {"empty", ""},
        {"cut after the name", good.substr(0, 3)},
        {"cut in the fields", good.substr(0, good.size() / 2)},
        {"cut at the end", good.substr(0, good.size() - 1)},
        {"a byte too many", good + '\0'},
        {"all ones", std::string(good.size(), '\xff')},
    };
    const std::size_t before = objectCount();
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        eng::Snapshot s;
        s.roots.push_back(std::make_shared<const std::string>(d.bytes));
        try {
            rebuild(s);
            ADD_FAILURE() << "accepted";
        } catch (const eng::SnapshotError& e) {
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
        }
        EXPECT_EQ(objectCount(), before);
    }
}

}  // namespace

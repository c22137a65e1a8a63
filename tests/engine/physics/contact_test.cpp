#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/fields.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
using namespace eng;

// Writes down every contact and trigger call its object gets.
class ContactLog final : public Component {
    QM_COMPONENT(ContactLog)
  public:
    struct Entry {
        std::string kind;
        Collider* collider = nullptr;
        Collider* other = nullptr;
        GameObject* otherObject = nullptr;
        int points = 0;
        ContactPoint first;
        Vec2 relativeVelocity;
        float bodyY = 0, transformY = 0;
    };
    std::vector<Entry> entries;
    bool destroyOther = false;

    void onContactBegin(const Collision& c) override { record("begin", c); }
    void onContactEnd(const Collision& c) override { record("end", c); }
    void onTriggerEnter(Collider& other) override { note("enter", other); }
    void onTriggerExit(Collider& other) override { note("exit", other); }
    std::size_t count(const std::string& kind) const {
        return std::count_if(entries.begin(), entries.end(),
                             [&](const Entry& e) { return e.kind == kind; });
    }

  private:
    void note(const char* kind, Collider& other) {
        Entry e;
        e.kind = kind;
        e.other = &other;
        entries.push_back(e);
    }
    void record(const char* kind, const Collision& c) {
        Entry e;
        e.kind = kind;
        e.collider = c.collider;
        e.other = c.otherCollider;
        e.otherObject = c.otherObject;
        e.points = c.contactCount;
        if (c.contactCount > 0) e.first = c.contacts()[0];
        e.relativeVelocity = c.relativeVelocity;
        if (c.rigidBody) e.bodyY = c.rigidBody->position().y;
        e.transformY = c.rigidBody ? c.rigidBody->transform().position().y : 0;
        entries.push_back(e);
        if (destroyOther) scene().destroy(c.otherObject);
    }
};
QM_COMPONENT_TYPE(ContactLog, eng::ExecutionOrder::Default);

using ContactTest = PhysicsTest;

TEST_F(ContactTest, ContactsArriveAfterTheStepWithPointsAndRelativeVelocity) {
    GameObject* ground = floorAt(0);
    auto* groundLog = ground->addComponent<ContactLog>();
    GameObject* b = box("Box", {0, 1.8f});
    auto* log = b->addComponent<ContactLog>();
    runSeconds(1);

    ASSERT_EQ(log->count("begin"), 1u);
    ASSERT_EQ(groundLog->count("begin"), 1u);
    const auto& mine = log->entries[0];
    EXPECT_EQ(mine.collider, &collider(b));
    EXPECT_EQ(mine.other, &collider(ground));
    EXPECT_EQ(mine.otherObject, ground);
    EXPECT_EQ(mine.points, 2);
    EXPECT_NEAR(mine.first.point.y, 0, 0.03f);
    EXPECT_NEAR(mine.first.normal.y, 1, 1e-4f) << "from the other collider toward this one";
    // Falling 1.3 units: about 5 units per second, as the body was before the solver stopped it.
    EXPECT_NEAR(mine.relativeVelocity.y, -5.1f, 0.3f);
    EXPECT_EQ(mine.bodyY, mine.transformY) << "poses are written before contacts are told";

    const auto& theirs = groundLog->entries[0];
    EXPECT_EQ(theirs.collider, &collider(ground));
    EXPECT_EQ(theirs.otherObject, b);
    EXPECT_NEAR(theirs.first.normal.y, -1, 1e-4f);
    EXPECT_NEAR(theirs.relativeVelocity.y, 5.1f, 0.3f);

    // Resting, the floor pushes back with the weight's impulse each step.
    float impulse = 0;
    for (const ContactPoint& p : body(b).contacts()) impulse += p.normalImpulse;
    EXPECT_NEAR(impulse, 10 * kFrame, 0.01f);
    // The bounded read gives the head of the same list, no more than it holds.
    const std::vector<ContactPoint> all = body(b).contacts();
    ASSERT_GE(all.size(), 2u);
    ContactPoint one[1];
    ASSERT_EQ(body(b).contacts(one), 1);
    EXPECT_EQ(one[0].point.x, all[0].point.x);
    EXPECT_EQ(one[0].normalImpulse, all[0].normalImpulse);
    ContactPoint room[8];
    EXPECT_EQ(body(b).contacts(room), static_cast<int>(all.size()));
    b->transform().setPosition(Vec2{0, 5});
    runFrames(1);
    EXPECT_EQ(log->count("end"), 1u);
    EXPECT_EQ(groundLog->count("end"), 1u);
    EXPECT_TRUE(body(b).contacts().empty());
}

// Read into a small buffer, the points are the first of the full list, in
// its order, and a buffer too small holds as many as fit; so are their
// impulses read alone.
TEST_F(ContactTest, ContactsReadIntoABufferAreTheFirstOfTheFullList) {
    floorAt(0);
    GameObject* b = box("Box", {0, 0.6f});
    runSeconds(1);
    const std::vector<ContactPoint> all = body(b).contacts();
    ASSERT_EQ(all.size(), 2u);
    for (std::size_t room : {0u, 1u, 2u, 4u}) {
        std::array<ContactPoint, 4> buffer{};
        int n = body(b).contacts(std::span(buffer).first(room));
        ASSERT_EQ(n, static_cast<int>(std::min(room, all.size()))) << room;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(buffer[i].point, all[i].point) << room << " " << i;
            EXPECT_EQ(buffer[i].normal, all[i].normal);
            EXPECT_EQ(buffer[i].normalImpulse, all[i].normalImpulse);
        }
        std::array<float, 4> impulses{};
        ASSERT_EQ(body(b).contactImpulses(std::span(impulses).first(room)), n) << room;
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(impulses[i], all[i].normalImpulse) << room << " " << i;
    }
    b->transform().setPosition(Vec2{0, 5});
    runFrames(1);
    std::array<ContactPoint, 4> buffer{};
    EXPECT_EQ(body(b).contacts(buffer), 0) << "lifted off";
    std::array<float, 4> impulses{};
    EXPECT_EQ(body(b).contactImpulses(impulses), 0);
}

TEST_F(ContactTest, BodyAndColliderObjectsAreEachToldOnce) {
    floorAt(0);
    GameObject* b = scene.createObject("Body");
    b->transform().setPosition(Vec2{0, 1});
    b->addComponent<RigidBody>();
    auto* bodyLog = b->addComponent<ContactLog>();
    GameObject* shape = scene.createObject("Shape", &b->transform());
    shape->transform().setLocalPosition({0, -0.25f, 0});
    auto* shapeBox = shape->addComponent<BoxCollider>();
    shapeBox->setSize({1, 0.5f});
    auto* shapeLog = shape->addComponent<ContactLog>();
    runSeconds(1);
    EXPECT_EQ(shapeBox->attachedRigidBody(), b->getComponent<RigidBody>());
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.02f);
    ASSERT_EQ(bodyLog->count("begin"), 1u);
    ASSERT_EQ(shapeLog->count("begin"), 1u);
    EXPECT_EQ(bodyLog->entries[0].collider, shapeBox);
}

TEST_F(ContactTest, TriggersTellBothSidesOnEnterAndExit) {
    GameObject* zone = scene.createObject("Zone");
    auto* zoneBox = zone->addComponent<BoxCollider>();
    zoneBox->setSize({4, 1});
    zoneBox->setIsTrigger(true);
    auto* zoneLog = zone->addComponent<ContactLog>();
    GameObject* ball = box("Ball", {0, 2}, {0.2f, 0.2f});
    auto* ballLog = ball->addComponent<ContactLog>();
    runSeconds(1.5f);
    EXPECT_EQ(zoneLog->count("enter"), 1u);
    EXPECT_EQ(zoneLog->count("exit"), 1u);
    EXPECT_EQ(ballLog->count("enter"), 1u);
    EXPECT_EQ(ballLog->count("exit"), 1u);
    EXPECT_EQ(zoneLog->count("begin"), 0u);
    ASSERT_FALSE(ballLog->entries.empty());
    EXPECT_EQ(ballLog->entries[0].other, zoneBox);
    EXPECT_LT(ball->transform().position().y, -1) << "a trigger does not stop it";
}

TEST_F(ContactTest, ObjectDestroyedByAnEarlierCallIsSkipped) {
    GameObject* ground = floorAt(0);
    auto* groundLog = ground->addComponent<ContactLog>();
    GameObject* b = box("Box", {0, 1});
    auto* boxLog = b->addComponent<ContactLog>();
    // Whichever side hears first destroys the other, which then hears nothing.
    boxLog->destroyOther = groundLog->destroyOther = true;
    Ref<GameObject> groundAlive(ground), boxAlive(b);
    runSeconds(1);
    ASSERT_NE(static_cast<bool>(groundAlive), static_cast<bool>(boxAlive));
    EXPECT_EQ((groundAlive ? groundLog : boxLog)->count("begin"), 1u);
}

TEST_F(ContactTest, DisabledColliderLeavesAndReturns) {
    GameObject* ground = floorAt(0);
    GameObject* b = box("Box", {0, 0.5f});
    runSeconds(0.5f);
    collider(ground).setEnabled(false);
    runSeconds(0.5f);
    EXPECT_LT(b->transform().position().y, -0.5f);
    b->transform().setPosition(Vec2{0, 2});
    body(b).setVelocity({});
    collider(ground).setEnabled(true);
    runSeconds(1);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.02f);
}

// A body's touching contacts follow what lands on it and what leaves, however
// they go: lifted off, disabled, destroyed, landing again.
TEST_F(ContactTest, TouchingContactsFollowWhatComesAndGoes) {
    GameObject* ground = floorAt(0);
    GameObject* bottom = box("Bottom", {0, 0.5f});
    GameObject* top = box("Top", {0, 1.6f});
    runSeconds(1);
    auto pushedFrom = [&](float up) {
        int n = 0;
        for (const ContactPoint& p : body(bottom).contacts()) n += p.normal.y * up > 0.9f;
        return n;
    };
    ASSERT_EQ(pushedFrom(1), 2) << "the floor";
    ASSERT_EQ(pushedFrom(-1), 2) << "the box on it";
    EXPECT_TRUE(body(bottom).isTouching(collider(top)));

    collider(top).setEnabled(false);
    runFrames(1);
    EXPECT_EQ(pushedFrom(-1), 0) << "disabled";
    EXPECT_FALSE(body(bottom).isTouching(collider(top)));
    collider(top).setEnabled(true);
    top->transform().setPosition(Vec2{0, 1.6f});
    runSeconds(1);
    EXPECT_EQ(pushedFrom(-1), 2) << "landed again";

    top->transform().setPosition(Vec2{0, 5});
    runFrames(1);
    EXPECT_EQ(pushedFrom(-1), 0) << "lifted off";
    runSeconds(1.5f);
    EXPECT_EQ(pushedFrom(-1), 2) << "fallen back";

    scene.destroy(top);
    runFrames(1);
    EXPECT_EQ(pushedFrom(-1), 0) << "destroyed";
    EXPECT_EQ(pushedFrom(1), 2);
    EXPECT_TRUE(body(bottom).isTouching(collider(ground)));
}

}  // namespace physics_test

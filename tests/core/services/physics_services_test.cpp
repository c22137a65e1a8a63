#include "app/game_statics.h"
#include "core/services/ignore_collision_between_children.h"
#include "core/services/impact_listener.h"
#include "core/services/physics_properties.h"
#include "core/services/polygon_collider_optimizer.h"
#include "core/services/remove_on_joint_break.h"
#include "core/services/shrink_and_destroy.h"
#include "core/settings/settings.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/polygon_collider.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace Quillmoor;

namespace {

struct PhysicsServicesTest : physics_test::PhysicsTest {
    ~PhysicsServicesTest() override { qm::resetGameStatics(); }
};

TEST_F(PhysicsServicesTest, AnImpactOnAStaticFloorRecordsTheBodysOwnSpeedAndTheContactPoint) {
    floorAt(0);
    eng::GameObject* ball = box("Ball", {0, 3});
    auto* listener = ball->addComponent<ImpactListener>();
    float lastSpeed = 0;
    for (int i = 0; i < 200 && listener->_sqrMagnitude == 0; ++i) {
        lastSpeed = body(ball).velocity().sqrMagnitude();
        runFrames(1);
    }
    EXPECT_GT(listener->_sqrMagnitude, 0.5f * lastSpeed);
    EXPECT_NEAR(listener->_closestPoint.y, 0, 0.1f);
}

TEST_F(PhysicsServicesTest, ChildrenOfOneTreeStopCollidingWithEachOtherAndWithAnExemptObject) {
    eng::GameObject* root = scene.createObject("Root");
    eng::GameObject* a = box("A", {0, 0}, {1, 1}, eng::BodyType::Static, &root->transform());
    eng::GameObject* b = box("B", {0, 0.5f}, {1, 1}, eng::BodyType::Dynamic, &root->transform());
    auto* ignore = root->addComponent<IgnoreCollisionBetweenChildren>();
    EXPECT_EQ(ignore->_colliders.size(), 2u);
    EXPECT_TRUE(eng::Physics::getIgnoreCollision(collider(a), collider(b)));
    eng::GameObject* other = box("Other", {3, 0});
    ignore->IgnoreCollisionWith(*other);
    EXPECT_TRUE(eng::Physics::getIgnoreCollision(collider(a), collider(other)));
    ignore->UnIgnoreCollisionWith(*other);
    EXPECT_FALSE(eng::Physics::getIgnoreCollision(collider(b), collider(other)));
    ignore->UnIgnoreAllChildrenBetweenEachOther();
    EXPECT_FALSE(eng::Physics::getIgnoreCollision(collider(a), collider(b)));
}

TEST_F(PhysicsServicesTest, ABrokenJointTurnsItsObjectIntoDebrisOutsideItsParent) {
    eng::GameObject* anchor = box("Anchor", {0, 5}, {0.2f, 0.2f}, eng::BodyType::Static);
    eng::GameObject* piece =
        box("Piece", {0, 4}, {0.5f, 0.5f}, eng::BodyType::Dynamic, &anchor->transform());
    auto* hinge = piece->addComponent<eng::HingeJoint>();
    hinge->setConnectedBody(&body(anchor));
    hinge->setBreakForce(0.1f);
    auto* remove = piece->addComponent<RemoveOnJointBreak>();
    remove->_putOutsideOfParent = true;
    remove->_shrinkAndDestroy = true;
    runFrames(5);
    EXPECT_EQ(piece->transform().parent(), nullptr);
    EXPECT_NE(piece->getComponent<ShrinkAndDestroy>(), nullptr);
}

TEST_F(PhysicsServicesTest, PhysicsPropertiesInterpolateAndChooseTheDetectionMode) {
    for (bool better : {false, true}) {
        Settings::BetterCollisionChecks = better ? 1 : 0;
        eng::GameObject* root = box("Root", {0, 0});
        eng::GameObject* child =
            box("Child", {2, 0}, {1, 1}, eng::BodyType::Dynamic, &root->transform());
        root->addComponent<PhysicsProperties>();
        for (eng::GameObject* o : {root, child}) {
            EXPECT_EQ(body(o).interpolation(), eng::Interpolation::Interpolate);
            EXPECT_EQ(body(o).collisionDetection(), better ? eng::CollisionDetection::Continuous
                                                           : eng::CollisionDetection::Discrete);
        }
    }
}

TEST_F(PhysicsServicesTest, TheOptimizerDropsPointsWithinItsTolerance) {
    eng::GameObject* obj = scene.createObject("Shape");
    obj->setActive(false);
    auto* poly = obj->addComponent<eng::PolygonCollider>();
    poly->setPaths({{{0, 0}, {1, 0.01f}, {2, 0}, {2, 2}, {0, 2}}});
    obj->addComponent<PolygonColliderOptimizer>();
    obj->setActive(true);
    EXPECT_EQ(poly->path(0).size(), 4u);
    auto* optimizer = obj->getComponent<PolygonColliderOptimizer>();
    EXPECT_EQ(optimizer->originalPaths[0].size(), 5u);
}

}  // namespace

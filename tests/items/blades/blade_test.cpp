#include <cmath>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/slider_joint.h"
#include "engine/physics/target_joint.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "items/blades/penetrative.h"
#include "tests/ragdoll/game_fixture.h"
#include "tools/toolbar/main_panel.h"

namespace blades_test {
using namespace Quillmoor;

TEST(StrikeAngle, PointFirstIsNearlyOppositeAndADegenerateDirectionIsNone) {
    struct Case {
        eng::Vec2 direction, normal;
        float degrees;
    };
    float c15 = std::cos(15 * eng::kDeg2Rad), s15 = std::sin(15 * eng::kDeg2Rad);
    for (Case c : {Case{{1, 0}, {-1, 0}, 180}, Case{{1, 0}, {-c15, s15}, 165},
                   Case{{2, 0}, {0, 1}, 90}, Case{{0, 0}, {-1, 0}, 0}, Case{{1, 0}, {1, 0}, 0}})
        EXPECT_NEAR(Penetrative::StrikeAngle(c.direction, c.normal), c.degrees, 1e-3f)
            << c.direction.x << "," << c.direction.y;
}

class BladeTest : public ragdoll_test::GameTest {
  protected:
    BladeTest() : GameTest("qm_blade_test") {}

    static int wounds(const Stickman& s) {
        int n = 0;
        for (const auto& p : s.AllBodyParts) n += p ? static_cast<int>(p->OpenWounds.size()) : 0;
        return n;
    }
    // A knife flying from `from` at a body part, turned `offDegrees` away
    // from meeting its surface point-first, its point 0.3 short of it.
    Penetrative& throwKnife(BodyPart& target, eng::Vec2 from, float speed, float offDegrees = 0,
                            const std::string& blade = "Handhelds/Knife", bool mirrored = false) {
        eng::Vec2 at = target.transform().position().xy();
        eng::Vec2 towards = (at - from).normalized();
        eng::RaycastHit hit;
        for (const eng::RaycastHit& h : eng::Physics::raycastAll(from, towards, 10))
            if (h.collider->gameObject().getComponentInParent<BodyPart>()) {
                hit = h;
                break;
            }
        EXPECT_TRUE(hit) << "the ray meets the stickman";
        float heading = std::atan2(-hit.normal.y, -hit.normal.x) * eng::kRad2Deg + offDegrees;
        eng::Vec2 d{std::cos(heading * eng::kDeg2Rad), std::sin(heading * eng::kDeg2Rad)};
        eng::GameObject& knife = spawn(blade, hit.point - d * 0.64f);
        Settings::RandomFlipOnSpawn = 0;
        // A mirrored blade points along its left.
        knife.transform().setLocalScale({mirrored ? -1.0f : 1.0f, 1, 1});
        knife.transform().setRotation(mirrored ? heading + 180 : heading);
        // The point, not the blade's middle, starts that far short.
        eng::Vec2 tip =
            knife.getComponentInChildren<eng::BoxCollider>()->transform().position().xy();
        knife.transform().setPosition(knife.transform().position().xy() -
                                      (tip - (hit.point - d * 0.5f)));
        knife.getComponent<eng::RigidBody>()->setVelocity(d * speed);
        knife.getComponent<eng::RigidBody>()->setGravityScale(0);
        return *knife.getComponent<Penetrative>();
    }
};

TEST_F(BladeTest, AKnifeStruckPointFirstSinksInWoundingOnceOrTwiceByItsSpeed) {
    struct Case {
        float speed;
        bool sinks;
        int wounds;
        float offDegrees;
    };
    for (Case c : {Case{2.6f, true, 1, 0}, Case{8.5f, true, 2, 0}, Case{8.5f, false, 1, 15},
                   Case{2.6f, false, 0, 15}}) {
        SCOPED_TRACE(std::to_string(c.speed) + " off " + std::to_string(c.offDegrees));
        Stickman& s = spawnStickman();
        seconds(1);
        Penetrative& knife = throwKnife(part(s, "Front Thigh"), {-3, 0.75f}, c.speed, c.offDegrees);
        frames(20);
        EXPECT_EQ(bool(knife._penetratedCollider), c.sinks);
        EXPECT_EQ(wounds(s), c.wounds);
        if (c.sinks) {
            EXPECT_TRUE(knife._sliderJoint);
            ASSERT_TRUE(knife.transform().parent());
            EXPECT_TRUE(knife.transform().parent()->gameObject().getComponent<BodyPart>());
        }
        scene().destroy(&s.gameObject());
        scene().destroy(&knife.gameObject());
        frames(1);
    }
}

TEST_F(BladeTest, ASpearAndAMirroredKnifeSinkInAndStay) {
    struct Case {
        const char* blade;
        bool mirrored;
    };
    for (Case c : {Case{"Handhelds/Spear", false}, Case{"Handhelds/Knife", true},
                   Case{"Handhelds/Spear", true}}) {
        SCOPED_TRACE(std::string(c.blade) + (c.mirrored ? " mirrored" : ""));
        Stickman& s = spawnStickman();
        seconds(1);
        Penetrative& blade =
            throwKnife(part(s, "Front Thigh"), {-3, 0.75f}, 6, 0, c.blade, c.mirrored);
        frames(10);
        EXPECT_TRUE(blade._penetratedCollider);
        seconds(1);
        EXPECT_TRUE(blade._penetratedCollider) << "still in";
        scene().destroy(&s.gameObject());
        scene().destroy(&blade.gameObject());
        frames(1);
    }
}

// A knife dropped point-first onto a stickman lying on the floor.
TEST_F(BladeTest, AStuckKnifeStaysBleedingUntilPulledOutWithTheGrabber) {
    Stickman& s = spawnStickman();
    seconds(0.5f);
    s.Knockout(100);
    seconds(3);
    BodyPart& chest = part(s, "Chest");
    Penetrative& knife = throwKnife(chest, chest.transform().position().xy() + eng::Vec2{0, 2}, 9);
    frames(10);
    knife.getComponent<eng::RigidBody>()->setGravityScale(1);
    ASSERT_TRUE(knife._penetratedCollider);
    int order = knife._cachedSortingOrder;
    EXPECT_NE(knife._spriteRenderer->sortingOrder(), order) << "drawn inside the limb";
    seconds(2);
    ASSERT_TRUE(knife._penetratedCollider) << "still in";
    auto* struck = knife.transform().parent()->gameObject().getComponent<BodyPart>();
    ASSERT_TRUE(struck);
    EXPECT_FALSE(struck->OpenWounds.empty()) << "bleeding";
    // Grab the handle and pull it out upwards.
    Quillmoor::MainPanel::GrabToolSelected = true;
    eng::Vec2 handle = knife.transform().position().xy() - knife.transform().right() * 0.2f;
    pointerDown(handle);
    frames(2);
    for (int i = 1; i <= 30 && knife._penetratedCollider; ++i) {
        pointerAt(handle + eng::Vec2{0, 0.05f * i});
        frames(1);
    }
    EXPECT_FALSE(knife._penetratedCollider) << "out of the flesh";
    EXPECT_FALSE(knife._penetratedStickman);
    EXPECT_EQ(knife._spriteRenderer->sortingOrder(), order);
    pointerUp();
    frames(2);
    EXPECT_FALSE(knife._sliderJoint) << "the joint goes with it";
    EXPECT_EQ(knife.transform().parent(), nullptr);
}

}  // namespace blades_test

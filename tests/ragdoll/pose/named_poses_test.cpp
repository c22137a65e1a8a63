#include "engine/animation/animator.h"
#include "tests/ragdoll/stickman_fixture.h"

namespace ragdoll_test {
using namespace Quillmoor;

using NamedPosesTest = StickmanTest;

// Each still pose is struck: after a few seconds every part of the body lies
// close to the angle its skeleton transform asks for.
TEST_F(NamedPosesTest, EachStillPoseIsStruckByTheWholeBody) {
    struct Case {
        const char* pose;
        float tolerance;  // degrees, the worst part
    };
    const Case cases[] = {
        {"001 Stand", 5},           {"002 Relaxed", 5},
        {"004 Crouch", 12},         {"005 Sit Down", 40},  // leaning on hands the floor stops
        {"006 Kneel", 16},  // the back foot settles by chance: the random draws before it
        {"007 Lie Down", 15},       {"008 Arms Raised", 5},
        {"009 Fighting Stance", 8}, {"010 Point", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pose);
        Stickman& s = spawn();
        seconds(0.5f);
        s.PlayPose(c.pose);
        EXPECT_EQ(s._animator->currentStateName(), c.pose);
        seconds(4);
        float worst = 0;
        std::string worstPart;
        for (const auto& p : s.ConnectedBodyParts) {
            float off = std::fabs(eng::deltaAngle(p->transform().rotation(), p->ReferenceAngle));
            if (off > worst) worst = off, worstPart = p->gameObject().name;
        }
        EXPECT_LT(worst, c.tolerance) << worstPart;
        scene.destroy(stickmanObject.get());
        frames(1);
    }
}

TEST_F(NamedPosesTest, PosesThatMoveKeepMovingAndThoseWithPushesPush) {
    Stickman& s = spawn();
    seconds(0.5f);
    s.PlayPose("003 Walk In Place");
    seconds(1);
    float thigh = part("Front Thigh").transform().rotation();
    seconds(0.45f);
    EXPECT_GT(std::fabs(eng::deltaAngle(thigh, part("Front Thigh").transform().rotation())), 20)
        << "the legs take turns";

    s.PlayPose("012 Jump");
    float floor = part("Hips").transform().position().y, highest = floor;
    for (int i = 0; i < 50; ++i) {
        frames(1);
        highest = std::max(highest, part("Hips").transform().position().y);
    }
    EXPECT_GT(highest, floor + 0.15f) << "off the ground";

    scene.destroy(stickmanObject.get());
    frames(1);
    Stickman& lunging = spawn();
    seconds(1);
    float x = part("Hips").transform().position().x;
    lunging.PlayPose("014 Lunge");
    seconds(0.5f);
    EXPECT_GT(part("Hips").transform().position().x, x + 0.4f) << "pushed forwards";
}

}  // namespace ragdoll_test

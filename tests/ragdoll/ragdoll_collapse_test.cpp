#include <vector>

#include "tests/ragdoll/stickman_fixture.h"

namespace ragdoll_test {
using namespace Quillmoor;

using RagdollCollapseTest = StickmanTest;

struct Snapshot {
    std::vector<eng::Vec2> positions;
    std::vector<float> rotations;
};

// Dead, the body no longer follows its pose: it folds up as a jointed ragdoll and settles.
TEST_F(RagdollCollapseTest, ADroppedDeadStickmanCollapsesAndComesToRestOnTheFloor) {
    Stickman& s = spawn({0, 1.5f});
    s.Die();
    float startHead = part("Head").transform().position().y;
    seconds(6);
    EXPECT_LT(part("Head").transform().position().y, startHead - 1) << "it fell over";
    auto snapshot = [&] {
        Snapshot shot;
        for (const auto& p : s.AllBodyParts) {
            shot.positions.push_back(p->transform().position().xy());
            shot.rotations.push_back(p->transform().rotation());
        }
        return shot;
    };
    Snapshot before = snapshot();
    seconds(2);
    Snapshot after = snapshot();
    ASSERT_EQ(s.AllBodyParts.size(), 16u);
    ASSERT_EQ(before.positions.size(), s.AllBodyParts.size());
    for (std::size_t i = 0; i < s.AllBodyParts.size(); ++i) {
        BodyPart& p = *s.AllBodyParts[i];
        SCOPED_TRACE(p.gameObject().name);
        EXPECT_LT(body(p).velocity().magnitude(), 0.02f);
        EXPECT_LT(std::fabs(body(p).angularVelocity()), 2.0f);
        EXPECT_LT(distance(before.positions[i], after.positions[i]), 0.01f) << "no creeping";
        EXPECT_LT(std::fabs(eng::deltaAngle(before.rotations[i], after.rotations[i])), 1.0f);
        // Resting on the floor, not sunk into it.
        EXPECT_GT(p.transform().position().y, 0.02f);
        EXPECT_LT(p.transform().position().y, 1.2f) << "lying, not standing";
        EXPECT_FALSE(p.IsTornOff);
        EXPECT_FALSE(p.IsBroken) << "a plain fall breaks nothing";
    }
    EXPECT_EQ(s.ConnectedBodyParts.size(), 16u);
}

TEST_F(RagdollCollapseTest, AFallFromHighUpDoesNotTunnelThroughTheFloor) {
    Stickman& s = spawn({0, 12});
    seconds(5);
    ASSERT_EQ(s.AllBodyParts.size(), 16u);
    for (const auto& p : s.AllBodyParts) {
        EXPECT_GT(p->transform().position().y, 0) << p->gameObject().name;
        EXPECT_FALSE(p->IsTornOff) << p->gameObject().name;
    }
}

}  // namespace ragdoll_test

#include <nlohmann/json.hpp>

#include "creations/posimation/posimation_file.h"
#include "engine/animation/animation_player.h"
#include "engine/animation/animator.h"
#include "engine/animation/ik/ik_manager.h"
#include "tests/ragdoll/stickman_fixture.h"
#include "tests/support/run_binary.h"
#include "tests/temp_data_directory.h"

namespace ragdoll_test {
using namespace Quillmoor;
using json = nlohmann::json;

// A posimation that raises the front arm's handle over the head in half a
// second, made into a file by the file command in the posimations folder.
class PosimationPlayTest : public StickmanTest {
  protected:
    static constexpr eng::Vec2 kRaised{0.25f, 1.05f};

    void writeRaise(bool repeats) {
        Stickman& s = stickman();
        eng::Vec3 rest = handle(s).localPosition();
        auto key = [](float time, eng::Vec2 at) {
            json frame = {{"TransformName", "Front Arm IK"},
                          {"Properties", {{"x", at.x}, {"y", at.y}, {"z", 0}}}};
            return json{{"key", time}, {"value", json::array({frame})}};
        };
        json p = {{"FileName", "Raise"},
                  {"Repeats", repeats},
                  {"Timeline", {key(0, rest.xy()), key(0.5f, kRaised)}}};
        test::TempDir tmp;
        tmp.write("raise.json", p.dump());
        auto out = posimationsFolder() / "Raise.p";
        std::filesystem::create_directories(out.parent_path());
        auto made = test::runQuillmoor("file make '" + tmp.file("raise.json").string() + "' '" +
                                       out.string() + "'");
        ASSERT_EQ(made.exitCode, 0) << made.output;
    }
    static eng::Transform& handle(Stickman& s) {
        return *s._pose->transform().find("Front Arm IK");
    }
    eng::Vec2 handleAt() { return handle(stickman()).localPosition().xy(); }

    TempDataDirectory data{"qm_posimation_play_test"};
};

TEST_F(PosimationPlayTest, APosimationFilePlaysThroughThePlayerAndTheSolvers) {
    Stickman& s = spawn();
    seconds(1);
    writeRaise(false);
    s.PlayPosimation("Raise");
    EXPECT_FALSE(s._animator->enabled());
    EXPECT_TRUE(s._ikManager->enabled());
    EXPECT_TRUE(s._animation->isPlaying("Raise"));
    EXPECT_FALSE(s.HasEmptyPose);
    EXPECT_FALSE(s.RotatePoseToHipsOrNonTornOffPart);
    seconds(1);
    EXPECT_NEAR(distance(handleAt(), kRaised), 0, 1e-3f);
    // The solver brought the wrist to the handle, and the arm followed up.
    eng::Transform& wrist = *s._pose->transform().find(
        "Hips/Navel/Chest/Front Upper Arm/"
        "Front Forearm/Front Hand");
    EXPECT_LT(distance(wrist.position().xy(), handle(s).position().xy()), 0.01f);
    EXPECT_GT(part("Front Hand").transform().position().y, part("Head").transform().position().y);

    s.StopPosimation();
    EXPECT_TRUE(s._animator->enabled());
    EXPECT_FALSE(s._ikManager->enabled());
    EXPECT_FALSE(s._animation->enabled());
    EXPECT_TRUE(s.HasEmptyPose);
    seconds(2);
    EXPECT_LT(part("Front Hand").transform().position().y, part("Hips").transform().position().y)
        << "the arm hangs again";
}

TEST_F(PosimationPlayTest, ARepeatingPosimationLoopsAndAnotherHoldsItsLastKey) {
    Stickman& s = spawn();
    seconds(1);
    eng::Vec2 rest = handleAt();
    writeRaise(true);
    s.PlayPosimation("Raise");
    seconds(0.5f + 0.5f + 0.02f);  // one pass, and just into the next
    EXPECT_LT(distance(handleAt(), rest), 0.05f) << "back at the start";
    writeRaise(false);
    s.PlayPosimation("Raise");
    EXPECT_EQ(s._animation->clipCount(), 1u) << "the old clip made way";
    seconds(3);
    EXPECT_NEAR(distance(handleAt(), kRaised), 0, 1e-3f) << "held at the last key";
}

TEST_F(PosimationPlayTest, AMissingPosimationFails) {
    Stickman& s = spawn();
    frames(1);
    EXPECT_ANY_THROW(s.PlayPosimation("Nowhere"));
    EXPECT_ANY_THROW(s.PlayPosimation("../escape"));
}

}  // namespace ragdoll_test

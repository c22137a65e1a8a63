#include <filesystem>
#include <nlohmann/json.hpp>

#include "control/control_panel_pose_preview_repeater.h"
#include "control/legacy_unscaled_animation.h"
#include "creations/posimation/posimation_file.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_player.h"
#include "engine/animation/animator.h"
#include "engine/ui/image.h"
#include "tests/control/control_panel_fixture.h"

namespace control_test {

// The previews' figures, each posing in its own button.
class PosePreviewsTest : public ControlPanelTest {
  protected:
    eng::GameObject& skeleton(const std::string& preview) {
        eng::GameObject* button = widget("ControlPanel/" + preview);
        if (!button) throw std::runtime_error("no preview " + preview);
        return button->transform().find("Pose Preview/Pose")->gameObject();
    }
    // The pose of a figure as the angles of its limbs.
    std::vector<float> angles(const std::string& preview) {
        std::vector<float> out;
        eng::Transform& pose = skeleton(preview).transform();
        for (const char* bone : {"Hips/Back Thigh", "Hips/Front Thigh", "Hips/Navel/Chest/Head",
                                 "Hips/Navel/Chest/Front Upper Arm"})
            out.push_back(pose.find(bone)->rotation());
        return out;
    }
    // A posimation that lifts the front hand over the head in half a second,
    // written into the posimations folder by the file command.
    void writeRaise() {
        using json = nlohmann::json;
        auto key = [](float time, float x, float y) {
            json frame = {{"TransformName", "Front Arm IK"},
                          {"Properties", {{"x", x}, {"y", y}, {"z", 0}}}};
            return json{{"key", time}, {"value", json::array({frame})}};
        };
        json p = {{"FileName", "Raise"},
                  {"Repeats", false},
                  {"Timeline", {key(0, 0.1f, -0.2f), key(0.5f, 0.25f, 1.05f)}}};
        dir.write("raise.json", p.dump());
        std::filesystem::path out = dir.file("data") / "Posimations" / "Raise.p";
        std::filesystem::create_directories(out.parent_path());
        auto made = test::runQuillmoor("file make '" + dir.file("raise.json").string() + "' '" +
                                       out.string() + "'");
        ASSERT_EQ(made.exitCode, 0) << made.output;
    }
};

TEST_F(PosePreviewsTest, FiguresMoveAndKeepMovingWhileTheGameIsPaused) {
    controlled();
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        eng::Time::setTimeScale(timeScale);
        for (const char* preview : {"003 Walk In Place", "011 Dance"}) {
            std::vector<float> before = angles(preview);
            frames(15);
            EXPECT_NE(angles(preview), before) << preview;
        }
    }
}

TEST_F(PosePreviewsTest, APosePreviewStartsOverWhenItsPoseEnds) {
    controlled();
    auto& animator = *skeleton("012 Jump").getComponent<eng::Animator>();
    ASSERT_TRUE(skeleton("012 Jump").getComponent<ControlPanelPosePreviewRepeater>());
    EXPECT_EQ(animator.currentStateName(0), "012 Jump");
    eng::Time::setTimeScale(0);  // real time drives it
    float last = animator.normalizedTime(0);
    int restarts = 0;
    for (int i = 0; i < 600; ++i) {
        frames(1);
        float now = animator.normalizedTime(0);
        if (now < last) ++restarts;
        EXPECT_LT(now, 1.0f + 0.1f) << "never held at its end for long";
        last = now;
    }
    EXPECT_GE(restarts, 1);
    EXPECT_EQ(animator.currentStateName(0), "012 Jump");
}

TEST_F(PosePreviewsTest, APosimationFileBecomesAPreviewAfterARestartAndPlaysOnTheStickman) {
    start();
    writeRaise();
    click("ToolBar/RestartScene");
    frames(2);
    Settings::CreateStickmanOnStart = 0;
    openPanel();
    Stickman& s = spawnStickman();
    select(s);
    ASSERT_TRUE(shows("Raise"));
    auto& unscaled = *skeleton("Raise").getComponent<LegacyUnscaledAnimation>();
    auto& player = *skeleton("Raise").getComponent<eng::AnimationPlayer>();
    ASSERT_TRUE(player.clip());
    EXPECT_FALSE(skeleton("Raise").getComponent<eng::Animator>()->enabled());
    // It starts over after its length although the posimation does not repeat,
    // and runs in real time.
    eng::Time::setTimeScale(0);
    float last = unscaled._animationTime;
    bool restarted = false;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        restarted = restarted || unscaled._animationTime < last;
        last = unscaled._animationTime;
    }
    EXPECT_TRUE(restarted);
    EXPECT_NEAR(unscaled._animationLength, 0.5f, 1e-4f);
    eng::Time::setTimeScale(1);
    click("ControlPanel/Raise");
    EXPECT_TRUE(s._animation->isPlaying("Raise")) << "the stickman plays it";
    auto* background = widget("ControlPanel/Raise")->getComponent<eng::ui::Image>();
    EXPECT_EQ(background->color, panel()._selectedPoseBackgroundColor);
}

TEST_F(PosePreviewsTest, AnUnreadablePosimationIsLeftOutAndTheRestStay) {
    start();
    writeRaise();
    dir.write("data/Posimations/Broken.p", "not a posimation");
    openPanel();
    Stickman& s = spawnStickman();
    select(s);
    EXPECT_FALSE(shows("Broken"));
    EXPECT_TRUE(shows("Raise"));
    EXPECT_TRUE(shows("012 Jump"));
}

}  // namespace control_test

#include "engine/render/camera.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/render_system.h"

namespace control_test {

// Drawn every frame as a window would: a camera rests once it has drawn a
// figure that holds still, or one out of view.
TEST_F(PosePreviewsTest, OnlyFiguresInViewThatMoveAreDrawnAgain) {
    auto renderer = eng::HeadlessRenderer::create();
    if (!renderer) GTEST_SKIP() << "no OpenGL context";
    controlled();
    auto camera = [&](const char* preview) {
        return widget("ControlPanel/" + std::string(preview))
            ->transform()
            .find("Camera")
            ->gameObject()
            .getComponent<eng::Camera>();
    };
    for (int i = 0; i < 5; ++i) {
        frames(1);
        renderer->system().renderFrame();
    }
    EXPECT_TRUE(camera("003 Walk In Place")->enabled()) << "it walks";
    EXPECT_FALSE(camera("001 Stand")->enabled()) << "it stands still";
    EXPECT_GE(camera("001 Stand")->targetTexture->gpu().drawnFrame, 0) << "after one picture";
    EXPECT_FALSE(camera("014 Lunge")->enabled()) << "below the fold";
    click("ControlPanel/GrabFront");
    giveKnife(hand(*ControlPanel::StickmanUnderControl, false));
    click("ControlPanel/SwitchItemPanel");
    frames(1);
    EXPECT_FALSE(camera("003 Walk In Place")->enabled()) << "hidden under the item controls";
}

}  // namespace control_test

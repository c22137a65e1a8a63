#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/services/spawning.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_capture.h"
#include "engine/ui/ui_frame.h"
#include "tests/tools/main_scene.h"
#include "tools/affect/puppeter.h"
#include "tools/affect/puppeter_panel.h"

namespace {

using Quillmoor::Puppeter;
using Quillmoor::PuppeterPanel;

// A box in the room and the motion recorder chosen in the affecting group.
struct MotionRecorder : tools_test::MainScene {
    eng::GameObject* box = nullptr;

    void SetUp() override {
        MainScene::SetUp();
        start();
        box = Quillmoor::SpawnWithStamp("Environment/Box", {3, 0.5f});
        frames(30);
        click("ToolBar/AffectPanel");
        click("AffectPanel/PuppeterPanel");
    }
    eng::RigidBody& body() { return *box->getComponent<eng::RigidBody>(); }
    eng::GameObject* hint() { return find("/Canvas/Puppeter Hint"); }

    // Drags the box up into the air and along an arc; the box's own path,
    // frame by frame, is what the recorder should repeat.
    std::vector<eng::Vec2> dragAlongAnArc() {
        press(body().position());
        std::vector<eng::Vec2> path;
        for (int i = 0; i <= 60; ++i) {
            float a = eng::kPi * static_cast<float>(i) / 60;
            moveTo({3 - 2.5f * (1 - std::cos(a)), 2.5f + 1.5f * std::sin(a)});
            path.push_back(body().position());
        }
        release();
        return path;
    }
    static float distanceToPath(eng::Vec2 p, const std::vector<eng::Vec2>& path) {
        float best = std::numeric_limits<float>::infinity();
        for (eng::Vec2 q : path) best = std::min(best, eng::distance(p, q));
        return best;
    }
};

TEST_F(MotionRecorder, IsAToolOfTheAffectingGroupWithItsHintShownOnce) {
    EXPECT_TRUE(find("/PuppeterPanel")->activeSelf());
    EXPECT_FALSE(find("/Canvas/Affect Panel/Tools/Content/Empty")->activeSelf())
        << "the placeholder goes with the first tool";
    EXPECT_TRUE(hint()->activeSelf());
    tap(body().position());
    EXPECT_FALSE(hint()->activeSelf()) << "hidden once a body is chosen";
    click("AffectPanel/PuppeterPanel");
    EXPECT_FALSE(find("/PuppeterPanel")->activeSelf());
    click("AffectPanel/PuppeterPanel");
    EXPECT_FALSE(hint()->activeSelf()) << "not shown again in this process";
    EXPECT_TRUE(PuppeterPanel::_selectMessageShown);
}

// Counts the pixels inside an element's rectangle that pass a test.
template <class Test>
int pixelsIn(const eng::Texture& screen, eng::GameObject* element, Test test) {
    eng::ui::UiFrame frame = eng::ui::UiFrame::build();
    const eng::ui::Element* e = frame.find(*element);
    if (!e) return 0;
    int n = 0;
    for (int y = static_cast<int>(e->rect.y); y < static_cast<int>(e->rect.max().y); ++y)
        for (int x = static_cast<int>(e->rect.x); x < static_cast<int>(e->rect.max().x); ++x)
            if (test(screen.getPixel32(x, screen.height() - 1 - y))) ++n;
    return n;
}

TEST_F(MotionRecorder, ItsButtonShowsItsIconAndTheHintItsText) {
    std::string why;
    auto renderer = eng::HeadlessRenderer::create(&why);
    if (!renderer) GTEST_SKIP() << "no OpenGL: " << why;
    frames(1);
    auto screen = renderer->captureScreen();
    eng::ui::drawInterfaceOver(*screen);
    auto blue = [](eng::Color32 c) { return c.b > 200 && c.r < 120; };
    auto light = [](eng::Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    eng::GameObject* icon =
        &widget("AffectPanel/PuppeterPanel")->transform().find("Icon")->gameObject();
    EXPECT_GT(pixelsIn(*screen, icon, blue), 50) << "the body on the strings";
    EXPECT_GT(pixelsIn(*screen, hint(), light), 200);
}

TEST_F(MotionRecorder, ABodyRepeatsThePathItWasDraggedAlong) {
    std::vector<eng::Vec2> path = dragAlongAnArc();
    auto* recorder = box->getComponent<Puppeter>();
    ASSERT_NE(recorder, nullptr);
    EXPECT_FALSE(recorder->_started) << "letting go ends the recording";
    // With 1/60 s frames a frame is taken every second frame (after each 0.02 s).
    ASSERT_GE(recorder->frames.size(), 30u);
    float length = recorder->frames.back().time;
    EXPECT_NEAR(length, 61.0f / 60, 0.05f) << "the whole drag";

    // Two rounds of playback, frame by frame, stay on the path and reach both
    // of its ends each round.
    int perRound = static_cast<int>(std::ceil(length / kFrame)) + 1;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        float worst = 0, nearestStart = 1e9f, nearestEnd = 1e9f;
        for (int i = 0; i < perRound; ++i) {
            frames(1);
            eng::Vec2 p = body().position();
            worst = std::max(worst, distanceToPath(p, path));
            nearestStart = std::min(nearestStart, eng::distance(p, path.front()));
            nearestEnd = std::min(nearestEnd, eng::distance(p, path.back()));
        }
        EXPECT_LT(worst, 0.15f);
        EXPECT_LT(nearestStart, 0.15f);
        EXPECT_LT(nearestEnd, 0.15f);
    }
}

// Taking the recorder away again leaves a body that falls like any other.
TEST_F(MotionRecorder, AddedAndRemovedAgainLeavesTheBodyFree) {
    dragAlongAnArc();
    frames(20);
    ASSERT_NE(box->getComponent<Puppeter>(), nullptr);
    tap(body().position());
    frames(1);
    EXPECT_EQ(box->getComponent<Puppeter>(), nullptr);
    frames(120);
    EXPECT_EQ(body().bodyType(), eng::BodyType::Dynamic);
    EXPECT_NEAR(body().position().y, 0.5f, 0.1f) << "resting on the floor, far below the path";
    EXPECT_LT(body().velocity().magnitude(), 0.1f);
}

}  // namespace

namespace {

// The same through the headless runner, as a bug report would play it: the
// box dragged up and across by pointer steps, then left to the recorder.
TEST(MotionRecorderScenario, TheBoxKeepsToTheRecordedPathLongAfterTheDrag) {
    test::TempDir dir;
    dir.write("s.json", R"({"settings": {"CreateStickmanOnStart": 0}, "steps": [
        {"spawn": "Environment/Box", "at": [3, 0.5]}, {"seconds": 0.5},
        {"click": "ToolBar/AffectPanel"}, {"click": "AffectPanel/PuppeterPanel"},
        {"pointer": "down", "at": [3, 0.5]}, {"frames": 1},
        {"pointer": "move", "at": [3, 2]}, {"frames": 20},
        {"pointer": "move", "at": [1, 3]}, {"frames": 20},
        {"pointer": "move", "at": [-1, 2]}, {"frames": 20},
        {"pointer": "up"}, {"frames": 1},
        {"seconds": 3.3}]})");
    auto r = test::runQuillmoor("--headless --scenario '" + dir.file("s.json").string() +
                                "' --data-dir '" + dir.file("data").string() + "' --dump '" +
                                dir.file("out.json").string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(dir.file("out.json"));
    nlohmann::json dump = nlohmann::json::parse(in);
    const nlohmann::json* box = nullptr;
    for (const auto& o : dump["objects"])
        if (o["name"] == "Box(Clone)") box = &o;
    ASSERT_TRUE(box);
    const nlohmann::json* recorder = nullptr;
    for (const auto& c : (*box)["components"])
        if (c["type"] == "Puppeter") recorder = &c["fields"];
    ASSERT_TRUE(recorder) << "the recorder stays on the box";
    const auto& frames = (*recorder)["frames"];
    ASSERT_GE(frames.size(), 10u);
    // Where the playback is now: the frames about its clock.
    eng::Vec2 at{(*box)["position"][0].get<float>(), (*box)["position"][1].get<float>()};
    float clock = (*recorder)["_time"].get<float>();
    float nearest = 1e9f;
    for (const auto& f : frames)
        // The body leads its clock by up to a frame; the drawn pose trails a step.
        if (std::abs(f["time"].get<float>() - clock) < 0.1f)
            nearest = std::min(nearest, eng::distance(at, {f["position"][0].get<float>(),
                                                           f["position"][1].get<float>()}));
    EXPECT_LT(nearest, 0.2f) << "off the path at " << at.x << ", " << at.y << " at " << clock;
}

}  // namespace

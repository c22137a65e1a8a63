#include <gtest/gtest.h>

#include <cmath>

#include "core/shell/button_press_checker.h"
#include "core/shell/fix_scroll_rect.h"
#include "core/shell/force_rotation_identity.h"
#include "core/shell/immediate_custom_localize.h"
#include "core/shell/look_along_velocity.h"
#include "core/shell/scale_by_velocity.h"
#include "engine/platform/localization.h"
#include "engine/ui/scroll_view.h"
#include "tests/engine/physics/physics_fixture.h"
#include "tests/engine/ui/ui_scene.h"

namespace {

using namespace Quillmoor;

TEST(LookAlongVelocityAngle, IsSignedFromStraightUp) {
    struct Case {
        eng::Vec2 velocity;
        float degrees;
    } cases[] = {{{0, 1}, 0},   {{1, 0}, -90},   {{-1, 0}, 90},
                 {{1, 1}, -45}, {{-1, -1}, 135}, {{0, -3}, 180}};
    for (const Case& c : cases)
        EXPECT_NEAR(LookAlongVelocity::AngleFromUp(c.velocity), c.degrees, 1e-3f)
            << c.velocity.x << ", " << c.velocity.y;
}

TEST(ScaleByVelocityStretch, StretchesAlongItsAxisAndKeepsTheRestSizeAcross) {
    struct Case {
        ScaleByVelocity::Axis axis;
        float speed, strength, bias;
        eng::Vec3 scale;
    } cases[] = {
        {ScaleByVelocity::Axis::Y, 2, 1, 1, {std::sqrt(2.0f) / 3, 3, 1}},
        {ScaleByVelocity::Axis::X, 2, 1, 1, {3, std::sqrt(2.0f) / 3, 1}},
        {ScaleByVelocity::Axis::Y, 1, 0.5f, 1, {std::sqrt(2.0f) / 1.5f, 1.5f, 1}},
    };
    for (const Case& c : cases) {
        ScaleByVelocity s;
        s.axis = c.axis;
        s.strength = c.strength;
        s.bias = c.bias;
        s.startScale = {1, 1};
        eng::Vec3 got = s.ScaleAtSpeed(c.speed);
        EXPECT_NEAR(got.x, c.scale.x, 1e-5f);
        EXPECT_NEAR(got.y, c.scale.y, 1e-5f);
        EXPECT_EQ(got.z, 1);
    }
    ScaleByVelocity zero;
    zero.bias = 0;
    eng::Vec3 got = zero.ScaleAtSpeed(0);
    EXPECT_TRUE(std::isfinite(got.x) && std::isfinite(got.y)) << "no division by zero";
}

// Bodies in a world without gravity, a frame per physics step.
struct MovingBodies : physics_test::PhysicsTest {
    MovingBodies() : gravity_(eng::Physics::gravity()) { eng::Physics::setGravity({0, 0}); }
    ~MovingBodies() override { eng::Physics::setGravity(gravity_); }
    eng::Vec2 gravity_;
};

TEST_F(MovingBodies, LookAlongVelocityTurnsOnlyBodiesFastEnough) {
    eng::GameObject* fast = box("Fast", {0, 0});
    eng::GameObject* slow = box("Slow", {5, 0});
    for (eng::GameObject* o : {fast, slow}) o->addComponent<LookAlongVelocity>()->minVelocity = 1;
    body(fast).setVelocity({2, 0});
    body(slow).setVelocity({0.5f, 0});
    runFrames(2);
    EXPECT_NEAR(fast->transform().rotation(), -90, 0.5f);
    EXPECT_NEAR(slow->transform().rotation(), 0, 1e-3f);
}

TEST_F(MovingBodies, ScaleByVelocityStretchesWhileMovingAndEasesBackAtRest) {
    eng::GameObject* o = box("Drop", {0, 0});
    auto* s = o->addComponent<ScaleByVelocity>();
    runFrames(1);  // remembers its rest scale
    body(o).setVelocity({0, 3});
    runFrames(1);
    EXPECT_NEAR(o->transform().localScale().y, 4, 0.05f);
    body(o).setVelocity({0, 0});
    float before = std::abs(o->transform().localScale().y - 1);
    runFrames(1);
    float after = std::abs(o->transform().localScale().y - 1);
    EXPECT_LT(after, before) << "eases, a step at a time";
    runFrames(60);
    EXPECT_NEAR(o->transform().localScale().x, s->startScale.x, 1e-3f);
    EXPECT_NEAR(o->transform().localScale().y, s->startScale.y, 1e-3f);
}

TEST_F(MovingBodies, ForceRotationIdentityKeepsAChildUprightUnderATurningParent) {
    eng::GameObject* parent = box("Wheel", {0, 0});
    eng::GameObject* label = scene.createObject("Label", &parent->transform());
    label->addComponent<ForceRotationIdentity>();
    body(parent).setAngularVelocity(90);
    runFrames(10);
    EXPECT_GT(std::abs(parent->transform().rotation()), 10);
    EXPECT_NEAR(label->transform().rotation(), 0, 1e-4f);
}

// A held widget acts every frame, even while time stands still, and stops
// when let go.
TEST(ButtonPressCheckerHold, RaisesEveryFrameFromPressToRelease) {
    test::UiScene ui;
    eng::GameObject* canvas = ui.build(R"({"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Turn", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
         "pivot": [0, 0], "size": [100, 100]}},
        {"type": "Image"}, {"type": "ButtonPressChecker"}]}]})");
    auto* checker =
        canvas->transform().find("Turn")->gameObject().getComponent<ButtonPressChecker>();
    int raised = 0;
    checker->OnPressed.add(&raised, [&] { ++raised; });
    eng::Time::setTimeScale(0);
    ui.pointer({50, 50}, true);
    EXPECT_TRUE(checker->Pressed);
    for (int i = 0; i < 4; ++i) ui.pointer({50, 50}, true);
    EXPECT_GE(raised, 4);
    int held = raised;
    ui.pointer({50, 50}, false);
    EXPECT_FALSE(checker->Pressed);
    ui.pointer({50, 50}, false);
    ui.pointer({50, 50}, false);
    EXPECT_LE(raised, held + 1);
    eng::Time::setTimeScale(1);
}

// A list inside a list: the inner one would take a vertical drag on its rows
// unless a row hands its drags to the outer one.
constexpr const char* kNestedLists = R"({"name": "Canvas", "components": [{"type": "Canvas"}],
  "children": [{"name": "View", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
       "pivot": [0, 0], "size": [300, 200]}},
      {"type": "ScrollView", "fields": {"content": "Content"}}],
    "children": [{"name": "Content", "components": [
      {"type": "RectTransform", "fields": {"anchorMax": [1, 0], "pivot": [0.5, 0]}},
      {"type": "LayoutGroup", "fields": {"fitContent": true}}],
      "children": [
        {"name": "Inner", "components": [{"type": "RectTransform", "fields": {"size": [0, 100]}},
            {"type": "ScrollView", "fields": {"content": "Content"}}],
          "children": [{"name": "Content", "components": [
            {"type": "RectTransform", "fields": {"anchorMax": [1, 0], "pivot": [0.5, 0]}},
            {"type": "LayoutGroup", "fields": {"fitContent": true}}],
            "children": [
              {"name": "I0", "components": [{"type": "RectTransform", "fields": {"size": [0, 50]}},
                  {"type": "Button"}, {"type": "FixScrollRect", "fields": {"MainScroll": "/Canvas/View"}}]},
              {"name": "I1", "components": [{"type": "RectTransform", "fields": {"size": [0, 50]}}, {"type": "Button"}]},
              {"name": "I2", "components": [{"type": "RectTransform", "fields": {"size": [0, 50]}}, {"type": "Button"}]},
              {"name": "I3", "components": [{"type": "RectTransform", "fields": {"size": [0, 50]}}, {"type": "Button"}]}]}]},
        {"name": "R1", "components": [{"type": "RectTransform", "fields": {"size": [0, 50]}}, {"type": "Button"}]},
        {"name": "R2", "components": [{"type": "RectTransform", "fields": {"size": [0, 50]}}, {"type": "Button"}]},
        {"name": "R3", "components": [{"type": "RectTransform", "fields": {"size": [0, 50]}}, {"type": "Button"}]},
        {"name": "R4", "components": [{"type": "RectTransform", "fields": {"size": [0, 50]}}, {"type": "Button"}]},
        {"name": "R5", "components": [{"type": "RectTransform", "fields": {"size": [0, 50]}}, {"type": "Button"}]}]}]}]})";

TEST(FixScrollRectDrag, ADragOnTheRowScrollsTheOuterListInsteadOfTheInnerOne) {
    for (bool fixed : {true, false}) {
        SCOPED_TRACE(fixed ? "handing on" : "switched off");
        test::UiScene ui;
        eng::GameObject* root = ui.build(kNestedLists);
        auto& outer =
            *root->transform().find("View")->gameObject().getComponent<eng::ui::ScrollView>();
        auto& inner = *root->transform()
                           .find("View/Content/Inner")
                           ->gameObject()
                           .getComponent<eng::ui::ScrollView>();
        root->transform()
            .find("View/Content/Inner/Content/I0")
            ->gameObject()
            .getComponent<FixScrollRect>()
            ->setEnabled(fixed);
        ui.pointer({150, 45}, true);
        ui.pointer({150, 20}, true);
        ui.pointer({150, 0}, false);  // 45 pixels up
        EXPECT_EQ(outer.verticalPosition() < 1, fixed);
        EXPECT_EQ(inner.verticalPosition() < 1, !fixed);
    }
}

TEST(ImmediateCustomLocalizeText, ShowsAndScrollsTheTextOfTheLanguage) {
    test::UiScene ui;
    eng::GameObject* root = ui.build(R"({"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Privacy", "components": [{"type": "RectTransform"},
          {"type": "ScrollView"},
          {"type": "ImmediateCustomLocalize", "fields": {"ScrollRect": "/Canvas/Privacy",
            "englishPrivacy": "English", "russianPrivacy": "Russian"}}],
        "children": [{"name": "English", "components": [{"type": "RectTransform"}]},
                     {"name": "Russian", "components": [{"type": "RectTransform"}]}]}]})");
    eng::GameObject& privacy = root->transform().find("Privacy")->gameObject();
    auto* view = privacy.getComponent<eng::ui::ScrollView>();
    eng::GameObject& english = privacy.transform().find("English")->gameObject();
    eng::GameObject& russian = privacy.transform().find("Russian")->gameObject();
    struct Case {
        const char* language;
        eng::GameObject* shown;
    } cases[] = {{"Russian", &russian}, {"English", &english}, {"German", &english}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        eng::Localization::setCurrentLanguage(c.language);
        ui.scene.frame(ui.kFrame);
        EXPECT_TRUE(c.shown->activeSelf());
        EXPECT_FALSE((c.shown == &english ? russian : english).activeSelf());
        EXPECT_EQ(view->content.get(), c.shown);
    }
    eng::Localization::setCurrentLanguage("English");
}

}  // namespace

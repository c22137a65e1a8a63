#include <gtest/gtest.h>

#include "construction/ropes/rope_attacher.h"
#include "construction/springs/piston.h"
#include "construction/springs/spring.h"
#include "core/input/busy_flags.h"
#include "core/services/time_stamper.h"
#include "engine/physics/distance_joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/slider_joint.h"
#include "engine/physics/spring_joint.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/layers.h"
#include "engine/templates/templates.h"
#include "engine/ui/image.h"
#include "tests/construction/rope_scene.h"
#include "tools/building/rope_panel.h"
#include "tools/building/scissors_panel.h"
#include "tools/building/spring_panel.h"
#include "tools/spawning/grabber.h"

namespace construction_test {
using namespace Quillmoor;

class BuildingToolsTest : public RopeScene {
  protected:
    void open(const std::string& tool) {
        click("ToolBar/BuildPanel");
        click("BuildPanel/" + tool);
        frames(1);
    }
    eng::GameObject& toolObject(const std::string& tool) {
        return *find("/Canvas/Building Tools/" + tool);
    }
    void drag(eng::Vec2 from, eng::Vec2 to) {
        press(from);
        moveTo((from + to) * 0.5f);
        moveTo(to);
        release();
    }
    std::vector<RopeAttacher*> ropes() {
        std::vector<RopeAttacher*> all;
        for (eng::GameObject* root : scene().roots())
            for (RopeAttacher* r : root->getComponentsInChildren<RopeAttacher>()) all.push_back(r);
        return all;
    }
    template <class T>
    static int count(eng::RigidBody& body) {
        return static_cast<int>(body.gameObject().getComponents<T>().size());
    }
};

TEST_F(BuildingToolsTest, TheRopeToolTiesTheBodyPressedToTheBodyReleasedOn) {
    eng::RigidBody& top = platform({1, 7});
    eng::RigidBody& box = crate({1, 4.5f});
    frames(1);
    open("RopePanel");
    eng::GameObject& tool = toolObject("RopePanel");
    eng::GameObject* hint =
        tool.transform().find("Hint") ? &tool.transform().find("Hint")->gameObject() : nullptr;
    eng::GameObject* kinds = &tool.transform().find("Kinds")->gameObject();
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->activeSelf()) << "the hint shows until a rope is made";
    EXPECT_TRUE(BusyFlags::Any(BusyFlags::BlocksGrabs))
        << "nothing is grabbed while the tool is open";

    press({1, 6.9f});
    moveTo({1.1f, 5.5f});
    EXPECT_TRUE(RopePanel::IsBuilding);
    EXPECT_TRUE(BusyFlags::Any(BusyFlags::HoldsCamera));
    EXPECT_FALSE(Grabber::HasGrabbedSomething);
    EXPECT_FALSE(kinds->activeSelf());
    EXPECT_FALSE(hint->activeSelf());
    auto* preview = tool.getComponent<eng::LineRenderer>();
    EXPECT_TRUE(preview->enabled());
    ASSERT_EQ(preview->positionCount(), 2);
    EXPECT_NEAR(preview->getPosition(1).y, 5.5f, 0.01f);
    moveTo({1.1f, 4.6f});
    release();

    EXPECT_FALSE(RopePanel::IsBuilding);
    EXPECT_FALSE(preview->enabled());
    EXPECT_TRUE(kinds->activeSelf());
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_TRUE(RopePanel::_messageShown);
    ASSERT_EQ(ropes().size(), 1u);
    RopeAttacher& rope = *ropes().front();
    EXPECT_TRUE(rope.getComponent<TimeStamper>());
    EXPECT_EQ(&rope.Joint->gameObject(), &top.gameObject());
    EXPECT_EQ(rope.Joint->connectedBody().get(), &box);
    EXPECT_FALSE(rope.Rubber);

    // The kind buttons choose the next rope and show the one chosen.
    auto kindColor = [&](const char* kind) {
        return kinds->transform().find(kind)->gameObject().getComponent<eng::ui::Image>()->color;
    };
    EXPECT_NE(kindColor("Rope"), kindColor("Rubber Rope"));
    const eng::Color chosen = kindColor("Rope");
    click("RopePanel/Rubber Rope");
    EXPECT_EQ(kindColor("Rubber Rope"), chosen);
    EXPECT_NE(kindColor("Rope"), chosen);
    eng::RigidBody& other = crate({4, 4.5f});
    frames(1);
    drag({1.8f, 6.9f}, {4, 4.6f});
    ASSERT_EQ(ropes().size(), 2u);
    EXPECT_EQ(count<eng::SpringJoint>(top), 1);
    EXPECT_EQ(ropes().back()->Joint->connectedBody().get(), &other);

    // Opened again, the hint stays hidden: it is shown once.
    click("BuildPanel/RopePanel");
    click("BuildPanel/RopePanel");
    frames(1);
    EXPECT_FALSE(hint->activeSelf());
}

struct Release {
    const char* where;
    eng::Vec2 press, at;
};

class RopeReleaseTest : public BuildingToolsTest, public ::testing::WithParamInterface<Release> {};

// A drag that ends anywhere but on another body leaves nothing half-built.
TEST_P(RopeReleaseTest, MakesNothingAndLeavesNoTrace) {
    const Release& c = GetParam();
    eng::RigidBody& top = platform({1, 7});
    crate({1, 4.5f});
    frames(1);
    open("RopePanel");
    const std::size_t objects = scene().objectCount();
    drag(c.press, c.at);
    frames(1);
    EXPECT_TRUE(ropes().empty()) << c.where;
    EXPECT_EQ(count<eng::DistanceJoint>(top), 0) << c.where;
    EXPECT_EQ(scene().objectCount(), objects) << c.where;
    EXPECT_FALSE(RopePanel::IsBuilding) << c.where;
    eng::GameObject& tool = toolObject("RopePanel");
    EXPECT_FALSE(tool.getComponent<eng::LineRenderer>()->enabled()) << c.where;
    EXPECT_TRUE(tool.transform().find("Kinds")->gameObject().activeSelf()) << c.where;
    EXPECT_TRUE(tool.transform().find("Hint")->gameObject().activeSelf()) << c.where;
    EXPECT_FALSE(RopePanel::_messageShown) << c.where;
}

INSTANTIATE_TEST_SUITE_P(
    Places, RopeReleaseTest,
    ::testing::Values(Release{"on empty space", {1, 6.9f}, {5, 2}},
                      Release{"on the start body", {1, 6.9f}, {2.5f, 7}},
                      Release{"over the interface", {1, 6.9f}, {-6, 4}},
                      Release{"at the start body's origin", {1.2f, 7}, {1.25f, 7}},
                      Release{"after a press on empty space", {5, 2}, {1, 4.5f}},
                      Release{"after a press over the interface", {-6, 4}, {1, 4.5f}}));

TEST_F(BuildingToolsTest, ADragWhoseStartBodyGoesMakesNothing) {
    eng::RigidBody& top = platform({1, 7});
    crate({1, 4.5f});
    frames(1);
    open("RopePanel");
    press({1, 6.9f});
    moveTo({1, 5});
    scene().destroy(&top.gameObject());
    moveTo({1, 4.8f});
    moveTo({1, 4.6f});
    EXPECT_FALSE(RopePanel::IsBuilding);
    release();
    EXPECT_TRUE(ropes().empty());
    EXPECT_FALSE(toolObject("RopePanel").getComponent<eng::LineRenderer>()->enabled());
}

// Liquid particles are no body to tie or link to: a press on one starts nothing.
TEST_F(BuildingToolsTest, APressOnLiquidStartsNothing) {
    eng::RigidBody& drop = crate({2, 3});
    drop.gameObject().layer = eng::Layers::index("Water Collide");
    crate({5, 3});
    frames(1);
    for (const char* tool : {"RopePanel", "SpringPanel", "PistonPanel"}) {
        open(tool);
        press({2, 3});
        moveTo({5, 3});
        EXPECT_FALSE(RopePanel::IsBuilding || SpringPanel::IsBusy || PistonPanel::IsBusy) << tool;
        release();
        EXPECT_TRUE(ropes().empty()) << tool;
        EXPECT_EQ(count<BodyLink>(drop), 0) << tool;
        click("ToolBar/BuildPanel");
    }
}

struct LinkKind {
    const char* tool;
    bool piston, flag;
};

class LinkToolTest : public BuildingToolsTest, public ::testing::WithParamInterface<LinkKind> {};

TEST_P(LinkToolTest, JoinsTheTwoBodiesWithItsKindOfLink) {
    const LinkKind& c = GetParam();
    eng::RigidBody& a = crate({0, 0.5f});
    eng::RigidBody& b = crate({3, 0.5f});
    frames(1);
    open(c.tool);
    bool& busy = c.piston ? PistonPanel::IsBusy : SpringPanel::IsBusy;
    press({0.2f, 0.6f});
    moveTo({1.5f, 1});
    EXPECT_TRUE(busy);
    EXPECT_TRUE(BusyFlags::Any(BusyFlags::HoldsCamera));
    EXPECT_FALSE(Grabber::HasGrabbedSomething) << "the grabber lets go while linking";
    auto* preview = toolObject(c.tool).getComponent<eng::LineRenderer>();
    EXPECT_TRUE(preview->enabled());
    moveTo({2.8f, 0.6f});
    release();
    EXPECT_FALSE(busy);
    EXPECT_FALSE(preview->enabled());
    frames(1);
    if (c.piston) {
        Piston* piston = a.gameObject().getComponent<Piston>();
        ASSERT_TRUE(piston);
        EXPECT_EQ(piston->IsAuto, c.flag);
        EXPECT_EQ(piston->rb2.get(), &b);
        EXPECT_NEAR(piston->SliderJoint->upperTranslation(), 2.6f, 0.05f);
    } else {
        Spring* spring = a.gameObject().getComponent<Spring>();
        ASSERT_TRUE(spring);
        EXPECT_EQ(spring->IsFixed, c.flag);
        EXPECT_EQ(static_cast<bool>(spring->SliderJoint), c.flag);
        EXPECT_EQ(spring->rb2.get(), &b);
        EXPECT_NEAR(spring->SpringJoint->distance(), 2.6f, 0.05f);
    }
    EXPECT_EQ(count<BodyLink>(b), 0);

    // The camera tool is on, yet a drag from a body leaves the view where it is.
    ASSERT_TRUE(MainPanel::CameraToolSelected);
    const eng::Vec3 view = Quillmoor::Camera::ViewCamera()->transform().position();
    // Released on the first body or on empty space, nothing more is made.
    drag({-0.2f, 0.6f}, {0.3f, 0.3f});
    drag({-0.2f, 0.6f}, {6, 4});
    EXPECT_EQ(Quillmoor::Camera::ViewCamera()->transform().position(), view);
    press({-6, 4});
    EXPECT_FALSE(busy) << "a press over the interface starts nothing";
    release();
    EXPECT_EQ(count<BodyLink>(a), 1);

    // A drag that starts on empty space is the camera's.
    drag({5, 5}, {6, 6.5f});
    EXPECT_NE(Quillmoor::Camera::ViewCamera()->transform().position(), view);
}

INSTANTIATE_TEST_SUITE_P(Tools, LinkToolTest,
                         ::testing::Values(LinkKind{"SpringPanel", false, false},
                                           LinkKind{"FixedSpringPanel", false, true},
                                           LinkKind{"PistonPanel", true, false},
                                           LinkKind{"AutomaticPistonPanel", true, true}));

struct Segments {
    const char* what;
    eng::Vec2 a1, a2, b1, b2;
    bool meet;
};

class SegmentIntersectionTest : public ::testing::TestWithParam<Segments> {};

TEST_P(SegmentIntersectionTest, ClosedSegmentsMeetAndParallelOnesNever) {
    const Segments& c = GetParam();
    EXPECT_EQ(ScissorsPanel::FasterLineSegmentIntersection(c.a1, c.a2, c.b1, c.b2), c.meet)
        << c.what;
    EXPECT_EQ(ScissorsPanel::FasterLineSegmentIntersection(c.b1, c.b2, c.a1, c.a2), c.meet)
        << c.what << ", the other way round";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentIntersectionTest,
    ::testing::Values(Segments{"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true},
                      Segments{"missing", {0, 0}, {1, 1}, {3, 0}, {3, 5}, false},
                      Segments{"touching an end point", {0, 0}, {2, 0}, {2, -1}, {2, 1}, true},
                      Segments{"end to end", {0, 0}, {1, 1}, {1, 1}, {2, 0}, true},
                      Segments{"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false},
                      Segments{"on one line, overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false},
                      Segments{"short of the other", {0, 0}, {0.9f, 0}, {1, -1}, {1, 1}, false}));

// Ropes, a spring and a piston side by side: a cut across some of them takes
// exactly those.
TEST_F(BuildingToolsTest, TheScissorsCutWhatTheDraggedLineCrosses) {
    eng::RigidBody& top = platform({2, 7.5f});
    eng::RigidBody& left = crate({0.5f, 4.5f});
    eng::RigidBody& right = crate({3.5f, 4.5f});
    eng::RigidBody& low1 = crate({0, 0.5f});
    eng::RigidBody& low2 = crate({3, 0.5f});
    frames(1);
    RopeAttacher* rope =
        eng::Templates::instantiate(scene(), "Construction/Rope")->getComponent<RopeAttacher>();
    rope->AttachTo(&top, {-1.5f, -0.15f}, &left, &colliderOf(top), &colliderOf(left),
                   left.position());
    RopeAttacher* other =
        eng::Templates::instantiate(scene(), "Construction/Rope")->getComponent<RopeAttacher>();
    other->AttachTo(&top, {1.5f, -0.15f}, &right, &colliderOf(top), &colliderOf(right),
                    right.position());
    Spring* spring = low1.gameObject().addComponent<Spring>();
    ASSERT_TRUE(spring->Build(&low1, {0, 0.3f}, &low2, {0, 0.3f}, false));
    Piston* piston = left.gameObject().addComponent<Piston>();
    ASSERT_TRUE(piston->Build(&left, {0.5f, 0}, &right, {-0.5f, 0}, false));
    frames(2);
    ASSERT_EQ(ropes().size(), 2u);

    open("ScissorsPanel");
    eng::GameObject& hint = toolObject("ScissorsPanel").transform().find("Hint")->gameObject();
    EXPECT_TRUE(hint.activeSelf());
    // From left of the first rope down through the spring; it misses the
    // second rope and the piston.
    press({0.6f, 6.5f});
    moveTo({0.3f, 3.35f});
    EXPECT_TRUE(ScissorsPanel::IsBusy);
    EXPECT_TRUE(BusyFlags::Any(BusyFlags::ReleasesGrabs | BusyFlags::HoldsCamera));
    EXPECT_FALSE(hint.activeSelf());
    moveTo({0, 0.2f});
    release();
    frames(1);
    EXPECT_FALSE(ScissorsPanel::IsBusy);
    ASSERT_EQ(ropes().size(), 1u);
    EXPECT_EQ(ropes().front(), other);
    EXPECT_EQ(count<BodyLink>(low1), 0);
    EXPECT_EQ(count<eng::SpringJoint>(low1), 0);
    EXPECT_EQ(count<Piston>(left), 1);
    EXPECT_TRUE(ScissorsPanel::_messageShown);
    EXPECT_FALSE(hint.activeSelf());

    // Across the second rope and the piston at once.
    drag({2.5f, 4}, {4, 6});
    frames(1);
    EXPECT_TRUE(ropes().empty());
    EXPECT_EQ(count<Piston>(left), 0);
    EXPECT_EQ(count<eng::SliderJoint>(left), 0);

    click("BuildPanel/ScissorsPanel");
    EXPECT_FALSE(hint.activeInHierarchy());
}

// A cut that only touches a spring's end point still cuts it; one that
// ends short of it does not.
TEST_F(BuildingToolsTest, ACutThatTouchesAnEndPointCuts) {
    eng::Physics::setGravity({0, 0});
    eng::RigidBody& a = crate({0, 4});
    eng::RigidBody& b = crate({3, 4});
    Spring* spring = a.gameObject().addComponent<Spring>();
    ASSERT_TRUE(spring->Build(&a, {0.5f, 0}, &b, {-0.5f, 0}, false));
    frames(1);
    ScissorsPanel& scissors = *toolObject("ScissorsPanel").getComponent<ScissorsPanel>();
    EXPECT_EQ(scissors.Cut({2.5f, 5}, {2.5f, 4.01f}), 0);
    EXPECT_EQ(scissors.Cut({1, 4}, {3, 4}), 0) << "along the spring is parallel, not a cut";
    EXPECT_EQ(scissors.Cut({2.5f, 5}, spring->secondWorldPoint()), 1);
    eng::Physics::setGravity({0, -10});
}

}  // namespace construction_test

#include <gtest/gtest.h>

#include "core/input/busy_flags.h"
#include "engine/physics/fixed_joint.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "items/glass/glass.h"
#include "tests/construction/construction_scene.h"
#include "tools/building/plank_panel.h"
#include "tools/spawning/grabber.h"
#include "tools/toolbar/main_panel.h"

namespace construction_test {
namespace {

using Quillmoor::PlankPanel;

// The plank tool opened from the building group, over two crates.
class PlankPanelTest : public ConstructionScene {
  protected:
    void SetUp() override {
        ConstructionScene::SetUp();
        startWithCrates();
        click("ToolBar/BuildPanel");
        click("BuildPanel/PlankPanel");
        frames(1);
    }
    void drag(Vec2 from, Vec2 to) {
        press(from);
        moveTo((from + to) / 2);
        moveTo(to);
        release();
    }
    std::vector<eng::GameObject*> elements() {
        std::vector<eng::GameObject*> out;
        for (const char* name : {"Plank(Clone)", "Metal Beam(Clone)", "Glass(Clone)"})
            for (eng::GameObject* o : scene().findWithTag("Plank"))
                if (o->transform().parent() && o->transform().parent()->gameObject().name == name)
                    out.push_back(&o->transform().parent()->gameObject());
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }
    eng::GameObject* hint() { return find("/Canvas/PlankPanel/Hint"); }
};

TEST_F(PlankPanelTest, EachKindButtonDrawsItsElementFromPressToRelease) {
    struct Case {
        const char* button;
        const char* made;
        bool glass;
    };
    float y = 3;
    for (Case c : {Case{"PlankPanel/Plank", "Plank(Clone)", false},
                   Case{"PlankPanel/Metal Beam", "Metal Beam(Clone)", false},
                   Case{"PlankPanel/Glass", "Glass(Clone)", true}}) {
        click(c.button);
        // Only the chosen kind's button is lit.
        for (const char* kind : {"Plank", "Metal Beam", "Glass"}) {
            auto* image = find(std::string("/Canvas/PlankPanel/Kinds/") + kind)
                              ->getComponent<eng::ui::Image>();
            const bool chosen = std::string(c.made).starts_with(kind);
            EXPECT_EQ(image->color.b > 0.5f, chosen) << c.button << " lights " << kind;
        }
        drag({-1, y}, {1.5f, y + 1});
        auto made = elements();
        ASSERT_EQ(made.size(), 1u) << c.button;
        eng::GameObject* element = made[0];
        EXPECT_EQ(element->name, c.made);
        EXPECT_NEAR(element->transform().position().x, -1, 0.05f) << c.button;
        auto* plank = element->getComponent<Quillmoor::Plank>();
        EXPECT_NEAR(plank->To.x, std::sqrt(2.5f * 2.5f + 1), 0.02f) << c.button;
        EXPECT_EQ(element->getComponent<Quillmoor::Glass>() != nullptr, c.glass) << c.button;
        EXPECT_EQ(body(element).bodyType(), eng::BodyType::Dynamic);
        scene().destroy(element);
        frames(1);
    }
}

TEST_F(PlankPanelTest, ADragAcrossTwoCratesWeldsThemIntoOneBody) {
    drag({-2.3f, 0.6f}, {2.3f, 0.6f});
    auto made = elements();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(welds(made[0]).size(), 2u);
    // The grabber lifts the left crate: the plank and the right one come along.
    press({-1.5f, 0.3f});
    for (int i = 0; i < 150; ++i) moveTo({-1.5f, 3.5f});
    const Vec2 l = left->transform().position().xy(), r = right->transform().position().xy();
    EXPECT_GT(l.y, 2.0f);
    EXPECT_GT(r.y, 0.7f) << "off the floor";
    EXPECT_NEAR(eng::distance(l, r), 3.0f, 0.1f) << "held at the distance they were welded";
    EXPECT_GT(made[0]->transform().position().y, 1.0f);
    release();
}

TEST_F(PlankPanelTest, DragsThatEndBadlyLeaveNothingBehind) {
    struct Case {
        const char* what;
        Vec2 from, to;
        bool overUI;
    };
    for (Case c : {Case{"shorter than the least length", {0, 3}, {0.05f, 3}, false},
                   Case{"of no length", {0, 3}, {0, 3}, false},
                   Case{"ended over the interface", {0, 3}, {2, 3}, true}}) {
        press(c.from);
        moveTo(c.to);
        Quillmoor::Input::IsPointerOverUI = [&](int) { return c.overUI; };
        release();
        Quillmoor::Input::IsPointerOverUI = nullptr;
        frames(1);
        EXPECT_TRUE(elements().empty()) << c.what;
        EXPECT_FALSE(PlankPanel::IsBuilding) << c.what;
    }
    // Closing the tool in the middle of a drag.
    press({0, 3});
    moveTo({2, 3});
    click("ToolBar/BuildPanel");
    frames(1);
    EXPECT_TRUE(elements().empty());
    EXPECT_FALSE(PlankPanel::IsBuilding);
    release();
}

TEST_F(PlankPanelTest, APressOverTheInterfaceOrOnAGrabbedBodyStartsNothing) {
    Quillmoor::Input::IsPointerOverUI = [](int) { return true; };
    press({0, 3});
    EXPECT_FALSE(PlankPanel::IsBuilding);
    release();
    Quillmoor::Input::IsPointerOverUI = nullptr;
    ASSERT_TRUE(Quillmoor::MainPanel::GrabToolSelected);
    press(kLeftCrate);
    EXPECT_TRUE(Quillmoor::Grabber::HasGrabbedSomething);
    EXPECT_FALSE(PlankPanel::IsBuilding);
    release();
    click("ToolBar/Grabber");  // with the grabber off the same press draws
    press(kLeftCrate);
    EXPECT_TRUE(PlankPanel::IsBuilding);
    release();
}

TEST_F(PlankPanelTest, TheCameraAndNewGrabsStandStillWhileADragBuilds) {
    using Quillmoor::BusyFlags;
    EXPECT_FALSE(BusyFlags::Any(BusyFlags::HoldsCamera | BusyFlags::BlocksGrabs));
    ASSERT_TRUE(Quillmoor::MainPanel::CameraToolSelected);
    const eng::Vec3 view = Quillmoor::Camera::ViewCamera()->transform().position();
    press({0, 3});
    moveTo({1, 3});
    moveTo({3, 5});
    EXPECT_EQ(Quillmoor::Camera::ViewCamera()->transform().position(), view)
        << "a drag that builds does not pan the room";
    EXPECT_TRUE(BusyFlags::Any(BusyFlags::HoldsCamera));
    EXPECT_TRUE(BusyFlags::Any(BusyFlags::BlocksGrabs));
    EXPECT_FALSE(find("/Canvas/PlankPanel/Kinds")->activeSelf()) << "the kinds hide meanwhile";
    release();
    EXPECT_FALSE(BusyFlags::Any(BusyFlags::HoldsCamera | BusyFlags::BlocksGrabs));
    EXPECT_TRUE(find("/Canvas/PlankPanel/Kinds")->activeSelf());
}

TEST_F(PlankPanelTest, TheHintShowsUntilTheFirstElementIsBuiltAndNotAgain) {
    EXPECT_TRUE(hint()->activeInHierarchy());
    press({0, 3});
    EXPECT_FALSE(hint()->activeSelf()) << "a drag hides it";
    moveTo({0.05f, 3});
    release();  // too short: nothing built, the hint may come back
    EXPECT_FALSE(PlankPanel::_messageShown);
    drag({0, 3}, {2, 3});
    EXPECT_TRUE(PlankPanel::_messageShown);
    click("BuildPanel/PlankPanel");
    click("BuildPanel/PlankPanel");
    frames(1);
    EXPECT_FALSE(hint()->activeSelf());
}

}  // namespace
}  // namespace construction_test

#include <gtest/gtest.h>

#include "construction/connectors/auto_joint.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "tests/construction/construction_scene.h"
#include "tools/building/pliers_panel.h"
#include "tools/building/screw_joint_panel.h"

namespace construction_test {
namespace {

using Quillmoor::AutoJoint;

// The screw-joint tool and the pliers over a plank lying on two crates.
class ConnectorToolsTest : public ConstructionScene {
  protected:
    void SetUp() override {
        ConstructionScene::SetUp();
        startWithCrates();
        span = build("Construction/Plank", {-2.3f, 1.1f}, {2.3f, 1.1f});  // on top, unwelded
        frames(30);
        click("ToolBar/Grabber");  // the grabber off, so presses reach the tools alone
        click("ToolBar/BuildPanel");
    }
    std::vector<AutoJoint*> connectors() {
        std::vector<AutoJoint*> out;
        for (eng::GameObject* o : scene().findWithTag(AutoJoint::kTag))
            out.push_back(o->getComponent<AutoJoint>());
        return out;
    }
    eng::GameObject* span = nullptr;
};

TEST_F(ConnectorToolsTest, EachKindOfConnectorIsDroppedWhereThePointerPresses) {
    click("BuildPanel/ScrewJointPanel");
    EXPECT_TRUE(find("/Canvas/ScrewJointPanel/Hint")->activeInHierarchy());
    struct Case {
        const char* button;
        bool screw;
        Vec2 at;
    };
    for (Case c : {Case{"ScrewJointPanel/Screw", true, {-1.5f, 1.05f}},
                   Case{"ScrewJointPanel/Hinge", false, {1.5f, 1.05f}}}) {
        click(c.button);
        tap(c.at);
        frames(2);
        auto placed = connectors();
        ASSERT_FALSE(placed.empty()) << c.button;
        AutoJoint* connector = placed.back();
        EXPECT_EQ(connector->IsScrew, c.screw) << c.button;
        ASSERT_TRUE(connector->Joint) << c.button << ": the plank and the crate are joined";
        EXPECT_TRUE(connector->Joint->connectedBody()) << c.button;
    }
    EXPECT_TRUE(Quillmoor::ScrewJointPanel::_messageShown);
    EXPECT_FALSE(find("/Canvas/ScrewJointPanel/Hint")->activeSelf());
}

TEST_F(ConnectorToolsTest, TheScrewToolPlacesNothingOnLiquidAndNothingLastsOnEmptyRoom) {
    eng::GameObject* drop = scene().createObject("Drop");
    drop->layer = eng::Layers::index("Water Collide");
    drop->transform().setPosition(Vec2{4, 4});
    drop->addComponent<eng::RigidBody>()->setGravityScale(0);
    drop->addComponent<eng::BoxCollider>()->setSize({0.2f, 0.2f});
    click("BuildPanel/ScrewJointPanel");
    tap({4, 4});
    EXPECT_TRUE(connectors().empty()) << "pressed on a drop of liquid";
    press({0, 5});
    EXPECT_EQ(connectors().size(), 1u) << "placed on empty room...";
    release();
    frames(1);
    EXPECT_TRUE(connectors().empty()) << "...it removes itself";
    Quillmoor::Input::IsPointerOverUI = [](int) { return true; };
    tap({-1.5f, 1.05f});
    Quillmoor::Input::IsPointerOverUI = nullptr;
    EXPECT_TRUE(connectors().empty()) << "pressed over the interface";
}

TEST_F(ConnectorToolsTest, PliersPullOutEveryConnectorAtThePressAndNothingElse) {
    click("BuildPanel/ScrewJointPanel");
    tap({-1.5f, 1.05f});
    tap({-1.35f, 1.05f});  // overlapping the first
    tap({1.5f, 1.05f});
    frames(2);
    ASSERT_EQ(connectors().size(), 3u);
    click("BuildPanel/PliersPanel");
    EXPECT_TRUE(find("/Canvas/PliersPanel/Hint")->activeInHierarchy());
    tap({0, 3});
    frames(1);
    EXPECT_EQ(connectors().size(), 3u) << "a press on empty room";
    EXPECT_FALSE(Quillmoor::PliersPanel::_messageShown);
    tap({-1.42f, 1.05f});  // between the two overlapping ones
    frames(1);
    auto left = connectors();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_GT(left[0]->transform().position().x, 0);
    EXPECT_TRUE(Quillmoor::PliersPanel::_messageShown);
    EXPECT_FALSE(find("/Canvas/PliersPanel/Hint")->activeSelf());
    // The plank is free of the left crate again: only the right screw holds it.
    EXPECT_EQ(left[0]->Joint->connectedBody().get() == &body(span) ||
                  &left[0]->Joint->gameObject() == span,
              true);
}

TEST_F(ConnectorToolsTest, TheCatalogueHasBothConnectorsAndEachJoinsWhereItIsPlaced) {
    click("ToolBar/SpawnPanel");
    struct Case {
        const char* preview;
        bool screw;
    };
    for (Case c : {Case{"SpawnPanel/Screw", true}, Case{"SpawnPanel/Hinge", false}}) {
        ASSERT_NE(widget(c.preview), nullptr) << c.preview;
        click(c.preview);
        tap({c.screw ? -1.5f : 1.5f, 1.05f});
        frames(2);
        auto placed = connectors();
        ASSERT_FALSE(placed.empty()) << c.preview;
        EXPECT_EQ(placed.back()->IsScrew, c.screw) << c.preview;
        EXPECT_TRUE(placed.back()->Joint) << c.preview;
    }
}

}  // namespace
}  // namespace construction_test

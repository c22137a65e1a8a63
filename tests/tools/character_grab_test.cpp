#include "core/services/spawning.h"
#include "engine/physics/rigid_body.h"
#include "ragdoll/body_part.h"
#include "ragdoll/stickman.h"
#include "tests/tools/main_scene.h"

namespace tools_test {
namespace {

using Quillmoor::BodyPart;
using Quillmoor::Grabber;
using Quillmoor::Stickman;

// A stickman and a knife in the real scene, pressed with the mouse.
struct CharacterGrabTest : MainScene {
    Stickman* stickman = nullptr;
    eng::GameObject* knife = nullptr;

    void SetUp() override {
        MainScene::SetUp();
        start();
        stickman = Quillmoor::SpawnWithStamp("Stickman", {2, 0})->getComponent<Stickman>();
        knife = Quillmoor::SpawnWithStamp("Handhelds/Knife", {-3, 0.2f});
        frames(60);
    }
    BodyPart& part(const char* name) {
        for (auto& p : stickman->AllBodyParts)
            if (p && p->gameObject().name == name) return *p;
        throw std::runtime_error(name);
    }
    static eng::Vec2 at(eng::GameObject& o) {
        return o.getComponentInChildren<eng::RigidBody>()->position();
    }
};

TEST_F(CharacterGrabTest, HoldingABodyMarksItsStickmanUntilTheRelease) {
    press(at(part("Head").gameObject()));
    EXPECT_EQ(Grabber::GrabbedObject.get(), &part("Head").gameObject());
    EXPECT_TRUE(stickman->IsGrabbedByTool);
    release();
    EXPECT_FALSE(stickman->IsGrabbedByTool);
}

TEST_F(CharacterGrabTest, AnItemOrAPartOffTheBodyMarksNobody) {
    press(at(*knife));
    EXPECT_TRUE(Grabber::HasGrabbedSomething);
    EXPECT_FALSE(stickman->IsGrabbedByTool) << "an item";
    release();
    part("Head").DisconnectedFromHead = true;
    press(at(part("Head").gameObject()));
    EXPECT_TRUE(Grabber::HasGrabbedSomething);
    EXPECT_FALSE(stickman->IsGrabbedByTool) << "a part off the body";
    release();
}

TEST_F(CharacterGrabTest, SwitchingTheGrabToolOffLetsTheStickmanGo) {
    press(at(part("Head").gameObject()));
    ASSERT_TRUE(stickman->IsGrabbedByTool);
    click("ToolBar/Grabber");
    frames(1);
    EXPECT_FALSE(Grabber::HasGrabbedSomething);
    EXPECT_FALSE(stickman->IsGrabbedByTool);
}

}  // namespace
}  // namespace tools_test

#include <filesystem>

#include "core/services/spawning.h"
#include "creations/rooms/room_file.h"
#include "creations/rooms/room_state.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/target_joint.h"
#include "ragdoll/body_part.h"
#include "ragdoll/stickman.h"
#include "tests/tools/main_scene.h"

namespace tools_test {
namespace {

using Quillmoor::Grabber;
using Quillmoor::Stickman;

// What the pointer holds is the pointer's: a room saved mid-drag holds the
// dragged things let go, while the drag itself goes on.
struct RoomSaveWhileGrabbing : MainScene {
    void SetUp() override {
        MainScene::SetUp();
        start();
    }
    std::filesystem::path file() { return dir.file("held.room"); }
    static eng::Vec2 at(eng::GameObject& o) {
        return o.getComponentInChildren<eng::RigidBody>()->position();
    }
    // Presses on the object and lifts it three units, holding it there.
    void lift(eng::GameObject& o) {
        eng::Vec2 from = at(o);
        press(from);
        for (int i = 1; i <= 30; ++i) moveTo(from + eng::Vec2{0, 3.0f * i / 30});
        frames(30);
        ASSERT_TRUE(Grabber::HasGrabbedSomething);
    }
    void saveThenLetGoAndOpen() {
        Quillmoor::SaveRoomFile(scene(), file());
        EXPECT_TRUE(Grabber::HasGrabbedSomething) << "saving lets nothing go";
        release();
        Quillmoor::LoadRoomFile(scene(), file());
    }
    std::size_t targetJointsInRoom() {
        std::size_t n = 0;
        for (eng::GameObject* root : Quillmoor::RoomRoots(scene()))
            n += root->getComponentsInChildren<eng::TargetJoint>(true).size();
        return n;
    }
};

TEST_F(RoomSaveWhileGrabbing, TheGrabbersJointStaysOutAndTheBodyFallsAfterOpening) {
    eng::GameObject* crate = Quillmoor::SpawnWithStamp("Environment/Box", {3, 0.6f});
    frames(30);
    float floor = at(*crate).y;
    lift(*crate);
    ASSERT_GT(at(*crate).y, floor + 2);
    float held = at(*crate).y;
    std::string name = crate->name;  // the crate itself goes with the opening
    saveThenLetGoAndOpen();
    EXPECT_EQ(targetJointsInRoom(), 0u);
    frames(90);
    eng::GameObject* opened = nullptr;
    for (eng::GameObject* root : Quillmoor::RoomRoots(scene()))
        if (root->name == name) opened = root;
    ASSERT_TRUE(opened);
    EXPECT_LT(at(*opened).y, held - 2) << "nothing pins it where it was held";
}

TEST_F(RoomSaveWhileGrabbing, ALiftedStickmanIsSavedLetGo) {
    Stickman* stickman = Quillmoor::SpawnWithStamp("Stickman", {-3, 0})->getComponent<Stickman>();
    frames(60);
    eng::GameObject* head = nullptr;
    for (auto& p : stickman->AllBodyParts)
        if (p && p->gameObject().name == "Head") head = &p->gameObject();
    ASSERT_TRUE(head);
    lift(*head);
    ASSERT_TRUE(stickman->IsGrabbedByTool);
    Quillmoor::SaveRoomFile(scene(), file());
    EXPECT_TRUE(stickman->IsGrabbedByTool) << "the drag goes on in the room";
    release();
    Quillmoor::LoadRoomFile(scene(), file());
    EXPECT_EQ(targetJointsInRoom(), 0u);
    for (eng::GameObject* root : Quillmoor::RoomRoots(scene()))
        for (Stickman* s : root->getComponentsInChildren<Stickman>(true))
            EXPECT_FALSE(s->IsGrabbedByTool) << root->name;
}

}  // namespace
}  // namespace tools_test

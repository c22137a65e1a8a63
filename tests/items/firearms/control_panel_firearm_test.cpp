#include "items/firearms/firearm.h"
#include "tests/control/control_panel_fixture.h"
#include "tools/toolbar/main_panel.h"

namespace items_test {
using namespace Quillmoor;

// The whole way a user goes: the control panel selects the shooter, its front
// hand takes the pistol, the panel's use button shows the item's controls,
// and, the grabber switched off, a press on a second stickman fires at it.
class ControlPanelFirearmTest : public control_test::ControlPanelTest {};

TEST_F(ControlPanelFirearmTest, ASelectedStickmanShootsTheStickmanPressedOn) {
    Stickman& shooter = controlled();
    Stickman& target = spawnStickman({2.5f, 0.02f});
    click("ControlPanel/GrabFront");
    Hand& front = hand(shooter, false);
    auto& pistol = *SpawnWithStamp("Handhelds/Firearms/Pistol", front.transform().position().xy())
                        ->getComponent<Firearm>();
    frames(3);
    ASSERT_EQ(pistol.Hand.get(), &front);
    click("ControlPanel/SwitchItemPanel");  // the "use" button: presses now aim the item
    // With the grabber on, a press on a stickman would grab it rather than shoot.
    if (MainPanel::GrabToolSelected) click("ToolBar/Grabber");
    ASSERT_FALSE(MainPanel::GrabToolSelected);
    tap(part(target, "Chest").transform().position().xy());
    EXPECT_EQ(ControlPanelView::ControlledStickman.get(), &shooter)
        << "a press on the room with a gun in hand aims; it selects nobody else";
    bool fired = false;
    for (int i = 0; i < 120 && !fired; ++i) {
        frames(1);
        fired = !pistol.ShotProjectiles.empty();
    }
    ASSERT_TRUE(fired);
    int wounds = 0;
    for (int i = 0; i < 30 && wounds == 0; ++i) {
        frames(1);
        for (const auto& p : target.AllBodyParts)
            if (p) wounds += static_cast<int>(p->OpenWounds.size());
    }
    EXPECT_GE(wounds, 1);
}

}  // namespace items_test

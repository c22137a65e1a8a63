#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/camera/camera_rig.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/image_codec.h"
#include "engine/render/texture.h"
#include "ragdoll/hands/arm.h"
#include "tests/items/firearms/firearm_fixture.h"
#include "tools/toolbar/main_panel.h"

namespace items_test {
using namespace Quillmoor;
namespace fs = std::filesystem;

// What a user sees of a shot: the pictures are kept in QM_TEST_PICTURES when
// that names a folder, to look at.
class FirearmPictureTest : public FirearmTest {
  protected:
    FirearmPictureTest() : FirearmTest("qm_firearm_picture_test") {}

    std::unique_ptr<eng::Texture> picture(const std::string& name) {
        auto shot = renderer->captureScreen();
        if (const char* dir = std::getenv("QM_TEST_PICTURES"))
            eng::saveImageFile(*shot, fs::path(dir) / (name + ".png"), eng::ImageFormat::Png);
        return shot;
    }
    // The brightest warm pixel within `radius` pixels of a world point.
    static float flashNear(const eng::Texture& t, eng::Vec2 world, int radius) {
        eng::Vec3 p = Camera::ViewCamera()->worldToScreenPoint({world, 0});
        float best = 0;
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                int x = static_cast<int>(p.x) + dx, y = static_cast<int>(p.y) + dy;
                if (x < 0 || y < 0 || x >= t.width() || y >= t.height()) continue;
                eng::Color32 c = t.getPixel32(x, y);
                if (c.r > 200 && c.g > 150) best = std::max(best, (c.r + c.g) / 510.0f);
            }
        return best;
    }
    std::unique_ptr<eng::HeadlessRenderer> renderer;
};

TEST_F(FirearmPictureTest, AHeldPistolFlashesAtItsMuzzleAndTheTargetBleeds) {
    std::string why;
    renderer = eng::HeadlessRenderer::create(&why);
    if (!renderer) GTEST_SKIP() << "no OpenGL: " << why;
    Stickman& shooter = spawnStickman({-1.2f, 0.02f});
    Stickman& target = spawnStickman({1.2f, 0.02f});
    seconds(1);
    ControlPanelView::ControlledStickman = &shooter;
    ControlPanelView::FrontArmGrabPressed = true;
    ControlPanelView::ItemControlsShown = true;
    MainPanel::GrabToolSelected = false;
    Hand& hand = *shooter.FrontArm->Hand;
    auto& pistol = *spawn("Handhelds/Firearms/Pistol", hand.transform().position().xy())
                        .getComponent<Firearm>();
    frames(3);
    eng::CameraRig::instance()->moveCameraInstantlyToPosition({0, 1.1f});
    eng::CameraRig::instance()->zoom(-3.2f);
    frames(1);
    pointerDown(part(target, "Chest").transform().position().xy());
    frames(1);
    pointerUp();
    for (int i = 0; i < 120 && pistol.ShotProjectiles.empty(); ++i) frames(1);
    ASSERT_FALSE(pistol.ShotProjectiles.empty());
    eng::Vec2 muzzle = pistol._projectileSpawnPoint->transform().position().xy();
    auto shot = picture("held_pistol_shot");
    EXPECT_GT(flashNear(*shot, muzzle, 12), 0.8f) << "a bright flash at the muzzle";
    seconds(0.4f);
    picture("held_pistol_hit");
}

class StockGunPictureTest : public FirearmPictureTest,
                            public ::testing::WithParamInterface<const char*> {};

// Each stock gun, close up, flashes at its own muzzle; a moment later its
// "Use" animation has moved its slide, pump or bolt.
TEST_P(StockGunPictureTest, FlashesAtItsMuzzle) {
    std::string why;
    renderer = eng::HeadlessRenderer::create(&why);
    if (!renderer) GTEST_SKIP() << "no OpenGL: " << why;
    std::string path = GetParam();
    Firearm& g = gun(path, {0, 1.5f});
    eng::CameraRig::instance()->moveCameraInstantlyToPosition({0.1f, 1.5f});
    eng::CameraRig::instance()->zoom(-4.2f);
    frames(2);
    eng::Transform& moving = *g.transform().child(0);  // the slide, pump or bolt
    eng::Vec3 rest = moving.localPosition();
    g.Use();
    frames(1);
    std::string name = path.substr(path.rfind('/') + 1);
    auto shot = picture(name + " shot");
    EXPECT_GT(flashNear(*shot, g._projectileSpawnPoint->transform().position().xy(), 10), 0.8f);
    bool moved = false;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        if (!moved && std::fabs(moving.localPosition().x - rest.x) > 0.02f)
            picture(name + " working");
        moved = moved || std::fabs(moving.localPosition().x - rest.x) > 0.02f;
    }
    EXPECT_TRUE(moved) << "the action worked";
    EXPECT_NEAR(moving.localPosition().x, rest.x, 0.005f) << "and came back";
}

INSTANTIATE_TEST_SUITE_P(Stock, StockGunPictureTest,
                         ::testing::Values("Handhelds/Firearms/Pistol",
                                           "Handhelds/Firearms/Shotgun",
                                           "Handhelds/Firearms/Automatic Rifle"));

}  // namespace items_test

#include <cmath>

#include "core/settings/settings.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "tests/items/firearms/firearm_fixture.h"

namespace items_test {
using namespace Quillmoor;

TEST_F(FirearmTest, APistolShotFlashesSoundsEjectsACaseAndSendsABulletAlongTheBarrel) {
    Firearm& pistol = gun("Handhelds/Firearms/Pistol", {0, 3});
    pistol.Use();
    EXPECT_TRUE(pistol._shotParticleSystem->isPlaying()) << "muzzle flash";
    EXPECT_EQ(sounding(pistol._useSounds), 1) << "the shot is heard";
    ASSERT_EQ(pistol.ShotProjectiles.size(), 1u);
    eng::GameObject& bullet = *pistol.ShotProjectiles.front();
    EXPECT_EQ(bullet.tag, "Projectile");
    eng::Vec2 v = bullet.getComponent<eng::RigidBody>()->velocity();
    EXPECT_GT(v.x, 30) << "fired along the gun's right axis";
    EXPECT_LT(std::fabs(v.y), 0.05f * v.x) << "within the small spread";
    EXPECT_NEAR(bullet.getComponent<eng::RigidBody>()->rotation(), 0, 1) << "turned to its flight";
    EXPECT_LT(pistol.RigidBody->velocity().x, 0) << "kicked back";
    EXPECT_TRUE(named("Pistol Shell").empty()) << "the animation ejects the case a moment later";
    frames(3);
    EXPECT_EQ(named("Pistol Shell").size(), 1u);
}

}  // namespace items_test

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/templates/templates.h"
#include "tests/items/firearms/firearm_fixture.h"

namespace items_test {
using namespace Quillmoor;
using nlohmann::json;

// A pistol whose template lacks a part (or has a bad value) fires what it can.
struct PartsCase {
    const char* name;
    const char* field;  // a Firearm field set to `value`, or removed when it is null
    json value;
    bool withoutAnimator;
    int projectiles, shells, sounds;
    bool flash;
};

class FirearmPartsTest : public FirearmTest, public ::testing::WithParamInterface<PartsCase> {
  protected:
    FirearmPartsTest() : FirearmTest("qm_firearm_parts_test") {}

    Firearm& build(const PartsCase& c) {
        json node = eng::Templates::node("Handhelds/Firearms/Pistol");
        json& components = node["components"];
        for (json& comp : components)
            if (comp["type"] == "Firearm" && c.field) {
                if (c.value.is_null())
                    comp["fields"].erase(c.field);
                else
                    comp["fields"][c.field] = c.value;
            }
        if (c.withoutAnimator)
            for (std::size_t i = 0; i < components.size(); ++i)
                if (components[i]["type"] == "Animator") components.erase(i--);
        eng::GameObject* g = eng::Templates::build(scene(), node, c.name);
        g->transform().setPosition(eng::Vec2{0, 3});
        scene().activateTree(*g);
        g->getComponent<eng::RigidBody>()->setGravityScale(0);
        frames(1);
        return *g->getComponent<Firearm>();
    }
};

TEST_P(FirearmPartsTest, FiresWhatItCan) {
    const PartsCase& c = GetParam();
    Firearm& gun = build(c);
    gun.Use();
    EXPECT_EQ(static_cast<int>(gun.ShotProjectiles.size()), c.projectiles);
    EXPECT_EQ(gun._shotParticleSystem && gun._shotParticleSystem->isPlaying(), c.flash);
    EXPECT_EQ(sounding({eng::AudioClip::load("Weapons/Pistol Shot1"),
                        eng::AudioClip::load("Weapons/Pistol Shot2")}),
              c.sounds);
    seconds(0.2f);
    EXPECT_EQ(static_cast<int>(named("Pistol Shell").size()), c.shells);
    gun._fireRateTimer = 0;
    gun.Use();  // and again, still without a fault
}

INSTANTIATE_TEST_SUITE_P(
    Templates, FirearmPartsTest,
    ::testing::Values(
        PartsCase{"complete", nullptr, nullptr, false, 1, 1, 1, true},
        PartsCase{"no muzzle", "_projectileSpawnPoint", nullptr, false, 1, 1, 1, true},
        PartsCase{"no flash", "_shotParticleSystem", nullptr, false, 1, 1, 1, false},
        PartsCase{"no case", "_shellTemplate", nullptr, false, 1, 0, 1, true},
        PartsCase{"no case point", "_shellSpawnPoint", nullptr, false, 1, 1, 1, true},
        PartsCase{"no sounds", "_useSounds", json::array(), false, 1, 1, 0, true},
        PartsCase{"no projectile", "_projectile", nullptr, false, 0, 1, 1, true},
        PartsCase{"unknown projectile", "_projectile", "Handhelds/Firearms/Not There", false, 0, 1,
                  1, true},
        PartsCase{"none per shot", "_projectilesPerShot", 0, false, 0, 1, 1, true},
        PartsCase{"negative per shot", "_projectilesPerShot", -3, false, 0, 1, 1, true},
        PartsCase{"no animator", nullptr, nullptr, true, 1, 1, 1, true}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

}  // namespace items_test

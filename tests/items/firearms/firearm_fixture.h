#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "core/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "items/firearms/firearm.h"
#include "items/firearms/projectile.h"
#include "tests/ragdoll/game_fixture.h"

namespace items_test {

// The whole game headless, with guns floating where they are put (no
// gravity on the gun) so that a shot goes where the test points it.
class FirearmTest : public ragdoll_test::GameTest {
  protected:
    explicit FirearmTest(const std::string& name = "qm_firearm_test") : GameTest(name) {}

    Quillmoor::Firearm& gun(const std::string& path, eng::Vec2 at, float rotation = 0) {
        eng::GameObject& g = spawn(path, at);
        g.transform().setRotation(rotation);
        if (auto* body = g.getComponent<eng::RigidBody>()) body->setGravityScale(0);
        frames(1);
        return *g.getComponent<Quillmoor::Firearm>();
    }

    // Every live object whose name starts with `name`.
    std::vector<eng::GameObject*> named(const std::string& name) {
        std::vector<eng::GameObject*> out;
        for (eng::GameObject* r : scene().roots())
            if (!r->destroyRequested() && r->name.rfind(name, 0) == 0) out.push_back(r);
        return out;
    }
    std::vector<Quillmoor::Projectile*> projectiles() {
        std::vector<Quillmoor::Projectile*> out;
        for (eng::GameObject* r : scene().roots())
            if (!r->destroyRequested())
                if (auto* p = r->getComponent<Quillmoor::Projectile>()) out.push_back(p);
        return out;
    }
    // Sources now sounding one of `clips`.
    int sounding(const std::vector<const eng::AudioClip*>& clips) {
        int n = 0;
        for (eng::GameObject* r : scene().roots())
            for (eng::AudioSource* s : r->getComponentsInChildren<eng::AudioSource>())
                if (s->isPlaying() && std::find(clips.begin(), clips.end(), s->clip) != clips.end())
                    ++n;
        return n;
    }
};

}  // namespace items_test

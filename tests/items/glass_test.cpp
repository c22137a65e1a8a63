#include <gtest/gtest.h>

#include <cmath>

#include "core/audio/audio.h"
#include "core/services/shrink_and_destroy.h"
#include "core/settings/settings.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"
#include "engine/util/random.h"
#include "items/glass/glass.h"
#include "tests/construction/construction_scene.h"

namespace construction_test {
namespace {

using Quillmoor::Glass;

// A glass pane welded across two crates, struck from above.
class GlassTest : public ConstructionScene {
  protected:
    void SetUp() override {
        ConstructionScene::SetUp();
        startWithCrates();
        pane = build("Construction/Glass", {-2.3f, 0.7f}, {2.3f, 0.7f});
        frames(10);
    }
    // A body falling onto the pane's top at the given speed.
    // The pane's top is at 0.85: the box starts 2 cm above it.
    eng::GameObject* strike(float speed, const char* tag = "Untagged", Vec2 at = {0, 0.87f}) {
        eng::GameObject* box = Quillmoor::SpawnWithStamp("Environment/Box", at + Vec2{0, 0.5f});
        box->tag = tag;
        body(box).setVelocity({0, -speed});
        return box;
    }
    std::vector<eng::GameObject*> pieces() {
        std::vector<eng::GameObject*> out;
        for (const auto& root : scene().roots())
            if (root->name == "Glass Piece" && !root->destroyRequested()) out.push_back(root);
        return out;
    }
    eng::Ref<eng::GameObject> pane;
};

TEST_F(GlassTest, OnlyHardImpactsOrProjectilesShatterThePane) {
    struct Case {
        const char* what;
        float squaredSpeed;
        const char* tag;
        bool shatters;
    };
    // Gravity adds a little over the last few centimetres before the contact.
    for (Case c :
         {Case{"a soft knock", 25, "Untagged", false}, Case{"a hard knock", 35, "Untagged", true},
          Case{"a slow projectile", 1, "Projectile", true}}) {
        if (!find("/Glass(Clone)")) pane = build("Construction/Glass", {-2.3f, 0.7f}, {2.3f, 0.7f});
        eng::GameObject* box = strike(std::sqrt(c.squaredSpeed), c.tag);
        // Taken away once the pane breaks: a projectile left lying on the
        // pieces would break them in turn.
        for (int i = 0; i < 10 && pane && !pane->destroyRequested(); ++i) frames(1);
        scene().destroy(box);
        EXPECT_EQ(!pane || pane->destroyRequested(), c.shatters) << c.what;
        if (c.shatters) {
            auto made = pieces();
            EXPECT_GE(made.size(), 3u) << c.what;
            EXPECT_LE(made.size(), 8u) << c.what;
            for (eng::GameObject* p : made) scene().destroy(p);
        }
        frames(2);
    }
}

TEST_F(GlassTest, PiecesOfOneBreakNeverCollideAndOnlyTheLargeOnesAreGlassAgain) {
    strike(10);
    frames(3);
    auto made = pieces();
    ASSERT_GE(made.size(), 3u);
    int debris = 0, glass = 0;
    for (eng::GameObject* a : made) {
        auto* mesh = a->getComponent<eng::MeshRenderer>();
        const eng::Rect b = mesh->bounds();
        const bool small =
            b.width < Glass::kImpactDebrisSize && b.height < Glass::kImpactDebrisSize;
        // Measured now, after the pieces have turned a little since the break.
        if (a->getComponent<Quillmoor::ShrinkAndDestroy>()) {
            ++debris;
            EXPECT_EQ(a->layer, eng::Layers::index("Garbage")) << "debris is swept with the rest";
        }
        if (a->getComponent<Glass>()) {
            ++glass;
            EXPECT_FALSE(small && b.width < 0.4f && b.height < 0.4f) << "a small piece of glass";
        }
        EXPECT_NE(a->getComponent<Glass>() != nullptr,
                  a->getComponent<Quillmoor::ShrinkAndDestroy>() != nullptr);
        for (eng::GameObject* b2 : made)
            if (a != b2) {
                EXPECT_TRUE(eng::Physics::getIgnoreCollision(*a->getComponent<eng::Collider>(),
                                                             *b2->getComponent<eng::Collider>()));
            }
    }
    EXPECT_GT(glass, 0) << "a 4.6 long pane leaves long pieces";
    frames(60);
    for (eng::GameObject* p : pieces()) EXPECT_TRUE(finitePose(p));
    float lowest = kLeftCrate.y * 2;
    for (eng::GameObject* p : pieces()) lowest = std::min(lowest, p->transform().position().y);
    EXPECT_LT(lowest, 0.4f) << "pieces fell to the floor";
}

TEST_F(GlassTest, ALargePieceStruckAgainBreaksFurther) {
    strike(10);
    frames(120);
    eng::Ref<eng::GameObject> large;
    for (eng::GameObject* p : pieces())
        if (p->getComponent<Glass>()) large = p;
    ASSERT_NE(large, nullptr);
    const std::size_t before = pieces().size();
    // Laid on the floor in the open, then struck from above.
    body(large.get()).setPosition({4.5f, 0.4f});
    body(large.get()).setRotation(0);
    body(large.get()).setVelocity({});
    frames(30);
    const Vec2 at = large->getComponent<eng::MeshRenderer>()->bounds().center();
    eng::GameObject* hammer = Quillmoor::SpawnWithStamp("Environment/Box", at + Vec2{0, 1.5f});
    // It meets the large piece and nothing else on its way down.
    for (eng::GameObject* p : pieces())
        if (p != large.get())
            eng::Physics::ignoreCollision(*hammer->getComponent<eng::Collider>(),
                                          *p->getComponent<eng::Collider>());
    body(hammer).setVelocity({0, -12});
    frames(15);
    EXPECT_FALSE(large) << "it broke";
    EXPECT_GT(pieces().size(), before - 1) << "it left pieces of its own";
}

TEST_F(GlassTest, GlassThatCannotBeCutStaysWholeAndSilent) {
    struct Case {
        const char* what;
        void (*prepare)(eng::GameObject&);
    };
    for (Case c : {Case{"a pane of no length",
                        [](eng::GameObject& g) {
                            g.getComponent<Quillmoor::Plank>()->Build({0, 3}, {0, 3});
                        }},
                   Case{"settings that ask for a single piece", [](eng::GameObject& g) {
                            Quillmoor::Settings::MinGlassShards = 1;
                            Quillmoor::Settings::MaxGlassShards = 0.5f;
                            g.getComponent<Quillmoor::Plank>()->Build({-1, 3}, {1, 3});
                        }}}) {
        eng::GameObject* odd = Quillmoor::SpawnWithStamp("Construction/Glass", {0, 3});
        c.prepare(*odd);
        auto* glass = odd->getComponent<Glass>();
        ASSERT_NE(glass, nullptr) << c.what;
        const std::size_t sounds = Quillmoor::Audio::Instance->LiveSoundCount();
        glass->Explode({0, 3}, 10);
        frames(2);
        EXPECT_FALSE(odd->destroyRequested()) << c.what;
        EXPECT_EQ(Quillmoor::Audio::Instance->LiveSoundCount(), sounds) << c.what;
        EXPECT_TRUE(finitePose(odd)) << c.what;
        scene().destroy(odd);
        Quillmoor::Settings::RestoreAllDefaults();
        frames(1);
    }
}

TEST_F(GlassTest, AnExplosionBreaksThePaneAndPushesThePiecesAwayFromIt) {
    // The blast is to the right of the pane's start: pushed the other way.
    pane->getComponent<Glass>()->Explode({0, 0.7f}, 2000);
    frames(2);
    auto made = pieces();
    ASSERT_GE(made.size(), 3u);
    float sideways = 0;
    for (eng::GameObject* p : made) sideways += body(p).velocity().x;
    EXPECT_LT(sideways, -1);
}

TEST(GlassCuts, TheCutCountIsDrawnBetweenTheSettingsLimits) {
    eng::Random::seed(5);
    Quillmoor::Settings::RestoreAllDefaults();
    int least = 100, most = 0;
    for (int i = 0; i < 400; ++i) {
        const int n = Glass::CutCount();
        least = std::min(least, n);
        most = std::max(most, n);
    }
    EXPECT_EQ(least, 3);
    EXPECT_GE(most, 7);
    EXPECT_LE(most, 8);
}

}  // namespace
}  // namespace construction_test

#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace eng {

// Remembers the particle collision calls its object receives.
class ParticleHitRecorder : public Component {
    QM_COMPONENT(ParticleHitRecorder)
  public:
    std::vector<std::string> from;
    int events = 0;
    void onParticleCollision(GameObject& other) override {
        from.push_back(other.name);
        if (auto* ps = other.getComponent<ParticleSystem>())
            events += static_cast<int>(ps->collisionEvents(gameObject()).size());
        else if (auto* own = getComponent<ParticleSystem>())
            events += static_cast<int>(own->collisionEvents(other).size());
    }
};
QM_COMPONENT_TYPE(ParticleHitRecorder, eng::ExecutionOrder::Default);

namespace {

constexpr float kFrame = 1.0f / 50;

class Particles : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::reset();
        emitter_ = scene_.createObject("Emitter");
        emitter_->transform().setPosition(Vec2{0, 2});
        ps_ = emitter_->addComponent<ParticleSystem>();
        ps_->looping = false;
        ps_->duration = 1;
        ps_->rateOverTime = 0;
        ps_->startLifetime = {1.5f, 1.5f};
        ps_->startSpeed = {0, 0};
        ps_->startSize = {0.1f, 0.1f};
        ps_->simulationSpace = ParticleSimulationSpace::World;
        ps_->bursts = {{0, 20, 1, 0.01f}};
    }
    void TearDown() override { ParticleSystem::setCollisionQuery(nullptr); }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) scene_.frame(kFrame);
    }
    Scene scene_;
    GameObject* emitter_ = nullptr;
    ParticleSystem* ps_ = nullptr;
};

TEST_F(Particles, AOneShotBurstLivesItsLifetimeThenTheSystemStops) {
    run(kFrame);
    EXPECT_EQ(ps_->particleCount(), 20);
    EXPECT_TRUE(ps_->isPlaying());
    run(1.0f);
    EXPECT_FALSE(ps_->isEmitting());
    EXPECT_TRUE(ps_->isPlaying()) << "still playing while particles live";
    run(0.6f);
    EXPECT_EQ(ps_->particleCount(), 0);
    EXPECT_FALSE(ps_->isPlaying());
}

TEST_F(Particles, RateMaxAndStopLimitWhatIsEmitted) {
    ps_->bursts.clear();
    ps_->looping = true;
    ps_->rateOverTime = 100;
    ps_->maxParticles = 30;
    ps_->play();
    run(0.2f);
    EXPECT_EQ(ps_->particleCount(), 20);
    run(0.2f);
    EXPECT_EQ(ps_->particleCount(), 30);
    ps_->stop();
    EXPECT_FALSE(ps_->isPlaying());
    run(2.0f);
    EXPECT_EQ(ps_->particleCount(), 0);
}

TEST_F(Particles, FallingParticlesHitTheFloorThroughTheQueryAndBothSidesHearOfIt) {
    GameObject* floor = scene_.createObject("Floor");
    auto* floorEars = floor->addComponent<ParticleHitRecorder>();
    auto* ownEars = emitter_->addComponent<ParticleHitRecorder>();
    ParticleSystem::setCollisionQuery([floor](const ParticleCollisionQuery& q) {
        std::optional<ParticleHit> hit;
        if (q.to.y - q.radius < 0 && q.from.y - q.radius >= 0)
            hit = ParticleHit{{q.to.x, 0}, {0, 1}, floor, nullptr};
        return hit;
    });
    ps_->collision = true;
    ps_->bounce = 0.5f;
    ps_->gravityModifier = 1;
    run(kFrame);
    EXPECT_TRUE(floorEars->from.empty());
    run(0.7f);  // two units of fall take about 0.64 s
    ASSERT_FALSE(floorEars->from.empty());
    EXPECT_EQ(floorEars->from.front(), "Emitter");
    EXPECT_EQ(ownEars->from.front(), "Floor");
    EXPECT_EQ(floorEars->events, 20) << "every particle reported once";
    EXPECT_EQ(ownEars->events, 20);
    EXPECT_GT(ps_->bounds().y, -0.1f) << "no particle passed through the floor";

    // Without collision messages the particles still bounce, silently.
    floorEars->from.clear();
    ps_->sendCollisionMessages = false;
    ps_->emit(5);
    run(0.7f);
    EXPECT_TRUE(floorEars->from.empty());
}

}  // namespace
}  // namespace eng

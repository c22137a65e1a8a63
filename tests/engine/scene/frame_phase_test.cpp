#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace {

using eng::FramePhase;
using Log = std::vector<std::string>;

// Writes its name into the log whenever the frame calls it.
class RecordingSystem : public eng::SceneSystem {
  public:
    RecordingSystem(FramePhase phase, std::string name, Log& log)
        : SceneSystem(phase), name_(std::move(name)), log_(log) {}
    void physicsStep(float) override { log_.push_back(name_ + " step"); }
    void endOfFrame() override { log_.push_back(name_); }

  private:
    std::string name_;
    Log& log_;
};

struct FramePhaseTest : ::testing::Test {
    void SetUp() override { eng::Time::reset(); }
    // One frame of exactly one physics step.
    Log frame() {
        log.clear();
        scene.frame(eng::Time::fixedDeltaTime());
        return log;
    }
    Log log;
    RecordingSystem physics{FramePhase::Physics, "physics", log};
    RecordingSystem render{FramePhase::Render, "render", log};
    RecordingSystem overlay{FramePhase::Overlay, "overlay", log};
    RecordingSystem audio{FramePhase::Audio, "audio", log};
    eng::Scene scene;
};

const Log kPhaseOrder{"physics step", "render step", "overlay step", "audio step",
                      "physics",      "render",      "overlay",      "audio"};

TEST_F(FramePhaseTest, SystemsRunInPhaseOrderWhateverOrderTheyJoinedIn) {
    std::array<RecordingSystem*, 4> joining{&physics, &render, &overlay, &audio};
    std::sort(joining.begin(), joining.end());
    do {
        eng::Scene fresh;
        for (RecordingSystem* s : joining) fresh.addSystem(s);
        log.clear();
        fresh.frame(eng::Time::fixedDeltaTime());
        EXPECT_EQ(log, kPhaseOrder);
    } while (std::next_permutation(joining.begin(), joining.end()));
}

TEST_F(FramePhaseTest, JoiningAgainChangesNothing) {
    for (RecordingSystem* s : {&audio, &overlay, &render, &physics}) scene.addSystem(s);
    for (RecordingSystem* s : {&overlay, &audio, &physics}) scene.addSystem(s);
    EXPECT_EQ(frame(), kPhaseOrder);
}

TEST_F(FramePhaseTest, SystemsOfOnePhaseKeepTheOrderTheyJoinedIn) {
    RecordingSystem second{FramePhase::Render, "second render", log};
    scene.addSystem(&audio);
    scene.addSystem(&second);
    scene.addSystem(&render);
    EXPECT_EQ(frame(), (Log{"second render step", "render step", "audio step", "second render",
                            "render", "audio"}));
    scene.removeSystem(&second);  // it goes before the scene does
}

TEST_F(FramePhaseTest, ASystemLeavingTakesOnlyItselfOut) {
    for (RecordingSystem* s : {&audio, &overlay, &render, &physics}) scene.addSystem(s);
    scene.removeSystem(&overlay);
    EXPECT_EQ(frame(),
              (Log{"physics step", "render step", "audio step", "physics", "render", "audio"}));
}

// As the first sound of a frame, made by a contact during a physics step,
// brings the audio into the frame.
class JoinsDuringItsStep : public RecordingSystem {
  public:
    JoinsDuringItsStep(eng::Scene& scene, eng::SceneSystem& joining, Log& log)
        : RecordingSystem(FramePhase::Physics, "physics", log), scene_(scene), joining_(joining) {}
    void physicsStep(float dt) override {
        RecordingSystem::physicsStep(dt);
        scene_.addSystem(&joining_);
    }

  private:
    eng::Scene& scene_;
    eng::SceneSystem& joining_;
};

TEST_F(FramePhaseTest, ASystemJoiningDuringTheFrameRunsAtItsPhaseOfThatFrame) {
    JoinsDuringItsStep stepping(scene, audio, log);
    scene.addSystem(&render);
    scene.addSystem(&stepping);
    EXPECT_EQ(frame(), (Log{"physics step", "render step", "physics", "render", "audio"}));
    scene.removeSystem(&stepping);  // it goes before the scene does
}

}  // namespace

#pragma once
#include <memory>
#include <vector>

#include "engine/scene/object.h"
#include "engine/scene/routine.h"

namespace eng {

class Component;

// Owns the running routines and resumes each when its wait is over.
class RoutineScheduler {
  public:
    ~RoutineScheduler();
    RoutineId start(Component& owner, Routine routine);
    void stop(RoutineId id);
    void stopAll(const Component& owner);
    void stopEverything();

    // Called by the frame loop: after the per-frame steps, and after each physics step.
    void resumeFramePhase();
    void resumePhysicsPhase();
    // Whether resumePhysicsPhase would resume any.
    bool physicsPhaseDue() const;
    std::size_t count() const { return running_.size(); }

    static std::uint64_t physicsStepCount();
    static void countPhysicsStep();

  private:
    struct Running {
        RoutineId id;
        Ref<Component> owner;
        Routine::Handle handle;
        bool stopped = false;
        bool active = false;  // inside resume
    };
    void resume(Running& r);
    bool due(const Running& r, bool physicsPhase) const;
    void sweep();

    std::vector<std::unique_ptr<Running>> running_;
    RoutineId nextId_ = 1;
    int depth_ = 0;
};

}  // namespace eng

/*
 * Keeps the started coroutines and resumes each one from the frame phase or the physics phase once
 * its wait is over. A suspending routine records its wait through setWait, and due later compares
 * that record with the clocks. Stopping only marks a routine; sweep destroys the marked ones and
 * those whose owner is gone, and it is held back while a routine body runs, which depth_ counts.
 */
#include "engine/scene/routine_scheduler.h"

#include <algorithm>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/util/log.h"

namespace eng {
namespace {
std::uint64_t gPhysicsSteps = 0;
}

std::uint64_t RoutineScheduler::physicsStepCount() {
    return gPhysicsSteps;
}
void RoutineScheduler::countPhysicsStep() {
    ++gPhysicsSteps;
}

void detail::setWait(Routine::promise_type& p, Routine::Wait wait, double seconds) {
    p.wait = wait;
    // Both counters are stamped for every kind of wait, since due asks for a strictly later one:
    // NextFrame in frame 10 is due in frame 11. WaitSeconds(2) at time 5 gives until 7.
    p.afterFrame = Time::frameCount();
    p.afterStep = gPhysicsSteps;
    p.condition = nullptr;
    if (wait == Routine::Wait::Seconds) p.until = Time::time() + seconds;
    if (wait == Routine::Wait::RealSeconds) p.until = Time::unscaledTime() + seconds;
}

RoutineScheduler::~RoutineScheduler() {
    stopEverything();
}

RoutineId RoutineScheduler::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return 0;
    auto r = std::make_unique<Running>();
    r->id = nextId_++;
    r->owner = &owner;
    r->handle = h;
    // Copied out because the sweep below may free the entry, if the routine already finished in
    // its first stretch.
    RoutineId id = r->id;
    running_.push_back(std::move(r));
    // The body runs up to its first wait before start returns. Entries are held by pointer, so
    // this reference survives running_ growing when the body starts another routine.
    resume(*running_.back());
    if (depth_ == 0) sweep();
    return id;
}

void RoutineScheduler::stop(RoutineId id) {
    for (auto& r : running_)
        if (r->id == id) r->stopped = true;
    if (depth_ == 0) sweep();
}

void RoutineScheduler::stopAll(const Component& owner) {
    for (auto& r : running_)
        if (r->owner.get() == &owner || !r->owner) r->stopped = true;
    if (depth_ == 0) sweep();
}

void RoutineScheduler::stopEverything() {
    for (auto& r : running_) r->stopped = true;
    if (depth_ == 0) sweep();
}

void RoutineScheduler::resume(Running& r) {
    if (r.stopped || !r.owner) return;
    // The body may call start or stop itself; active and depth_ keep its own frame from being
    // destroyed under it.
    r.active = true;
    ++depth_;
    r.handle.resume();
    --depth_;
    r.active = false;
    auto& p = r.handle.promise();
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            logError("routine of " + r.owner->gameObject().name + " failed: " + e.what());
        } catch (...) {
            logError("routine of " + r.owner->gameObject().name + " failed");
        }
        r.stopped = true;
    }
    // The final suspend keeps a finished coroutine's frame, so done can be asked here and sweep
    // destroys it.
    if (r.handle.done()) r.stopped = true;
}

bool RoutineScheduler::due(const Running& r, bool physicsPhase) const {
    const auto& p = r.handle.promise();
    using W = Routine::Wait;
    if (physicsPhase) return p.wait == W::PhysicsStep && gPhysicsSteps > p.afterStep;
    // Even WaitSeconds(0) therefore waits for the next frame.
    if (Time::frameCount() <= p.afterFrame) return false;
    switch (p.wait) {
        case W::None:
        case W::Frame:
            return true;
        case W::Seconds:
            return Time::time() >= p.until;
        case W::RealSeconds:
            return Time::unscaledTime() >= p.until;
        case W::Until:
            return p.condition && p.condition();
        case W::PhysicsStep:
            return false;
    }
    return false;
}

void RoutineScheduler::resumeFramePhase() {
    // Routines started while resuming wait for a later phase.
    std::size_t n = running_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Running& r = *running_[i];
        if (!r.stopped && r.owner && due(r, false)) resume(r);
    }
    sweep();
}

void RoutineScheduler::resumePhysicsPhase() {
    std::size_t n = running_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Running& r = *running_[i];
        if (!r.stopped && r.owner && due(r, true)) resume(r);
    }
    sweep();
}

bool RoutineScheduler::physicsPhaseDue() const {
    return std::any_of(running_.begin(), running_.end(), [&](const std::unique_ptr<Running>& r) {
        return !r->stopped && r->owner && due(*r, true);
    });
}

void RoutineScheduler::sweep() {
    std::erase_if(running_, [](const std::unique_ptr<Running>& r) {
        if (r->active) return false;
        if (!r->stopped && r->owner) return false;
        r->handle.destroy();
        return true;
    });
}

}  // namespace eng

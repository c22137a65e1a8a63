#pragma once
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/routine_scheduler.h"
#include "engine/scene/scene_system.h"

namespace eng {

// Owns every scene object and runs the frame: physics steps with their events,
// first frames, per-frame steps, routines, after-frame steps, deferred destroys.
class Scene {
  public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene that is running; the game has one at a time.
    static Scene* current() { return current_; }

    GameObject* createObject(std::string name, Transform* parent = nullptr);
    // A root that stays inactive (no created calls) until activateTree, so a
    // loader can set fields first.
    GameObject* createDormantObject(std::string name);
    // Deferred to the end of the frame; the object reads as none from then on.
    void destroy(GameObject* object);
    void destroy(GameObject* object, float delaySeconds);
    void destroy(Component* component);
    void destroyImmediate(GameObject* object);
    // Destroys every object now (scene restart, shutdown).
    void clear();

    const std::vector<GameObject*>& roots() const { return roots_; }
    GameObject* find(const std::string& absolutePath) const;
    std::vector<GameObject*> findWithTag(const std::string& tag) const;
    std::size_t objectCount() const { return objects_.size() - gaps_; }

    void frame(float realSeconds);
    RoutineScheduler& routines() { return routines_; }

    // Puts the system in the frame at its phase, after those of the same phase
    // already there; a system that is in already stays where it is.
    void addSystem(SceneSystem* system);
    void removeSystem(SceneSystem* system) { std::erase(systems_, system); }
    // A system the scene owns: it outlives the scene's objects, which may still
    // call it while they are destroyed.
    void adoptSystem(std::unique_ptr<SceneSystem> system);

    // Notifications from objects and components.
    void componentEnabledChanged(Component& c);
    void activeChanged(GameObject& object);
    void parentChanging(GameObject& object);
    void parentChanged(GameObject& object);
    void componentAttached(Component& c);

    // A rebuilt component whose first frame ran before it was saved: it
    // carries on without running it again. Only before the tree is activated.
    void markStarted(Component& c) { c.started_ = true; }
    // Runs the created and enabled calls of a freshly built tree, if active.
    void activateTree(GameObject& root);
    // Dispatch helper: calls fn on each live component, catching failures.
    template <class Fn>
    static void safeCall(Component& c, const char* what, Fn&& fn);

  private:
    // A system may join while the others run (the first sound of a frame
    // joins the audio): they run from a copy.
    template <class Fn>
    void eachSystem(Fn&& fn) {
        auto systems = systems_;
        for (SceneSystem* s : systems) fn(*s);
    }
    void setLive(Component& c, bool live);
    void refreshActive(GameObject& object, bool parentActive);
    void runFirstFrames();
    void mergePending();
    void runPhysicsStep(float dt);
    // Before code other than `running` runs: no system keeps work for later.
    void settleSystems(const SceneSystem* running = nullptr);
    template <void (Component::*hook)()>
    void runUpdates(const std::vector<int>& stepping);
    void processDestroys();
    void tearDown(GameObject& object);
    void closeGaps();
    void collectSubtree(GameObject& object, std::vector<GameObject*>& out);
    void removeComponentNow(Component& c);

    static inline Scene* current_ = nullptr;

    // In creation order; a destroyed object leaves a gap until closeGaps.
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::size_t gaps_ = 0;
    std::vector<GameObject*> roots_;
    std::vector<Component*> live_;  // started, sorted by execution order
    // Indices into live_ of the components that have each stepping hook.
    std::vector<int> physicsSteppers_, updaters_, lateUpdaters_;
    std::vector<Component*> pendingLive_;  // started, joining live_ next merge
    std::vector<Component*> awaitingStart_;
    std::vector<GameObject*> destroyQueue_;
    // By reference: a component asked for twice, or gone with its object, is skipped.
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<std::pair<Ref<GameObject>, double>> timedDestroys_;
    std::vector<SceneSystem*> systems_;  // in phase order
    std::vector<std::unique_ptr<SceneSystem>> ownedSystems_;
    RoutineScheduler routines_;
    double physicsAccumulator_ = 0;
    std::uint64_t nextSequence_ = 0;
    bool liveDirty_ = false;
};

}  // namespace eng

#include <exception>
#include "engine/util/log.h"

namespace eng {
template <class Fn>
void Scene::safeCall(Component& c, const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        logError(std::string(what) + " of " + c.gameObject().name + " failed: " + e.what());
    }
}
}  // namespace eng

/*
 * Keeps the scene's objects and decides when the hooks of their components run. A component that
 * becomes live waits in awaitingStart_ for its first frame, then in pendingLive_ until
 * mergePending sorts it into live_, from which the stepping hooks are called. One that leaves
 * live_ puts a null in its place, so indices held by a running loop stay valid until the next
 * merge. Deferred destroys are queued and carried out by processDestroys near the end of the
 * frame. Systems run at set points of the frame, in phase order.
 */
#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/scene/component_type.h"
#include "engine/time/time.h"
#include "engine/util/prefetch.h"
#include "engine/window/input.h"

namespace eng {

Scene::Scene() {
    current_ = this;
}

Scene::~Scene() {
    // Objects go first, while the systems are still there to be told and called; only then are the
    // systems dropped.
    clear();
    systems_.clear();
    ownedSystems_.clear();
    if (current_ == this) current_ = nullptr;
}

void Scene::addSystem(SceneSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) != systems_.end()) return;
    // Inserting before the first later phase keeps arrival order within a phase: with phases 1, 2,
    // 3 in place, a new 2 goes between 2 and 3.
    auto after = std::find_if(systems_.begin(), systems_.end(),
                              [&](SceneSystem* s) { return s->phase() > system->phase(); });
    systems_.insert(after, system);
}

void Scene::adoptSystem(std::unique_ptr<SceneSystem> system) {
    addSystem(system.get());
    ownedSystems_.push_back(std::move(system));
}

GameObject* Scene::createObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* obj = owned.get();
    // sceneSlot_ is the object's index in objects_; tearDown uses it to free the object without a
    // search.
    obj->sceneSlot_ = objects_.size();
    objects_.push_back(std::move(owned));
    // Every object starts as a root, even when a parent is given; parentChanging is what takes a
    // parentless object off this list.
    roots_.push_back(obj);
    if (parent) obj->transform().setParent(parent, false);
    return obj;
}

GameObject* Scene::createDormantObject(std::string name) {
    GameObject* obj = createObject(std::move(name));
    // With this flag off, componentAttached returns before any hook, and activateTree later sees a
    // change from inactive to active and runs them.
    obj->activeInHierarchy_ = false;
    return obj;
}

// --- activation and liveness ---------------------------------------------

void Scene::componentAttached(Component& c) {
    // Numbered even when the object is inactive, so components of equal order step in the order
    // they were attached, not in the order they were activated.
    c.sequence_ = nextSequence_++;
    GameObject& obj = c.gameObject();
    if (!obj.activeInHierarchy()) return;
    c.created_ = true;
    safeCall(c, "created", [&] { c.onCreated(); });
    // onCreated may have disabled the component or deactivated its object, so the state is read
    // again.
    if (c.enabled_ && !c.destroyRequested_ && obj.activeInHierarchy()) setLive(c, true);
}

void Scene::activateTree(GameObject& root) {
    refreshActive(root, root.transform().parent()
                            ? root.transform().parent()->gameObject().activeInHierarchy()
                            : true);
}

void Scene::setLive(Component& c, bool live) {
    if (c.live_ == live) return;
    // Set before the hooks, so a nested call for the same state returns at once. The lists are
    // also filled before onEnabled, so a component that disables itself there is taken out again.
    c.live_ = live;
    if (live) {
        if (c.started_)
            pendingLive_.push_back(&c);
        else
            awaitingStart_.push_back(&c);
        safeCall(c, "enabled", [&] { c.onEnabled(); });
    } else {
        if (c.listIndex_ >= 0) {
            // The place is emptied, not erased: runUpdates may be walking live_ by index at this
            // moment. liveDirty_ makes the next mergePending close the hole.
            live_[c.listIndex_] = nullptr;
            c.listIndex_ = -1;
            liveDirty_ = true;
        }
        std::erase(pendingLive_, &c);
        std::erase(awaitingStart_, &c);
        safeCall(c, "disabled", [&] { c.onDisabled(); });
    }
}

void Scene::componentEnabledChanged(Component& c) {
    // Nothing is lost by ignoring the change while inactive: refreshActive reads enabled_ when the
    // object becomes active.
    if (!c.gameObject().activeInHierarchy() || c.destroyRequested_) return;
    if (c.enabled_ && !c.created_) {
        c.created_ = true;
        safeCall(c, "created", [&] { c.onCreated(); });
    }
    setLive(c, c.enabled_ && !c.destroyRequested_);
}

void Scene::refreshActive(GameObject& obj, bool parentActive) {
    bool now = parentActive && obj.activeSelf_ && !obj.destroyRequested_;
    bool was = obj.activeInHierarchy_;
    obj.activeInHierarchy_ = now;
    if (now && !was) {
        // Created, then enabled, component by component.
        for (std::size_t i = 0; i < obj.components_.size(); ++i) {
            Component& c = *obj.components_[i];
            if (c.destroyRequested_ || !obj.activeInHierarchy_) continue;
            if (!c.created_) {
                c.created_ = true;
                safeCall(c, "created", [&] { c.onCreated(); });
            }
            if (c.enabled_ && !c.destroyRequested_ && obj.activeInHierarchy_) setLive(c, true);
        }
    } else if (!now && was) {
        for (auto& c : obj.components_) {
            setLive(*c, false);
            routines_.stopAll(*c);
        }
    }
    // Children may be added or moved by the calls above: walk a snapshot.
    auto children = obj.transform().children();
    // Passes on the flag as it is now, not the value computed above, since a hook may have
    // deactivated the object meanwhile.
    for (Transform* child : children) refreshActive(child->gameObject(), obj.activeInHierarchy_);
}

void Scene::activeChanged(GameObject& obj) {
    Transform* parent = obj.transform().parent();
    refreshActive(obj, parent ? parent->gameObject().activeInHierarchy() : true);
}

void Scene::parentChanging(GameObject& obj) {
    // Has to run while the old parent is still set: only an object without one is listed in
    // roots_. parentChanged does the opposite once the new parent is in place.
    if (!obj.transform().parent()) std::erase(roots_, &obj);
}

void Scene::parentChanged(GameObject& obj) {
    Transform* parent = obj.transform().parent();
    if (!parent && !obj.destroyRequested_) roots_.push_back(&obj);
    activeChanged(obj);
    eachSystem([&](SceneSystem& s) { s.objectReparented(obj); });
}

// --- destruction -----------------------------------------------------------

void Scene::destroy(GameObject* obj) {
    if (!obj || obj->destroyRequested_) return;
    destroyQueue_.push_back(obj);
    obj->destroyRequested_ = true;
}

void Scene::destroy(GameObject* obj, float delay) {
    if (!obj) return;
    if (delay <= 0) return destroy(obj);
    // Stored as a point in time: a delay of 1.5 asked for at time 10 falls due at 11.5. Until then
    // the object is not marked and lives on as usual.
    timedDestroys_.push_back({obj, Time::time() + delay});
}

void Scene::destroy(Component* c) {
    if (!c || c->destroyRequested_) return;
    // The component isn't marked here, so it keeps running until processDestroys. Asked for twice,
    // it is queued twice, and the second reference reads as none by then.
    componentDestroyQueue_.push_back(c);
}

void Scene::collectSubtree(GameObject& obj, std::vector<GameObject*>& out) {
    out.push_back(&obj);
    for (Transform* c : obj.transform().children()) collectSubtree(c->gameObject(), out);
}

void Scene::removeComponentNow(Component& c) {
    setLive(c, false);
    routines_.stopAll(c);
    // A component that never ran onCreated gets no onDestroyed either, so the two hooks stay
    // paired.
    if (c.created_) safeCall(c, "destroyed", [&] { c.onDestroyed(); });
    c.destroyRequested_ = true;
}

void Scene::tearDown(GameObject& root) {
    std::vector<GameObject*> subtree;
    collectSubtree(root, subtree);
    // The whole subtree is disabled and its routines stopped before the first onDestroyed runs, so
    // these hooks find every object of the subtree still allocated but inactive.
    for (GameObject* o : subtree) {
        o->destroyRequested_ = true;
        for (auto& c : o->components_) {
            setLive(*c, false);
            routines_.stopAll(*c);
        }
        o->activeInHierarchy_ = false;
    }
    for (GameObject* o : subtree)
        for (auto& c : o->components_)
            if (c->created_) safeCall(*c, "destroyed", [&] { c->onDestroyed(); });
    if (Transform* p = root.transform().parent()) {
        p->removeChild(root.transform());
    } else {
        std::erase(roots_, &root);
    }
    // Children die with their root, in creation order; their places in the
    // list are given up together once the destroys of the moment are done.
    std::vector<std::size_t> slots;
    for (GameObject* o : subtree) slots.push_back(o->sceneSlot_);
    std::sort(slots.begin(), slots.end());
    // Only empties the places, so the sceneSlot_ of other objects stays right through a series of
    // teardowns. gaps_ keeps objectCount correct in the meantime.
    for (std::size_t slot : slots) objects_[slot].reset();
    gaps_ += slots.size();
}

void Scene::closeGaps() {
    if (gaps_ == 0) return;
    std::erase(objects_, nullptr);
    // Erasing shifts the later objects down, so each index is written anew: with slot 1 of 0, 1, 2
    // empty, the object at 2 moves to 1.
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->sceneSlot_ = i;
    gaps_ = 0;
}

void Scene::destroyImmediate(GameObject* obj) {
    if (!obj) return;
    tearDown(*obj);
    closeGaps();
}

void Scene::processDestroys() {
    double now = Time::time();
    for (auto it = timedDestroys_.begin(); it != timedDestroys_.end();) {
        if (!it->first) {
            it = timedDestroys_.erase(it);
        } else if (now >= it->second) {
            // Only queues the object; the loop over destroyQueue_ below takes it in this same
            // pass.
            destroy(it->first.get());
            it = timedDestroys_.erase(it);
        } else {
            ++it;
        }
    }
    while (!componentDestroyQueue_.empty()) {
        // The queue is moved out because onDestroyed may ask for more destroys; those land in the
        // emptied member and get another round.
        auto queue = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (const Ref<Component>& ref : queue) {
            Component* c = ref.get();
            if (!c || c->destroyRequested_) continue;
            GameObject& owner = c->gameObject();
            removeComponentNow(*c);
            // Frees the component, so it comes after removeComponentNow, which still calls its
            // hooks.
            std::erase_if(owner.components_, [c](auto& p) { return p.get() == c; });
        }
    }
    // Runs after the component loop, so objects whose destruction was asked for by onDestroyed of
    // a removed component go in this pass as well.
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        // Skip objects that went with an ancestor already.
        std::vector<Ref<GameObject>> refs(queue.begin(), queue.end());
        for (auto& r : refs)
            if (GameObject* o = r.get()) tearDown(*o);
    }
    closeGaps();
}

void Scene::clear() {
    // Systems hear of the clearing while the objects still exist.
    eachSystem([](SceneSystem& s) { s.sceneClearing(); });
    while (!roots_.empty()) tearDown(*roots_.back());
    objects_.clear();
    gaps_ = 0;
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    timedDestroys_.clear();
    live_.clear();
    physicsSteppers_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    pendingLive_.clear();
    awaitingStart_.clear();
    routines_.stopEverything();
    // Time left over from the old content must not cause physics steps in whatever is loaded next.
    physicsAccumulator_ = 0;
}

// --- lookup ----------------------------------------------------------------

GameObject* Scene::find(const std::string& path) const {
    std::string p = path;
    if (!p.empty() && p[0] == '/') p.erase(0, 1);
    std::size_t slash = p.find('/');
    // For "/A/B/C" the root name is "A" and the rest is "B/C". Without a slash, the whole text is
    // the root's name. If the rest isn't found under one root, later roots of the same name are
    // tried.
    std::string rootName = p.substr(0, slash);
    for (GameObject* r : roots_) {
        if (r->name != rootName || r->destroyRequested_) continue;
        if (slash == std::string::npos) return r;
        if (Transform* t = r->transform().find(p.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

std::vector<GameObject*> Scene::findWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && o->tag == tag && o->activeInHierarchy() && !o->destroyRequested_)
            out.push_back(o.get());
    return out;
}

// --- the frame -------------------------------------------------------------

void Scene::runFirstFrames() {
    // Taken out of the member first: a component enabled by one of these hooks waits for the first
    // frames of the next frame.
    auto starting = std::move(awaitingStart_);
    awaitingStart_.clear();
    for (Component* c : starting) {
        if (!c->live_ || c->started_) continue;
        c->started_ = true;
        // Queued before the hook, so a component that disables itself in onFirstFrame is erased
        // from pendingLive_ by setLive and never steps.
        pendingLive_.push_back(c);
        safeCall(*c, "first frame", [&] { c->onFirstFrame(); });
    }
}

void Scene::mergePending() {
    if (pendingLive_.empty() && !liveDirty_) return;
    auto runsBefore = [](Component* a, Component* b) {
        // Lower order_ runs first, and equal order falls back to attach order.
        return a->order_ != b->order_ ? a->order_ < b->order_ : a->sequence_ < b->sequence_;
    };
    std::erase(live_, nullptr);
    // The list stays in order as components leave: only those joining need sorting in.
    std::size_t kept = live_.size();
    for (Component* c : pendingLive_)
        if (c->live_ && c->listIndex_ < 0) {
            c->listIndex_ = 0;
            live_.push_back(c);
        }
    pendingLive_.clear();
    std::sort(live_.begin() + kept, live_.end(), runsBefore);
    std::inplace_merge(live_.begin(), live_.begin() + kept, live_.end(), runsBefore);
    physicsSteppers_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    // Places have shifted, so all indices and the three hook lists are rebuilt together; they are
    // only valid for this arrangement of live_.
    for (std::size_t i = 0; i < live_.size(); ++i) {
        live_[i]->listIndex_ = static_cast<int>(i);
        const StepHooks& hooks = live_[i]->type().stepHooks();
        if (hooks.physicsStep) physicsSteppers_.push_back(static_cast<int>(i));
        if (hooks.update) updaters_.push_back(static_cast<int>(i));
        if (hooks.lateUpdate) lateUpdaters_.push_back(static_cast<int>(i));
    }
    liveDirty_ = false;
}

// The hook is known at compile time, so each call is a plain virtual one.
template <void (Component::*hook)()>
void Scene::runUpdates(const std::vector<int>& stepping) {
    // Components that join during the loop wait for the next merge; those that
    // leave read as none.
    for (std::size_t k = 0; k < stepping.size(); ++k) {
        // Components lie in memory of their own: the ones ahead are asked for,
        // two lines each, since a component's own fields start after the base's
        // first line.
        if (std::size_t a = k + 8; a < stepping.size() && std::size_t(stepping[a]) < live_.size())
            prefetchLines(live_[stepping[a]], 2);
        std::size_t i = static_cast<std::size_t>(stepping[k]);
        // Reads live_ again at each turn, so a component disabled by an earlier hook in this loop
        // is found as null and skipped.
        Component* c = i < live_.size() ? live_[i] : nullptr;
        if (c) safeCall(*c, "update", [&] { (c->*hook)(); });
    }
}

void Scene::settleSystems(const SceneSystem* running) {
    for (SceneSystem* s : systems_)
        if (s != running) s->settle();
}

// A system's step may leave work for later (the physics world its pose
// writes) as long as nobody can look: each hook that may look settles first.
void Scene::runPhysicsStep(float dt) {
    Time::setInPhysicsStep(true);
    mergePending();
    settleSystems();
    runUpdates<&Component::onPhysicsStep>(physicsSteppers_);
    eachSystem([&](SceneSystem& s) {
        if (!s.hasPhysicsStep()) return;
        settleSystems(&s);
        s.physicsStep(dt);
    });
    // Counted before the routines are asked, because due needs a count above the one stamped at
    // the wait. A NextPhysicsStep begun in onPhysicsStep thus resumes at the end of the same step.
    RoutineScheduler::countPhysicsStep();
    if (routines_.physicsPhaseDue()) settleSystems();
    routines_.resumePhysicsPhase();
    Time::setInPhysicsStep(false);
}

void Scene::frame(float realSeconds) {
    current_ = this;
    // Platform events come first, so every step of the frame sees one input state.
    InputState::instance().beginFrame();
    Time::beginFrame(realSeconds);
    runFirstFrames();

    const float step = Time::fixedDeltaTime();
    physicsAccumulator_ += Time::deltaTime();
    int steps = 0;
    // The small tolerance lets a step run when rounding leaves the sum just short of it. With a
    // step of 0.02 and 0.05 gathered, two steps run and 0.01 remains.
    while (physicsAccumulator_ >= step - 1e-6 && steps < Time::maxStepsPerFrame()) {
        runPhysicsStep(step);
        physicsAccumulator_ -= step;
        ++steps;
    }
    // Falling behind drops the backlog instead of spiralling.
    if (physicsAccumulator_ > step) physicsAccumulator_ = step;
    // A step taken within the tolerance can leave a tiny negative rest.
    if (physicsAccumulator_ < 0) physicsAccumulator_ = 0;
    // The share of a step left over, from 0 to 1: 0.01 of 0.02 gives 0.5.
    float alpha = static_cast<float>(physicsAccumulator_ / step);
    eachSystem([&](SceneSystem& s) {
        settleSystems(&s);
        s.afterPhysicsSteps(alpha);
    });

    mergePending();
    runUpdates<&Component::onUpdate>(updaters_);
    routines_.resumeFramePhase();
    // Updates and routines may have enabled or disabled components; started ones that were enabled
    // again still get their late update in this frame.
    mergePending();
    runUpdates<&Component::onLateUpdate>(lateUpdaters_);
    processDestroys();
    eachSystem([](SceneSystem& s) { s.endOfFrame(); });
}

}  // namespace eng

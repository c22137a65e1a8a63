#pragma once
#include <cstdint>

#include "engine/scene/object.h"
#include "engine/scene/routine.h"

namespace eng {

class GameObject;
class Transform;
class Scene;
class ComponentType;
class Collider;
class Joint;
struct Collision;

// Declares the type hooks of a component class; the matching definition is
// QM_COMPONENT_TYPE in the class's source file. Every concrete component class
// declares its own: its type also tells the scene which steps it overrides.
#define QM_COMPONENT(Type)                              \
  public:                                               \
    static const ::eng::ComponentType& staticType();    \
    const ::eng::ComponentType& type() const override { \
        return staticType();                            \
    }

// A behaviour attached to a scene object. The scene calls the lifecycle hooks;
// a component never calls them itself.
class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    virtual const ComponentType& type() const = 0;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // Its first frame has run.
    bool started() const { return started_; }
    bool destroyRequested() const { return destroyRequested_; }
    // Part of this run rather than of what is saved (a joint the pointer drags
    // with): snapshots leave it out.
    bool leftOutOfSnapshots() const { return leftOutOfSnapshots_; }
    void leaveOutOfSnapshots() { leftOutOfSnapshots_ = true; }

    // Runs the routine at once up to its first wait; the scene resumes it later.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    template <class T>
    T* getComponent() const;

    // Lifecycle hooks.
    virtual void onCreated() {}
    virtual void onEnabled() {}
    virtual void onDisabled() {}
    virtual void onFirstFrame() {}
    virtual void onUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onPhysicsStep() {}
    virtual void onDestroyed() {}
    virtual void onContactBegin(const Collision&) {}
    virtual void onContactEnd(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onParticleCollision(GameObject&) {}
    virtual void onJointBreak(Joint&) {}

  private:
    friend class Scene;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    int order_ = 0;
    std::uint64_t sequence_ = 0;
    int listIndex_ = -1;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;  // active, enabled and receiving calls
    bool destroyRequested_ = false;
    bool leftOutOfSnapshots_ = false;
};

}  // namespace eng

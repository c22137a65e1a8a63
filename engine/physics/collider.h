#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/rect.h"
#include "engine/math/vec.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"

class b2Body;
class b2Fixture;

namespace eng {

class RigidBody;
class Transform;
namespace detail {
struct WorldImpl;
class ShapeSink;
struct ShapeSpace;
}  // namespace detail

// A shape of the simulation. It joins the RigidBody on its object or nearest
// ancestor; without one it stands still in a static body of its own. Shapes
// follow the object's world scale, mirrored by a negative one.
class Collider : public Component {
    QM_COMPONENT(Collider)
  public:
    ~Collider() override;

    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    float density() const { return density_; }
    void setDensity(float density);
    float friction() const { return friction_; }
    void setFriction(float friction);
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);
    // The colliders it is told not to touch, in a fixed order; set before it
    // joins the world, the pairs are made as it joins.
    std::vector<Ref<Collider>> ignoredColliders() const;
    void setIgnoredColliders(std::vector<Ref<Collider>> others);

    RigidBody* attachedRigidBody() const;
    // World-space box around the shapes; a point at the object without shapes.
    Rect bounds() const;
    bool overlapPoint(Vec2 worldPoint) const;
    Vec2 closestPoint(Vec2 worldPoint) const;
    ColliderDistance distance(Ref<Collider> other) const;
    ColliderDistance distance(Collider& other) const { return distance(Ref<Collider>(&other)); }
    bool isTouching(Ref<Collider> other) const;
    bool isTouching(Collider& other) const { return isTouching(Ref<Collider>(&other)); }
    bool isTouchingLayers(unsigned layerMask = 0xFFFFFFFFu) const;
    std::vector<ContactPoint> contacts() const;
    // Has at least one shape in the simulation.
    bool inWorld() const { return !fixtures_.empty(); }

    void onEnabled() override;
    void onDisabled() override;
    void onDestroyed() override;

  protected:
    // Adds the shapes, with points mapped through `space` from object space.
    virtual void buildShapes(detail::ShapeSink& sink, const detail::ShapeSpace& space) const = 0;
    // A shape field changed: rebuild before the world is next used.
    void shapeChanged();

  private:
    friend struct detail::WorldImpl;
    friend class RigidBody;
    friend class detail::ShapeSink;
    void rebuild();
    void removeShapes();
    void forgetShapes();
    void refreshMaterial();
    b2Body* hostBody() const;
    RigidBody* findBody() const;
    void pollLayer();
    void pollTransform();
    void placeOwnBody(const Transform& t);

    // Looked at every step, beside the object pointer of the component.
    int layer_ = 0;
    bool dirty_ = false;
    Vec2 offset_;
    bool isTrigger_ = false;
    float density_ = 1;
    float friction_ = 0.4f;
    float bounciness_ = 0;

    detail::WorldImpl* world_ = nullptr;
    RigidBody* body_ = nullptr;  // attached body, or none
    b2Body* ownBody_ = nullptr;  // static body of its own when there is no RigidBody
    std::vector<b2Fixture*> fixtures_;
    int index_ = -1;
    std::uint32_t queryStamp_ = 0;
    int ignoreCount_ = 0;
    std::vector<Ref<Collider>> ignoring_;
    std::vector<Ref<Collider>> pendingIgnoring_;
    // The transform this shape was built from, to notice moves and rescales.
    std::uint64_t builtVersion_ = 0;
    float builtPose_[6] = {};
};

}  // namespace eng

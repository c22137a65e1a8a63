#pragma once
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {
class AudioClip;
class BoxCollider;
class RigidBody;
class SpriteRenderer;
}  // namespace eng

namespace Quillmoor {

// A straight building element (plank, metal beam, glass pane) drawn between
// two points. Its origin is the start point and it runs along its local x
// axis. Finished by Build, it welds itself to every body its centre line
// crosses; crossing elements share a "Construction" parent inside which they
// do not collide. An element whose last weld broke leaves its group.
class Plank : public eng::Component {
    QM_COMPONENT(Plank)
  public:
    static constexpr float kDefaultForceToBreakJoint = 10000;
    static constexpr const char* kGroupName = "Construction";
    static constexpr const char* kTag = "Plank";

    bool Unbreakable = false;
    bool IsGlass = false;
    std::vector<const eng::AudioClip*> GlassBreakSounds;
    std::vector<const eng::AudioClip*> ShardBreakSounds;
    float ForceToBreakJoint = kDefaultForceToBreakJoint;
    const eng::AudioClip* JointBreakSound = nullptr;
    eng::Vec2 From;
    eng::Vec2 To;
    eng::Ref<eng::RigidBody> _rigidBody;
    eng::Ref<eng::BoxCollider> _collisionCollider;
    eng::Ref<eng::BoxCollider> _triggerCollider;
    double Timestamp = 0;

    // Finishes an element standing at `from` and turned towards `to` (world
    // points): sized, welded to what its line crosses, solid and dynamic.
    void Build(eng::Vec2 from, eng::Vec2 to);
    // Stretches the sprite and both colliders to `length` along x.
    void SetLength(float length);

    void onCreated() override;
    void onJointBreak(eng::Joint& joint) override;

  private:
    void weldAlongLine(eng::Vec2 from, eng::Vec2 to);
    void joinGroupOf(eng::GameObject& other);
    void weldTo(eng::RigidBody& body);
    bool hasWeldsLeft() const;
    eng::Routine regroupAfterBreak();
    void leaveGroup();
};

}  // namespace Quillmoor

#pragma once
#include <string>
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {
class AudioClip;
class BoxCollider;
class GameObject;
class Collider;
class RigidBody;
class SliderJoint;
class SpriteRenderer;
}  // namespace eng

namespace Quillmoor {

class Stickman;

// A blade: it cuts a stickman it strikes fast enough, and a strike nearly
// point-first sinks it in: it hangs in the struck part on a braking slider
// along the blade until it has been pulled out of the flesh.
class Penetrative : public eng::Component {
    QM_COMPONENT(Penetrative)
  public:
    float MagnitudeToCut = 50;
    float MagnitudeToPenetrate = 5;
    float AngleToPenetrate = 10;
    float SliderJointMotorStartTorque = 1;
    float SliderJointMotorMaxTorque = 5;
    float SliderJointMotorMaxTorqueChangeSpeed = 10;
    eng::Ref<Quillmoor::Stickman> _penetratedStickman;
    eng::Ref<eng::Collider> _penetratedCollider;
    eng::Ref<eng::SliderJoint> _sliderJoint;
    eng::Ref<eng::RigidBody> _rigidBody;
    eng::Ref<eng::BoxCollider> Collider;
    eng::Ref<eng::SpriteRenderer> _spriteRenderer;
    std::string _cachedSortingGroupLayerName;
    int _cachedSortingOrder = 0;
    eng::Ref<eng::GameObject> _cachedParent;
    // Played where the blade opens a wound.
    std::vector<const eng::AudioClip*> _cutSounds;

    // The unsigned angle in degrees between the blade's direction and a
    // contact normal: near 180 for a point-first strike.
    static float StrikeAngle(eng::Vec2 direction, eng::Vec2 normal);

    void onCreated() override;
    void onFirstFrame() override;
    void onUpdate() override;
    void onPhysicsStep() override;
    void onContactBegin(const eng::Collision& collision) override;

  private:
    void findBodyAndBlade();
    bool mirrored() const;
    eng::Vec2 pointDirection() const;
    bool onBladeAgainstStickman(const eng::Collision& collision) const;
    void wound(const eng::Collision& collision) const;
    void sinkInto(const eng::Collision& collision);
    void slideOutWhenFree();
};

}  // namespace Quillmoor

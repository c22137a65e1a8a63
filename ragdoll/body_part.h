#pragma once
#include <cstdint>
#include <vector>

#include "effects/blood/blood_source.h"
#include "engine/animation/animation_curve.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "ragdoll/angle_limits.h"

namespace eng {
class AudioClip;
class HingeJoint;
class RigidBody;
class Transform;
}  // namespace eng

namespace Quillmoor {

class Blood;
class LayerDisclosure;
class Stickman;

// One rigid segment of a stickman: its hinge to the neighbour, its share of
// the character's blood, its wounds, and the damage done to it. Starting on a
// cache line, its per-frame fields take the fewest lines.
class alignas(64) BodyPart : public BloodSource {
    QM_COMPONENT(BodyPart)
  public:
    // What every part reads every frame comes first and together, so a
    // part's frame touches few lines of memory: what the physics step reads,
    // then what the frame's update reads besides.
    bool IsJointBusyRotating = false;
    bool IsTornOff = false;
    bool DisconnectedFromHead = false;
    bool IsBroken = false;
    bool IsBreakable = false;
    bool HasForcedInfluence = false;
    bool CopyPoseReferenceRotation = true;
    bool _rotateToEmptyPoseReference = true;
    bool MovePositionToReference = false;
    float Influence = 1;
    eng::Ref<Quillmoor::Stickman> Stickman;
    eng::Ref<eng::RigidBody> RigidBody;
    eng::Ref<eng::HingeJoint> _hingeJoint;
    eng::Ref<eng::GameObject> _reference;
    float AngleOffset = 0;
    float ReferenceAngle = 0;
    float Lerp = 0;

  private:
    // Changed only through SetBlood, so that a character knows when to count
    // its blood again.
    float _blood = 0;

  public:
    float _initialAmountOfBlood = 0;
    float ForcedInfluence = 0;
    float _boneAngleFault = 45;
    float _tearOffLimit = 30000;
    float _initialTearOffLimit = 0;
    float InitialLossyScale = 0;

  private:
    // The squared world scale as of this count of changes to the scales
    // physics uses (a part has a body): reading the scale itself would bring
    // the world pose up to date, which the frame's pose writes have just put
    // out of date.
    static constexpr std::uint64_t kScaleNotCounted = ~std::uint64_t{0};
    float _squaredScale = 0;
    float _breakForceKept = 0;  // below, in the room left on the line
    std::uint64_t _squaredScaleAsOf = kScaleNotCounted;

  public:
    std::vector<eng::Ref<Blood>> OpenWounds;

  private:
    // The break force this joint was last found with or given, as of this
    // count of changes to any joint's break force: while all three stand, so
    // does its break force, and the joint's memory need not be read.
    static constexpr std::uint64_t kBreakForceNotKept = ~std::uint64_t{0};
    std::uint64_t _breakForceAsOf = kBreakForceNotKept;
    eng::Ref<eng::HingeJoint> _breakForceJoint;

  public:
    eng::Ref<eng::GameObject> RootBodyPartsTransform;
    bool IsVital = false;
    bool SetNewLimitsOnBreak = false;
    float _losingInfluenceTime = 0;
    float _losingInfluenceTimer = 0;
    float _tearOffLimitOverrideMultiplier = 1;
    eng::AnimationCurve _losingInfluenceCurve;
    std::vector<const eng::AudioClip*> _boneBreakSounds;
    const eng::AudioClip* _limbTearOffSound = nullptr;
    eng::Ref<BodyPart> _jointBreakerToTearOffOnTearOff;
    std::vector<eng::Ref<BodyPart>> _rotationCopycatsToDisableOnTearOff;
    std::vector<eng::Ref<eng::GameObject>> _bodyPartsToMoveOutsideOfParentOnPressureDestroy;
    std::vector<eng::Ref<BodyPart>> _connectedBodyParts;
    eng::Vec2 _jointAnchorPoint;
    AngleLimits _initialLimits;
    eng::Ref<LayerDisclosure> _layerDisclosure;

    // Damage. Each does nothing with violence off, or while the character is
    // immortal and this part still belongs to it.
    void Hit(int level, eng::Vec2 point);
    void AddOpenWound(eng::Transform& parent, eng::Vec2 point);
    void CloseOpenWound();
    void CloseAllOpenWounds();
    void Break();
    void TearOff(bool byPressure);
    // Drains a per-second rate for one frame from the parts this one bleeds;
    // returns the blood left in them.
    float LoseBlood(float amount);
    float BloodLeft() const override { return _blood; }
    void SetBlood(float blood);
    // Bumped at every change of a part's blood and of the parts a character
    // is made of: unchanged means every character's blood adds up as before.
    // Never reset: a character keeps the count it last added up at.
    static std::uint64_t BloodChanges() { return bloodChanges_; }
    static void NoteBloodChanged() { ++bloodChanges_; }
    float InitialSquaredScale() const override { return InitialLossyScale; }
    // The squared length of the world scale now.
    float SquaredScale();
    bool ShieldedFromWounds() const override { return characterGuardsThisPart() && !IsTornOff; }
    void PlayBoneBreakSound(bool reverse);

    // Joint upkeep for flips, repairs and held items.
    void FlipJoint();
    void PreventBreakingWhileJointIsBusy();
    void MakeChildrenEscapeFromPressureDestroy();
    void UpdateConnectedToThisBodyPartBodyParts();

    void onCreated() override;
    // Impacts reach Hit through the layer disclosure while the part is enabled.
    void onEnabled() override;
    void onDisabled() override;
    void onFirstFrame() override;
    void onUpdate() override;
    void onPhysicsStep() override;
    void onJointBreak(eng::Joint& joint) override;
    // A character no longer finds a destroyed part among its own.
    void onDestroyed() override { NoteBloodChanged(); }

    // Whether the part follows its pose reference at all.
    bool FollowsPose() const;

  private:
    static inline std::uint64_t bloodChanges_ = 0;
    struct PoseFollowing {
        eng::RigidBody* body = nullptr;
        const Quillmoor::Stickman* stickman = nullptr;
        eng::GameObject* reference = nullptr;
    };
    // Pose following: the strength each frame and the angle the physics steps
    // turn the body to. The frame's steps after the bone check take the
    // character looked up once: nothing they do can remove it.
    void UpdateInfluence(Quillmoor::Stickman* owner);
    void UpdateRotationTarget(const Quillmoor::Stickman* owner, eng::RigidBody* body,
                              eng::GameObject* reference);
    PoseFollowing poseFollowing(const Quillmoor::Stickman* owner, eng::RigidBody* body,
                                eng::GameObject* reference) const;
    bool damageAllowed() const;
    bool characterGuardsThisPart() const;
    bool characterGuardsThisPart(const Quillmoor::Stickman* owner) const;
    void followScaleWithTearOffLimit();
    // Whether the bone broke, which may have removed anything.
    bool checkBone(eng::RigidBody& body);
    void refreshBreakForce(const Quillmoor::Stickman* owner);
    void leaveCharacter(BodyPart& part);
    void woundBothSidesOfTheTear();
    void detachFromBody();
    void dieIfVital();
    void spawnBloodBurst(eng::Vec2 point, eng::Transform* parent);
};

}  // namespace Quillmoor

#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/animation_curve.h"
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/object.h"
#include "engine/scene/template_ref.h"
#include "engine/util/memory_hints.h"
#include "ragdoll/pose_property.h"

namespace eng {
class Animator;
class AnimationPlayer;
class AudioClip;
class IKManager2D;
class RigidBody;
class Transform;
}  // namespace eng

namespace Quillmoor {

class Arm;
class BodyPart;
class IgnoreCollisionBetweenChildren;
class RotateToSurface;

// One ragdoll character: the lists of its body parts, its blood and death,
// its facing, its collision exemptions, and the character-wide part of every
// frame. Damage lives in the body parts. Starting on a cache line, what the
// frame reads of it takes the fewest lines.
class alignas(64) Stickman : public eng::Component {
    QM_COMPONENT(Stickman)
  public:
    // What the character's frame, and each of its parts' frames, read comes
    // first and together.
    bool IsImmortal = false;
    bool IsDead = false;
    bool IsGrabbedByTool = false;
    bool IsTurnedToLeft = false;
    bool HasEmptyPose = true;
    bool RotatePoseToSurface = true;
    bool RotatePoseToHipsOrNonTornOffPart = true;
    bool PoseMovesAndRotatesWithBody = true;
    std::vector<eng::Ref<BodyPart>> ConnectedBodyParts;
    std::vector<eng::Ref<Stickman>> StickmansGrabbedBy;
    float CurrentBlood = 0;
    float _initialAmountOfBlood = 0;
    float PoseInfluence = 0.5f;
    float _influenceChangeSpeed = 1;
    eng::Ref<eng::GameObject> _pose;
    eng::Ref<BodyPart> _hipsJointBreaker, _navelJointBreaker, _chestJointBreaker;
    eng::Ref<eng::RigidBody> HipsRigidbody;
    eng::Ref<RotateToSurface> _frontFoot, _backFoot, _frontHand, _backHand;
    float OriginalScale = 0;
    float _rotationTowardsPoseProgress = 0;
    float _poseProgressIncreaseMultiplier = 10;
    float _poseProgressDecreaseMultiplier = 10;
    unsigned _stabilizerLayerMask = 0xFFFFFFFFu;
    float _stabilizerRayDistance = 1.5f;
    float OriginalRayDistance = 0;
    float _surfaceAngleLimit = 35;
    float _poseRotationSpeed = 10000;

  private:
    // The torso and skeleton poses the skeleton was last placed from.
    std::uint64_t _placedTorsoVersion = 0, _placedPoseVersion = 0;
    // The count of blood changes CurrentBlood was last added up at.
    std::uint64_t _bloodAddedUpAt = ~std::uint64_t{0};
    // Where the skeleton's transforms lie, gathered on its first frame.
    eng::MemoryHints _skeletonMemory;

  public:
    // Read when the balance finds ground to turn to.
    eng::AnimationCurve _rotationTowardsPoseCurve;

    // Character state.
    eng::Event HasDied;
    bool IsDrivingVehicle = false;
    bool _turnOnStart = false;
    bool _assembled = false;  // sized, its blood shared and its parts listed

    // Body part bookkeeping.
    std::vector<eng::Ref<BodyPart>> AllBodyParts;
    std::vector<eng::Ref<BodyPart>> BackArmParts, FrontArmParts, BackLegParts, FrontLegParts;
    eng::Ref<eng::GameObject> Head;
    eng::Ref<eng::GameObject> Eye;
    eng::Ref<IgnoreCollisionBetweenChildren> _ignoreCollisionBetweenChildren;
    std::vector<eng::Ref<Arm>> Arms;
    eng::Ref<Arm> BackArm, FrontArm;

    // Blood.
    eng::TemplateRef _bleedingTemplate;
    eng::TemplateRef _bloodBurstTemplate;

    // Held items.
    float HandheldTargetJointMaxForce = 200;
    float HandheldTargetJointFrequency = 10;
    float HandheldTargetJointDampingRatio = 1;
    float ThrowingHandheldTargetJointMaxForce = 1000;
    float ThrowingHandheldTargetJointFrequency = 20;
    float ThrowingHandheldTargetJointDampingRatio = 0;
    float OneHandedDistanceFromShoulder = 0.8f;
    float TwoHandedDistanceFromShoulder = 0.2f;
    float AimingSpeed = 2;
    float HandheldRotationSpeedWhenAiming = 0.1f;
    float ThrowingSpeed = 6;
    const eng::AudioClip* ThrowSound = nullptr;

    // Pose following.
    std::vector<PoseProperty> _defaultPoseProperties;
    eng::Ref<eng::IKManager2D> _ikManager;
    std::vector<eng::Ref<eng::GameObject>> IKs;
    eng::Ref<eng::AnimationPlayer> _animation;
    eng::Ref<eng::Animator> _animator;
    std::vector<std::string> _animatorStatesNames;
    int currentStateIndex = 0;

    // Marks the character dead and raises HasDied, once.
    void Die();
    // Turns the character around; nothing when all three torso segments are gone.
    void Flip();
    // Hips, else navel, else chest: the first torso segment still on; none when all are off.
    eng::Transform* GetTorsoTransformThatIsNotTornOff() const;
    void IgnoreCollisionWith(eng::GameObject& other);
    void UnIgnoreCollisionWith(eng::GameObject& other);

    // Poses. A named pose is an animator state; a posimation is a file of the
    // posimations folder played through the clip player and the solvers.
    void PlayPose(const std::string& stateName);
    // Plays the pose at a time and turns the body into it at once.
    void ApplyPose(const std::string& stateName, float animationTime);
    void ResetPose();
    void NextPose();
    void PreviousPose();
    // Throws when the file is missing or unreadable.
    void PlayPosimation(const std::string& fileName);
    void StopPosimation();
    // Limp for `time` seconds, then the pose comes back at the normal rate.
    void Knockout(float time);
    void TemporaryForceInfluence(float time, float influence, bool playEmptyPose);

    // The stabiliser's layer mask by layer names, as templates give it.
    std::vector<std::string> stabilizerLayers() const;
    void setStabilizerLayers(std::vector<std::string> names);

    void onCreated() override;
    void onFirstFrame() override;
    void onUpdate() override;

  private:
    // Assembly, in the order it runs when the character is created.
    void recordDefaultPose();
    void collectBodyParts();
    void shareBloodBySpriteArea();
    void pickRandomSize();
    void pivotPelvisAtNavel();

    // Per-frame steps.
    void refreshBlood();
    void limpDraggedLimb();
    void askForSkeleton();
    void placePoseOnTorso();

    // Pose animation.
    void collectAnimatorStates();
    void collectSolverHandles();
    void UpdateHasEmptyPose();
    void BalancePoseOnSurface();
    void stepPose(int by);
    eng::Routine KnockoutRoutine(float time);
    eng::Routine ForceInfluenceRoutine(float time, float influence, bool playEmptyPose);
};

}  // namespace Quillmoor

#pragma once
#include <string>
#include <utility>
#include <vector>

#include "core/options/options_panel.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace Quillmoor {

// The process-wide table of tunable values. The values are static and outlive
// the component; the component does the start-up duties of the scene.
class Settings : public eng::Component {
    QM_COMPONENT(Settings)
  public:
    // One setting: a current value and the factory value it started with.
    class Defaultable {
      public:
        explicit Defaultable(float defaultValue)
            : Value(defaultValue), DefaultValue_(defaultValue) {}
        float Value;
        float DefaultValue() const { return DefaultValue_; }
        void Set(float value) { Value = value; }
        void RestoreDefault() { Value = DefaultValue_; }
        operator float() const { return Value; }
        // A switch is on exactly when its value is above 0.
        bool on() const { return Value > 0; }
        Defaultable& operator=(float value) {
            Value = value;
            return *this;
        }

      private:
        float DefaultValue_;
    };

    static inline Settings* Instance = nullptr;

    static constexpr float VelocitySqrMagnitudeCapForTheLoudestVolume = 10;
    static constexpr std::pair<float, float> MinMaxAudioPitch{0.9f, 1.1f};

    static Defaultable CreateStickmanOnStart, StickmansHaveEyes, Violence, ShowFramesPerSecond,
        CameraShake, BetterGrab, BetterCollisionChecks, StickmansActSimultaneously,
        RemoveGarbageAutomatically, RemoveStainsAutomatically, RandomFlipOnSpawn,
        StickmansCanShootThemselves, UserInterfaceClickSound, MultiGhostAffectsNewlySpawnedObjects,
        ExplosionsBlockedByPlanksAndBeams, StickmanGrabsStickmanWhenPlayerHoldsTheirHand,
        StainPerDropChance, RandomItemUseWhenItCollidesChance, GarbageRemovingDelay,
        GarbageRemovingDuration, StainRemovingDelay, StainRemovingDuration,
        BodyPartMovementDurationAfterTearOff, Gravity, MinForceToBreakConnectors,
        MinForceToBreakGlass, MinGlassShards, MaxGlassShards, ExplosionsForce, ExplosionsRadius,
        ExplosionRadiusPercentageDistanceToTearOffLimbs, GlueStickiness, RopeToughness,
        HumanInitialBloodAmount, BloodLossOnHit, BloodLossPerSecondFromOpenWound,
        BodyPartsToughness, MinForceNeededToTearOffBodyPart, MaxTotalSplats,
        MaxImpactStainsPerObject, BodyPartMovementWhenJointIsBroken, BodyPartMovementWhenGrabbed,
        HumanHandGrabForceLimitWhileInTheAir, SoundsVolume, AmbientVolume, UISizeMultiplier;

    // Exact, case-sensitive lookup; an unknown name is a programming error and throws.
    static Defaultable& GetVariableByName(const std::string& name);
    static void SetVariableByName(const std::string& name, float value);
    static bool HasVariable(const std::string& name);
    // Every setting with its name, in declaration order.
    static const std::vector<std::pair<std::string, Defaultable*>>& All();
    static void RestoreAllDefaults();

    // A limit setting at or above its threshold reads as unlimited.
    static float Limit(const Defaultable& setting, float threshold);

    eng::Ref<OptionsPanel> _optionsPanel;

    void SetLanguage();
    void SetFrameRate();
    void UpdateGravity();

    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;
    void onFirstFrame() override;
    void onDestroyed() override;
};

}  // namespace Quillmoor

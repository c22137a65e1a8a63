#include "core/settings/settings.h"

#include <stdexcept>

#include "core/options/options_panel.h"
#include "engine/physics/physics.h"
#include "engine/platform/localization.h"
#include "engine/platform/platform.h"
#include "engine/platform/preferences.h"
#include "engine/scene/fields.h"
#include "engine/util/log.h"

namespace Quillmoor {

using D = Settings::Defaultable;
D Settings::CreateStickmanOnStart{1}, Settings::StickmansHaveEyes{1}, Settings::Violence{1},
    Settings::ShowFramesPerSecond{0}, Settings::CameraShake{0}, Settings::BetterGrab{0},
    Settings::BetterCollisionChecks{0}, Settings::StickmansActSimultaneously{0},
    Settings::RemoveGarbageAutomatically{1}, Settings::RemoveStainsAutomatically{1},
    Settings::RandomFlipOnSpawn{0}, Settings::StickmansCanShootThemselves{0},
    Settings::UserInterfaceClickSound{1}, Settings::MultiGhostAffectsNewlySpawnedObjects{0},
    Settings::ExplosionsBlockedByPlanksAndBeams{1},
    Settings::StickmanGrabsStickmanWhenPlayerHoldsTheirHand{1}, Settings::StainPerDropChance{50},
    Settings::RandomItemUseWhenItCollidesChance{0}, Settings::GarbageRemovingDelay{5},
    Settings::GarbageRemovingDuration{1}, Settings::StainRemovingDelay{5},
    Settings::StainRemovingDuration{1}, Settings::BodyPartMovementDurationAfterTearOff{1},
    Settings::Gravity{-10}, Settings::MinForceToBreakConnectors{1000},
    Settings::MinForceToBreakGlass{30}, Settings::MinGlassShards{3}, Settings::MaxGlassShards{7},
    Settings::ExplosionsForce{4000}, Settings::ExplosionsRadius{6},
    Settings::ExplosionRadiusPercentageDistanceToTearOffLimbs{0.75f},
    Settings::GlueStickiness{2000}, Settings::RopeToughness{10000},
    Settings::HumanInitialBloodAmount{5000}, Settings::BloodLossOnHit{25},
    Settings::BloodLossPerSecondFromOpenWound{2.5f}, Settings::BodyPartsToughness{100},
    Settings::MinForceNeededToTearOffBodyPart{20000}, Settings::MaxTotalSplats{2000},
    Settings::MaxImpactStainsPerObject{10}, Settings::BodyPartMovementWhenJointIsBroken{0.1f},
    Settings::BodyPartMovementWhenGrabbed{0.05f},
    Settings::HumanHandGrabForceLimitWhileInTheAir{3000}, Settings::SoundsVolume{0},
    Settings::AmbientVolume{0}, Settings::UISizeMultiplier{1};

const std::vector<std::pair<std::string, D*>>& Settings::All() {
#define QM_SETTING(name) \
    { #name, &Settings::name }
    static const std::vector<std::pair<std::string, D*>> table = {
        QM_SETTING(CreateStickmanOnStart),
        QM_SETTING(StickmansHaveEyes),
        QM_SETTING(Violence),
        QM_SETTING(ShowFramesPerSecond),
        QM_SETTING(CameraShake),
        QM_SETTING(BetterGrab),
        QM_SETTING(BetterCollisionChecks),
        QM_SETTING(StickmansActSimultaneously),
        QM_SETTING(RemoveGarbageAutomatically),
        QM_SETTING(RemoveStainsAutomatically),
        QM_SETTING(RandomFlipOnSpawn),
        QM_SETTING(StickmansCanShootThemselves),
        QM_SETTING(UserInterfaceClickSound),
        QM_SETTING(MultiGhostAffectsNewlySpawnedObjects),
        QM_SETTING(ExplosionsBlockedByPlanksAndBeams),
        QM_SETTING(StickmanGrabsStickmanWhenPlayerHoldsTheirHand),
        QM_SETTING(StainPerDropChance),
        QM_SETTING(RandomItemUseWhenItCollidesChance),
        QM_SETTING(GarbageRemovingDelay),
        QM_SETTING(GarbageRemovingDuration),
        QM_SETTING(StainRemovingDelay),
        QM_SETTING(StainRemovingDuration),
        QM_SETTING(BodyPartMovementDurationAfterTearOff),
        QM_SETTING(Gravity),
        QM_SETTING(MinForceToBreakConnectors),
        QM_SETTING(MinForceToBreakGlass),
        QM_SETTING(MinGlassShards),
        QM_SETTING(MaxGlassShards),
        QM_SETTING(ExplosionsForce),
        QM_SETTING(ExplosionsRadius),
        QM_SETTING(ExplosionRadiusPercentageDistanceToTearOffLimbs),
        QM_SETTING(GlueStickiness),
        QM_SETTING(RopeToughness),
        QM_SETTING(HumanInitialBloodAmount),
        QM_SETTING(BloodLossOnHit),
        QM_SETTING(BloodLossPerSecondFromOpenWound),
        QM_SETTING(BodyPartsToughness),
        QM_SETTING(MinForceNeededToTearOffBodyPart),
        QM_SETTING(MaxTotalSplats),
        QM_SETTING(MaxImpactStainsPerObject),
        QM_SETTING(BodyPartMovementWhenJointIsBroken),
        QM_SETTING(BodyPartMovementWhenGrabbed),
        QM_SETTING(HumanHandGrabForceLimitWhileInTheAir),
        QM_SETTING(SoundsVolume),
        QM_SETTING(AmbientVolume),
        QM_SETTING(UISizeMultiplier)};
#undef QM_SETTING
    return table;
}

bool Settings::HasVariable(const std::string& name) {
    for (auto& [n, d] : All())
        if (n == name) return true;
    return false;
}

D& Settings::GetVariableByName(const std::string& name) {
    for (auto& [n, d] : All())
        if (n == name) return *d;
    throw std::out_of_range("no setting named \"" + name + "\"");
}

void Settings::SetVariableByName(const std::string& name, float value) {
    GetVariableByName(name).Set(value);
}

void Settings::RestoreAllDefaults() {
    for (auto& [n, d] : All()) d->RestoreDefault();
}

float Settings::Limit(const D& setting, float threshold) {
    return setting.Value >= threshold ? eng::kInfinity : setting.Value;
}

void Settings::SetLanguage() {
    auto& prefs = eng::Preferences::instance();
    const auto& languages = eng::Localization::languages();
    if (prefs.hasKey("Language")) {
        std::string stored = prefs.getString("Language");
        if (std::find(languages.begin(), languages.end(), stored) != languages.end()) {
            eng::Localization::setCurrentLanguage(stored);
            return;
        }
        // Chosen again below, as on a first run.
        eng::logWarning("setting Language: the stored \"" + stored +
                        "\" is none of the languages offered");
    }
    std::string system = eng::Platform::systemLanguageName();
    std::string choice = "English";
    if (std::find(languages.begin(), languages.end(), system) != languages.end()) choice = system;
    prefs.setString("Language", choice);
    eng::Localization::setCurrentLanguage(choice);
}

void Settings::SetFrameRate() {
    try {
        eng::Platform::setTargetFrameRate(eng::Platform::refreshRate());
    } catch (const std::exception& e) {
        if (!eng::Platform::headless())
            eng::logWarning(std::string("refresh rate unknown: ") + e.what());
        eng::Platform::setTargetFrameRate(-1);
    }
}

void Settings::UpdateGravity() {
    eng::Physics::setGravity({0, Gravity.Value});
}

void Settings::onCreated() {
    Instance = this;
    SetLanguage();
    if (_optionsPanel) _optionsPanel->Initialize();
}

void Settings::onEnabled() {
    OptionsPanel::OnSomeSliderChanged.add(this, [this] { UpdateGravity(); });
}
void Settings::onDisabled() {
    OptionsPanel::OnSomeSliderChanged.remove(this);
}

void Settings::onFirstFrame() {
    SetFrameRate();
    UpdateGravity();
}

void Settings::onDestroyed() {
    if (Instance == this) Instance = nullptr;
}

QM_COMPONENT_TYPE(Settings, eng::ExecutionOrder::Settings,
                  f("_optionsPanel", &Settings::_optionsPanel));

}  // namespace Quillmoor

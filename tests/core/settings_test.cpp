#include <gtest/gtest.h>

#include <cmath>

#include "app/game_statics.h"
#include "core/settings/settings.h"

using Quillmoor::Settings;

namespace {

struct SettingsTest : ::testing::Test {
    void TearDown() override { qm::resetGameStatics(); }
};

TEST_F(SettingsTest, ASwitchIsOnExactlyAboveZero) {
    struct Case {
        float value;
        bool on;
    };
    for (Case c : {Case{0.5f, true}, Case{1, true}, Case{0, false}, Case{-1, false}}) {
        Settings::Violence = c.value;
        EXPECT_EQ(Settings::Violence.on(), c.on) << c.value;
    }
}

TEST_F(SettingsTest, ByNameAccessIsExactAndChangesOnlyTheValue) {
    Settings::SetVariableByName("Gravity", -3);
    EXPECT_EQ(Settings::Gravity.Value, -3);
    EXPECT_EQ(Settings::Gravity.DefaultValue(), -10);
    EXPECT_EQ(&Settings::GetVariableByName("RopeToughness"), &Settings::RopeToughness);
    EXPECT_THROW(Settings::GetVariableByName("gravity"), std::out_of_range);
}

TEST_F(SettingsTest, ResetRestoresEverySettingInDeclarationOrder) {
    for (auto& [name, setting] : Settings::All()) setting->Set(12345);
    Settings::RestoreAllDefaults();
    EXPECT_EQ(Settings::All().size(), 46u);
    EXPECT_EQ(Settings::All().front().first, "CreateStickmanOnStart");
    EXPECT_EQ(Settings::All().back().first, "UISizeMultiplier");
    for (auto& [name, setting] : Settings::All())
        EXPECT_EQ(setting->Value, setting->DefaultValue()) << name;
}

TEST_F(SettingsTest, ALimitAtItsThresholdMeansUnlimited) {
    Settings::RopeToughness = 99999;
    EXPECT_EQ(Settings::Limit(Settings::RopeToughness, 100000), 99999);
    Settings::RopeToughness = 100000;
    EXPECT_TRUE(std::isinf(Settings::Limit(Settings::RopeToughness, 100000)));
}

}  // namespace

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "core/files/record_json.h"
#include "items/weapons/weapon_data.h"

using namespace Quillmoor;

TEST(RecordJson, EveryFloatSurvivesTheTextForm) {
    using L = std::numeric_limits<float>;
    const float cases[] = {0.1f,          -0.0f,           L::max(),      -L::max(),
                           L::min(),      L::denorm_min(), 16777217.0f,   1.17549421e-38f,
                           L::infinity(), -L::infinity(),  L::quiet_NaN()};
    for (float f : cases) {
        WeaponData w;
        w.Recoil = f;
        w.FrontHandCoordinates = {f, -f};
        Json text = Json::parse(recordToJson(w).dump());
        WeaponData back = recordFromJson<WeaponData>(text);
        if (std::isnan(f)) {  // JSON has one NaN, without sign or payload
            EXPECT_TRUE(std::isnan(back.Recoil) && std::isnan(back.FrontHandCoordinates.y));
            continue;
        }
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back.Recoil), std::bit_cast<std::uint32_t>(f)) << f;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back.FrontHandCoordinates.y),
                  std::bit_cast<std::uint32_t>(-f));
    }
    Json tooLarge = recordToJson(WeaponData{});
    tooLarge["Recoil"] = 1e39;
    EXPECT_THROW(recordFromJson<WeaponData>(tooLarge), JsonRecordError);
}

TEST(RecordJson, MistakesNameTheMember) {
    Json j = recordToJson(WeaponData{});
    const std::pair<const char*, Json> cases[] = {
        {"PixelsPerUnit: expected an integer", 1.5},
        {"IsSticky: expected true or false", 1},
        {"WeaponTextureData: expected base64 text", "not base64!"},
        {"FrontHandCoordinates.x: expected a number", "east"},
    };
    for (const auto& [message, value] : cases) {
        Json bad = j;
        std::string member = std::string(message).substr(0, std::string(message).find(':'));
        if (auto dot = member.find('.'); dot != std::string::npos)
            bad[member.substr(0, dot)][member.substr(dot + 1)] = value;
        else
            bad[member] = value;
        try {
            recordFromJson<WeaponData>(bad);
            ADD_FAILURE() << message;
        } catch (const JsonRecordError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
    Json extra = j;
    extra["Colour"] = 3;
    EXPECT_THROW(recordFromJson<WeaponData>(extra), JsonRecordError);
    Json missing = j;
    missing.erase("Name");
    EXPECT_THROW(recordFromJson<WeaponData>(missing), JsonRecordError);
}

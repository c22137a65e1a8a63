#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/items/scenario_fixture.h"

namespace {

using json = nlohmann::json;

using ExplosivesScenarioTest = items_test::ScenarioTest;

TEST_F(ExplosivesScenarioTest, AMineUnderACrateGoesOffWhenThePointerLiftsTheCrateAway) {
    json dump = run(R"([{"spawn": "Explosives/Mine", "at": [0, 0.1]},
        {"spawn": "Environment/Box", "at": [0, 0.9]}, {"spawn": "Environment/Box", "at": [3, 0.5]},
        {"seconds": 1.5}, {"pointer": "down", "at": [0, 0.8]}, {"frames": 2},
        {"pointer": "move", "at": [-1, 2.5]}, {"frames": 36}])");
    EXPECT_TRUE(roots(dump, "Mine(Clone)").empty());
    EXPECT_EQ(roots(dump, "Explosion(Clone)").size(), 1u);
    std::vector<json> boxes = roots(dump, "Box(Clone)");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_GT(boxes[1]["position"][0].get<double>(), 3.5) << "the crate beside it was pushed away";
}

TEST_F(ExplosivesScenarioTest, AMineLeftAloneUnderItsCrateStaysQuiet) {
    json dump = run(R"([{"spawn": "Explosives/Mine", "at": [0, 0.1]},
        {"spawn": "Environment/Box", "at": [0, 0.9]}, {"seconds": 4}])");
    EXPECT_EQ(roots(dump, "Mine(Clone)").size(), 1u);
    EXPECT_TRUE(roots(dump, "Explosion(Clone)").empty());
}

// An explosion beside a bomb sets it off; together they throw the stickman
// standing there apart, limbs lying loose in the room.
TEST_F(ExplosivesScenarioTest, ABlastBesideABombSetsItOffAndTearsTheNearStickmanApart) {
    json dump = run(R"([{"spawn": "Stickman", "at": [1.2, 0.02]},
        {"spawn": "Explosives/Bomb", "at": [0, 0.3]}, {"seconds": 1},
        {"spawn": "Explosives/Explosion", "at": [-1, 0.3]}, {"frames": 4}])");
    EXPECT_TRUE(roots(dump, "Bomb(Clone)").empty());
    EXPECT_EQ(roots(dump, "Explosion(Clone)").size(), 2u);
    int looseParts = 0;
    for (const json& o : dump["objects"])
        for (const json& c : o["components"])
            if (c["type"] == "BodyPart" && c["fields"]["IsTornOff"] == true) ++looseParts;
    EXPECT_GT(looseParts, 0);
}

// Counts the body parts still in each stickman, in the order they were spawned.
std::vector<int> partsLeft(const json& dump) {
    std::vector<int> out;
    for (const json& o : dump["objects"]) {
        if (o["name"] != "Stickman(Clone)") continue;
        int n = 0;
        std::function<void(const json&)> walk = [&](const json& x) {
            for (const json& c : x["components"]) n += c["type"] == "BodyPart";
            for (const json& child : x["children"]) walk(child);
        };
        walk(o);
        out.push_back(n);
    }
    return out;
}

// A plank drawn with the building tool between the blast and one stickman:
// that one keeps every part while the setting is on; the one in the open
// is torn apart either way.
TEST_F(ExplosivesScenarioTest, APlankDrawnBeforeAStickmanShieldsItOnlyWhileTheSettingIsOn) {
    for (int shielding : {1, 0}) {
        SCOPED_TRACE(shielding);
        std::string steps =
            R"([{"spawn": "Stickman", "at": [1.3, 0.02]}, {"spawn": "Stickman", "at": [-1.3, 0.02]},
            {"frames": 30}, {"click": "ToolBar/BuildPanel"}, {"click": "BuildPanel/PlankPanel"},
            {"click": "PlankPanel/Plank"}, {"frames": 5},
            {"pointer": "down", "at": [0.6, 0.6]}, {"frames": 1},
            {"pointer": "move", "at": [0.6, 3.0]}, {"frames": 3}, {"pointer": "up"}, {"frames": 1},
            {"click": "ToolBar/BuildPanel"}, {"frames": 20},
            {"spawn": "Explosives/Explosion", "at": [0, 1.5]}, {"seconds": 1}])";
        json dump =
            run(steps, R"("ExplosionsBlockedByPlanksAndBeams": )" + std::to_string(shielding));
        ASSERT_EQ(roots(dump, "Plank(Clone)").size(), 1u) << "the plank was built";
        std::vector<int> left = partsLeft(dump);
        ASSERT_EQ(left.size(), 2u);
        EXPECT_EQ(left[0] == 16, shielding == 1) << "behind the plank: " << left[0];
        EXPECT_LT(left[1], 16) << "in the open";
    }
}

}  // namespace

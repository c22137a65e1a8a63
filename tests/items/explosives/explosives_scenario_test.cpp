#include <string>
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

}  // namespace

#include <string>
#include <utility>
#include <vector>

#include "tests/items/scenario_fixture.h"

namespace {

using json = nlohmann::json;
using BladesScenarioTest = items_test::ScenarioTest;

// The pointer drags a knife by its handle, point first, into a standing
// stickman's side and lets go: the knife stays in the part it struck.
TEST_F(BladesScenarioTest, AKnifeDrivenIntoAStickmanWithThePointerStaysInIt) {
    std::string steps = R"([{"spawn": "Stickman", "at": [1, 0.02]}, {"seconds": 1},
        {"spawn": "Handhelds/Knife", "at": [-1.0, 1.25]},
        {"pointer": "down", "at": [-1.13, 1.25]}, {"frames": 1})";
    for (float x = -0.93f; x < 0.6f; x += 0.2f)
        steps +=
            R"(, {"pointer": "move", "at": [)" + std::to_string(x) + R"(, 1.25]}, {"frames": 1})";
    steps += R"(, {"frames": 2}, {"pointer": "up"}, {"seconds": 1.5}])";
    json dump = run(steps);
    std::vector<std::pair<std::string, json>> knives;
    for (const json& root : dump["objects"]) find(root, "Knife(Clone)", "", knives);
    ASSERT_EQ(knives.size(), 1u);
    EXPECT_EQ(knives[0].first.rfind("/Stickman(Clone)/", 0), 0u)
        << "inside a body part: " << knives[0].first;
    for (const json& c : knives[0].second["components"])
        if (c["type"] == "Penetrative") {
            EXPECT_FALSE(c["fields"]["_penetratedCollider"].is_null());
        }
}

}  // namespace

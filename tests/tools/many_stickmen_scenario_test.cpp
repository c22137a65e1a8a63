#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/run_binary.h"

namespace {

using json = nlohmann::json;

// A user fills the room: the catalogue in its many mode, a hundred taps on
// one spot about six a second, each stickman made where the last one still
// falls. They have to end as a heap there, settled, every part inside the
// room.
struct ManyStickmenScenario : ::testing::Test {
    static constexpr int kTaps = 100;
    static constexpr double kSpotX = 0, kSpotY = 6;
    // The room's floor is at 0, its walls' inner faces at -20 and 20, 26 high.
    static constexpr double kWall = 20, kWallHeight = 26;

    test::TempDir dir;

    json scenario() const {
        json steps = {{{"frames", 2}},
                      {{"click", "ToolBar/SpawnPanel"}},
                      {{"click", "SpawnPanel/SwitchToggle"}},
                      {{"click", "SpawnPanel/Stickman"}}};
        for (int i = 0; i < kTaps; ++i) {
            steps.push_back({{"pointer", "down"}, {"at", {kSpotX, kSpotY}}});
            steps.push_back({{"frames", 1}});
            steps.push_back({{"pointer", "up"}});
            steps.push_back({{"frames", 9}});
        }
        steps.push_back({{"click", "ToolBar/SpawnPanel"}});
        steps.push_back({{"seconds", 6}});
        steps.push_back({{"dump", dir.file("settled.json").string()}});
        steps.push_back({{"seconds", 1}});
        return {{"settings", {{"CreateStickmanOnStart", 0}}}, {"steps", steps}};
    }

    json dump(const std::string& name) const {
        std::ifstream in(dir.file(name));
        return json::parse(in);
    }

    // Every simulated part of every stickman, by its path in the dump.
    static std::map<std::string, json> bodyParts(const json& d) {
        std::map<std::string, json> out;
        int index = 0;
        for (const json& o : d["objects"])
            if (o["name"] == "Stickman(Clone)") collect(o, std::to_string(index++), out);
        return out;
    }
    static void collect(const json& o, const std::string& path, std::map<std::string, json>& out) {
        std::string here = path + "/" + o["name"].get<std::string>();
        for (const json& c : o["components"])
            if (c["type"] == "RigidBody") out[here] = o["position"];
        for (const json& child : o["children"]) collect(child, here, out);
    }
};

TEST_F(ManyStickmenScenario, AHundredTapsOnOneSpotEndAsAPileAtRestInsideTheRoom) {
    dir.write("many.json", scenario().dump());
    auto r = test::runQuillmoor("--headless --scenario '" + dir.file("many.json").string() +
                                "' --dump '" + dir.file("end.json").string() + "' --data-dir '" +
                                dir.file("data").string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;

    json end = dump("end.json");
    int stickmen = 0;
    for (const json& o : end["objects"]) stickmen += o["name"] == "Stickman(Clone)";
    EXPECT_EQ(stickmen, kTaps) << "one for every tap";

    auto settled = bodyParts(dump("settled.json"));
    auto last = bodyParts(end);
    ASSERT_GT(last.size(), 15u * kTaps) << "nearly every part still on its stickman";
    double top = 0, moved = 0, furthest = 0;
    for (const auto& [path, p] : last) {
        double x = p[0], y = p[1];
        ASSERT_TRUE(std::isfinite(x) && std::isfinite(y)) << path;
        EXPECT_GT(x, -kWall) << path;
        EXPECT_LT(x, kWall) << path;
        EXPECT_GT(y, -0.05) << path << " sank into the floor";
        EXPECT_LT(y, kWallHeight) << path;
        top = std::max(top, y);
        if (auto it = settled.find(path); it != settled.end()) {
            double d = std::hypot(x - it->second[0].get<double>(), y - it->second[1].get<double>());
            moved += d;
            furthest = std::max(furthest, d);
        }
    }
    EXPECT_GT(top, 2.5) << "heaped up, not spread over the floor";
    EXPECT_LT(moved / last.size(), 0.25) << "the pile still moves in its last second";
    EXPECT_LT(furthest, 1.5) << "something still flies about";
}

}  // namespace

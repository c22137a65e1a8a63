#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/run_binary.h"

namespace items_test {

// The game binary driven by a scenario, as a user would play it; the dump
// of the room afterwards.
struct ScenarioTest : ::testing::Test {
    using json = nlohmann::json;
    test::TempDir dir;
    // `settings` adds to the room without a stickman of its own.
    json run(const std::string& steps, const std::string& settings = "") {
        dir.write("s.json", R"({"settings": {"CreateStickmanOnStart": 0)" +
                                (settings.empty() ? "" : ", " + settings) + R"(}, "steps": )" +
                                steps + "}");
        auto r = test::runQuillmoor("--headless --scenario '" + dir.file("s.json").string() +
                                    "' --data-dir '" + dir.file("data").string() + "' --dump '" +
                                    dir.file("out.json").string() + "'");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        std::ifstream in(dir.file("out.json"));
        return json::parse(in);
    }
    static std::vector<json> roots(const json& dump, const std::string& name) {
        std::vector<json> out;
        for (const json& o : dump["objects"])
            if (o["name"] == name) out.push_back(o);
        return out;
    }
    // Every object of the tree named so, with the path of names down to it.
    static void find(const json& object, const std::string& name, const std::string& path,
                     std::vector<std::pair<std::string, json>>& out) {
        std::string here = path + "/" + object["name"].get<std::string>();
        if (object["name"] == name) out.emplace_back(here, object);
        for (const json& child : object["children"]) find(child, name, here, out);
    }
};

}  // namespace items_test

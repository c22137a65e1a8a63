#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/run_binary.h"

namespace {

using json = nlohmann::json;

// What a new user does first (tests/tools/scenarios/new_user.json): drag the
// stickman by a hand, place three more from the catalogue, pinch and pan the
// view, open the options, pause and restart. Its dump steps write beside the
// scenario's copy.
struct NewUserScenario : ::testing::Test {
    test::TempDir dir;
    json scenario;

    void SetUp() override {
        std::ifstream in(std::string(QM_TESTS_DIR) + "/tools/scenarios/new_user.json");
        scenario = json::parse(in);
        for (json& step : scenario["steps"])
            if (step.contains("dump")) step["dump"] = dir.file(step["dump"]).string();
    }
    void run(const json& s) {
        dir.write("s.json", s.dump());
        auto r = test::runQuillmoor("--headless --scenario '" + dir.file("s.json").string() +
                                    "' --data-dir '" + dir.file("data").string() + "'");
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    json dump(const std::string& name) {
        std::ifstream in(dir.file(name));
        return json::parse(in);
    }
    static std::vector<const json*> named(const json& d, const std::string& name) {
        std::vector<const json*> out;
        for (const json& o : d["objects"])
            if (o["name"] == name) out.push_back(&o);
        return out;
    }
    static const json& fields(const json& object, const std::string& type) {
        for (const json& c : object.at("components"))
            if (c["type"] == type) return c.at("fields");
        throw std::runtime_error("no " + type);
    }
    static bool isBodyPart(const json& object) {
        for (const json& c : object.at("components"))
            if (c["type"] == "BodyPart") return true;
        return false;
    }
    // The first object of that name below; with `bodyPart` only body parts
    // count (the pose skeleton has objects named alike).
    static const json& child(const json& object, const std::string& name, bool bodyPart = false) {
        if (const json* found = search(object, name, bodyPart)) return *found;
        throw std::runtime_error("no " + name);
    }
    static const json* search(const json& object, const std::string& name, bool bodyPart) {
        if (object["name"] == name && (!bodyPart || isBodyPart(object))) return &object;
        for (const json& c : object.at("children"))
            if (const json* found = search(c, name, bodyPart)) return found;
        return nullptr;
    }
    static json xy(const json& p) { return json::array({p[0], p[1]}); }

    std::string grabbedAfterPressing(const json& at) {
        json probe = {{"settings", scenario["settings"]},
                      {"steps",
                       {scenario["steps"][0],
                        {{"pointer", "down"}, {"at", at}},
                        {{"frames", 1}},
                        {{"dump", dir.file("probe.json").string()}}}}};
        run(probe);
        json d = dump("probe.json");
        return fields(*named(d, "Grabber").at(0), "Grabber")["GrabbedObject"].dump();
    }
    // A point on a resting hand that picks the hand and not a part it lies
    // against: its middle, or a little way out from it.
    json handPoint() {
        json rest;
        {
            json first = {
                {"settings", scenario["settings"]},
                {"steps", {scenario["steps"][0], {{"dump", dir.file("rest.json").string()}}}}};
            run(first);
            rest = dump("rest.json");
        }
        const json& stickman = *named(rest, "Stickman(Clone)").at(0);
        for (const char* name : {"Front Hand", "Back Hand"}) {
            const json& hand = child(stickman, name, true);
            double hx = hand["position"][0], hy = hand["position"][1];
            for (int i = -1; i < 8; ++i) {
                double a = i * 3.14159265 / 4, r = i < 0 ? 0 : 0.04;
                json at = json::array({hx + r * std::cos(a), hy + r * std::sin(a)});
                if (grabbedAfterPressing(at).find("Hand") != std::string::npos) return at;
            }
        }
        ADD_FAILURE() << "no point picks a hand";
        return json::array({0, 0});
    }
};

TEST_F(NewUserScenario, DragPlacePanZoomOptionsPauseAndRestart) {
    scenario["steps"][1]["at"] = handPoint();
    run(scenario);

    const json dragged = dump("dragged.json");
    const json& grabber = fields(*named(dragged, "Grabber").at(0), "Grabber");
    EXPECT_NE(grabber["GrabbedObject"].get<std::string>().find("Hand"), std::string::npos)
        << grabber["GrabbedObject"];

    EXPECT_EQ(named(dump("placed.json"), "Stickman(Clone)").size(), 4u);

    auto view = [&](const std::string& file) {
        const json d = dump(file);
        const json& camera = *named(d, "Main Camera").at(0);
        return std::pair{xy(camera["position"]),
                         fields(camera, "OrthographicCamera")["orthographicSize"].get<double>()};
    };
    auto [before, sizeBefore] = view("placed.json");
    auto [after, sizeAfter] = view("panned.json");
    EXPECT_GT(sizeAfter, sizeBefore) << "the pinch zoomed out";
    EXPECT_GT(after[0].get<double>(), before[0].get<double>() + 1) << "the drag panned";

    json options = dump("options.json");
    EXPECT_TRUE(child(*named(options, "Canvas").at(0), "Options Panel")["active"].get<bool>());
    EXPECT_EQ(dump("paused.json")["timeScale"], 0);

    json restarted = dump("restarted.json");
    EXPECT_EQ(restarted["timeScale"], 1);
    EXPECT_EQ(named(restarted, "Stickman(Clone)").size(), 1u) << "a fresh start";
    EXPECT_EQ(view("restarted.json").first, before);
}

}  // namespace

// Planks and glass through the runner, as a user builds them, with the
// pictures the runner draws.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/render/headless_renderer.h"
#include "engine/render/image_codec.h"
#include "tests/support/run_binary.h"

namespace {

using json = nlohmann::json;

struct ConstructionScenario : ::testing::Test {
    // The main camera: centred at (0, 3.6), 4.5 units above and below, 720 rows.
    static constexpr float kPixelsPerUnit = 80, kCentreY = 3.6f;

    void SetUp() override {
        if (std::string why; !eng::HeadlessRenderer::create(&why))
            GTEST_SKIP() << "no OpenGL: " << why;
    }
    json run(const json& steps) {
        json scenario = {{"settings", {{"CreateStickmanOnStart", 0}}}, {"steps", steps}};
        dir.write("s.json", scenario.dump());
        auto r = test::runQuillmoor("--headless --scenario '" + dir.file("s.json").string() +
                                    "' --data-dir '" + dir.file("data").string() + "' --dump '" +
                                    dir.file("out.json").string() + "'");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        std::ifstream in(dir.file("out.json"));
        return json::parse(in);
    }
    std::string shot(const char* name) const { return dir.file(name).string(); }
    // The picture's colour at a world point (rows come bottom first).
    static eng::Color32 at(const eng::Texture& picture, float x, float y) {
        const int px = int(std::lround(640 + x * kPixelsPerUnit));
        const int py = int(std::lround(360 + (y - kCentreY) * kPixelsPerUnit));
        return picture.getPixel32(px, py);
    }
    std::unique_ptr<eng::Texture> picture(const char* name) const {
        std::string error;
        auto p = eng::loadImageFile(dir.file(name), &error);
        EXPECT_TRUE(p) << error;
        return p;
    }
    static std::vector<const json*> named(const json& dump, const std::string& name) {
        std::vector<const json*> out;
        for (const json& o : dump["objects"])
            if (o["name"] == name) out.push_back(&o);
        return out;
    }
    static eng::Vec2 position(const json& o) { return {o["position"][0], o["position"][1]}; }

    // Two crates, the building group open, a drag from one side to the other.
    static json drawAcrossCrates(const char* kind, float y) {
        return json::array({
            {{"spawn", "Environment/Box"}, {"at", {-1.5, 0.5}}},
            {{"spawn", "Environment/Box"}, {"at", {1.5, 0.5}}},
            {{"frames", 30}},
            {{"click", "ToolBar/BuildPanel"}},
            {{"click", "BuildPanel/PlankPanel"}},
            {{"click", std::string("PlankPanel/") + kind}},
            {{"pointer", "down"}, {"at", {-2.3, y}}},
            {{"frames", 1}},
            {{"pointer", "move"}, {"at", {2.3, y}}},
            {{"frames", 3}},
            {{"pointer", "up"}},
            {{"frames", 1}},
            {{"click", "ToolBar/BuildPanel"}},  // closed, so the room shows whole
            {{"frames", 20}},
        });
    }
    test::TempDir dir;
};

TEST_F(ConstructionScenario, APlankDrawnAcrossTwoCratesLiftsBothWithTheGrabber) {
    json steps = drawAcrossCrates("Plank", 0.6f);
    for (json step : json::array({{{"screenshot", shot("built.png")}},
                                  {{"pointer", "down"}, {"at", {-1.5, 0.3}}},
                                  {{"frames", 1}},
                                  {{"pointer", "move"}, {"at", {-1.5, 3.5}}},
                                  {{"frames", 150}}}))
        steps.push_back(step);
    const json dump = run(steps);
    auto crates = named(dump, "Box(Clone)");
    ASSERT_EQ(crates.size(), 2u);
    const eng::Vec2 l = position(*crates[0]), r = position(*crates[1]);
    EXPECT_GT(std::max(l.y, r.y), 2.0f) << "the grabbed crate is up";
    EXPECT_GT(std::min(l.y, r.y), 0.7f) << "and the other came off the floor with it";
    EXPECT_NEAR(eng::distance(l, r), 3, 0.1f);
    auto built = picture("built.png");
    ASSERT_TRUE(built);
    // Between the crates only the plank can be wood coloured.
    const eng::Color32 wood = at(*built, 0, 0.6f), air = at(*built, 0, 1.5f);
    EXPECT_GT(int(wood.r), int(wood.b) + 40) << "the plank is drawn";
    EXPECT_LT(int(air.r), int(air.b)) << "above it the room's air";
}

TEST_F(ConstructionScenario, AGlassPaneStruckFromHighUpShattersIntoFallingPieces) {
    json steps = drawAcrossCrates("Glass", 0.7f);
    for (json step : json::array({{{"screenshot", shot("pane.png")}},
                                  {{"spawn", "Environment/Box"}, {"at", {0.2, 6}}},
                                  {{"frames", 150}},
                                  {{"screenshot", shot("shards.png")}}}))
        steps.push_back(step);
    const json dump = run(steps);
    EXPECT_TRUE(named(dump, "Glass(Clone)").empty()) << "the pane is gone";
    auto pieces = named(dump, "Glass Piece");
    ASSERT_GE(pieces.size(), 3u);
    auto pane = picture("pane.png");
    ASSERT_TRUE(pane);
    const eng::Color32 glass = at(*pane, 0, 0.7f), air = at(*pane, 0, 1.5f);
    EXPECT_GT(glass.r + glass.g + glass.b, air.r + air.g + air.b + 150) << "the pane is drawn";
    auto shards = picture("shards.png");
    ASSERT_TRUE(shards);
    // Some piece on the floor away from the crates shows glass.
    int shown = 0, fallen = 0;
    for (const json* p : pieces) {
        const eng::Vec2 c = position(*p);
        EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y));
        if (c.y < 0.5f) ++fallen;
        const eng::Color32 seen = at(*shards, c.x, c.y);
        if (seen.r + seen.g + seen.b > air.r + air.g + air.b + 90) ++shown;
    }
    EXPECT_GT(fallen, 0);
    EXPECT_GT(shown, 0) << "the pieces are drawn";
}

TEST_F(ConstructionScenario, AScrewDroppedOnAPlankShowsUntilThePliersPullItOut) {
    json steps = drawAcrossCrates("Plank", 0.6f);
    for (json step : json::array({{{"click", "ToolBar/Grabber"}},
                                  {{"click", "ToolBar/BuildPanel"}},
                                  {{"click", "BuildPanel/ScrewJointPanel"}},
                                  {{"pointer", "down"}, {"at", {0, 0.6}}},
                                  {{"frames", 1}},
                                  {{"pointer", "up"}},
                                  {{"frames", 3}},
                                  {{"click", "ToolBar/BuildPanel"}},
                                  {{"frames", 2}},
                                  {{"screenshot", shot("screwed.png")}},
                                  {{"click", "ToolBar/BuildPanel"}},
                                  {{"click", "BuildPanel/PliersPanel"}},
                                  {{"pointer", "down"}, {"at", {0.05, 0.62}}},
                                  {{"frames", 1}},
                                  {{"pointer", "up"}},
                                  {{"frames", 2}},
                                  {{"click", "ToolBar/BuildPanel"}},
                                  {{"frames", 2}},
                                  {{"screenshot", shot("pulled.png")}}}))
        steps.push_back(step);
    const json dump = run(steps);
    EXPECT_TRUE(named(dump, "Screw(Clone)").empty()) << "pulled out";
    auto screwed = picture("screwed.png"), pulled = picture("pulled.png");
    ASSERT_TRUE(screwed && pulled);
    // A steel grey head on the wood, then the wood again.
    const eng::Color32 head = at(*screwed, 0, 0.6f), wood = at(*pulled, 0, 0.6f);
    EXPECT_LT(std::abs(int(head.r) - int(head.b)), 30) << "the screw is drawn";
    EXPECT_GT(int(wood.r), int(wood.b) + 40) << "and gone with the pliers";
}

}  // namespace

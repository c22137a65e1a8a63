#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/math/vec.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/image_codec.h"
#include "engine/render/texture.h"
#include "tests/support/run_binary.h"

namespace construction_test {
namespace {

using json = nlohmann::json;

// The runner plays a scenario of the rope and link tools in a folder of its
// own, where its dumps and screenshots land.
class RopeScenario : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::string why; !eng::HeadlessRenderer::create(&why))
            GTEST_SKIP() << "no OpenGL: " << why;
    }
    void play(const std::string& scenario) {
        std::string file = std::string(QM_TESTS_DIR) + "/construction/scenarios/" + scenario;
        auto r = test::runCommand("cd '" + dir.path.string() + "' && '" + QM_BINARY +
                                  "' --headless --scenario '" + file + "' --data-dir data");
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    json dump(const std::string& name) {
        std::ifstream in(dir.file(name));
        return json::parse(in);
    }
    std::unique_ptr<eng::Texture> picture(const std::string& name) {
        std::string error;
        auto p = eng::loadImageFile(dir.file(name), &error);
        EXPECT_TRUE(p) << name << ": " << error;
        return p;
    }
    // How many of a dump's objects carry a component of that type.
    static int carrying(const json& d, const std::string& type) {
        int n = 0;
        std::function<void(const json&)> visit = [&](const json& o) {
            for (const json& c : o.value("components", json::array()))
                if (c["type"] == type) ++n;
            for (const json& child : o.value("children", json::array())) visit(child);
        };
        for (const json& o : d["objects"]) visit(o);
        return n;
    }
    static int named(const json& d, const std::string& name) {
        int n = 0;
        for (const json& o : d["objects"]) n += o["name"] == name;
        return n;
    }

    // The view shows x from -8 to 8 and y from -0.9 to 8.1, 80 pixels a unit;
    // picture rows run from the bottom.
    static int px(float x) { return static_cast<int>(640 + 80 * x); }
    static int py(float y) { return static_cast<int>(80 * (y + 0.9f)); }
    // Pixels within `tolerance` of a colour in a square about a world point.
    static int near(const eng::Texture& t, eng::Vec2 at, eng::Color32 colour, int tolerance = 40) {
        int n = 0;
        for (int y = py(at.y) - 10; y <= py(at.y) + 10; ++y)
            for (int x = px(at.x) - 10; x <= px(at.x) + 10; ++x) {
                eng::Color32 c = t.getPixel32(x, y);
                n += std::abs(c.r - colour.r) < tolerance && std::abs(c.g - colour.g) < tolerance &&
                     std::abs(c.b - colour.b) < tolerance;
            }
        return n;
    }
    // Pixels that differ between two pictures in a square about a world point.
    static int changed(const eng::Texture& a, const eng::Texture& b, eng::Vec2 at) {
        int n = 0;
        for (int y = py(at.y) - 6; y <= py(at.y) + 6; ++y)
            for (int x = px(at.x) - 6; x <= px(at.x) + 6; ++x)
                n += !(a.getPixel32(x, y) == b.getPixel32(x, y));
        return n;
    }

    test::TempDir dir;
};

// A crate hung from a platform by a rope and another by a rubber rope, both
// drawn, then cut with one stroke of the scissors: the crates fall and the
// ropes are gone from the room and from the picture.
TEST_F(RopeScenario, RopesHangCratesAndTheScissorsCutThem) {
    play("hang_and_cut.json");
    const json hanging = dump("hanging.json");
    EXPECT_EQ(named(hanging, "Rope(Clone)"), 1);
    EXPECT_EQ(named(hanging, "Rubber Rope(Clone)"), 1);
    EXPECT_EQ(carrying(hanging, "RopeBridge"), 2);
    const json cut = dump("cut.json");
    EXPECT_EQ(carrying(cut, "RopeAttacher"), 0);
    EXPECT_EQ(carrying(cut, "DistanceJoint") + carrying(cut, "SpringJoint"), 0);

    auto before = picture("hanging.png"), after = picture("cut.png");
    ASSERT_TRUE(before && after);
    const eng::Color32 rope{0xc9, 0xa3, 0x6b, 255}, rubber{0xd4, 0x46, 0x3c, 255};
    EXPECT_GT(near(*before, {1.05f, 5.9f}, rope), 6) << "the rope is drawn";
    EXPECT_GT(near(*before, {5.5f, 5.0f}, rubber), 6) << "the rubber rope is drawn";
    EXPECT_EQ(near(*after, {1.05f, 5.9f}, rope), 0);
    EXPECT_EQ(near(*after, {5.5f, 5.0f}, rubber), 0);
}

// A crate on a rubber rope, pulled down by the grabber and let go, is thrown
// back up past where the rope was made.
TEST_F(RopeScenario, ARubberRopeThrowsAStretchedCrateBackUp) {
    play("rubber_bounce.json");
    auto crateY = [](const json& d) {
        for (const json& o : d["objects"])
            if (o["name"] == "Box(Clone)") return o["position"][1].get<float>();
        ADD_FAILURE() << "no crate";
        return 0.0f;
    };
    EXPECT_LT(crateY(dump("stretched.json")), 3.0f);
    EXPECT_GT(crateY(dump("thrown.json")), 5.6f);
    auto stretched = picture("stretched.png");
    ASSERT_TRUE(stretched);
    EXPECT_GT(near(*stretched, {2, 4.5f}, {0xd4, 0x46, 0x3c, 255}), 6)
        << "the stretched rope is drawn";
}

// A spring between two crates, a fixed spring and a manual piston from a
// platform down to them, and an automatic piston lifting a crate: all drawn,
// the automatic one pumping, and two cuts take them all.
TEST_F(RopeScenario, LinksAreDrawnPumpAndAreCut) {
    play("links_and_cut.json");
    const json linked = dump("linked.json");
    EXPECT_EQ(carrying(linked, "Spring"), 2);
    EXPECT_EQ(carrying(linked, "Piston"), 2);
    EXPECT_EQ(named(linked, "Spring LineRenderer"), 2);
    EXPECT_EQ(named(linked, "Piston LineRenderer"), 2);
    const json cut = dump("cut.json");
    EXPECT_EQ(carrying(cut, "Spring") + carrying(cut, "Piston"), 0);
    EXPECT_EQ(named(cut, "Spring LineRenderer") + named(cut, "Piston LineRenderer"), 0);
    EXPECT_EQ(carrying(cut, "SliderJoint") + carrying(cut, "SpringJoint"), 0);

    auto early = picture("linked_early.png"), late = picture("linked.png"),
         after = picture("cut.png");
    ASSERT_TRUE(early && late && after);
    // Where each line was drawn the picture changes once it is cut: the
    // floor spring, the fixed spring, the manual piston, the pumping piston.
    for (eng::Vec2 at : {eng::Vec2{-0.5f, 0.6f}, eng::Vec2{-1.25f, 3.2f}, eng::Vec2{1.26f, 3.2f},
                         eng::Vec2{5, 3.3f}})
        EXPECT_GT(changed(*late, *after, at), 10) << at.x << ", " << at.y;
    // The pumped crate is somewhere else a second later.
    EXPECT_GT(changed(*early, *late, {5, 2.1f}), 20);
    // The sky far from everything does not change.
    EXPECT_EQ(changed(*late, *after, {6, 7.5f}), 0);
}

}  // namespace
}  // namespace construction_test

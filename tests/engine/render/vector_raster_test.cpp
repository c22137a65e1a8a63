#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/render/sprites.h"
#include "engine/render/vector_shape.h"

namespace eng {
namespace {

using json = nlohmann::json;

float alphaSum(const Texture& t) {
    float sum = 0;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) sum += t.getPixel32(x, y).a / 255.0f;
    return sum;
}

int partialPixels(const Texture& t) {
    int n = 0;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            auto a = t.getPixel32(x, y).a;
            n += a > 0 && a < 255;
        }
    return n;
}

TEST(VectorRaster, EdgesCarryTheirCoverageSoAreasComeOutRight) {
    struct Case {
        const char* name;
        json shape;
        float area;  // square units
    };
    const float pi = 3.14159265f;
    const Case cases[] = {
        {"circle", {{"circle", {0, 0}}, {"radius", 0.5}}, pi * 0.25f},
        {"rounded rect",
         {{"rect", {0, 0}}, {"size", {1, 0.6}}, {"radius", 0.2}},
         0.6f - (4 - pi) * 0.04f},
        {"turned rect", {{"rect", {0, 0}}, {"size", {0.8, 0.4}}, {"rotation", 30}}, 0.32f},
        {"capsule",
         {{"capsule", {{-0.3, 0}, {0.3, 0}}}, {"radius", 0.2}},
         0.6f * 0.4f + pi * 0.04f},
        {"concave polygon",
         {{"polygon", {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {0, 0}, {-0.5, 0.5}}}},
         0.75f},
    };
    const float ppu = 64;
    for (const Case& c : cases) {
        VectorDrawing d = parseVectorDrawing({{"shapes", json::array({c.shape})}});
        Rect area{-0.75f, -0.75f, 1.5f, 1.5f};
        auto t = rasterize(d, area, ppu);
        ASSERT_EQ(t->width(), 96) << c.name;
        ASSERT_EQ(t->height(), 96) << c.name;
        EXPECT_NEAR(alphaSum(*t) / (ppu * ppu), c.area, c.area * 0.01f) << c.name;
        EXPECT_GT(partialPixels(*t), 8) << c.name << ": edges are not anti-aliased";
        EXPECT_EQ(t->getPixel32(48, 41).a, 255) << c.name << ": inside is solid";
        EXPECT_EQ(t->getPixel32(0, 0).a, 0) << c.name << ": outside is clear";
    }
}

TEST(VectorRaster, StrokesLinesAndGradientsPaintWhereTheySay) {
    VectorDrawing d = parseVectorDrawing(json::parse(R"({"shapes": [
        {"rect": [0, 0], "size": [2, 1],
         "fill": {"linear": [[-1, 0], [1, 0]], "colors": ["#ff0000", "#0000ff"]},
         "stroke": "#00ff00", "strokeWidth": 0.2},
        {"line": [[-1, 1], [1, 1]], "width": 0.1, "color": "#ffffff80"}
    ]})"));
    auto t = rasterize(d, {-1.5f, -1.5f, 3, 3}, 20);
    auto at = [&](float x, float y) {
        return t->getPixel32(int((x + 1.5f) * 20), int((y + 1.5f) * 20));
    };
    EXPECT_GT(at(-0.8f, 0).r, 200);  // the gradient's red end
    EXPECT_GT(at(0.8f, 0).b, 200);   // its blue end
    EXPECT_GT(at(0, 0.5f).g, 200);   // the stroke on the top edge
    EXPECT_EQ(at(0, 1).a, 128);      // the half-transparent line
    EXPECT_EQ(at(0, 1.3f).a, 0);
}

TEST(VectorRaster, MalformedDrawingsAreRefusedWithTheShapeNamed) {
    const char* bad[] = {
        R"({})",
        R"({"shapes": []})",
        R"({"shapes": [{"circle": [0, 0]}]})",
        R"({"shapes": [{"circle": [0], "radius": 1}]})",
        R"({"shapes": [{"circle": [0, 0], "radius": -1}]})",
        R"({"shapes": [{"polygon": [[0, 0], [1, 1]]}]})",
        R"({"shapes": [{"rect": [0, 0], "size": [1, 1], "fill": "red"}]})",
        R"({"shapes": [{"star": [0, 0]}]})",
        R"({"shapes": [{"rect": [0, 0], "size": [1, 1], "fill": {"linear": [[0, 0], [1, 0]]}}]})",
    };
    for (const char* text : bad)
        EXPECT_THROW(parseVectorDrawing(json::parse(text)), VectorShapeError) << text;
}

class SpriteFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() / ("qm_sprites_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        Sprites::setDirectory(dir_);
    }
    void TearDown() override {
        Sprites::setDirectory(std::filesystem::path(QM_ASSETS_DIR) / "sprites");
        std::filesystem::remove_all(dir_);
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name) << text;
    }
    std::filesystem::path dir_;
};

TEST_F(SpriteFiles, AVectorSpriteHasTheWorldSizeOfItsShapesAroundItsOrigin) {
    write("Plank.json",
          R"({"pixelsPerUnit": 50, "shapes": [{"rect": [1, 0.25], "size": [2, 0.5]}]})");
    auto s = Sprites::get("Plank");
    ASSERT_TRUE(s);
    // A clear rim of three pixels on each side.
    EXPECT_FLOAT_EQ(s->size().x, 2 + 6 / 50.0f);
    EXPECT_FLOAT_EQ(s->size().y, 0.5f + 6 / 50.0f);
    EXPECT_NEAR(s->localMin().x, -3 / 50.0f, 1e-5f);
    EXPECT_NEAR(s->localMax().y, 0.5f + 3 / 50.0f, 1e-5f);
}

TEST_F(SpriteFiles, BrokenOrMissingSpritesReadAsNone) {
    write("Broken.json", "{ not json");
    write("Empty.json", R"({"shapes": []})");
    write("Picture.json", R"({"picture": "nothing.png"})");
    write("Garbage.png", "not a png at all");
    for (const char* path : {"Broken", "Empty", "Picture", "Garbage", "Missing", "../etc/passwd"})
        EXPECT_EQ(Sprites::get(path), nullptr) << path;
}

}  // namespace
}  // namespace eng

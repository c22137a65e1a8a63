#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/render/headless_renderer.h"
#include "engine/render/image_codec.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

class HeadlessScreenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qm_shot_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    int run(const std::string& scenario, const std::string& extra) {
        std::ofstream(dir_ / "scenario.json") << scenario;
        std::string cmd = std::string(QM_BINARY) + " --headless --scenario " +
                          (dir_ / "scenario.json").string() + " --data-dir " +
                          (dir_ / "data").string() + " " + extra + " 2>" +
                          (dir_ / "stderr.txt").string();
        return std::system(cmd.c_str());
    }
    fs::path dir_;
};

int distinctColours(const Texture& t) {
    std::set<std::uint32_t> seen;
    for (int y = 0; y < t.height(); y += 4)
        for (int x = 0; x < t.width(); x += 4) {
            Color32 c = t.getPixel32(x, y);
            seen.insert(c.r << 16 | c.g << 8 | c.b);
        }
    return static_cast<int>(seen.size());
}

TEST_F(HeadlessScreenshot, TheRunnerDrawsTheMainSceneIntoAPicture) {
    if (std::string why; !HeadlessRenderer::create(&why)) GTEST_SKIP() << "no OpenGL: " << why;
    const fs::path last = dir_ / "last.png", mid = dir_ / "mid.png";
    ASSERT_EQ(run(R"({"steps": [{"frames": 2}, {"screenshot": ")" + mid.string() +
                      R"("}, {"frames": 2}]})",
                  "--screenshot " + last.string()),
              0);
    for (const fs::path& file : {mid, last}) {
        std::string error;
        auto picture = loadImageFile(file, &error);
        ASSERT_TRUE(picture) << file << ": " << error;
        EXPECT_EQ(picture->width(), 1280);
        EXPECT_EQ(picture->height(), 720);
        // The backdrop's gradient, the floor and the walls: far from one flat colour.
        EXPECT_GT(distinctColours(*picture), 20) << file;
        Color32 floor = picture->getPixel32(640, 20), air = picture->getPixel32(640, 400);
        EXPECT_NE(floor, air) << "the floor should stand out from the room";
    }
}

TEST_F(HeadlessScreenshot, AScreenshotThatCannotBeWrittenNamesItsStep) {
    if (std::string why; !HeadlessRenderer::create(&why)) GTEST_SKIP() << "no OpenGL: " << why;
    EXPECT_NE(run(R"({"steps": [{"screenshot": "/no/such/folder/x.png"}]})", ""), 0);
    std::ifstream in(dir_ / "stderr.txt");
    std::string line;
    std::getline(in, line);
    EXPECT_NE(line.find("step 1 (screenshot)"), std::string::npos) << line;
}

}  // namespace
}  // namespace eng

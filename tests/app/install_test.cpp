#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/run_binary.h"

namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct InstallTest : ::testing::Test {
    test::TempDir dir;
    fs::path prefix = dir.file("prefix");

    void SetUp() override {
        auto r = test::runCommand(std::string("'") + QM_CMAKE + "' --install '" + QM_BUILD_DIR +
                                  "' --prefix '" + prefix.string() + "'");
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    test::BinaryResult runInstalled(const std::string& scenario) {
        dir.write("s.json", scenario);
        // From a folder of its own, so nothing is found relative to the working directory.
        return test::runCommand("cd '" + dir.path.string() + "' && '" +
                                (prefix / "bin" / "quillmoor").string() +
                                "' --headless --scenario s.json --data-dir data");
    }
};

TEST_F(InstallTest, PutsBinaryContentMenuEntryAndIconWhereDesktopsLook) {
    for (const char* file : {"bin/quillmoor", "share/quillmoor/assets/templates/Stickman.json",
                             "share/applications/quillmoor.desktop",
                             "share/icons/hicolor/scalable/apps/quillmoor.svg"})
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;

    std::string entry = readText(prefix / "share/applications/quillmoor.desktop");
    for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nName=Quillmoor\n",
                             "\nExec=quillmoor\n", "\nIcon=quillmoor\n", "\nCategories=Game;"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;
}

TEST_F(InstallTest, TheInstalledGameReadsTheContentInstalledBesideIt) {
    const std::string scenario =
        R"({"settings": {"CreateStickmanOnStart": 0}, "steps": [{"spawn": "Stickman", "at": [0, 1]},
            {"frames": 5}]})";
    auto r = runInstalled(scenario);
    ASSERT_EQ(r.exitCode, 0) << r.output;

    // Take the template away from the installed copy only: the source tree
    // still has it, so a failure shows the game reads from where it was installed.
    fs::remove(prefix / "share/quillmoor/assets/templates/Stickman.json");
    r = runInstalled(scenario);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find("Stickman"), std::string::npos) << r.output;
}

}  // namespace

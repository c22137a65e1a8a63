#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <sstream>

#include "tests/support/run_binary.h"

namespace {

namespace fs = std::filesystem;

// Every file under a folder with what it holds, so a run that writes,
// truncates or leaves a temporary behind shows as a difference.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string what = entry.is_directory() ? "<folder>" : entry.is_fifo() ? "<fifo>" : "";
        if (entry.is_regular_file()) {
            std::ostringstream bytes;
            bytes << std::ifstream(entry.path(), std::ios::binary).rdbuf();
            what = bytes.str();
        }
        files[fs::relative(entry.path(), root).string()] = what;
    }
    return files;
}

// A folder with what a user has lying around: a data folder with stored
// preferences and the storage folders the game made, an earlier dump, a plain
// file, an empty folder and a pipe.
struct CommandLineFailureTest : ::testing::Test {
    test::TempDir dir;

    void SetUp() override {
        for (const char* folder : {"Blueprints", "Posimations", "Weapons", "Rooms"})
            fs::create_directories(dir.file("data") / folder);
        dir.write("data/preferences.json", R"({"Gravity": {"type": "float", "value": -7}})");
        dir.write("out.json", "the dump of an earlier run\n");
        dir.write("afile", "not a folder\n");
        fs::create_directories(dir.file("afolder"));
        ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    }

    // Each word "@name" becomes the quoted path of `name` in the folder.
    std::string arguments(const std::string& words) const {
        std::istringstream in(words);
        std::string word, out;
        while (in >> word)
            out += (word[0] == '@' ? "'" + dir.file(word.substr(1)).string() + "'" : word) + " ";
        return out;
    }
};

TEST_F(CommandLineFailureTest, EachHostileInputEndsWithOneLineAndTouchesNothing) {
    struct Case {
        const char* scenario;  // written to s.json first, when given
        const char* arguments;
        const char* mentions;
    };
    const char* headless = "--headless --scenario @s.json --data-dir @data --dump @out.json ";
    const Case cases[] = {
        // Failures after the scene has loaded.
        {R"({"steps": [{"fly": 1}]})", headless, "step 1 (fly): unknown step"},
        {R"({"steps": [{"frames": 1}, {"spawn": "No/Such"}]})", headless, "step 2 (spawn)"},
        {R"({"steps": [{"dump": "missing/mid.json"}]})", headless, "step 1 (dump): cannot write"},
        {"{}", "--headless --scenario @s.json --data-dir @data --dump @missing/out.json",
         "--dump: cannot write"},
        {"{}", "--headless --scenario @s.json --data-dir @data --screenshot @afolder",
         "--screenshot"},
        // Game time that overflows or cannot be run.
        {R"({"steps": [{"seconds": 1e300}]})", headless, "step 1 (seconds)"},
        {R"({"steps": [{"seconds": -1}]})", headless, "step 1 (seconds)"},
        {R"({"frame_time": 1e-300, "steps": [{"seconds": 1}]})", headless, "frame_time"},
        {R"({"frame_time": 1e300, "steps": [{"seconds": 1}]})", headless, "frame_time"},
        {R"({"frame_time": 1e-30, "steps": [{"seconds": 1e30}]})", headless, "step 1 (seconds)"},
        {R"({"steps": [{"frames": 1e300}]})", headless, "step 1 (frames)"},
        {R"({"steps": [{"frames": 18446744073709551615}]})", headless, "step 1 (frames)"},
        {R"({"steps": [{"frames": 99999999999999999999}]})", headless, "step 1 (frames)"},
        {R"({"settings": {"Gravity": 1e300}})", headless, "\"Gravity\" must be a number"},
        // Scenario files that are not scenarios.
        {"", headless, "the scenario is empty"},
        {"[1, 2]", headless, "a scenario is a JSON object"},
        {nullptr, "--headless --scenario @afolder --data-dir @data", "it is a folder"},
        {nullptr, "--headless --scenario @fifo --data-dir @data", "not a regular file"},
        {nullptr, "--headless --scenario @missing.json --data-dir @data", "no such file"},
        // Data folders that cannot be one, in both modes.
        {"{}", "--headless --scenario @s.json --data-dir @afile", "--data-dir"},
        {"{}", "--headless --scenario @s.json --data-dir @afile/sub", "cannot make the folder"},
        {"{}", "--headless --scenario @s.json --data-dir @fifo", "not a folder"},
        {nullptr, "--data-dir @afile", "not a folder"},
        {nullptr, "--data-dir @afile/sub", "cannot make the folder"},
        // The command line itself.
        {nullptr, "--fly", "unknown argument \"--fly\""},
        {nullptr, "--headless", "--headless needs --scenario"},
        {nullptr, "--headless --scenario", "--scenario needs a value"},
        {nullptr, "--headless --scenario ''", "--scenario needs a value"},
        {"{}", "--headless --scenario @s.json --dump", "--dump needs a value"},
        {"{}", "--headless --scenario --dump @out.json", "--scenario needs a value"},
        {"{}", "--scenario @s.json", "need --headless"},
        // File commands.
        {nullptr, "file dump @fifo", "not a regular file"},
        {nullptr, "file dump @afolder", "it is a folder"},
        {nullptr, "file dump @missing/a.bp", "no such file"},
        {nullptr, "file make @fifo @made.bp", "not a regular file"},
        {nullptr, "file", "usage"},
        {nullptr, "file dump", "usage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments + std::string(" with ") +
                     (c.scenario ? c.scenario : "no scenario"));
        if (c.scenario) dir.write("s.json", c.scenario);
        auto before = snapshot(dir.path);
        auto r = test::runQuillmoor(arguments(c.arguments), std::chrono::seconds(60));
        EXPECT_TRUE(test::failedWithOneLine(r, c.mentions));
        EXPECT_EQ(snapshot(dir.path), before);
    }
}

TEST_F(CommandLineFailureTest, AHeadlessRunThatSucceedsSaysNothing) {
    // No display is expected without a window: nothing to warn about.
    dir.write("s.json", R"({"steps": [{"frames": 3}]})");
    auto r = test::runQuillmoor(arguments("--headless --scenario @s.json --data-dir @data"));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
}

}  // namespace

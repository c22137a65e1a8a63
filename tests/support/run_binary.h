#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace test {

struct BinaryResult {
    int exitCode = -1;   // -1 when the run did not exit by itself (a signal, the time limit)
    std::string output;  // stdout, then stderr
    std::string out, err;
    int signal = 0;  // the signal that ended the run, if one did
    bool timedOut = false;
};

// Runs the game binary with the given arguments (shell-quoted here), its
// input empty, killed should it outlast `limit` (a run that hangs fails its
// test instead of stalling the suite).
BinaryResult runQuillmoor(const std::string& arguments,
                          std::chrono::seconds limit = std::chrono::seconds(600));
// Runs a shell command line as given, on the same terms.
BinaryResult runCommand(const std::string& command,
                        std::chrono::seconds limit = std::chrono::seconds(600));

// A failure as the command line promises one: exit status 1 (not a crash, not
// a hang), nothing on stdout, and exactly one line on stderr that mentions `mentions`.
testing::AssertionResult failedWithOneLine(const BinaryResult& r, const std::string& mentions);

// A fresh folder under the build's temporary area, removed on destruction.
struct TempDir {
    TempDir();
    ~TempDir();
    std::filesystem::path path;
    std::filesystem::path file(const std::string& name) const { return path / name; }
    void write(const std::string& name, const std::string& text) const;
};

}  // namespace test

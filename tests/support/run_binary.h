#pragma once
#include <filesystem>
#include <string>

namespace test {

struct BinaryResult {
    int exitCode;
    std::string output;  // stdout and stderr together
};

// Runs the game binary with the given arguments (shell-quoted here).
BinaryResult runQuillmoor(const std::string& arguments);
// Runs a shell command line as given.
BinaryResult runCommand(const std::string& command);

// A fresh folder under the build's temporary area, removed on destruction.
struct TempDir {
    TempDir();
    ~TempDir();
    std::filesystem::path path;
    std::filesystem::path file(const std::string& name) const { return path / name; }
    void write(const std::string& name, const std::string& text) const;
};

}  // namespace test

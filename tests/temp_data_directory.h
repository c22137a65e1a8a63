#pragma once
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/platform/platform.h"

// Points the per-user data folder at a fresh temporary folder for one test;
// the process id keeps tests that run side by side out of each other's way.
class TempDataDirectory {
  public:
    explicit TempDataDirectory(const std::string& name)
        : dir_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        eng::Platform::setDataDirectory(dir_);
    }
    ~TempDataDirectory() {
        eng::Platform::setDataDirectory({});
        std::filesystem::remove_all(dir_);
    }
    const std::filesystem::path& path() const { return dir_; }

  private:
    std::filesystem::path dir_;
};

#pragma once
#include <filesystem>
#include <string>

#include "engine/platform/platform.h"

// Points the per-user data folder at a fresh temporary folder for one test.
class TempDataDirectory {
  public:
    explicit TempDataDirectory(const std::string& name)
        : dir_(std::filesystem::temp_directory_path() / name) {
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

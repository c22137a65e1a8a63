#pragma once
#include <filesystem>
#include <string>

namespace eng {

// Device facts and process-wide platform settings.
class Platform {
  public:
    // The per-user data folder (preferences, blueprints, posimations, weapons);
    // created on first use. setDataDirectory overrides it (--data-dir).
    static const std::filesystem::path& dataDirectory();
    static void setDataDirectory(std::filesystem::path dir);

    // The system language by its English name ("English", "Russian"), or "Unknown".
    static std::string systemLanguageName();
    // Refresh rate of the current display mode; throws when it cannot be asked.
    static int refreshRate();
    // Opens a web address in the system's browser; a headless run only logs it.
    static void openUrl(const std::string& url);
    static void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    static int targetFrameRate() { return targetFrameRate_; }
    static void setHeadless(bool headless) { headless_ = headless; }
    static bool headless() { return headless_; }

  private:
    static inline int targetFrameRate_ = -1;
    static inline bool headless_ = false;
};

}  // namespace eng

#pragma once
// The game's main scene for the benchmarks that run the whole loop.
#include <filesystem>
#include <string>

#include "app/session.h"
#include "core/settings/settings.h"
#include "engine/time/time.h"
#include "engine/util/random.h"

namespace bench {

// Headless over a data folder of the benchmark's own, with default settings,
// seeded randomness and no stickman of the scene's own, so runs compare.
inline void startMainScene(const std::string& dataFolder) {
    qm::prepareSession(
        {.headless = true, .dataDir = std::filesystem::temp_directory_path() / dataFolder});
    Quillmoor::Settings::RestoreAllDefaults();
    eng::Time::reset();
    eng::Random::seed(1);
    qm::loadMainScene();
    Quillmoor::Settings::CreateStickmanOnStart = 0;
}

}  // namespace bench

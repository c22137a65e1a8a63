#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings/settings.h"
#include "engine/platform/platform.h"
#include "engine/util/log.h"

namespace {

std::vector<std::string> warningsOfSetFrameRate() {
    std::vector<std::string> warnings;
    eng::setLogSink([&](eng::LogLevel level, const std::string& message) {
        if (level == eng::LogLevel::Warning) warnings.push_back(message);
    });
    Quillmoor::Settings settings;
    settings.SetFrameRate();
    eng::setLogSink(nullptr);
    return warnings;
}

TEST(SettingsFrameRate, AnUnknownRefreshRateIsWarnedOfOnlyWhereADisplayWasExpected) {
    const bool wasHeadless = eng::Platform::headless();
    eng::Platform::setHeadless(true);
    EXPECT_TRUE(warningsOfSetFrameRate().empty());
    EXPECT_EQ(eng::Platform::targetFrameRate(), -1);

    eng::Platform::setHeadless(false);
    bool displayAnswers = true;
    try {
        eng::Platform::refreshRate();
    } catch (const std::exception&) {
        displayAnswers = false;
    }
    if (!displayAnswers) {
        EXPECT_EQ(warningsOfSetFrameRate().size(), 1u);
    }
    eng::Platform::setHeadless(wasHeadless);
    eng::Platform::setTargetFrameRate(-1);
}

}  // namespace

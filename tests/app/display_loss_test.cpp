#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/run_binary.h"

namespace {

// The game in a real window on a virtual X server that is then killed: the
// game must end with its one line, not crash in Xlib's exit().
TEST(DisplayLoss, TheWindowEndsWithOneLineWhenTheXServerGoes) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
    test::TempDir dir;
    const std::string d = dir.path.string();
    // The data folder's "Blueprints" appears once the game is up in its window.
    const std::string script =
        "cd '" + d +
        "' && exec 3>display; Xvfb -displayfd 3 -screen 0 800x600x24 "
        ">/dev/null 2>&1 & x=$!; exec 3>&-; "
        "for i in $(seq 100); do [ -s display ] && break; sleep 0.1; done; "
        "DISPLAY=:$(cat display) SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null '" QM_BINARY
        "' --data-dir data 2>err & g=$!; "
        "for i in $(seq 300); do [ -d data/Blueprints ] && break; sleep 0.1; done; sleep 1; "
        "kill $x; wait $g; echo \"rc=$?\"; grep -v 'ALSA\\|AL lib\\|audio:' err";
    auto r = test::runCommand(script, std::chrono::seconds(60));
    ASSERT_FALSE(r.timedOut) << r.output;
    EXPECT_NE(r.out.find("rc=1\n"), std::string::npos) << r.output;
    EXPECT_NE(r.out.find("the display connection was lost"), std::string::npos) << r.output;
}

}  // namespace

#pragma once

namespace qm {

// Parses the arguments and runs the game, the headless runner or a file command.
int runCommandLine(int argc, char** argv);

}  // namespace qm

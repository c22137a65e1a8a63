#include "app/command_line.h"

#include <cstdio>

namespace qm {

int runCommandLine(int argc, char** argv) {
    std::fprintf(stderr, "quillmoor: nothing to run yet\n");
    return 2;
}

}  // namespace qm

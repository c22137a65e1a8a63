#include "app/failure_line.h"

#include <cstdio>
#include <string>

namespace qm {

int reportFailure(std::string_view who, std::string_view why) {
    std::string line = std::string(who) + ": " + std::string(why);
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    std::fprintf(stderr, "%s\n", line.c_str());
    return 1;
}

}  // namespace qm

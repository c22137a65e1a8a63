#include "core/input/busy_flags.h"

#include <algorithm>
#include <vector>

namespace Quillmoor {
namespace {

struct Watched {
    const bool* flag;
    unsigned roles;
};

// Function-local, so tools may watch their flags during static initialisation.
std::vector<Watched>& watched() {
    static std::vector<Watched> all;
    return all;
}

}  // namespace

bool BusyFlags::Watch(const bool* flag, unsigned roles) {
    if (!flag) return true;
    auto& all = watched();
    auto it =
        std::find_if(all.begin(), all.end(), [flag](const Watched& w) { return w.flag == flag; });
    if (it != all.end())
        it->roles |= roles;
    else
        all.push_back({flag, roles});
    return true;
}

void BusyFlags::Unwatch(const bool* flag) {
    std::erase_if(watched(), [flag](const Watched& w) { return w.flag == flag; });
}

bool BusyFlags::Any(unsigned roles) {
    const auto& all = watched();
    return std::any_of(all.begin(), all.end(),
                       [roles](const Watched& w) { return (w.roles & roles) && *w.flag; });
}

}  // namespace Quillmoor

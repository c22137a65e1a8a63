#pragma once
#include <filesystem>
#include <string_view>

namespace eng {

// The atomic writer's temporaries: ".qm-", six letters or digits, ".tmp".
// Short, so that any name the file system takes also fits beside them, and
// hidden. The writer holds an exclusive lock on its temporary until it has
// been renamed; the system drops the lock when the writer's process ends, so
// an unlocked temporary is one nobody will finish.
bool isAtomicTemporaryName(std::string_view fileName);

struct AtomicTemporary {
    int fd = -1;  // open for writing and locked; -1 when it could not be made (errno says why)
    std::filesystem::path path;
};

// A new temporary in the folder, created exclusively so that two writers never
// share one.
AtomicTemporary createAtomicTemporary(const std::filesystem::path& folder);

}  // namespace eng

#include "core/files/user_files.h"

#include <stdexcept>

#include "core/files/file_name.h"
#include "engine/platform/platform.h"
#include "engine/util/atomic_file.h"
#include "engine/util/log.h"

namespace Quillmoor {

std::filesystem::path userFolder(std::string_view folder) {
    std::filesystem::path dir = eng::Platform::dataDirectory() / folder;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

std::filesystem::path userFilePath(std::string_view folder, std::string_view typedName,
                                   std::string_view extension) {
    FileNameCheck check = checkFileName(typedName);
    if (!check.ok()) throw std::invalid_argument(check.error);
    std::filesystem::path dir = userFolder(folder);
    std::filesystem::path file = dir / (check.name + std::string(extension));
    // The check makes these impossible; the guard keeps it so.
    if (file.parent_path() != dir) throw std::invalid_argument("The name is not allowed.");
    if (extension.size() > kMaxExtensionBytes)
        throw std::logic_error("extension longer than the name check allows for");
    return file;
}

SaveResult saveUserFile(const std::filesystem::path& file, std::string_view bytes) {
    try {
        eng::writeFileAtomically(file, bytes);
        return {file, {}};
    } catch (const std::exception& e) {
        return {file, e.what()};
    }
}

std::size_t sweepUserFolders() {
    const std::filesystem::path& data = eng::Platform::dataDirectory();
    std::size_t removed = eng::removeStaleTemporaries(data);
    std::error_code ec, unreadable;
    for (std::filesystem::directory_iterator it(data, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(unreadable)) removed += eng::removeStaleTemporaries(it->path());
    if (removed > 0)
        eng::logInfo("removed " + std::to_string(removed) + " unfinished saves of an earlier run");
    return removed;
}

}  // namespace Quillmoor

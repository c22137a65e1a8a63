#include "core/files/user_files.h"

#include <stdexcept>

#include "core/files/file_name.h"
#include "engine/platform/platform.h"
#include "engine/util/atomic_file.h"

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
    // The check makes this impossible; the guard keeps it so.
    if (file.parent_path() != dir) throw std::invalid_argument("The name is not allowed.");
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

}  // namespace Quillmoor

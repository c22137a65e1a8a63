#include "core/files/record_file.h"

#include <stdexcept>

namespace Quillmoor {

std::filesystem::path previewPath(const std::filesystem::path& recordFile) {
    std::filesystem::path png = recordFile;
    return png.replace_extension(".png");
}

SaveResult savePreview(const std::filesystem::path& recordFile, std::span<const std::uint8_t> png) {
    return saveUserFile(previewPath(recordFile),
                        std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

SaveResult checkedUserFile(std::string_view folder, std::string_view typedName,
                           std::string_view extension) {
    try {
        return {userFilePath(folder, typedName, extension), {}};
    } catch (const std::invalid_argument& e) {
        return {{}, e.what()};
    }
}

}  // namespace Quillmoor

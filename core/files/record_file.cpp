#include "core/files/record_file.h"

#include <stdexcept>

#include "core/files/file_name.h"

namespace Quillmoor {
namespace {
constexpr std::string_view kPreviewExtension = ".png";
static_assert(kPreviewExtension.size() <= kMaxExtensionBytes);
}  // namespace

std::filesystem::path previewPath(const std::filesystem::path& recordFile) {
    std::filesystem::path png = recordFile;
    return png.replace_extension(kPreviewExtension);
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

#include "creations/blueprints/blueprint_file.h"

#include "core/files/file_name.h"
#include "core/files/record_file.h"

namespace Quillmoor {
namespace {
std::string_view nameOrDash(std::string_view typed) {
    return looksBlank(typed) ? std::string_view("-") : typed;
}
}  // namespace

std::string writeBlueprint(const Blueprint& blueprint) {
    return writeRecordStream(blueprint);
}

Blueprint readBlueprint(std::string_view bytes) {
    return readRecordStream<Blueprint>(bytes);
}

std::filesystem::path blueprintsFolder() {
    return userFolder(kBlueprintsFolder);
}

SaveResult saveBlueprint(std::string_view typedName, const Blueprint& blueprint,
                         std::optional<std::span<const std::uint8_t>> previewPng) {
    SaveResult target =
        checkedUserFile(kBlueprintsFolder, nameOrDash(typedName), kBlueprintExtension);
    if (!target.ok()) return target;
    SaveResult saved = saveRecordFile(target.file, blueprint);
    if (!saved.ok() || !previewPng) return saved;
    SaveResult preview = savePreview(target.file, *previewPng);
    return preview.ok() ? saved : preview;
}

LoadResult<Blueprint> loadBlueprint(const std::filesystem::path& file) {
    return loadRecordFile<Blueprint>(file);
}

bool deleteBlueprint(std::string_view typedName) {
    SaveResult target =
        checkedUserFile(kBlueprintsFolder, nameOrDash(typedName), kBlueprintExtension);
    if (!target.ok()) return false;
    std::error_code ec;
    bool removed = std::filesystem::remove(target.file, ec);
    std::filesystem::remove(previewPath(target.file), ec);
    return removed;
}

}  // namespace Quillmoor

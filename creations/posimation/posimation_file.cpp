#include "creations/posimation/posimation_file.h"

#include "core/files/record_file.h"

namespace Quillmoor {

std::string writePosimation(const Posimation& posimation) {
    return writeRecordStream(posimation);
}

Posimation readPosimation(std::string_view bytes) {
    return readRecordStream<Posimation>(bytes);
}

std::filesystem::path posimationsFolder() {
    return userFolder(kPosimationsFolder);
}

SaveResult savePosimation(const Posimation& posimation) {
    SaveResult target =
        checkedUserFile(kPosimationsFolder, posimation.FileName, kPosimationExtension);
    if (!target.ok()) return target;
    return saveRecordFile(target.file, posimation);
}

LoadResult<Posimation> loadPosimation(const std::filesystem::path& file) {
    return loadRecordFile<Posimation>(file);
}

}  // namespace Quillmoor

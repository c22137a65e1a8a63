#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "core/files/record_stream.h"
#include "core/files/user_files.h"
#include "engine/util/file_bytes.h"

namespace Quillmoor {

// Reads a file holding one record; any failure, from a missing file to a
// malformed stream, becomes the result's error.
template <Record R>
LoadResult<R> loadRecordFile(const std::filesystem::path& file) {
    try {
        std::string bytes = eng::readFileBytes(file);
        return {readRecordStream<R>(std::string_view(bytes)), {}};
    } catch (const eng::nrbf::FormatError& e) {
        return {std::nullopt, file.filename().string() + " cannot be read: " + e.what()};
    } catch (const std::exception& e) {
        return {std::nullopt, e.what()};
    }
}

template <Record R>
SaveResult saveRecordFile(const std::filesystem::path& file, const R& record) {
    return saveUserFile(file, writeRecordStream(record));
}

// The preview picture beside a record file: the same name with ".png".
std::filesystem::path previewPath(const std::filesystem::path& recordFile);
SaveResult savePreview(const std::filesystem::path& recordFile, std::span<const std::uint8_t> png);

// userFilePath, with a refused name reported as the result's error.
SaveResult checkedUserFile(std::string_view folder, std::string_view typedName,
                           std::string_view extension);

}  // namespace Quillmoor

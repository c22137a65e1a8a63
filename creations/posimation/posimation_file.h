#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "core/files/user_files.h"
#include "creations/posimation/posimation.h"

namespace Quillmoor {

inline constexpr std::string_view kPosimationsFolder = "Posimations";
inline constexpr std::string_view kPosimationExtension = ".p";

// The .p stream of a posimation, and back (throws eng::nrbf::FormatError).
std::string writePosimation(const Posimation& posimation);
Posimation readPosimation(std::string_view bytes);

std::filesystem::path posimationsFolder();
// Saves FileName.p in the posimations folder, replacing one of that name.
SaveResult savePosimation(const Posimation& posimation);
LoadResult<Posimation> loadPosimation(const std::filesystem::path& file);

}  // namespace Quillmoor

#include "app/input_file.h"

#include <stdexcept>

#include "engine/util/file_bytes.h"

namespace qm {

std::string readInputFile(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::status(file, ec);
    std::string why;
    if (status.type() == std::filesystem::file_type::not_found)
        why = "no such file";
    else if (ec)
        why = ec.message();
    else if (std::filesystem::is_directory(status))
        why = "it is a folder";
    else if (!std::filesystem::is_regular_file(status))
        why = "not a regular file";
    if (!why.empty()) throw std::runtime_error("cannot read " + file.string() + ": " + why);
    return eng::readFileBytes(file);
}

}  // namespace qm

#include "app/file_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string_view>

#include "app/failure_line.h"
#include "app/input_file.h"
#include "core/files/record_json.h"
#include "core/files/record_stream.h"
#include "creations/blueprints/blueprint.h"
#include "creations/posimation/posimation.h"
#include "engine/util/atomic_file.h"
#include "items/weapons/weapon_data.h"

namespace qm {
namespace {

using Quillmoor::Json;

// One kind of user file: its extension, its root class and the two conversions.
struct FileKind {
    std::string_view extension;
    std::string_view rootClass;
    std::function<Json(const eng::nrbf::Document&)> toJson;
    std::function<std::string(const Json&)> fromJson;
};

template <class R>
FileKind kind(std::string_view extension) {
    return {extension, R::kClassName,
            [](const eng::nrbf::Document& doc) {
                return Quillmoor::recordToJson(Quillmoor::readRecordStream<R>(doc));
            },
            [](const Json& j) {
                return Quillmoor::writeRecordStream(Quillmoor::recordFromJson<R>(j));
            }};
}

const std::vector<FileKind>& kinds() {
    static const std::vector<FileKind> all = {kind<Quillmoor::Blueprint>(".bp"),
                                              kind<Quillmoor::Posimation>(".p"),
                                              kind<Quillmoor::WeaponData>(".w")};
    return all;
}

int fail(const std::string& why) {
    return reportFailure("quillmoor file", why);
}

int dump(const std::filesystem::path& path) {
    std::string bytes = readInputFile(path);
    try {
        eng::nrbf::Document doc = eng::nrbf::Document::parse(bytes);
        if (!doc.root().isClass()) throw eng::nrbf::FormatError("the root is not a record");
        std::string_view root = doc.root().asClass().name();
        for (const FileKind& k : kinds()) {
            if (root != k.rootClass) continue;
            Json j = k.toJson(doc);
            std::string text = j.dump(2, ' ', false, Json::error_handler_t::replace);
            text += '\n';
            // A full disk behind a redirection must not pass for a written dump.
            if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
                std::fflush(stdout) != 0)
                return fail(path.string() + ": cannot write the JSON: " + std::strerror(errno));
            return 0;
        }
        throw eng::nrbf::FormatError("the root record " + std::string(root) +
                                     " is not a blueprint, posimation or weapon");
    } catch (const eng::nrbf::FormatError& e) {
        return fail(path.string() + ": not a readable file: " + e.what());
    }
}

int make(const std::filesystem::path& in, const std::filesystem::path& out) {
    std::string ext = out.extension().string();
    const FileKind* target = nullptr;
    for (const FileKind& k : kinds())
        if (ext == k.extension) target = &k;
    if (!target) return fail(out.string() + ": the extension must be .bp, .p or .w");
    Json j;
    try {
        j = Json::parse(readInputFile(in));
    } catch (const Json::exception& e) {
        return fail(in.string() + ": not JSON: " + e.what());
    }
    std::string bytes;
    try {
        bytes = target->fromJson(j);
    } catch (const Quillmoor::JsonRecordError& e) {
        return fail(in.string() + ": " + e.what());
    }
    eng::writeFileAtomically(out, bytes);
    return 0;
}

}  // namespace

int runFileCommand(const std::vector<std::string>& args) {
    try {
        if (args.size() == 2 && args[0] == "dump") return dump(args[1]);
        if (args.size() == 3 && args[0] == "make") return make(args[1], args[2]);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    return fail("usage: quillmoor file dump PATH | quillmoor file make IN.json OUT");
}

}  // namespace qm

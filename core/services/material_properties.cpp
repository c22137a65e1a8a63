#include "core/services/material_properties.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/platform/asset_directory.h"
#include "engine/util/log.h"

namespace Quillmoor {
namespace {

struct MaterialError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::unique_ptr<MaterialProperties> parse(const std::string& name, const nlohmann::json& j) {
    if (!j.is_object()) throw MaterialError("a material must be a JSON object");
    auto material = std::make_unique<MaterialProperties>();
    material->Name = name;
    if (!j.contains("CollisionSounds")) return material;
    const auto& sounds = j["CollisionSounds"];
    if (!sounds.is_array()) throw MaterialError("\"CollisionSounds\" must be a list");
    for (const auto& s : sounds) {
        if (!s.is_string()) throw MaterialError("a collision sound must be a sound path");
        const eng::AudioClip* clip = eng::AudioClip::load(s.get<std::string>());
        if (!clip) throw MaterialError("no playable sound \"" + s.get<std::string>() + "\"");
        material->CollisionSounds.push_back(clip);
    }
    return material;
}

std::unique_ptr<MaterialProperties> loadFromDisk(const std::string& resourcePath) {
    auto file = eng::assetDirectory() / "materials" / (resourcePath + ".json");
    try {
        if (resourcePath.empty() || resourcePath.find("..") != std::string::npos)
            throw MaterialError("not a material path");
        std::ifstream in(file);
        if (!in) throw MaterialError("no such material");
        return parse(resourcePath, nlohmann::json::parse(in));
    } catch (const std::exception& e) {
        eng::logWarning(file.string() + ": " + e.what());
        return nullptr;
    }
}

}  // namespace

const MaterialProperties* MaterialProperties::Load(const std::string& resourcePath) {
    static std::map<std::string, std::unique_ptr<MaterialProperties>> cache;
    auto it = cache.find(resourcePath);
    if (it == cache.end()) it = cache.emplace(resourcePath, loadFromDisk(resourcePath)).first;
    return it->second.get();
}

}  // namespace Quillmoor

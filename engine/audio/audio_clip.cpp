#include "engine/audio/audio_clip.h"

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>

#include "engine/platform/asset_directory.h"
#include "engine/util/log.h"

namespace eng {
namespace {

std::filesystem::path& directoryRef() {
    static std::filesystem::path dir = assetDirectory() / "sounds";
    return dir;
}

// A failed load is remembered as nullptr so a bad file is reported once.
std::map<std::string, std::unique_ptr<AudioClip>, std::less<>>& cache() {
    static std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;
    return clips;
}

bool isResourcePath(const std::string& path) {
    return !path.empty() && path[0] != '/' && path.find("..") == std::string::npos &&
           path.find('\\') == std::string::npos;
}

std::vector<std::uint8_t> readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw WavError("cannot open the file");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::unique_ptr<AudioClip> loadFromDisk(const std::string& resourcePath) {
    if (!isResourcePath(resourcePath)) {
        logWarning("\"" + resourcePath + "\" is not a sound resource path");
        return nullptr;
    }
    std::filesystem::path file = directoryRef() / (resourcePath + ".wav");
    try {
        return std::make_unique<AudioClip>(resourcePath, readWav(readBytes(file)));
    } catch (const WavError& e) {
        logWarning(file.string() + ": " + e.what());
        return nullptr;
    }
}

}  // namespace

AudioClip::AudioClip(std::string resourcePath, PcmSound pcm)
    : resourcePath_(std::move(resourcePath)), pcm_(std::move(pcm)) {
    static std::uint32_t nextId = 1;
    id_ = nextId++;
    auto slash = resourcePath_.find_last_of('/');
    name_ = slash == std::string::npos ? resourcePath_ : resourcePath_.substr(slash + 1);
    if (pcm_.channels < 1 || pcm_.sampleRate <= 0 || pcm_.frames() == 0)
        throw std::invalid_argument("a sound clip needs channels, a sample rate and samples");
}

const AudioClip* AudioClip::load(const std::string& resourcePath) {
    auto& clips = cache();
    if (auto it = clips.find(resourcePath); it != clips.end()) return it->second.get();
    return clips.emplace(resourcePath, loadFromDisk(resourcePath)).first->second.get();
}

const AudioClip* AudioClip::create(const std::string& resourcePath, PcmSound pcm) {
    auto& clips = cache();
    if (clips.count(resourcePath))
        throw std::logic_error("the sound clip \"" + resourcePath + "\" exists already");
    auto clip = std::make_unique<AudioClip>(resourcePath, std::move(pcm));
    return clips.emplace(resourcePath, std::move(clip)).first->second.get();
}

void AudioClip::setDirectory(std::filesystem::path dir) {
    directoryRef() = std::move(dir);
}

const std::filesystem::path& AudioClip::directory() {
    return directoryRef();
}

}  // namespace eng

#include "engine/animation/animation_clips.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/animation/animator_controller.h"
#include "engine/animation/curve_field.h"
#include "engine/platform/asset_directory.h"
#include "engine/util/log.h"

namespace eng {
namespace {

std::filesystem::path& directoryRef() {
    static std::filesystem::path dir = assetDirectory() / "animations";
    return dir;
}

// A failed load is remembered as none so a bad file is reported once.
std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>& cache() {
    static std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips;
    return clips;
}

[[noreturn]] void fail(const std::string& what) {
    throw AnimationClipError(what);
}

void readCurve(AnimationClip& clip, const json& entry) {
    if (!entry.is_object()) fail("a curve must be an object");
    std::string path = entry.value("path", "");
    std::string propertyName = entry.value("property", "");
    auto property = parseAnimatedProperty(propertyName);
    if (!property)
        fail("the curve of \"" + path + "\" animates no known property \"" + propertyName + "\"");
    AnimationCurve curve;
    try {
        FieldCodec<AnimationCurve>::load(curve, entry, FieldReadContext{});
    } catch (const FieldError& e) {
        fail("the curve of \"" + path + "\" " + propertyName + ": " + e.what());
    }
    clip.setCurve(path, *property, std::move(curve));
}

void readEvent(AnimationClip& clip, const json& entry) {
    if (!entry.is_object() || !entry.contains("function") || !entry["function"].is_string())
        fail("an event needs a \"function\" name");
    AnimationEvent e;
    e.functionName = entry["function"].get<std::string>();
    auto number = [&](const char* key, auto& out) {
        if (!entry.contains(key)) return;
        if (!entry[key].is_number()) fail("the event " + e.functionName + " has a bad " + key);
        out = entry[key].get<std::remove_reference_t<decltype(out)>>();
    };
    number("time", e.time);
    number("float", e.floatParameter);
    number("int", e.intParameter);
    if (entry.contains("string")) {
        if (!entry["string"].is_string()) fail("the event " + e.functionName + " has a bad string");
        e.stringParameter = entry["string"].get<std::string>();
    }
    clip.addEvent(std::move(e));
}

}  // namespace

std::string resourceName(const std::string& resourcePath) {
    auto slash = resourcePath.find_last_of('/');
    return slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
}

bool isResourcePath(const std::string& path) {
    return !path.empty() && path[0] != '/' && path.find("..") == std::string::npos &&
           path.find('\\') == std::string::npos;
}

AnimationClip AnimationClips::fromJson(const json& node, const std::string& defaultName) {
    if (!node.is_object()) fail("a clip must be an object");
    AnimationClip clip;
    clip.name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>()
                                                                  : defaultName;
    if (node.contains("wrapMode")) {
        try {
            FieldCodec<AnimationClip::WrapMode>::load(clip.wrapMode, node["wrapMode"], {});
        } catch (const FieldError& e) {
            fail(std::string("wrapMode: ") + e.what());
        }
    }
    const json& curves = node.contains("curves") ? node["curves"] : json::array();
    const json& events = node.contains("events") ? node["events"] : json::array();
    if (!curves.is_array() || !events.is_array()) fail("curves and events must be lists");
    for (const json& c : curves) readCurve(clip, c);
    for (const json& e : events) readEvent(clip, e);
    return clip;
}

std::shared_ptr<const AnimationClip> AnimationClips::load(const std::string& resourcePath) {
    auto found = cache().find(resourcePath);
    if (found != cache().end()) return found->second;
    std::shared_ptr<const AnimationClip> clip;
    std::filesystem::path file = directoryRef() / (resourcePath + ".json");
    if (!isResourcePath(resourcePath)) {
        logWarning("\"" + resourcePath + "\" is not an animation resource path");
    } else {
        try {
            std::ifstream in(file);
            if (!in) fail("cannot open the file");
            clip = std::make_shared<const AnimationClip>(
                fromJson(json::parse(in), resourceName(resourcePath)));
        } catch (const std::exception& e) {
            logWarning(file.string() + ": " + e.what());
        }
    }
    cache()[resourcePath] = clip;
    return clip;
}

void AnimationClips::setDirectory(std::filesystem::path dir) {
    directoryRef() = std::move(dir);
    clearCache();
}

const std::filesystem::path& AnimationClips::directory() {
    return directoryRef();
}

void AnimationClips::clearCache() {
    cache().clear();
    AnimatorController::clearCache();
}

}  // namespace eng

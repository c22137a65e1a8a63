#include "engine/animation/animator_controller.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/animation/animation_clips.h"
#include "engine/util/log.h"

namespace eng {
namespace {

using json = nlohmann::json;

std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> all;
    return all;
}

[[noreturn]] void fail(const std::string& what) {
    throw AnimationClipError(what);
}

AnimatorController::State readState(const json& node) {
    if (!node.is_object()) fail("a state must be an object");
    AnimatorController::State state;
    if (node.contains("clip")) {
        if (!node["clip"].is_string()) fail("a state's clip must be a resource path");
        std::string path = node["clip"].get<std::string>();
        state.clip = AnimationClips::load(path);
        if (!state.clip) fail("no clip \"" + path + "\"");
    }
    if (node.contains("name") && node["name"].is_string())
        state.name = node["name"].get<std::string>();
    else if (state.clip)
        state.name = state.clip->name;
    else
        fail("a state without a clip needs a name");
    if (node.contains("speed")) {
        if (!node["speed"].is_number()) fail("the state " + state.name + " has a bad speed");
        state.speed = node["speed"].get<float>();
    }
    return state;
}

AnimatorController::Layer readLayer(const json& node, const std::string& defaultName) {
    if (!node.is_object() || !node.contains("states") || !node["states"].is_array())
        fail("a layer needs a list of states");
    AnimatorController::Layer layer;
    layer.name = node.value("name", defaultName);
    for (const json& s : node["states"]) layer.states.push_back(readState(s));
    if (node.contains("defaultState")) {
        if (!node["defaultState"].is_string()) fail("defaultState must be a state name");
        layer.defaultState = layer.find(node["defaultState"].get<std::string>());
        if (layer.defaultState < 0) fail("the default state is not one of the layer's");
    }
    if (layer.states.empty()) fail("the layer " + layer.name + " has no states");
    return layer;
}

}  // namespace

int AnimatorController::Layer::find(const std::string& stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

std::vector<std::shared_ptr<const AnimationClip>> AnimatorController::animationClips() const {
    std::vector<std::shared_ptr<const AnimationClip>> out;
    for (const Layer& l : layers)
        for (const State& s : l.states)
            if (s.clip && std::find(out.begin(), out.end(), s.clip) == out.end())
                out.push_back(s.clip);
    return out;
}

AnimatorController AnimatorController::fromJson(const json& node, const std::string& defaultName) {
    if (!node.is_object()) fail("a controller must be an object");
    AnimatorController c;
    c.name = node.value("name", defaultName);
    if (node.contains("writeDefaults")) {
        if (!node["writeDefaults"].is_boolean()) fail("writeDefaults must be true or false");
        c.writeDefaults = node["writeDefaults"].get<bool>();
    }
    if (node.contains("layers")) {
        if (!node["layers"].is_array()) fail("layers must be a list");
        for (const json& l : node["layers"]) c.layers.push_back(readLayer(l, "Layer"));
    } else {
        c.layers.push_back(readLayer(node, "Base Layer"));
    }
    if (c.layers.empty()) fail("a controller needs a layer");
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::load(
    const std::string& resourcePath) {
    auto found = cache().find(resourcePath);
    if (found != cache().end()) return found->second;
    std::shared_ptr<const AnimatorController> controller;
    auto file = AnimationClips::directory() / (resourcePath + ".controller.json");
    if (!isResourcePath(resourcePath)) {
        logWarning("\"" + resourcePath + "\" is not an animation resource path");
    } else {
        try {
            std::ifstream in(file);
            if (!in) fail("cannot open the file");
            controller = std::make_shared<const AnimatorController>(
                fromJson(json::parse(in), resourceName(resourcePath)));
        } catch (const std::exception& e) {
            logWarning(file.string() + ": " + e.what());
        }
    }
    cache()[resourcePath] = controller;
    return controller;
}

void AnimatorController::clearCache() {
    cache().clear();
}

}  // namespace eng

#include "control/pose_preview_figure.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/scene/scene.h"
#include "engine/templates/templates.h"
#include "tools/spawning/preview_studio.h"

namespace Quillmoor {
namespace {

using json = nlohmann::json;

constexpr const char* kStickmanTemplate = "Stickman";
constexpr const char* kSkeletonName = "Pose";
constexpr float kPreviewHalfHeight = 1.25f;
const eng::Color kPreviewBackground{0.10f, 0.12f, 0.16f, 1};

std::optional<json>& cachedNode() {
    static std::optional<json> node;
    return node;
}

json drawingComponents(const json& node) {
    json out = json::array();
    for (const json& c : node.value("components", json::array()))
        if (PreviewStudio::IsDrawingPart(c.value("type", ""))) out.push_back(c);
    return out;
}

// A child that only draws (an outline, an eye) goes along with its part.
bool onlyDraws(const json& node) {
    const json components = node.value("components", json::array());
    return !components.empty() && drawingComponents(node).size() == components.size() &&
           node.value("children", json::array()).empty();
}

struct Dress {
    json components;
    json children = json::array();
};

// Each body part's sprites by the part's name.
void collectDresses(const json& node, std::map<std::string, Dress>& out) {
    Dress d{drawingComponents(node)};
    for (const json& child : node.value("children", json::array())) {
        if (onlyDraws(child))
            d.children.push_back(child);
        else
            collectDresses(child, out);
    }
    if (!d.components.empty()) out[node.value("name", "")] = d;
}

void dress(json& bone, const std::map<std::string, Dress>& dresses) {
    if (auto it = dresses.find(bone.value("name", "")); it != dresses.end()) {
        json components = bone.value("components", json::array());
        for (const json& c : it->second.components) components.push_back(c);
        bone["components"] = components;
        json children = bone.value("children", json::array());
        for (const json& c : it->second.children) children.push_back(c);
        bone["children"] = children;
    }
    if (bone.contains("children"))
        for (json& child : bone["children"]) dress(child, dresses);
}

// The skeleton keeps what animates it (its event receiver finds no character
// and does nothing); the pose component that ties it to one goes.
json skeletonOf(const json& pose) {
    json out = pose;
    out["components"] = json::array();
    for (const json& c : pose.value("components", json::array())) {
        std::string type = c.value("type", "");
        if (type != "Pose") out["components"].push_back(c);
    }
    out["position"] = json::array({0, 0});
    return out;
}

json makeNode() {
    const json& stickman = eng::Templates::node(kStickmanTemplate);
    std::map<std::string, Dress> dresses;
    std::optional<json> pose;
    for (const json& child : stickman.value("children", json::array())) {
        if (child.value("name", "") == kSkeletonName)
            pose = skeletonOf(child);
        else
            collectDresses(child, dresses);
    }
    if (!pose) throw std::runtime_error("the stickman template has no pose skeleton");
    dress(*pose, dresses);
    json root = {{"name", "Pose Preview"}, {"components", drawingComponents(stickman)}};
    root["children"] = json::array({*pose});
    return root;
}

}  // namespace

const json& PosePreviewFigure::Node() {
    if (!cachedNode()) cachedNode() = makeNode();
    return *cachedNode();
}

void PosePreviewFigure::Forget() {
    cachedNode().reset();
}

eng::GameObject* PosePreviewFigure::Build(eng::Scene& scene, eng::Vec2 at) {
    eng::GameObject* figure = eng::Templates::build(scene, Node(), kStickmanTemplate);
    figure->transform().setPosition(at);
    scene.activateTree(*figure);
    return figure;
}

eng::Camera* PosePreviewFigure::AddCamera(eng::Scene& scene, eng::GameObject& parent, eng::Vec2 at,
                                          int pixels) {
    eng::GameObject* object = scene.createObject("Camera", &parent.transform());
    object->transform().setPosition(eng::Vec3{at, -1});
    auto* camera = object->addComponent<eng::Camera>();
    camera->clearFlags = eng::CameraClearFlags::SolidColor;
    camera->backgroundColor = kPreviewBackground;
    camera->orthographicSize = kPreviewHalfHeight;
    camera->depth = -10;
    camera->targetTexture = std::make_shared<eng::RenderTexture>(pixels, pixels, 1);
    return camera;
}

}  // namespace Quillmoor

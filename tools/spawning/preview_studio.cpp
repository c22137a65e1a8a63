#include "tools/spawning/preview_studio.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/render/camera.h"
#include "engine/render/capture.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/sorting_group.h"
#include "engine/render/texture.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene.h"
#include "engine/templates/templates.h"
#include "engine/util/log.h"

namespace Quillmoor {
namespace {

using json = nlohmann::json;

// Far below the room, where no other camera looks.
constexpr eng::Vec2 kStage{0, -10000};
constexpr float kMargin = 1.12f;

std::map<std::string, std::shared_ptr<eng::Texture>>& pictures() {
    static std::map<std::string, std::shared_ptr<eng::Texture>> cache;
    return cache;
}

json drawingPartsOnly(const json& node) {
    json out = node;
    if (node.contains("components") && node["components"].is_array()) {
        out["components"] = json::array();
        for (const json& c : node["components"])
            if (c.is_object() && c.contains("type") && c["type"].is_string() &&
                PreviewStudio::IsDrawingPart(c["type"].get<std::string>()))
                out["components"].push_back(c);
    }
    if (node.contains("children") && node["children"].is_array()) {
        out["children"] = json::array();
        for (const json& child : node["children"])
            out["children"].push_back(drawingPartsOnly(child));
    }
    return out;
}

}  // namespace

bool PreviewStudio::IsDrawingPart(const std::string& componentType) {
    static std::map<std::string, bool> known;
    if (auto it = known.find(componentType); it != known.end()) return it->second;
    const eng::ComponentType* type = eng::ComponentRegistry::find(componentType);
    bool drawing = false;
    if (type && !type->isAbstract()) {
        std::unique_ptr<eng::Component> sample = type->create();
        drawing = dynamic_cast<eng::Renderer*>(sample.get()) ||
                  dynamic_cast<eng::SortingGroup*>(sample.get());
    }
    return known[componentType] = drawing;
}

void PreviewStudio::ForgetPictures() {
    pictures().clear();
}

PreviewStudio::PreviewStudio(eng::Scene& scene, int pixels) : scene_(scene), pixels_(pixels) {}

PreviewStudio::~PreviewStudio() {
    if (cameraObject_) scene_.destroyImmediate(cameraObject_);
}

std::shared_ptr<eng::Texture> PreviewStudio::picture(const std::string& templatePath) {
    const std::string key = templatePath + "@" + std::to_string(pixels_);
    if (auto it = pictures().find(key); it != pictures().end()) return it->second;
    if (!eng::RenderSystem::active()) return nullptr;
    std::shared_ptr<eng::Texture> taken;
    try {
        taken = take(templatePath);
    } catch (const std::exception& e) {
        eng::logWarning("no preview of \"" + templatePath + "\": " + e.what());
    }
    return pictures()[key] = taken;
}

std::shared_ptr<eng::Texture> PreviewStudio::take(const std::string& templatePath) {
    if (!camera_) {
        cameraObject_ = scene_.createObject("Preview Camera");
        camera_ = cameraObject_->addComponent<eng::Camera>();
        camera_->backgroundColor = {0, 0, 0, 0};
        camera_->clearFlags = eng::CameraClearFlags::SolidColor;
        target_ = std::make_shared<eng::RenderTexture>(pixels_, pixels_);
    }
    json node = drawingPartsOnly(eng::Templates::node(templatePath));
    eng::GameObject* subject = eng::Templates::build(scene_, node, templatePath);
    subject->transform().setPosition(kStage);
    scene_.activateTree(*subject);
    frame(*subject);
    std::unique_ptr<eng::Texture> shot =
        eng::captureCamera(*camera_, target_, eng::TextureFormat::RGBA32);
    scene_.destroyImmediate(subject);
    return std::shared_ptr<eng::Texture>(std::move(shot));
}

// Centres the camera on what the subject draws and fits it in the square.
void PreviewStudio::frame(eng::GameObject& subject) {
    eng::Vec2 lo{kStage}, hi{kStage};
    bool any = false;
    for (eng::Renderer* r : subject.getComponentsInChildren<eng::Renderer>()) {
        if (!r->enabled()) continue;
        eng::Rect b = r->bounds();
        lo = any ? eng::Vec2{std::min(lo.x, b.x), std::min(lo.y, b.y)} : b.min();
        hi = any ? eng::Vec2{std::max(hi.x, b.max().x), std::max(hi.y, b.max().y)} : b.max();
        any = true;
    }
    eng::Vec2 centre = (lo + hi) * 0.5f;
    float half = std::max(hi.x - lo.x, hi.y - lo.y) * 0.5f * kMargin;
    cameraObject_->transform().setPosition(eng::Vec3{centre, -10});
    camera_->orthographicSize = std::max(half, 0.05f);
}

}  // namespace Quillmoor

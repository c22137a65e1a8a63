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
// Subjects stand this far apart while they wait for their picture.
constexpr float kStageSpacing = 100;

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

std::string PreviewStudio::key(const std::string& templatePath) const {
    return templatePath + "@" + std::to_string(pixels_);
}

std::shared_ptr<eng::Texture> PreviewStudio::picture(const std::string& templatePath) {
    if (!pictures().count(key(templatePath))) takeAll({templatePath});
    auto it = pictures().find(key(templatePath));
    return it == pictures().end() ? nullptr : it->second;
}

// Every subject is built before the first picture is taken, so that all their
// sprites are in the atlas by then and it goes to the GPU once, not once a picture.
void PreviewStudio::takeAll(const std::vector<std::string>& templatePaths) {
    if (!eng::RenderSystem::active()) return;
    std::vector<std::pair<std::string, eng::GameObject*>> subjects;
    for (const std::string& path : templatePaths) {
        if (pictures().count(key(path))) continue;
        try {
            eng::Vec2 at = kStage + eng::Vec2{kStageSpacing * float(subjects.size()), 0};
            subjects.emplace_back(path, build(path, at));
        } catch (const std::exception& e) {
            eng::logWarning("no preview of \"" + path + "\": " + e.what());
            pictures()[key(path)] = nullptr;
        }
    }
    for (auto& [path, subject] : subjects) {
        frame(*subject);
        pictures()[key(path)] = eng::captureCamera(*camera(), target_, eng::TextureFormat::RGBA32);
    }
    for (auto& [path, subject] : subjects) scene_.destroyImmediate(subject);
}

eng::GameObject* PreviewStudio::build(const std::string& templatePath, eng::Vec2 at) {
    json node = drawingPartsOnly(eng::Templates::node(templatePath));
    eng::GameObject* subject = eng::Templates::build(scene_, node, templatePath);
    subject->transform().setPosition(at);
    scene_.activateTree(*subject);
    return subject;
}

eng::Camera* PreviewStudio::camera() {
    if (!camera_) {
        cameraObject_ = scene_.createObject("Preview Camera");
        camera_ = cameraObject_->addComponent<eng::Camera>();
        camera_->backgroundColor = {0, 0, 0, 0};
        camera_->clearFlags = eng::CameraClearFlags::SolidColor;
        target_ = std::make_shared<eng::RenderTexture>(pixels_, pixels_);
    }
    return camera_;
}

// Centres the camera on what the subject draws and fits it in the square.
void PreviewStudio::frame(eng::GameObject& subject) {
    eng::Vec2 lo = subject.transform().position().xy(), hi = lo;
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
    camera()->transform().setPosition(eng::Vec3{centre, -10});
    camera_->orthographicSize = std::max(half, 0.05f);
}

}  // namespace Quillmoor

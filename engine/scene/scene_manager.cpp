/*
 * Owns the game's scene and fills it from a template; a reload clears and refills the same Scene
 * object.
 */
#include "engine/scene/scene_manager.h"

#include "engine/templates/templates.h"

namespace eng {

SceneManager& SceneManager::instance() {
    static SceneManager manager;
    return manager;
}

void SceneManager::load(const std::string& sceneTemplate) {
    sceneTemplate_ = sceneTemplate;
    if (!scene_) scene_ = std::make_unique<Scene>();
    reload();
}

void SceneManager::reload() {
    // Reset before loading, so a request made while loading is kept and served after the next
    // frame.
    reloadRequested_ = false;
    scene_->clear();
    ++loadCount_;
    Templates::loadScene(*scene_, sceneTemplate_);
}

void SceneManager::frame(float realSeconds) {
    scene_->frame(realSeconds);
    if (reloadRequested_) reload();
}

void SceneManager::unload() {
    if (scene_) scene_->clear();
    scene_.reset();
}

}  // namespace eng

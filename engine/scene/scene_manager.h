#pragma once
#include <memory>
#include <string>

#include "engine/scene/scene.h"

namespace eng {

// Loads the main scene from its template and restarts it on request. A
// restart asked for during a frame happens after that frame.
class SceneManager {
  public:
    static SceneManager& instance();

    void load(const std::string& sceneTemplate);
    void requestReload() { reloadRequested_ = true; }
    // Runs one frame of the scene, then any restart that was asked for.
    void frame(float realSeconds);
    void unload();

    Scene& scene() { return *scene_; }
    bool loaded() const { return scene_ != nullptr; }
    const std::string& sceneTemplate() const { return sceneTemplate_; }
    int loadCount() const { return loadCount_; }

  private:
    void reload();
    std::unique_ptr<Scene> scene_;
    std::string sceneTemplate_;
    bool reloadRequested_ = false;
    int loadCount_ = 0;
};

}  // namespace eng

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vec.h"

namespace eng {
class Camera;
class GameObject;
class RenderTexture;
class Scene;
class Texture;
}  // namespace eng

namespace Quillmoor {

// Takes square pictures of templates as they look when placed, for the
// catalogue. Only the drawing parts of a template are built (no bodies, no
// behaviour), far from the room, drawn by a camera of its own and removed at
// once. Pictures are kept for the process, so a restart draws nothing again.
class PreviewStudio {
  public:
    PreviewStudio(eng::Scene& scene, int pixels);
    ~PreviewStudio();
    PreviewStudio(const PreviewStudio&) = delete;
    PreviewStudio& operator=(const PreviewStudio&) = delete;

    // The picture (transparent around the template), or nullptr when no
    // renderer runs or the template cannot be built.
    std::shared_ptr<eng::Texture> picture(const std::string& templatePath);
    // Takes the pictures of several templates at once, which is cheaper.
    void takeAll(const std::vector<std::string>& templatePaths);

    // Forgets every picture taken (measurements of a cold start).
    static void ForgetPictures();
    // Whether components of the type draw or order drawing; the rest are left out.
    static bool IsDrawingPart(const std::string& componentType);

  private:
    std::string key(const std::string& templatePath) const;
    eng::GameObject* build(const std::string& templatePath, eng::Vec2 at);
    eng::Camera* camera();
    void frame(eng::GameObject& subject);

    eng::Scene& scene_;
    int pixels_;
    eng::GameObject* cameraObject_ = nullptr;
    eng::Camera* camera_ = nullptr;
    std::shared_ptr<eng::RenderTexture> target_;
};

}  // namespace Quillmoor

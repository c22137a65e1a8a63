#pragma once
#include <filesystem>
#include <memory>

#include "engine/platform/asset_directory.h"
#include "engine/render/frame_builder.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_system.h"

namespace eng {

class Camera;
class RenderTexture;

struct RenderSystemOptions {
    // Draw the screen into an offscreen picture (headless runs) instead of
    // the window's framebuffer.
    bool offscreenScreen = false;
    // Multisampling of the offscreen screen; 0 or 1 for none.
    int samples = 4;
    std::filesystem::path shaderDirectory = assetDirectory() / "shaders";
};

// The OpenGL 3.3 renderer: at the end of every frame it draws every enabled
// camera, in depth order, into its render texture or the screen. Without one
// the engine runs all the same (a null renderer): components keep their
// state and nothing is drawn.
class RenderSystem : public SceneSystem {
  public:
    // Needs a current OpenGL 3.3 core context; throws std::runtime_error.
    explicit RenderSystem(RenderSystemOptions options = {});
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The renderer that is running, or none.
    static RenderSystem* active();

    // Whether endOfFrame draws; a headless run draws only when it captures.
    void setDrawEveryFrame(bool on) { drawEveryFrame_ = on; }
    void endOfFrame() override;

    // Draws every camera now.
    void renderFrame();
    // Whether the screen was drawn in the frame that is running, so there is
    // a picture of this frame to draw over.
    bool drewScreenThisFrame() const;
    // Binds the screen as last drawn, with a viewport over all of it, so more
    // can be drawn on top (the interface).
    void bindScreenToDrawOver();
    // Draws one camera now into its target.
    void renderCamera(Camera& camera);
    // The screen as last drawn; rows bottom first.
    std::unique_ptr<Texture> readScreen(TextureFormat format = TextureFormat::RGB24);
    std::unique_ptr<Texture> readPixels(const RenderTexture& target, TextureFormat format);

    // Waits until the GPU has done everything asked of it (measurements).
    void finish();

    // Counts of the last renderFrame (or renderCamera).
    const RenderStats& stats() const { return stats_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
    bool drawEveryFrame_ = true;
    long screenFrame_ = -1;  // the frame count the screen was last drawn in
};

}  // namespace eng

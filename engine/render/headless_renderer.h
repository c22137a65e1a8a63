#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace eng {

class RenderSystem;
class OffscreenContext;

// The renderer of a headless run: an offscreen context and a renderer that
// draws the scene's screen (Screen's size) only when asked, so runs that
// capture nothing spend nothing on drawing.
class HeadlessRenderer {
  public:
    // nullptr, with the reason in `error`, when no OpenGL 3.3 context can be made.
    static std::unique_ptr<HeadlessRenderer> create(std::string* error = nullptr);
    ~HeadlessRenderer();

    // Draws every camera now and returns the screen, bottom row first.
    std::unique_ptr<Texture> captureScreen(TextureFormat format = TextureFormat::RGB24);
    // Draws and writes the screen; the format follows the file's extension.
    void saveScreenshot(const std::filesystem::path& file);

    RenderSystem& system() { return *system_; }

  private:
    HeadlessRenderer() = default;
    std::unique_ptr<OffscreenContext> context_;
    std::unique_ptr<RenderSystem> system_;
};

}  // namespace eng

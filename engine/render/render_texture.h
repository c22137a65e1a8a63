#pragma once
#include <cstdint>
#include <memory>

#include "engine/render/texture.h"

namespace eng {

// Where the renderer keeps a render target's GPU objects; only it reads them.
struct GpuTargetSlot {
    std::uint32_t context = 0;
    std::uint32_t framebuffer = 0;
    std::uint32_t color = 0;
    std::uint32_t depth = 0;
    int width = 0, height = 0;
    // The frame (Time::frameCount) a camera last drew into it; -1 before the first.
    long drawnFrame = -1;
};

// An offscreen picture a camera can draw into instead of the screen.
class RenderTexture {
  public:
    RenderTexture(int width, int height, int depthBits = 0);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int depthBits() const { return depthBits_; }

    // Reads what was drawn into it; nullptr when no renderer is running.
    std::unique_ptr<Texture> readPixels(TextureFormat format = TextureFormat::RGB24) const;

    GpuTargetSlot& gpu() const { return gpu_; }

  private:
    int width_, height_, depthBits_;
    mutable GpuTargetSlot gpu_;
};

struct ReleasedGpuTarget {
    std::uint32_t context, framebuffer, color, depth;
};
// GPU objects of destroyed render textures, deleted by the renderer later.
std::vector<ReleasedGpuTarget> takeReleasedGpuTargets();

}  // namespace eng

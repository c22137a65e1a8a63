#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/vec.h"

namespace eng {

enum class TextureFormat { RGBA32, RGB24 };
enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color32&) const = default;
};
Color32 toColor32(Color c);
Color toColor(Color32 c);

// Where the renderer keeps a texture's GPU copy; only the renderer reads it.
struct GpuTextureSlot {
    std::uint32_t context = 0;  // names are valid only in the context that made them
    std::uint32_t name = 0;
    std::uint64_t uploadedVersion = 0;
    int width = 0, height = 0;
    bool mipmaps = false;
};

// Pixels on the CPU side, uploaded by the renderer after apply(). Pixel (0, 0)
// is the bottom-left corner and rows go up, as in GL; pixels hold straight
// (not premultiplied) alpha.
class Texture {
  public:
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32,
            bool mipmaps = false);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    // A copy of the pixels and settings, without the GPU copy.
    std::unique_ptr<Texture> clone() const;

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    int bytesPerPixel() const { return format_ == TextureFormat::RGBA32 ? 4 : 3; }
    bool mipmaps() const { return mipmaps_; }
    void setMipmaps(bool on) { mipmaps_ = on; }

    // Reading outside the picture reads its nearest edge; writing there does nothing.
    Color32 getPixel32(int x, int y) const;
    void setPixel32(int x, int y, Color32 c);
    Color getPixel(int x, int y) const { return toColor(getPixel32(x, y)); }
    void setPixel(int x, int y, Color c) { setPixel32(x, y, toColor32(c)); }
    void fill(Color32 c);
    // Changes the size and format; the pixels become transparent black.
    void reinitialize(int width, int height, TextureFormat format);

    std::vector<std::uint8_t>& rawData() { return pixels_; }
    const std::vector<std::uint8_t>& rawData() const { return pixels_; }

    // The pixels have changed: the renderer uploads them before their next use.
    void apply() { ++version_; }
    std::uint64_t version() const { return version_; }

    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Clamp;

    GpuTextureSlot& gpu() const { return gpu_; }

  private:
    std::size_t offset(int x, int y) const;
    int width_, height_;
    TextureFormat format_;
    bool mipmaps_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 1;
    mutable GpuTextureSlot gpu_;
};

struct ReleasedGpuTexture {
    std::uint32_t context, name;
};
// GPU names of destroyed textures wait here until the renderer deletes them
// with its context current.
std::vector<ReleasedGpuTexture> takeReleasedGpuTextures();

}  // namespace eng

#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace eng {
namespace {
// Never destroyed: textures of other statics (the sprite cache) end after
// these would, and still hand in their names.
std::mutex& releasedMutex() {
    static auto* m = new std::mutex;
    return *m;
}
std::vector<ReleasedGpuTexture>& released() {
    static auto* names = new std::vector<ReleasedGpuTexture>;
    return *names;
}
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f));
}
}  // namespace

Color32 toColor32(Color c) {
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

Color toColor(Color32 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

Texture::Texture(int width, int height, TextureFormat format, bool mipmaps)
    : width_(0), height_(0), format_(format), mipmaps_(mipmaps) {
    reinitialize(width, height, format);
}

Texture::~Texture() {
    if (gpu_.name) {
        std::lock_guard lock(releasedMutex());
        released().push_back({gpu_.context, gpu_.name});
    }
}

std::unique_ptr<Texture> Texture::clone() const {
    auto copy = std::make_unique<Texture>(width_, height_, format_, mipmaps_);
    copy->pixels_ = pixels_;
    copy->filter = filter;
    copy->wrap = wrap;
    return copy;
}

void Texture::reinitialize(int width, int height, TextureFormat format) {
    if (width < 1 || height < 1 || width > 16384 || height > 16384)
        throw std::invalid_argument("a texture is 1 to 16384 pixels on each side");
    width_ = width;
    height_ = height;
    format_ = format;
    pixels_.assign(static_cast<std::size_t>(width) * height * bytesPerPixel(), 0);
    apply();
}

std::size_t Texture::offset(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return (static_cast<std::size_t>(y) * width_ + x) * bytesPerPixel();
}

Color32 Texture::getPixel32(int x, int y) const {
    const std::uint8_t* p = &pixels_[offset(x, y)];
    if (format_ == TextureFormat::RGB24) return {p[0], p[1], p[2], 255};
    return {p[0], p[1], p[2], p[3]};
}

void Texture::setPixel32(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[offset(x, y)];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    if (format_ == TextureFormat::RGBA32) p[3] = c.a;
}

void Texture::fill(Color32 c) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) setPixel32(x, y, c);
}

std::vector<ReleasedGpuTexture> takeReleasedGpuTextures() {
    std::lock_guard lock(releasedMutex());
    return std::exchange(released(), {});
}

}  // namespace eng

#include "engine/render/render_texture.h"

#include <mutex>
#include <stdexcept>
#include <utility>

#include "engine/render/render_system.h"

namespace eng {
namespace {
std::mutex& releasedMutex() {
    static std::mutex m;
    return m;
}
std::vector<ReleasedGpuTarget>& released() {
    static std::vector<ReleasedGpuTarget> r;
    return r;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : width_(width), height_(height), depthBits_(depthBits) {
    if (width < 1 || height < 1 || width > 16384 || height > 16384)
        throw std::invalid_argument("a render texture is 1 to 16384 pixels on each side");
}

RenderTexture::~RenderTexture() {
    if (gpu_.framebuffer || gpu_.color || gpu_.depth) {
        std::lock_guard lock(releasedMutex());
        released().push_back({gpu_.context, gpu_.framebuffer, gpu_.color, gpu_.depth});
    }
}

std::unique_ptr<Texture> RenderTexture::readPixels(TextureFormat format) const {
    RenderSystem* rs = RenderSystem::active();
    return rs ? rs->readPixels(*this, format) : nullptr;
}

std::vector<ReleasedGpuTarget> takeReleasedGpuTargets() {
    std::lock_guard lock(releasedMutex());
    return std::exchange(released(), {});
}

}  // namespace eng

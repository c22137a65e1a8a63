#include "engine/render/gl/gl_textures.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace eng::gl {
namespace {
std::uint32_t contextNumber = 0;

// Filtering mixes neighbouring texels, which only works right on
// premultiplied colours: transparent texels then add nothing.
std::vector<std::uint8_t> premultiplied(const Texture& t) {
    const auto& src = t.rawData();
    std::vector<std::uint8_t> out(src.size());
    for (std::size_t i = 0; i + 3 < src.size(); i += 4) {
        unsigned a = src[i + 3];
        out[i] = static_cast<std::uint8_t>((src[i] * a + 127) / 255);
        out[i + 1] = static_cast<std::uint8_t>((src[i + 1] * a + 127) / 255);
        out[i + 2] = static_cast<std::uint8_t>((src[i + 2] * a + 127) / 255);
        out[i + 3] = static_cast<std::uint8_t>(a);
    }
    return out;
}

void upload(const Texture& t, GpuTextureSlot& slot) {
    const bool resized = slot.width != t.width() || slot.height != t.height();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (t.format() == TextureFormat::RGBA32) {
        std::vector<std::uint8_t> pixels = premultiplied(t);
        if (resized)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, pixels.data());
        else
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width(), t.height(), GL_RGBA,
                            GL_UNSIGNED_BYTE, pixels.data());
    } else {
        // RGB pictures have no alpha, so nothing to premultiply.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGB, GL_UNSIGNED_BYTE,
                     t.rawData().data());
    }
    slot.width = t.width();
    slot.height = t.height();
    const bool linear = t.filter == FilterMode::Bilinear;
    GLint mag = linear ? GL_LINEAR : GL_NEAREST;
    GLint min = t.mipmaps() ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
    if (t.mipmaps()) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    GLint wrap = t.wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    slot.uploadedVersion = t.version();
}

}  // namespace

std::uint32_t currentContext() {
    return contextNumber;
}

void beginContext() {
    ++contextNumber;
}

GLuint bindTexture(const Texture& texture, GLenum unit) {
    GpuTextureSlot& slot = texture.gpu();
    glActiveTexture(unit);
    if (!slot.name || slot.context != contextNumber) {
        slot.context = contextNumber;
        glGenTextures(1, &slot.name);
        slot.width = slot.height = 0;
        slot.uploadedVersion = 0;
    }
    glBindTexture(GL_TEXTURE_2D, slot.name);
    if (slot.uploadedVersion != texture.version()) upload(texture, slot);
    return slot.name;
}

GLuint framebufferOf(const RenderTexture& target) {
    GpuTargetSlot& slot = target.gpu();
    if (slot.framebuffer && slot.context == contextNumber) return slot.framebuffer;
    slot = {};
    slot.context = contextNumber;
    glGenTextures(1, &slot.color);
    glBindTexture(GL_TEXTURE_2D, slot.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width(), target.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &slot.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, slot.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, slot.color, 0);
    if (target.depthBits() > 0) {
        glGenRenderbuffers(1, &slot.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, slot.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target.width(),
                              target.height());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, slot.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("cannot make a render texture");
    slot.width = target.width();
    slot.height = target.height();
    return slot.framebuffer;
}

void deleteReleased() {
    for (const ReleasedGpuTexture& t : takeReleasedGpuTextures())
        if (t.context == contextNumber) glDeleteTextures(1, &t.name);
    for (const ReleasedGpuTarget& t : takeReleasedGpuTargets()) {
        if (t.context != contextNumber) continue;
        if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
        if (t.color) glDeleteTextures(1, &t.color);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    }
}

std::unique_ptr<Texture> readFramebuffer(int x, int y, int width, int height,
                                         TextureFormat format) {
    auto out = std::make_unique<Texture>(width, height, format);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (format == TextureFormat::RGB24) {
        glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, out->rawData().data());
        return out;
    }
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out->rawData().data());
    auto& px = out->rawData();
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        unsigned a = px[i + 3];
        if (a == 0 || a == 255) continue;
        for (int k = 0; k < 3; ++k)
            px[i + k] = static_cast<std::uint8_t>(std::min(255u, (px[i + k] * 255u + a / 2) / a));
    }
    return out;
}

}  // namespace eng::gl

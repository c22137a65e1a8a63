#pragma once
// Texture and render-target uploads; included only by the renderer's sources.
#include <epoxy/gl.h>

#include <memory>

#include "engine/render/render_texture.h"
#include "engine/render/texture.h"

namespace eng::gl {

// Each renderer gets a new number; GPU names from an older context are stale.
std::uint32_t currentContext();
void beginContext();

// The texture's GPU copy, uploaded (premultiplied) when its pixels changed.
GLuint bindTexture(const Texture& texture, GLenum unit = GL_TEXTURE0);
// The render texture's framebuffer, created on first use.
GLuint framebufferOf(const RenderTexture& target);
// Deletes what destroyed textures and targets left behind.
void deleteReleased();
// Reads the bound read framebuffer into a texture, un-premultiplying RGBA.
std::unique_ptr<Texture> readFramebuffer(int x, int y, int width, int height, TextureFormat format);

}  // namespace eng::gl

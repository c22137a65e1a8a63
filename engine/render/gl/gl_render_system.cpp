#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "engine/render/camera.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_textures.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/util/log.h"
#include "engine/window/screen.h"

namespace eng {

namespace {
RenderSystem* activeSystem = nullptr;

// The offscreen screen of a headless run: drawn multisampled, resolved into
// a plain picture that captures read.
struct OffscreenScreen {
    GLuint drawFbo = 0, drawColor = 0;  // multisampled renderbuffer
    GLuint readFbo = 0, readColor = 0;  // resolved texture
    int width = 0, height = 0, samples = 0;

    void release() {
        if (drawFbo) glDeleteFramebuffers(1, &drawFbo);
        if (drawColor) glDeleteRenderbuffers(1, &drawColor);
        if (readFbo) glDeleteFramebuffers(1, &readFbo);
        if (readColor) glDeleteTextures(1, &readColor);
        *this = {};
    }

    void ensure(int w, int h, int wantedSamples) {
        if (readFbo && w == width && h == height) return;
        release();
        width = w;
        height = h;
        glGenTextures(1, &readColor);
        glBindTexture(GL_TEXTURE_2D, readColor);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenFramebuffers(1, &readFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, readFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, readColor, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw std::runtime_error("cannot make the offscreen screen");
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        samples = std::min(wantedSamples, static_cast<int>(maxSamples));
        if (samples > 1) {
            glGenRenderbuffers(1, &drawColor);
            glBindRenderbuffer(GL_RENDERBUFFER, drawColor);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
            glGenFramebuffers(1, &drawFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      drawColor);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                glDeleteFramebuffers(1, &drawFbo);
                glDeleteRenderbuffers(1, &drawColor);
                drawFbo = drawColor = 0;
                samples = 0;
            }
        }
    }
    GLuint target() const { return drawFbo ? drawFbo : readFbo; }
    void resolve() const {
        if (!drawFbo) return;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, readFbo);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
};

// Row-major view-projection of an orthographic camera, turned by its angle.
void viewProjection(const Camera& camera, float (&m)[16]) {
    const float hh = camera.orthographicSize, hw = camera.orthographicSize * camera.aspect();
    const float turn = (camera.transform().rotation() + camera.viewRotation) * kDeg2Rad;
    const float c = std::cos(turn), s = std::sin(turn);
    const Vec2 p = camera.viewCenter();
    const float sx = hw > 0 ? 1 / hw : 0, sy = hh > 0 ? 1 / hh : 0;
    const float rows[16] = {c * sx,  s * sx, 0, -(c * p.x + s * p.y) * sx,
                            -s * sy, c * sy, 0, -(-s * p.x + c * p.y) * sy,
                            0,       0,      1, 0,
                            0,       0,      0, 1};
    std::copy(std::begin(rows), std::end(rows), m);
}

}  // namespace

struct RenderSystem::Impl {
    RenderSystemOptions options;
    std::map<std::string, gl::Program> programs;
    GLuint vao = 0, vbo = 0, ibo = 0;
    OffscreenScreen screen;
    DrawList list;
    std::vector<DrawItem> scratch;

    const gl::Program& program(const std::string& name) {
        auto it = programs.find(name);
        if (it != programs.end()) return it->second;
        try {
            return programs[name] = gl::loadProgram(options.shaderDirectory, name);
        } catch (const std::exception& e) {
            if (name == "sprite") throw;
            logWarning(std::string(e.what()) + "; drawing with the sprite shader");
            return programs[name] = program("sprite");
        }
    }

    // Binds the screen or the camera's render texture; returns its size.
    Vec2 bindTarget(const Camera& camera) {
        if (camera.targetTexture) {
            glBindFramebuffer(GL_FRAMEBUFFER, gl::framebufferOf(*camera.targetTexture));
            camera.targetTexture->gpu().drawnFrame = Time::frameCount();
            return {float(camera.targetTexture->width()), float(camera.targetTexture->height())};
        }
        bindScreen();
        return {float(Screen::width()), float(Screen::height())};
    }

    void bindScreen() {
        if (options.offscreenScreen) {
            screen.ensure(Screen::width(), Screen::height(), options.samples);
            glBindFramebuffer(GL_FRAMEBUFFER, screen.target());
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
    }

    void setUniforms(const gl::Program& p, const Batch& batch) {
        const Material& m = *batch.material;
        const Texture& t = *batch.texture;
        for (const auto& [uniform, info] : p.uniforms) {
            if (uniform.size() < 2 || uniform[0] != 'u') continue;
            const std::string property = uniform.substr(1);
            if (property == "TexelSize") {
                glUniform2f(info.location, 1.0f / t.width(), 1.0f / t.height());
            } else if (info.type == GL_FLOAT_VEC4) {
                Color c = m.getColor(property);
                glUniform4f(info.location, c.r, c.g, c.b, c.a);
            } else if (info.type == GL_FLOAT) {
                glUniform1f(info.location, m.getFloat(property));
            }
        }
    }

    void drawList(const Camera& camera, RenderStats& stats) {
        if (list.batches.empty()) return;
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, list.vertices.size() * sizeof(Vertex), list.vertices.data(),
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, list.indices.size() * sizeof(std::uint32_t),
                     list.indices.data(), GL_STREAM_DRAW);
        float vp[16];
        viewProjection(camera, vp);
        const gl::Program* bound = nullptr;
        for (const Batch& batch : list.batches) {
            const Material& material =
                batch.material ? *batch.material : *Material::defaultMaterial();
            const gl::Program& p = program(material.shader());
            if (&p != bound) {
                glUseProgram(p.name);
                glUniformMatrix4fv(p.location("uViewProjection"), 1, GL_TRUE, vp);
                glUniform1i(p.location("uTexture"), 0);
                glUniform1i(p.location("uMaskTexture"), 1);
                bound = &p;
            }
            const Texture& texture =
                batch.texture ? *batch.texture : *SpriteAtlas::instance().white().page;
            gl::bindTexture(texture, GL_TEXTURE1);
            if (batch.maskTexture) gl::bindTexture(*batch.maskTexture, GL_TEXTURE1);
            gl::bindTexture(texture);
            Batch b = batch;
            b.material = &material;
            b.texture = &texture;
            setUniforms(p, b);
            if (material.blend == BlendMode::Additive)
                glBlendFunc(GL_ONE, GL_ONE);
            else
                glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(batch.firstIndex * sizeof(std::uint32_t)));
            ++stats.drawCalls;
        }
        stats.vertices += static_cast<int>(list.vertices.size());
        glBindVertexArray(0);
    }

    void render(Camera& camera, RenderStats& stats) {
        Vec2 size = bindTarget(camera);
        Rect px = camera.pixelRect();
        (void)size;
        const GLint x = static_cast<GLint>(std::lround(px.x)),
                    y = static_cast<GLint>(std::lround(px.y));
        const GLsizei w = static_cast<GLsizei>(std::lround(px.width));
        const GLsizei h = static_cast<GLsizei>(std::lround(px.height));
        if (w <= 0 || h <= 0) return;
        glViewport(x, y, w, h);
        if (camera.clearFlags == CameraClearFlags::SolidColor) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(x, y, w, h);
            const Color c = camera.backgroundColor;
            glClearColor(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
        }
        buildDrawList(camera, list, scratch);
        stats.renderers += static_cast<int>(scratch.size());
        ++stats.cameras;
        drawList(camera, stats);
    }
};

RenderSystem::RenderSystem(RenderSystemOptions options)
    : SceneSystem(FramePhase::Render), impl_(std::make_unique<Impl>()) {
    if (epoxy_gl_version() < 33) throw std::runtime_error("OpenGL 3.3 is needed");
    gl::beginContext();
    impl_->options = std::move(options);
    impl_->program("sprite");
    Impl& d = *impl_;
    glGenVertexArrays(1, &d.vao);
    glGenBuffers(1, &d.vbo);
    glGenBuffers(1, &d.ibo);
    glBindVertexArray(d.vao);
    glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, mu)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_UNSIGNED_SHORT, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, rect)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 2, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, maskMode)));
    glBindVertexArray(0);
    activeSystem = this;
}

RenderSystem::~RenderSystem() {
    if (activeSystem == this) activeSystem = nullptr;
    Impl& d = *impl_;
    // A shader that failed to build shares the sprite program: delete each once.
    std::vector<GLuint> names;
    for (auto& [name, p] : d.programs)
        if (p.name && std::find(names.begin(), names.end(), p.name) == names.end())
            names.push_back(p.name);
    for (GLuint n : names) glDeleteProgram(n);
    d.screen.release();
    glDeleteBuffers(1, &d.vbo);
    glDeleteBuffers(1, &d.ibo);
    glDeleteVertexArrays(1, &d.vao);
}

RenderSystem* RenderSystem::active() {
    return activeSystem;
}

void RenderSystem::endOfFrame() {
    if (drawEveryFrame_) renderFrame();
}

void RenderSystem::renderFrame() {
    gl::deleteReleased();
    stats_ = {};
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // A frame with no camera shows black, not what the last one left.
    impl_->bindScreen();
    glViewport(0, 0, Screen::width(), Screen::height());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    for (Camera* camera : Camera::allCameras()) impl_->render(*camera, stats_);
    if (impl_->options.offscreenScreen) impl_->screen.resolve();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    screenFrame_ = Time::frameCount();
}

bool RenderSystem::drewScreenThisFrame() const {
    return screenFrame_ == Time::frameCount();
}

void RenderSystem::bindScreenToDrawOver() {
    if (impl_->options.offscreenScreen) {
        // The resolved picture, which captures read.
        impl_->screen.ensure(Screen::width(), Screen::height(), impl_->options.samples);
        glBindFramebuffer(GL_FRAMEBUFFER, impl_->screen.readFbo);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, Screen::width(), Screen::height());
}

void RenderSystem::renderCamera(Camera& camera) {
    gl::deleteReleased();
    stats_ = {};
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    impl_->render(camera, stats_);
    if (!camera.targetTexture && impl_->options.offscreenScreen) impl_->screen.resolve();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderSystem::finish() {
    glFinish();
}

std::unique_ptr<Texture> RenderSystem::readScreen(TextureFormat format) {
    if (impl_->options.offscreenScreen) {
        impl_->screen.ensure(Screen::width(), Screen::height(), impl_->options.samples);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->screen.readFbo);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
    }
    auto out = gl::readFramebuffer(0, 0, Screen::width(), Screen::height(), format);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return out;
}

std::unique_ptr<Texture> RenderSystem::readPixels(const RenderTexture& target,
                                                  TextureFormat format) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gl::framebufferOf(target));
    auto out = gl::readFramebuffer(0, 0, target.width(), target.height(), format);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return out;
}

}  // namespace eng

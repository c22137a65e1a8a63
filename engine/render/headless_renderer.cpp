#include "engine/render/headless_renderer.h"

#include "engine/render/image_codec.h"
#include "engine/render/render_system.h"
#include "engine/window/offscreen_context.h"

namespace eng {

std::unique_ptr<HeadlessRenderer> HeadlessRenderer::create(std::string* error) {
    auto r = std::unique_ptr<HeadlessRenderer>(new HeadlessRenderer);
    r->context_ = OffscreenContext::create(error);
    if (!r->context_) return nullptr;
    try {
        r->system_ = std::make_unique<RenderSystem>(RenderSystemOptions{.offscreenScreen = true});
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return nullptr;
    }
    r->system_->setDrawEveryFrame(false);
    return r;
}

HeadlessRenderer::~HeadlessRenderer() {
    system_.reset();  // while its context is still current
}

std::unique_ptr<Texture> HeadlessRenderer::captureScreen(TextureFormat format) {
    system_->renderFrame();
    return system_->readScreen(format);
}

void HeadlessRenderer::saveScreenshot(const std::filesystem::path& file) {
    saveImageFile(*captureScreen(), file, imageFormatForPath(file));
}

}  // namespace eng

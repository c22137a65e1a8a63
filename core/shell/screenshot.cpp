#include "core/shell/screenshot.h"

#include <algorithm>
#include <cstdio>

#include "core/files/user_files.h"
#include "engine/render/camera.h"
#include "engine/render/capture.h"
#include "engine/render/image_codec.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/scene/fields.h"
#include "engine/time/time.h"
#include "engine/ui/text_field.h"
#include "engine/ui/ui_capture.h"
#include "engine/util/log.h"
#include "engine/window/input.h"
#include "engine/window/screen.h"

namespace Quillmoor {

QM_COMPONENT_TYPE(screenshot, eng::ExecutionOrder::Default, );

namespace {
// Beyond this a render target may not be made on every GPU.
constexpr int kMaxPictureSide = 8192;
}  // namespace

std::unique_ptr<eng::Texture> screenshot::PictureOfScreen(int scale) {
    if (!eng::RenderSystem::active()) return nullptr;
    int width = eng::Screen::width(), height = eng::Screen::height();
    if (width <= 0 || height <= 0) return nullptr;
    scale = std::max(1, scale);
    while (scale > 1 && std::max(width, height) * scale > kMaxPictureSide) --scale;
    auto target = std::make_shared<eng::RenderTexture>(width * scale, height * scale, 24);
    // The cameras that draw onto the screen draw, in their order, into the picture.
    for (eng::Camera* camera : eng::Camera::allCameras()) {
        if (camera->targetTexture) continue;
        camera->targetTexture = target;
        camera->render();
        camera->targetTexture = nullptr;
    }
    std::unique_ptr<eng::Texture> picture = target->readPixels(eng::TextureFormat::RGB24);
    if (picture) eng::ui::drawInterfaceOver(*picture);
    return picture;
}

std::string screenshot::FileName(double gameSeconds) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", std::max(0.0, gameSeconds));
    return std::string("shot_") + seconds + ".png";
}

std::filesystem::path screenshot::TakePicture() {
    std::unique_ptr<eng::Texture> picture = PictureOfScreen(2);
    if (!picture) {
        eng::logWarning("no picture of the screen: nothing is drawn in this run");
        return {};
    }
    std::filesystem::path file = userFolder("Screenshots") / FileName(eng::Time::time());
    try {
        eng::writeFileInBackground(eng::encodeImage(*picture, eng::ImageFormat::Png), file);
    } catch (const std::exception& e) {
        eng::logWarning("cannot encode the picture " + file.string() + ": " + e.what());
        return {};
    }
    return file;
}

void screenshot::onUpdate() {
    // A space typed into a name is not a request for a picture.
    if (eng::ui::TextField::focused()) return;
    if (eng::InputState::instance().keyDown(eng::Key::Space)) TakePicture();
}

}  // namespace Quillmoor

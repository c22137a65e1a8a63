#include "core/shell/screenshot_maker.h"

#include <algorithm>
#include <cctype>

#include "core/files/file_name.h"
#include "core/files/user_files.h"
#include "engine/render/camera.h"
#include "engine/render/capture.h"
#include "engine/render/image_codec.h"
#include "engine/render/render_texture.h"
#include "engine/scene/fields.h"
#include "engine/scene/game_object.h"
#include "engine/util/log.h"

QM_ENUM_NAMES(Quillmoor::ScreenshotMaker::Format, "RAW", "JPG", "PNG", "PPM");

namespace Quillmoor {

QM_COMPONENT_TYPE(ScreenshotMaker, eng::ExecutionOrder::Default,
                  f("captureWidth", &ScreenshotMaker::captureWidth);
                  f("captureHeight", &ScreenshotMaker::captureHeight);
                  f("hiddenObject", &ScreenshotMaker::hiddenObject);
                  f("optimizeForManyScreenshots", &ScreenshotMaker::optimizeForManyScreenshots);
                  f("format", &ScreenshotMaker::format); f("counter", &ScreenshotMaker::counter);
                  f("captureScreenshot", &ScreenshotMaker::captureScreenshot);
                  f("captureVideo", &ScreenshotMaker::captureVideo);
                  f("levelName", &ScreenshotMaker::levelName));

namespace {
constexpr int kMaxCaptureSide = 8192;
}

void ScreenshotMaker::CaptureScreenshot(const std::string& name) {
    levelName = name;
    captureScreenshot = true;
    gameObject().setActive(true);
    // From now on the camera draws only into the picture, never onto the screen.
    ensureBuffers();
}

std::string ScreenshotMaker::FormatExtension(Format format) {
    std::string name{eng::EnumNames<Format>::names[static_cast<int>(format)]};
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

std::optional<std::filesystem::path> ScreenshotMaker::ScreenShotName(
    const std::string& name) const {
    FileNameCheck check = checkFileName(name);
    if (!check.ok()) {
        eng::logWarning("no capture written for \"" + name + "\": " + check.error);
        return std::nullopt;
    }
    return userFolder("Blueprints") / (check.name + "." + FormatExtension(format));
}

void ScreenshotMaker::onUpdate() {
    if (!captureScreenshot && !captureVideo) return;
    captureScreenshot = false;
    capture();
    if (!optimizeForManyScreenshots) releaseBuffers();
    if (!captureVideo) gameObject().setActive(false);
}

bool ScreenshotMaker::CaptureNow(const std::filesystem::path& file) {
    std::unique_ptr<eng::Texture> picture = drawPicture();
    bool written = picture && write(*picture, file);
    if (!optimizeForManyScreenshots) releaseBuffers();
    if (written) screenShot = std::move(picture);
    return written;
}

void ScreenshotMaker::onDisabled() {
    // Off between captures: the camera must not draw onto the screen meanwhile.
    if (auto* camera = getComponent<eng::Camera>();
        camera && camera->targetTexture == renderTexture)
        camera->targetTexture = nullptr;
}

void ScreenshotMaker::ensureBuffers() {
    auto* camera = getComponent<eng::Camera>();
    int width = std::clamp(captureWidth, 1, kMaxCaptureSide);
    int height = std::clamp(captureHeight, 1, kMaxCaptureSide);
    // A size set for this capture replaces the kept target.
    if (renderTexture && (renderTexture->width() != width || renderTexture->height() != height))
        releaseBuffers();
    if (!renderTexture) {
        rect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
        renderTexture = std::make_shared<eng::RenderTexture>(width, height, 24);
    }
    if (camera) camera->targetTexture = renderTexture;
}

void ScreenshotMaker::releaseBuffers() {
    onDisabled();
    renderTexture.reset();
    screenShot.reset();
}

std::unique_ptr<eng::Texture> ScreenshotMaker::drawPicture() {
    auto* camera = getComponent<eng::Camera>();
    if (!camera) return nullptr;
    ensureBuffers();
    eng::GameObject* hidden = hiddenObject.get();
    if (hidden) hidden->setActive(false);
    std::unique_ptr<eng::Texture> picture = eng::captureCamera(*camera, renderTexture);
    if (hidden) hidden->setActive(true);
    return picture;
}

bool ScreenshotMaker::write(const eng::Texture& picture, const std::filesystem::path& file) {
    auto imageFormat = static_cast<eng::ImageFormat>(static_cast<int>(format));
    try {
        // Encoded here; the thread gets only the finished bytes.
        eng::writeFileInBackground(eng::encodeImage(picture, imageFormat), file);
    } catch (const std::exception& e) {
        eng::logWarning("cannot encode the capture " + file.string() + ": " + e.what());
        return false;
    }
    counter += 1;
    return true;
}

void ScreenshotMaker::capture() {
    std::unique_ptr<eng::Texture> picture = drawPicture();
    if (!picture) {
        eng::logWarning("no capture for \"" + levelName + "\": nothing is drawn in this run");
        return;
    }
    std::optional<std::filesystem::path> file = ScreenShotName(levelName);
    if (!file) return;
    write(*picture, *file);
    screenShot = std::move(picture);
}

}  // namespace Quillmoor

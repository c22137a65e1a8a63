#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/math/rect.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {
class RenderTexture;
class Texture;
}  // namespace eng

namespace Quillmoor {

// The capture camera: on request (or every frame while `captureVideo` is on)
// it draws its object's camera into an offscreen picture, which shows the
// room and never the interface, and writes it into the blueprints folder
// under `levelName` on a thread of its own. It is off between captures.
class ScreenshotMaker : public eng::Component {
    QM_COMPONENT(ScreenshotMaker)
  public:
    enum class Format { RAW = 0, JPG = 1, PNG = 2, PPM = 3 };

    int captureWidth = 1920;
    int captureHeight = 1080;
    eng::Ref<eng::GameObject> hiddenObject;
    bool optimizeForManyScreenshots = true;
    Format format = Format::PPM;
    eng::Rect rect;
    std::shared_ptr<eng::RenderTexture> renderTexture;
    std::shared_ptr<eng::Texture> screenShot;
    int counter = 0;
    bool captureScreenshot = false;
    bool captureVideo = false;
    std::string levelName;

    void CaptureScreenshot(const std::string& name);
    // Draws the room now, between frames, and writes the picture to `file`
    // (atomically, on a thread of its own). False when nothing is drawn in
    // this run (no renderer) or the picture cannot be encoded.
    bool CaptureNow(const std::filesystem::path& file);
    // Where a capture named so goes, or none when the name cannot be a file name.
    std::optional<std::filesystem::path> ScreenShotName(const std::string& name) const;
    static std::string FormatExtension(Format format);

    void onUpdate() override;
    void onDisabled() override;

  private:
    void capture();
    std::unique_ptr<eng::Texture> drawPicture();
    bool write(const eng::Texture& picture, const std::filesystem::path& file);
    void ensureBuffers();
    void releaseBuffers();
};

}  // namespace Quillmoor

#include "creations/rooms/room_picture.h"

#include "core/camera/camera.h"
#include "core/shell/screenshot_maker.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace Quillmoor {
namespace {

constexpr const char* kCaptureCamera = "/ScreenshotCamera";

// For one picture the capture camera takes the picture's size and the view's
// place; other captures (blueprints) get theirs back afterwards.
class BorrowedCaptureCamera {
  public:
    BorrowedCaptureCamera(ScreenshotMaker& maker, eng::Camera& camera)
        : maker_(maker),
          camera_(camera),
          width_(maker.captureWidth),
          height_(maker.captureHeight),
          format_(maker.format),
          position_(camera.transform().position()),
          size_(camera.orthographicSize) {
        maker.captureWidth = kRoomPictureWidth;
        maker.captureHeight = kRoomPictureHeight;
        maker.format = ScreenshotMaker::Format::PNG;
        if (eng::Camera* view = Camera::ViewCamera()) {
            eng::Vec3 centre = view->transform().position();
            camera.transform().setPosition({centre.x, centre.y, position_.z});
            camera.orthographicSize = view->orthographicSize;
        }
    }
    ~BorrowedCaptureCamera() {
        maker_.captureWidth = width_;
        maker_.captureHeight = height_;
        maker_.format = format_;
        camera_.transform().setPosition(position_);
        camera_.orthographicSize = size_;
    }
    BorrowedCaptureCamera(const BorrowedCaptureCamera&) = delete;
    BorrowedCaptureCamera& operator=(const BorrowedCaptureCamera&) = delete;

  private:
    ScreenshotMaker& maker_;
    eng::Camera& camera_;
    int width_, height_;
    ScreenshotMaker::Format format_;
    eng::Vec3 position_;
    float size_;
};

}  // namespace

std::filesystem::path RoomPicturePath(const std::filesystem::path& roomFile) {
    std::filesystem::path picture = roomFile;
    picture.replace_extension(kRoomPictureExtension);
    return picture;
}

bool WriteRoomPicture(eng::Scene& scene, const std::filesystem::path& roomFile) {
    eng::GameObject* object = scene.find(kCaptureCamera);
    auto* maker = object ? object->getComponent<ScreenshotMaker>() : nullptr;
    auto* camera = object ? object->getComponent<eng::Camera>() : nullptr;
    if (!maker || !camera) return false;
    BorrowedCaptureCamera borrowed(*maker, *camera);
    return maker->CaptureNow(RoomPicturePath(roomFile));
}

}  // namespace Quillmoor

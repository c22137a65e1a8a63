#pragma once
#include "core/camera/camera_pointer.h"
#include "engine/math/vec.h"
#include "engine/render/camera.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace Quillmoor {

// The camera controller: pans the view by dragging and zooms it by pinching
// or with the wheel while the camera tool is selected and no tool is busy
// with the pointer. Keeps the main engine camera for everyone (ViewCamera)
// and the background and liquid cameras at its zoom. Sits on the main
// camera's object, beside the camera rig that does the moving.
class Camera : public eng::Component {
    QM_COMPONENT(Camera)
  public:
    eng::Ref<eng::Camera> BackgroundCamera;
    eng::Ref<eng::Camera> WaterCamera1;
    eng::Ref<eng::Camera> WaterCamera2;

    float _zoomMinBound = 1;
    float _zoomMaxBound = 13.5f;
    eng::Vec3 _cameraPositionBeforeInput;
    eng::Vec3 _inputScreenPosition;
    int _dragPreviousFingerId = -1;
    bool _isBeingDragged = false;

    // The main camera, stored when a controller is created.
    static eng::Camera* ViewCamera() { return _storedViewCamera.get(); }
    // Forgets the main camera, as before any controller was created.
    static void ResetStatics() { _storedViewCamera.reset(); }

    // Zooms by `step` world units of half-height (positive shows more).
    void Zoom(float step);
    void SetDragStartingPoint();

    void onCreated() override;
    void onUpdate() override;

  private:
    void zoomFromInput();
    void drag();
    eng::Vec3 pointerScreenPosition() const;

    static inline eng::Ref<eng::Camera> _storedViewCamera;
    CameraPointerReader reader_;
    CameraPointer pointer_;
};

}  // namespace Quillmoor

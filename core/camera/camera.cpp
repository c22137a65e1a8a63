#include "core/camera/camera.h"

#include "core/camera/camera_gate.h"
#include "core/input/busy_flags.h"
#include "engine/camera/camera_rig.h"
#include "engine/scene/fields.h"
#include "engine/time/time.h"
#include "engine/window/screen.h"

namespace Quillmoor {
namespace {

// The tools let it move (camera tool on, grab tool holding nothing) and none is dragging.
bool cameraMayMove() {
    return CameraGate::Open() && !BusyFlags::Any(BusyFlags::HoldsCamera);
}

}  // namespace

QM_COMPONENT_TYPE(Camera, eng::ExecutionOrder::Default,
                  f("BackgroundCamera", &Camera::BackgroundCamera);
                  f("WaterCamera1", &Camera::WaterCamera1);
                  f("WaterCamera2", &Camera::WaterCamera2);
                  f("_zoomMinBound", &Camera::_zoomMinBound);
                  f("_zoomMaxBound", &Camera::_zoomMaxBound);
                  f("_cameraPositionBeforeInput", &Camera::_cameraPositionBeforeInput);
                  f("_inputScreenPosition", &Camera::_inputScreenPosition);
                  f("_dragPreviousFingerId", &Camera::_dragPreviousFingerId);
                  f("_isBeingDragged", &Camera::_isBeingDragged));

void Camera::onCreated() {
    _storedViewCamera = eng::Camera::main();
}

void Camera::onUpdate() {
    pointer_ = reader_.read();
    eng::Camera* view = ViewCamera();
    if (view && BackgroundCamera) BackgroundCamera->orthographicSize = view->orthographicSize;
    if (!cameraMayMove()) {
        _isBeingDragged = false;
        return;
    }
    if (!pointer_.overUI) zoomFromInput();
    if (!_isBeingDragged && !pointer_.overUI && pointer_.down) {
        _isBeingDragged = true;
        SetDragStartingPoint();
    }
    if (_isBeingDragged) {
        drag();
        const bool ended = pointer_.touchScreen ? pointer_.touches.empty() : pointer_.up;
        if (ended) _isBeingDragged = false;
    }
}

void Camera::zoomFromInput() {
    if (pointer_.touchScreen) {
        if (pointer_.touches.size() != 2) return;
        const CameraPointer::Touch& a = pointer_.touches[0];
        const CameraPointer::Touch& b = pointer_.touches[1];
        // Fingers moving apart were closer a moment ago: a negative step zooms in.
        float before = eng::distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
        float now = eng::distance(a.position, b.position);
        Zoom((before - now) * eng::Time::unscaledDeltaTime());
        return;
    }
    const eng::Vec2 p = pointer_.position;
    const bool onScreen =
        p.x >= 0 && p.x <= eng::Screen::width() && p.y >= 0 && p.y <= eng::Screen::height();
    if (onScreen && pointer_.scrollWheel != 0) Zoom(-pointer_.scrollWheel);
}

void Camera::drag() {
    eng::Camera* view = ViewCamera();
    if (!pointer_.hold || !view) return;
    if (pointer_.touchScreen && !pointer_.touches.empty() &&
        pointer_.touches.front().fingerId != _dragPreviousFingerId)
        SetDragStartingPoint();
    // The world point that was under the pointer when the drag began stays under it.
    eng::Vec2 now = view->screenToWorldPoint(pointerScreenPosition()).xy();
    eng::Vec2 start = view->screenToWorldPoint(_inputScreenPosition).xy();
    eng::Vec2 target = _cameraPositionBeforeInput.xy() - (now - start);
    if (eng::CameraRig* rig = eng::CameraRig::instance())
        rig->moveCameraInstantlyToPosition(target);
}

eng::Vec3 Camera::pointerScreenPosition() const {
    return eng::Vec3{pointer_.position, 0};
}

void Camera::SetDragStartingPoint() {
    _dragPreviousFingerId =
        pointer_.touchScreen && !pointer_.touches.empty() ? pointer_.touches.front().fingerId : -1;
    _inputScreenPosition = pointerScreenPosition();
    _cameraPositionBeforeInput = transform().position();
}

void Camera::Zoom(float step) {
    if (eng::CameraRig* rig = eng::CameraRig::instance())
        rig->zoom(step, 0, eng::EaseType::EaseInOut);
    eng::Camera* view = ViewCamera();
    if (!view) return;
    // Left just inside a bound rather than on it.
    if (view->orthographicSize < _zoomMinBound) view->orthographicSize = _zoomMinBound + 0.01f;
    if (view->orthographicSize > _zoomMaxBound) view->orthographicSize = _zoomMaxBound - 0.01f;
    if (WaterCamera1) WaterCamera1->orthographicSize = view->orthographicSize;
    if (WaterCamera2) WaterCamera2->orthographicSize = view->orthographicSize;
}

}  // namespace Quillmoor

#pragma once
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {
class LineRenderer;
class RigidBody;
}  // namespace eng

namespace Quillmoor {

// What the spring and piston tools share: press on a body, drag to another
// and let go to join the two points. While the drag lasts the tool's busy
// flag is set: the camera stands still and the grabber lets go.
class LinkTool : public eng::Component {
    QM_COMPONENT(LinkTool)
  public:
    eng::Ref<eng::RigidBody> ChosenBody;
    // In ChosenBody's space.
    eng::Vec2 _chosenBodyPoint;
    eng::Ref<eng::LineRenderer> _lineRenderer;

    void onCreated() override;
    void onDisabled() override;
    void onUpdate() override;

  protected:
    virtual bool& busyFlag() const = 0;
    // Adds the element to the first body's object and builds it.
    virtual void makeLink(eng::RigidBody& first, eng::Vec2 firstPoint, eng::RigidBody& second,
                          eng::Vec2 secondPoint) = 0;

  private:
    void choose();
    void drawPreview();
    void finish();
    void hidePreview();
};

}  // namespace Quillmoor

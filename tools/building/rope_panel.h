#pragma once
#include <string>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/template_ref.h"

namespace eng {
class Collider;
class GameObject;
class LineRenderer;
class RigidBody;
}  // namespace eng

namespace Quillmoor {

// The rope tool: press on a body, drag to another and let go to tie them
// with a rope of the chosen kind. While the tool is open nothing is grabbed.
class RopePanel : public eng::Component {
    QM_COMPONENT(RopePanel)
  public:
    static inline eng::Ref<RopePanel> Instance;
    static inline bool IsBuilding = false;
    // Lasts until the application ends.
    static inline bool _messageShown = false;
    // Kept equal to the tool being open, so grabs wait while it is.
    static inline bool _isOpen = false;
    static void ResetStatics();

    eng::Ref<eng::GameObject> HoldAndDragToBuildMessage;
    eng::TemplateRef RopeTemplate{"Construction/Rope"};
    eng::Ref<eng::RigidBody> _startRigidBody;
    eng::Ref<eng::Collider> _startCollider;
    eng::Ref<eng::Collider> _endCollider;
    eng::Vec3 _startOffset;
    eng::Ref<eng::LineRenderer> _lineRenderer;
    eng::Ref<eng::GameObject> PanelToHideWhileBuilding;

    // Bound to the buttons that choose the kind of rope.
    void SetTemplate(const std::string& templatePath);

    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;
    void onUpdate() override;

  private:
    void startDrag();
    void drawPreview();
    void finishDrag();
    void endDrag();
    bool makeRope();
    void showHint(bool show);
};

}  // namespace Quillmoor

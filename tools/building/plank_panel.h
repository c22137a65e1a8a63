#pragma once
#include <string>
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/template_ref.h"

namespace eng {
class BoxCollider;
class SpriteRenderer;
}  // namespace eng

namespace Quillmoor {

// The plank tool: press on empty room and drag to draw a plank, metal beam or
// glass pane from the press to the pointer; releasing finishes it. The camera
// and new grabs stand still during the drag.
class PlankPanel : public eng::Component {
    QM_COMPONENT(PlankPanel)
  public:
    static constexpr float kMinLength = 0.1f;

    static inline eng::Ref<PlankPanel> Instance;
    static inline bool IsBuilding = false;
    static inline bool _messageShown = false;
    static void ResetStatics();

    eng::Ref<eng::GameObject> HoldAndDragToBuildMessage;
    eng::TemplateRef PlankTemplate;
    eng::Ref<eng::GameObject> _plankInstance;
    eng::Ref<eng::SpriteRenderer> _plankRenderer;
    eng::Vec2 _creationPoint;
    std::vector<eng::Ref<eng::BoxCollider>> _colliders;
    eng::Ref<eng::GameObject> PanelToHideWhileBuilding;

    // Bound to the kind buttons, each passing its template's resource path.
    void SetTemplate(const std::string& templatePath);

    void onEnabled() override;
    void onDisabled() override;
    void onUpdate() override;

  private:
    void startBuilding(eng::Vec2 at);
    void stretchTo(eng::Vec2 pointer);
    void finish(eng::Vec2 pointer);
    void stopBuilding();
};

}  // namespace Quillmoor

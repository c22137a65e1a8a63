#pragma once
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/template_ref.h"

namespace Quillmoor {

// The screw-joint tool: a press drops a connector (screw or hinge) at the
// pointer, which joins what lies under it on its first frame.
class ScrewJointPanel : public eng::Component {
    QM_COMPONENT(ScrewJointPanel)
  public:
    static inline bool _messageShown = false;
    static void ResetStatics() { _messageShown = false; }

    eng::TemplateRef JointTemplate;
    eng::Ref<eng::GameObject> Message;
    // The bar of kind buttons, the chosen one lit.
    eng::Ref<eng::GameObject> _kinds;

    // Bound to the kind buttons, each passing its connector's resource path.
    void SetTemplate(const std::string& templatePath);

    void onEnabled() override;
    void onDisabled() override;
    void onUpdate() override;
};

}  // namespace Quillmoor

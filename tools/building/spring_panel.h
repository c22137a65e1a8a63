#pragma once
#include "tools/building/link_tool.h"

namespace Quillmoor {

// The spring tool, and with IsFixed the fixed-spring tool.
class SpringPanel : public LinkTool {
    QM_COMPONENT(SpringPanel)
  public:
    static inline bool IsBusy = false;
    // Set up with the tool object.
    bool IsFixed = false;

  protected:
    bool& busyFlag() const override { return IsBusy; }
    void makeLink(eng::RigidBody& first, eng::Vec2 firstPoint, eng::RigidBody& second,
                  eng::Vec2 secondPoint) override;
};

// The piston tool, and with IsAutomatic the automatic-piston tool.
class PistonPanel : public LinkTool {
    QM_COMPONENT(PistonPanel)
  public:
    static inline bool IsBusy = false;
    bool IsAutomatic = false;

  protected:
    bool& busyFlag() const override { return IsBusy; }
    void makeLink(eng::RigidBody& first, eng::Vec2 firstPoint, eng::RigidBody& second,
                  eng::Vec2 secondPoint) override;
};

}  // namespace Quillmoor

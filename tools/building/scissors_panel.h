#pragma once
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {
class GameObject;
class LineRenderer;
}  // namespace eng

namespace Quillmoor {

// The scissors: drag a line across ropes, springs and pistons and let go to
// cut every one it crosses.
class ScissorsPanel : public eng::Component {
    QM_COMPONENT(ScissorsPanel)
  public:
    static inline bool IsBusy = false;
    // Lasts until the application ends.
    static inline bool _messageShown = false;
    static void ResetStatics();

    eng::Ref<eng::GameObject> Message;
    eng::Vec2 _downPoint, _upPoint;
    // The cut as it is dragged, if the tool object has a line.
    eng::Ref<eng::LineRenderer> _lineRenderer;

    // Whether the closed segments p1-p2 and p3-p4 meet; parallel ones never do.
    static bool FasterLineSegmentIntersection(eng::Vec2 p1, eng::Vec2 p2, eng::Vec2 p3,
                                              eng::Vec2 p4);
    // Cuts everything the segment crosses; how many were cut.
    int Cut(eng::Vec2 from, eng::Vec2 to);

    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;
    void onUpdate() override;

  private:
    void showHint(bool show);
    void cutOne();
};

}  // namespace Quillmoor

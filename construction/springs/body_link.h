#pragma once
#include <string>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {
class GameObject;
class LineRenderer;
class RigidBody;
class SliderJoint;
}  // namespace eng

namespace Quillmoor {

class TimeStamper;

// What springs and pistons share: two bodies joined at a point of each, the
// joints living on the first body's object, and a straight textured line
// between the points on an object of its own. The link goes as soon as either
// body is gone or switched off, and takes everything it made with it.
class BodyLink : public eng::Component {
    QM_COMPONENT(BodyLink)
  public:
    eng::Ref<TimeStamper> Stamp;
    eng::Ref<eng::RigidBody> rb1, rb2;
    // The two points, in the spaces of rb1 and rb2.
    eng::Vec2 p1, p2;
    eng::Ref<eng::LineRenderer> _lineRenderer;
    eng::Ref<eng::GameObject> _lineRendererContainer;

    // Closer points than this make no link.
    static constexpr float kShortest = 0.01f;
    // Whether two bodies and their points can be linked at all.
    static bool CanLink(const eng::RigidBody* first, eng::Vec2 firstPoint,
                        const eng::RigidBody* second, eng::Vec2 secondPoint);

    eng::Vec2 firstWorldPoint() const;
    eng::Vec2 secondWorldPoint() const;

    void onCreated() override;
    void onLateUpdate() override;
    void onDestroyed() override;

  protected:
    // Stores the bodies and points and stamps the object; false, with the
    // component on its way out, when they cannot be linked.
    bool begin(eng::RigidBody* first, eng::Vec2 firstPoint, eng::RigidBody* second,
               eng::Vec2 secondPoint);
    void styleLine(float width, const std::string& material, eng::Color color);
    // The slider's line follows what the first body is, where that matters.
    void alignSlider(eng::SliderJoint& slider) const;
    virtual const char* containerName() const { return "Link LineRenderer"; }
    virtual void destroyJoints() {}
};

}  // namespace Quillmoor

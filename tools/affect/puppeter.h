#pragma once
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace eng {
class RigidBody;
}

namespace Quillmoor {

// The motion recorder on a body: from Started() until the pointer lets go it
// records the body's pose once per physics step of frame time; afterwards it
// moves the body along the recording, step by step, over and over.
class Puppeter : public eng::Component {
    QM_COMPONENT(Puppeter)
  public:
    struct Frame {
        float time = 0;
        eng::Vec2 position;
        float rotation = 0;  // degrees
    };

    eng::Ref<eng::RigidBody> _rigidbody2D;
    std::vector<Frame> frames;
    float _time = 0;
    bool _started = false;

    void Started();

    void onCreated() override;
    void onUpdate() override;
    void onPhysicsStep() override;

  private:
    void record(eng::RigidBody& body);
    void play(eng::RigidBody& body);
};

}  // namespace Quillmoor

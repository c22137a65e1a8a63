#include "tools/affect/puppeter.h"

#include <algorithm>

#include "core/input/input.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/fields.h"
#include "engine/time/time.h"

namespace eng {

template <>
struct FieldCodec<Quillmoor::Puppeter::Frame> {
    using Frame = Quillmoor::Puppeter::Frame;
    static json save(const Frame& f, const FieldWriteContext& ctx) {
        return {{"time", f.time},
                {"position", FieldCodec<Vec2>::save(f.position, ctx)},
                {"rotation", f.rotation}};
    }
    static void load(Frame& f, const json& j, const FieldReadContext& ctx) {
        if (!j.is_object() || !j.contains("time") || !j.contains("position") ||
            !j.contains("rotation"))
            detail::fieldTypeError("{\"time\", \"position\", \"rotation\"}", j);
        FieldCodec<float>::load(f.time, j["time"], ctx);
        FieldCodec<Vec2>::load(f.position, j["position"], ctx);
        FieldCodec<float>::load(f.rotation, j["rotation"], ctx);
    }
};

}  // namespace eng

namespace Quillmoor {

QM_COMPONENT_TYPE(Puppeter, eng::ExecutionOrder::Default,
                  f("_rigidbody2D", &Puppeter::_rigidbody2D);
                  f("frames", &Puppeter::frames); f("_time", &Puppeter::_time);
                  f("_started", &Puppeter::_started));

void Puppeter::onCreated() {
    _rigidbody2D = getComponent<eng::RigidBody>();
}

void Puppeter::Started() {
    frames.clear();
    _started = true;
    _time = 0;
}

void Puppeter::onUpdate() {
    eng::RigidBody* body = _rigidbody2D.get();
    if (!_started || !body) return;
    record(*body);
    if (Input::Up) {
        _started = false;
        _time = 0;
    }
}

// One frame at the start, then one each time a physics step's worth of
// frame time has gone by since the last.
void Puppeter::record(eng::RigidBody& body) {
    auto take = [&] { frames.push_back({_time, body.position(), body.rotation()}); };
    if (_time == 0 && frames.empty()) take();
    float next = frames.back().time + eng::Time::fixedDeltaTime();
    if (_time < next) _time += eng::Time::deltaTime();
    if (_time >= next) take();
}

void Puppeter::onPhysicsStep() {
    eng::RigidBody* body = _rigidbody2D.get();
    if (_started || frames.empty() || !body) return;
    play(*body);
}

void Puppeter::play(eng::RigidBody& body) {
    if (_time == 0) {
        // Back at the start, without the speed it had at the end.
        body.setPosition(frames.front().position);
        body.setRotation(frames.front().rotation);
        body.setVelocity({});
        body.setAngularVelocity(0);
    } else {
        auto at = std::find_if(frames.begin(), frames.end(),
                               [this](const Frame& f) { return f.time >= _time; });
        if (at == frames.end()) at = frames.end() - 1;
        body.movePosition(at->position);
        body.moveRotation(at->rotation);
    }
    _time += eng::Time::fixedDeltaTime();
    if (_time > frames.back().time) _time = 0;
}

}  // namespace Quillmoor

#pragma once
// Box2D 2.4 looks for the time of impact of every contact between a moving
// body and a static or kinematic one, and scans all contacts again for each
// impact it finds, so a pile on the floor pays for it every step although
// nothing in it moves fast enough to pass through anything. Once a body's
// island is solved, its contacts sit that pass out where it would do nothing
// or need not: with other dynamic bodies when neither is a bullet (Box2D
// skips those itself, but only after looking), and with static bodies when
// the body is no bullet, has moved less than half its thinnest extent a step
// for a few steps in a row (so the solver's own contacts stop it at whatever
// it meets, and a landing is left to the pass) and is not pressed into the
// static body deeper than the pass would let it. They take
// part again right after the step, so nothing else sees the difference.
#include <box2d/box2d.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace eng {
class RigidBody;
}

namespace eng::detail {

class ContinuousGate {
  public:
    void beginStep(float dt);
    // The solver is done with the island of this touching contact.
    void solved(b2Contact& contact);
    void endStep();

  private:
    void close(b2Contact& contact);
    void closeApartPairs(b2World& world);
    void settleIsland(b2Body& body);
    void settle(b2Body& body, RigidBody& owner);
    bool askForIsland(b2Body& start);
    bool settleOnce(b2Body& body);
    static void askForRecord(b2Body& body);
    static float motionInStep(const RigidBody& owner, const b2Body& body, float dt);

    float dt_ = 0;
    std::uint32_t step_ = 0;
    bool apartPairsClosed_ = false;
    std::vector<b2Contact*> closed_;
    std::vector<b2Body*> island_;
    // Bodies met on the way ahead, with the one each was reached from.
    std::vector<std::pair<b2Body*, b2Body*>> ahead_;
};

}  // namespace eng::detail

#include "items/activator/car_key.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/fields.h"
#include "ragdoll/hands/arm.h"
#include "tests/ragdoll/game_fixture.h"

namespace items_test {
using namespace Quillmoor;

// A stand-in for a vehicle's driver's seat that remembers who sits in it.
class SeatStandIn : public eng::Component, public IDriverSeat {
    QM_COMPONENT(SeatStandIn)
  public:
    eng::Ref<Stickman> Driver;
    int GetOuts = 0;
    void GetIn(Stickman& driver) override { Driver = &driver; }
    void GetOut() override {
        Driver.reset();
        ++GetOuts;
    }
};
QM_COMPONENT_TYPE(SeatStandIn, 0, f("GetOuts", &SeatStandIn::GetOuts));

class CarKeyTest : public ragdoll_test::GameTest {
  protected:
    CarKeyTest() : GameTest("qm_car_key_test") {}

    // A key with a wire tip of its own, and a "vehicle" whose child part holds the seat.
    CarKey& key(eng::Vec2 at) {
        eng::GameObject* k = scene().createObject("Car Key");
        k->transform().setPosition(at);
        k->addComponent<eng::RigidBody>()->setGravityScale(0);
        k->addComponent<eng::CircleCollider>()->setIsTrigger(true);
        return *k->addComponent<CarKey>();
    }
    SeatStandIn& vehicle(eng::Vec2 at) {
        eng::GameObject* car = scene().createObject("Vehicle");
        car->transform().setPosition(at);
        car->addComponent<eng::RigidBody>()->setGravityScale(0);
        auto* seat = car->addComponent<SeatStandIn>();
        eng::GameObject* door = scene().createObject("Door", &car->transform());
        door->addComponent<eng::BoxCollider>()->setSize({1, 1});
        return *seat;
    }
};

TEST_F(CarKeyTest, TouchingAVehicleSelectsItAndUsesSeatAndUnseatTheHolder) {
    Stickman& s = spawnStickman();
    SeatStandIn& seat = vehicle({4, 3});
    CarKey& k = key({4, 3});
    frames(3);
    EXPECT_EQ(k._vehicle.get(), &seat) << "found from the touched part upwards";
    k.Use();
    EXPECT_FALSE(seat.Driver) << "lying on the ground, nobody to seat";
    k.Hand = s.FrontArm->Hand;
    k.Use();
    EXPECT_EQ(seat.Driver.get(), &s);
    EXPECT_TRUE(k._isIn);
    k.Use();
    EXPECT_FALSE(seat.Driver);
    EXPECT_EQ(seat.GetOuts, 1);
    EXPECT_FALSE(k._isIn);
}

TEST_F(CarKeyTest, WithoutAVehicleTheKeyDoesNothing) {
    Stickman& s = spawnStickman();
    CarKey& k = key({-4, 3});
    frames(3);
    k.Hand = s.FrontArm->Hand;
    k.Use();
    EXPECT_FALSE(k._isIn);
}

}  // namespace items_test

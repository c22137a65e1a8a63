#include <gtest/gtest.h>

#include "engine/scene/fields.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace {

class Plain : public eng::Component {
    QM_COMPONENT(Plain)
};
QM_COMPONENT_TYPE(Plain, eng::ExecutionOrder::Default, );

class Sealed final : public eng::Component {
    QM_COMPONENT(Sealed)
};
QM_COMPONENT_TYPE(Sealed, eng::ExecutionOrder::Default, );

class Other final : public eng::Component {
    QM_COMPONENT(Other)
};
QM_COMPONENT_TYPE(Other, eng::ExecutionOrder::Default, );

// Final, but answers to the type of the class it comes from.
class SealedPlain final : public Plain {};

struct ComponentLookupTest : ::testing::Test {
    void SetUp() override { eng::Time::reset(); }
    eng::Scene scene;
    eng::GameObject* object = scene.createObject("A");
};

TEST_F(ComponentLookupTest, LookupsFollowComponentsThatComeAndGo) {
    auto* plain = object->addComponent<Plain>();
    auto* first = object->addComponent<Sealed>();
    auto* other = object->addComponent<Other>();
    auto* second = object->addComponent<Sealed>();
    EXPECT_EQ(object->getComponent<Sealed>(), first);
    EXPECT_EQ(object->getComponents<Sealed>(), (std::vector<Sealed*>{first, second}));

    scene.destroy(first);
    scene.frame(0.01f);
    EXPECT_EQ(object->getComponent<Sealed>(), second);
    EXPECT_EQ(object->getComponent<Other>(), other);
    EXPECT_EQ(object->getComponent<Plain>(), plain);

    scene.destroy(plain);
    scene.frame(0.01f);
    auto* third = object->addComponent<Sealed>();
    EXPECT_EQ(object->getComponent<Plain>(), nullptr);
    EXPECT_EQ(object->getComponent<Other>(), other);
    EXPECT_EQ(object->getComponents<Sealed>(), (std::vector<Sealed*>{second, third}));

    eng::GameObject* child = scene.createObject("B", &object->transform());
    auto* below = child->addComponent<Sealed>();
    EXPECT_EQ(object->getComponentsInChildren<Sealed>(),
              (std::vector<Sealed*>{second, third, below}));
}

TEST_F(ComponentLookupTest, ABaseClassTypeDoesNotPassForTheFinalClassBuiltOnIt) {
    auto* plain = object->addComponent<Plain>();
    EXPECT_EQ(object->getComponent<SealedPlain>(), nullptr);
    auto* sealed = object->addComponent<SealedPlain>();
    EXPECT_EQ(object->getComponent<SealedPlain>(), sealed);
    EXPECT_EQ(object->getComponent<Plain>(), plain);
}

}  // namespace

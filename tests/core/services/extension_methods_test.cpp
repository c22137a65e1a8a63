#include <gtest/gtest.h>

#include "core/services/extension_methods.h"
#include "core/services/retain_initial_scale.h"
#include "core/services/utils.h"
#include "engine/scene/scene.h"
#include "tests/support/recorder.h"

using namespace Quillmoor;

namespace {

struct ExtensionMethodsTest : ::testing::Test {
    eng::Scene scene;
};

TEST_F(ExtensionMethodsTest, FlipMirrorsAndIsSeenInTheWorldScale) {
    eng::GameObject* root = scene.createObject("Root");
    eng::GameObject* child = scene.createObject("Child", &root->transform());
    ExtensionMethods::Flip(root->transform());
    EXPECT_EQ(root->transform().localScale(), (eng::Vec3{-1, 1, 1}));
    EXPECT_TRUE(ExtensionMethods::IsFlippedWorld(child->transform()));
    ExtensionMethods::Flip(child->transform());
    EXPECT_FALSE(ExtensionMethods::IsFlippedWorld(child->transform()));
}

TEST_F(ExtensionMethodsTest, GetPathOfARootIsSlashAndItsName) {
    eng::GameObject* root = scene.createObject("Root");
    eng::GameObject* child = scene.createObject("Child", &root->transform());
    EXPECT_EQ(ExtensionMethods::GetPath(root->transform()), "/Root");
    EXPECT_EQ(ExtensionMethods::GetPath(child->transform()), "/Root/Child");
}

TEST_F(ExtensionMethodsTest, ScaleBypassChildrenKeepsRetainingChildrenAtTheirWorldSize) {
    eng::GameObject* root = scene.createObject("Root");
    eng::GameObject* holder = scene.createObject("Holder", &root->transform());
    eng::GameObject* label = scene.createObject("Label", &holder->transform());
    label->transform().setLocalScale({0.5f, 0.5f, 1});
    label->setActive(false);
    label->addComponent<RetainInitialScale>();
    label->setActive(true);
    ExtensionMethods::ScaleBypassChildren(root->transform(), {2, 4});
    EXPECT_EQ(root->transform().localScale(), (eng::Vec3{2, 4, 0}));
    EXPECT_FLOAT_EQ(label->transform().lossyScale().x, 0.5f);
    EXPECT_FLOAT_EQ(label->transform().lossyScale().y, 0.5f);
    // A mirrored parent gives 0 rather than a flipped child.
    ExtensionMethods::ScaleBypassChildren(root->transform(), {-2, 4});
    EXPECT_EQ(label->transform().localScale().x, 0);
}

TEST_F(ExtensionMethodsTest, GetCopyOfCopiesDeclaredFieldsOfTheSameTypeOnly) {
    eng::GameObject* a = scene.createObject("A");
    eng::GameObject* b = scene.createObject("B");
    auto* from = a->addComponent<test::Recorder>();
    from->label = "copied";
    from->number = 9;
    from->target = b;
    auto* to = b->addComponent<test::Recorder>();
    EXPECT_EQ(ExtensionMethods::GetCopyOf(*to, *from), to);
    EXPECT_EQ(to->label, "copied");
    EXPECT_EQ(to->number, 9);
    EXPECT_EQ(to->target.get(), b);
    auto* other = b->addComponent<RetainInitialScale>();
    EXPECT_EQ(ExtensionMethods::GetCopyOf(*other, *from), nullptr);
}

TEST(UtilsTest, MiddlePointIsTheMean) {
    EXPECT_EQ(Utils::GetMiddlePoint({{0, 0}, {2, 0}, {1, 3}}), (eng::Vec2{1, 1}));
    EXPECT_EQ(Utils::GetMiddlePoint({}), (eng::Vec2{}));
}

}  // namespace

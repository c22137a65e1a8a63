#include <gtest/gtest.h>

#include "engine/animation/curve_field.h"

namespace {

TEST(AnimationCurveTest, LinearAndClampedOutsideItsKeys) {
    auto c = eng::AnimationCurve::linear(0, 0, 1, 2);
    EXPECT_FLOAT_EQ(c.evaluate(0.5f), 1);
    EXPECT_FLOAT_EQ(c.evaluate(-1), 0);
    EXPECT_FLOAT_EQ(c.evaluate(3), 2);
}

TEST(AnimationCurveTest, SmoothCurvesPassThroughKeysAndLoopWraps) {
    eng::AnimationCurve c({{0, 0}, {1, 1}, {2, 0}});
    c.smoothTangents();
    EXPECT_FLOAT_EQ(c.evaluate(1), 1);
    EXPECT_GT(c.evaluate(0.5f), 0.4f);
    EXPECT_LT(c.evaluate(0.5f), 0.7f);
    c.postWrap = eng::AnimationCurve::Wrap::Loop;
    EXPECT_NEAR(c.evaluate(3), c.evaluate(1), 1e-5f);
}

TEST(AnimationCurveTest, LoadsFromAFieldValue) {
    eng::AnimationCurve c;
    eng::FieldReadContext ctx;
    eng::FieldCodec<eng::AnimationCurve>::load(c, eng::json::parse(R"([[0, 1], [1, 0]])"), ctx);
    EXPECT_EQ(c.keys().size(), 2u);
    EXPECT_FLOAT_EQ(c.evaluate(0), 1);
    EXPECT_THROW(eng::FieldCodec<eng::AnimationCurve>::load(c, eng::json::parse(R"([[0]])"), ctx),
                 eng::FieldError);
}

}  // namespace

namespace {

TEST(AnimationCurveTest, AddedKeysAreSmoothAndTheFirstAtATimeStays) {
    eng::AnimationCurve c;
    EXPECT_TRUE(c.addKey(0, 0));
    EXPECT_TRUE(c.addKey(2, 0));
    EXPECT_TRUE(c.addKey(1, 1));
    EXPECT_FALSE(c.addKey(1, 5));
    ASSERT_EQ(c.keys().size(), 3u);
    EXPECT_FLOAT_EQ(c.evaluate(1), 1);
    // Flat at the peak, so the curve does not overshoot it.
    EXPECT_LT(c.evaluate(0.9f), 1);
    EXPECT_LT(c.evaluate(1.1f), 1);
}

TEST(AnimationCurveTest, UnwrappedAnglesTurnTheShortWay) {
    eng::AnimationCurve c;
    c.addKey(0, 350);
    c.addKey(1, 10);
    c.unwrapAngles();
    EXPECT_FLOAT_EQ(c.keys()[1].value, 370);
    EXPECT_FLOAT_EQ(c.evaluate(0.5f), 360);
    c.addKey(2, -160);
    c.unwrapAngles();
    EXPECT_FLOAT_EQ(c.keys()[2].value, 200);
}

}  // namespace

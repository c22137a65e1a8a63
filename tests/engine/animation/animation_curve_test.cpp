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

#include <gtest/gtest.h>

#include <set>

#include "engine/util/random.h"

namespace {

TEST(RandomTest, FloatRangesIncludeBothEndsIntegerRangesExcludeTheUpper) {
    eng::Random::seed(3);
    float lo = 1, hi = 0;
    std::set<int> ints;
    for (int i = 0; i < 200000; ++i) {
        float f = eng::Random::range(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
        ints.insert(eng::Random::range(2, 5));
    }
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1 - 1e-4f);
    EXPECT_EQ(ints, (std::set<int>{2, 3, 4}));
    EXPECT_EQ(eng::Random::range(4, 4), 4);
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    eng::Random::seed(42);
    float a = eng::Random::value();
    int b = eng::Random::range(0, 1000);
    eng::Random::seed(42);
    EXPECT_EQ(a, eng::Random::value());
    EXPECT_EQ(b, eng::Random::range(0, 1000));
}

TEST(RandomTest, ChanceZeroNeverHundredAlways) {
    for (int i = 0; i < 1000; ++i) {
        EXPECT_FALSE(eng::Random::chance(0));
        EXPECT_TRUE(eng::Random::chance(100.001f));
    }
}

}  // namespace

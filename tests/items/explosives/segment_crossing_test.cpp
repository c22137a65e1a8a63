#include <gtest/gtest.h>

#include "items/explosives/segment_crossing.h"

namespace {

TEST(SegmentsCross, CrossingTouchingParallelAndApart) {
    struct Case {
        const char* name;
        eng::Vec2 p, q, a, b;
        bool cross;
    };
    for (Case c : {Case{"an X", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true},
                   Case{"an end point on the other", {0, 0}, {1, 0}, {1, -1}, {1, 1}, true},
                   Case{"ends meeting", {0, 0}, {1, 1}, {1, 1}, {2, 0}, true},
                   Case{"short of it", {0, 0}, {0.9f, 0}, {1, -1}, {1, 1}, false},
                   Case{"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false},
                   Case{"on one line, overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false},
                   Case{"beyond the other's end", {0, 0}, {2, 2}, {3, 0}, {2, 0.5f}, false}})
        EXPECT_EQ(Quillmoor::SegmentsCross(c.p, c.q, c.a, c.b), c.cross) << c.name;
}

}  // namespace

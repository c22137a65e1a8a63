#include <gtest/gtest.h>

#include "construction/ropes/curved_line.h"
#include "engine/render/line_renderer.h"
#include "tests/construction/rope_scene.h"

namespace construction_test {
using Quillmoor::CurvedLine;

struct Smoothing {
    const char* what;
    std::vector<eng::Vec3> points;
    float spacing;
    std::size_t count;
};

class SmoothLineTest : public ::testing::TestWithParam<Smoothing> {};

// Every given point is on the line, in order, with samples between them
// about `spacing` apart.
TEST_P(SmoothLineTest, PassesThroughEveryPointWithSamplesBetween) {
    const Smoothing& c = GetParam();
    std::vector<eng::Vec3> line = CurvedLine::SmoothLine(c.points, c.spacing);
    ASSERT_EQ(line.size(), c.count) << c.what;
    std::size_t next = 0;
    for (const eng::Vec3& p : line)
        if (next < c.points.size() && p == c.points[next]) ++next;
    EXPECT_EQ(next, c.points.size()) << c.what;
    for (const eng::Vec3& p : line) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SmoothLineTest,
    ::testing::Values(Smoothing{"none", {}, 0.1f, 0}, Smoothing{"one point", {{1, 2, 0}}, 0.1f, 1},
                      // 1 / 0.25 = 4: the point, three samples, the next point.
                      Smoothing{"two points", {{0, 0, 0}, {1, 0, 0}}, 0.25f, 5},
                      Smoothing{"a bend", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0.5f, 5},
                      Smoothing{"no spacing", {{0, 0, 0}, {1, 0, 0}}, 0, 2},
                      Smoothing{"far apart", {{0, 0, 0}, {1e5f, 0, 0}}, 0.01f, 1001}));

// The curve through a bend stays near the corner's sides, bulging smoothly.
TEST(SmoothLine, ACurveThroughABendIsSmoothNotJagged) {
    std::vector<eng::Vec3> line = CurvedLine::SmoothLine({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0.1f);
    for (std::size_t i = 1; i < line.size(); ++i)
        EXPECT_LT(eng::distance(line[i].xy(), line[i - 1].xy()), 0.2f) << i;
}

using CurvedLineTest = RopeScene;

TEST_F(CurvedLineTest, DrawsThroughItsObjectsAfterEachFrame) {
    eng::GameObject* holder = scene().createObject("Curve");
    auto* renderer = holder->addComponent<eng::LineRenderer>();
    auto* curve = holder->addComponent<CurvedLine>();
    curve->lineSegmentSize = 0.5f;
    for (eng::Vec2 at : {eng::Vec2{0, 2}, eng::Vec2{2, 3}, eng::Vec2{4, 2}}) {
        eng::GameObject* point = scene().createObject("Point");
        point->transform().setPosition(at);
        curve->linePoints.push_back(point);
    }
    frames(1);
    EXPECT_EQ(curve->linePointsPositions.size(), 3u);
    ASSERT_GT(renderer->positionCount(), 3);
    EXPECT_EQ(renderer->getPosition(0), (eng::Vec3{0, 2, 0}));
    EXPECT_EQ(renderer->points.back(), (eng::Vec3{4, 2, 0}));
    EXPECT_FLOAT_EQ(renderer->startWidth, 0.1f);
    EXPECT_FLOAT_EQ(renderer->endWidth, 0.1f);
}

}  // namespace construction_test

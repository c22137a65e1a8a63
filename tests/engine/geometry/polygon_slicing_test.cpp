#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/geometry/polygon_slicing.h"

namespace eng {
namespace {

const Polygon kSquare = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
// A U open at the top: a horizontal line through its arms crosses it four times.
const Polygon kU = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
const Polygon kL = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

float totalArea(const std::vector<Polygon>& pieces) {
    float a = 0;
    for (const Polygon& p : pieces) a += signedArea(p);
    return a;
}

TEST(PolygonSlicing, ALineSplitsConvexAndConcaveOutlinesIntoThePiecesOnEachSide) {
    struct Case {
        const char* what;
        Polygon polygon;
        Vec2 point, direction;
        std::size_t left, right;
    };
    const Case cases[] = {
        {"a square across its middle", kSquare, {1, 1}, {1, 0}, 1, 1},
        {"a square along a diagonal", kSquare, {0, 0}, {1, 1}, 1, 1},
        {"a square clockwise", {{0, 2}, {2, 2}, {2, 0}, {0, 0}}, {1, 1}, {0, 1}, 1, 1},
        {"a square the line misses", kSquare, {0, 5}, {1, 0}, 0, 1},
        {"a square along its edge", kSquare, {0, 0}, {1, 0}, 1, 0},
        {"a U through both arms", kU, {0, 2}, {1, 0}, 2, 1},
        {"a U below its gap", kU, {0, 0.5f}, {1, 0}, 1, 1},
        {"an L through its corner's arm", kL, {0.5f, 0}, {0, 1}, 1, 1},
        {"an L through the notch corner", kL, {0, 0}, {1, 1}, 1, 1},
    };
    for (const Case& c : cases) {
        LineSplit split = splitByLine(c.polygon, c.point, c.direction);
        EXPECT_EQ(split.left.size(), c.left) << c.what;
        EXPECT_EQ(split.right.size(), c.right) << c.what;
        std::vector<Polygon> all = split.left;
        all.insert(all.end(), split.right.begin(), split.right.end());
        EXPECT_NEAR(totalArea(all), std::fabs(signedArea(c.polygon)), 1e-4f) << c.what;
        for (const Polygon& piece : all) {
            EXPECT_GT(signedArea(piece), 0) << c.what << ": pieces come counter-clockwise";
            EXPECT_TRUE(isSimplePolygon(piece)) << c.what;
        }
        for (const Polygon& piece : split.left)
            EXPECT_GT(cross(c.direction, centroid(piece) - c.point), 0) << c.what;
        for (const Polygon& piece : split.right)
            EXPECT_LT(cross(c.direction, centroid(piece) - c.point), 0) << c.what;
    }
}

TEST(PolygonSlicing, WedgesAroundAPointInsideCoverTheOutlineOncePerRay) {
    struct Case {
        const char* what;
        Polygon polygon;
        Vec2 centre;
        std::vector<float> angles;
        std::size_t pieces;
    };
    const Case cases[] = {
        {"three cracks in a square", kSquare, {1, 1}, {10, 130, 250}, 3},
        {"seven cracks off centre", kSquare, {0.3f, 1.6f}, {0, 50, 100, 150, 210, 260, 310}, 7},
        {"two cracks make a line", kSquare, {1, 1}, {0, 180}, 2},
        {"a concave U whose wedge spans the gap", kU, {1.5f, 0.5f}, {0, 120, 240}, 4},
    };
    for (const Case& c : cases) {
        std::vector<Polygon> pieces = cutIntoWedges(c.polygon, c.centre, c.angles);
        EXPECT_EQ(pieces.size(), c.pieces) << c.what;
        EXPECT_NEAR(totalArea(pieces), std::fabs(signedArea(c.polygon)), 1e-4f) << c.what;
        for (const Polygon& piece : pieces) EXPECT_TRUE(isSimplePolygon(piece)) << c.what;
    }
}

TEST(PolygonSlicing, OutlinesThatCannotBeCutGiveNoPieces) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> angles = {0, 120, 240};
    struct Case {
        const char* what;
        Polygon polygon;
    };
    for (const Case& c : {Case{"no points", {}}, Case{"two points", {{0, 0}, {1, 1}}},
                          Case{"points on one line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
                          Case{"a bow tie crossing itself", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}},
                          Case{"a point that is no number", {{0, 0}, {1, 0}, {nan, 1}}},
                          Case{"a sliver of no width", {{0, 0}, {1, 0}, {1, 0}, {0, 0}}}}) {
        EXPECT_FALSE(isSimplePolygon(c.polygon)) << c.what;
        EXPECT_TRUE(cutIntoWedges(c.polygon, {0.5f, 0.5f}, angles).empty()) << c.what;
    }
    EXPECT_TRUE(cutIntoWedges(kSquare, {1, 1}, std::vector<float>{45}).empty()) << "one ray";
}

TEST(PolygonSlicing, APointWellInsideIsFoundForCentresOnOrOffTheOutline) {
    struct Case {
        const char* what;
        Polygon polygon;
        Vec2 wanted;
        bool keeps;
    };
    for (const Case& c :
         {Case{"inside already", kSquare, {1, 1}, true}, Case{"on an edge", kSquare, {1, 0}, false},
          Case{"far outside", kSquare, {10, -4}, false},
          Case{"in the notch of an L", kL, {1.5f, 1.5f}, false}}) {
        const Vec2 inside = pointInside(c.polygon, c.wanted, 0.05f);
        EXPECT_TRUE(containsPoint(c.polygon, inside)) << c.what;
        EXPECT_EQ(inside == c.wanted, c.keeps) << c.what;
    }
}

}  // namespace
}  // namespace eng

/*
 * Exercises an axis-aligned box stored as a centre and a full size, mostly against a shared cube
 * reaching 1 unit from the origin. Growing operations work on copies so that the shared cube stays
 * constant between tests. Point, box and ray queries then probe the faces, where inclusive and
 * exclusive comparisons would differ.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathExpect.h"
#include "platform/math/Bounds.h"

namespace hitch::platform {
namespace {

const Bounds kCube(Vector3::zero(), {2, 2, 2});  // -1..1 on every axis

TEST(BoundsTest, MinMaxEncapsulateExpand) {
    Bounds b;
    // The centre is the midpoint, (-1 + 3) / 2 = 1 on x, and the size is the difference, 3 - -1 =
    // 4.
    b.SetMinMax({-1, 0, 2}, {3, 4, 6});
    EXPECT_TRUE(Near(b.center, {1, 2, 4}));
    EXPECT_TRUE(Near(b.size(), {4, 4, 4}));

    Bounds e = kCube;
    e.Encapsulate(Vector3(3, 0, 0));
    EXPECT_TRUE(Near(e.min(), {-1, -1, -1}));
    EXPECT_TRUE(Near(e.max(), {3, 1, 1}));
    // The second argument is the full size, so this box spans -5.5 to -4.5 on y and only the lower
    // y limit moves.
    e.Encapsulate(Bounds({0, -5, 0}, {1, 1, 1}));
    EXPECT_TRUE(Near(e.min(), {-1, -5.5f, -1}));
    EXPECT_TRUE(Near(e.max(), {3, 1, 1}));

    Bounds x = kCube;
    // The amount is added to the whole size, so each face moves out by 1, not 2.
    x.Expand(2);
    EXPECT_TRUE(Near(x.size(), {4, 4, 4}));
    EXPECT_TRUE(Near(x.center, Vector3::zero()));
}

TEST(BoundsTest, ContainsIntersectsAndDistance) {
    EXPECT_TRUE(kCube.Contains({1, 1, 1}));  // faces count as inside
    EXPECT_TRUE(kCube.Contains({0, 0, 0}));
    EXPECT_FALSE(kCube.Contains({1.01f, 0, 0}));
    EXPECT_TRUE(kCube.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));  // touching faces
    EXPECT_TRUE(kCube.Intersects(Bounds({0, 0, 0}, {0.5f, 0.5f, 0.5f})));
    // The boxes touch on x, but y runs from 1.5 to 3.5 and clears the cube's top at 1; one
    // separated axis is enough.
    EXPECT_FALSE(kCube.Intersects(Bounds({2, 2.5f, 0}, {2, 2, 2})));

    EXPECT_TRUE(Near(kCube.ClosestPoint({3, 0.5f, -4}), {1, 0.5f, -1}));
    EXPECT_TRUE(Near(kCube.ClosestPoint({0.2f, 0.3f, 0.4f}), {0.2f, 0.3f, 0.4f}));
    EXPECT_FLOAT_EQ(kCube.SqrDistance({3, 0, 0}), 4);
    // The point is 1 outside on x, 2 outside on y and level with the face on z, so 1 + 4 + 0 = 5.
    EXPECT_FLOAT_EQ(kCube.SqrDistance({2, 3, 1}), 5);
    EXPECT_EQ(kCube.SqrDistance({0.5f, 0, 0}), 0.0f);
}

TEST(BoundsTest, IntersectRay) {
    struct Case {
        Vector3 origin, direction;
        bool hit;
        float distance;
    };
    const float diag = Vector3(2, 2, 0).magnitude();
    // The diagonal ray enters at (-1, -1, 0), a length of sqrt(8) from its origin. The last ray
    // only reaches x = -1 when y is already 4, so it passes over the cube.
    const Case cases[] = {
        {{-5, 0, 0}, Vector3::right(), true, 4},
        {{0, 0, 0}, Vector3::up(), true, 0},                       // from inside
        {{-5, 0, 0}, Vector3::left(), false, 0},                   // pointing away
        {{0, 2, -5}, Vector3::forward(), false, 0},                // parallel, outside the slab
        {{0, 1, -5}, Vector3::forward(), true, 4},                 // grazing the top face
        {{-3, -3, 0}, Vector3(1, 1, 0).normalized(), true, diag},  // through the edge
        {{-3, 0, 0}, Vector3(1, 2, 0).normalized(), false, 0},
    };
    for (const Case& c : cases) {
        float d = -1;
        EXPECT_EQ(kCube.IntersectRay(c.origin, c.direction, d), c.hit) << c.origin.x << "," << c.origin.y;
        // Distance is checked for hits only; nothing is required of it after a miss.
        if (c.hit) {
            EXPECT_NEAR(d, c.distance, 1e-5f);
        }
    }
}

}  // namespace
}  // namespace hitch::platform

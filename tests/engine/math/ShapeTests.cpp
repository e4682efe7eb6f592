/*
 * Checks rectangles, boxes, rays, planes and colours with numbers that can be worked out by hand.
 * Edge rules differ by shape: a Rect leaves out its max edges and touching neighbours, while
 * Bounds includes its faces and counts touching as intersecting. Ray queries return a hit flag and
 * write a distance, and the tests fix that distance for misses as well. The tests that modify a
 * Rect or Bounds are chains, where each step starts from the result before it, so inserting or
 * moving a step changes the later expected values.
 */
#include "MathTestSupport.h"

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

namespace {

using engine::Bounds;
using engine::Color;
using engine::Color32;
using engine::Plane;
using engine::Ray;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using mathtest::Near;

TEST(RectTest, EdgesContainsAndOverlaps)
{
    // The constructor takes a corner and a size, whereas MinMaxRect takes the edges: 1 + 4 = 5 and
    // 2 + 6 = 8.
    const Rect r(1, 2, 4, 6);
    EXPECT_EQ(r.xMax(), 5.0f);
    EXPECT_EQ(r.yMax(), 8.0f);
    EXPECT_TRUE(Near(r.center(), {3, 5}));
    EXPECT_TRUE(Near(r.min(), {1, 2}));
    EXPECT_TRUE(Near(r.max(), {5, 8}));
    EXPECT_TRUE(r == Rect::MinMaxRect(1, 2, 5, 8));

    // Inclusive at the min edges, exclusive at the max edges.
    EXPECT_TRUE(r.Contains({1, 2}));
    EXPECT_TRUE(r.Contains({4.99f, 7.99f}));
    EXPECT_FALSE(r.Contains({5, 3}));
    EXPECT_FALSE(r.Contains({2, 8}));
    EXPECT_FALSE(r.Contains({0.99f, 3}));

    EXPECT_TRUE(r.Overlaps(Rect(4, 7, 10, 10)));
    EXPECT_FALSE(r.Overlaps(Rect(5, 2, 1, 1))); // touching edge
    EXPECT_FALSE(r.Overlaps(Rect(-10, -10, 1, 1)));
    EXPECT_TRUE(r.Overlaps(Rect(2, 3, 1, 1))); // inside
}

TEST(RectTest, SettersMoveOneEdgeAndKeepTheOther)
{
    Rect r(1, 2, 4, 6);
    // xMax stays at 5 while xMin goes from 1 to 0, so the width grows from 4 to 5.
    r.SetXMin(0);
    EXPECT_TRUE(r == Rect(0, 2, 5, 6));
    r.SetYMax(10);
    EXPECT_TRUE(r == Rect(0, 2, 5, 8));
    r.SetMin({1, 1});
    EXPECT_TRUE(r == Rect(1, 1, 4, 9));
    r.SetMax({3, 3});
    EXPECT_TRUE(r == Rect(1, 1, 2, 2));
    // The size of 2 is kept, so the min corner moves to 0 - 2 / 2 = -1.
    r.SetCenter({0, 0});
    EXPECT_TRUE(r == Rect(-1, -1, 2, 2));
    r.SetSize({4, 4});
    // The position is the min corner, and moving it leaves the new size alone.
    r.SetPosition({5, 5});
    EXPECT_TRUE(r == Rect(5, 5, 4, 4));
}

TEST(BoundsTest, EncapsulateExpandAndContain)
{
    // The arguments are the centre and the full size, so each face is 1 from the centre.
    Bounds b({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(Near(b.min(), {-1, -1, -1}));
    EXPECT_TRUE(Near(b.size(), {2, 2, 2}));
    // Taking in a point moves the centre as well: x now spans -1 to 3, with its middle at 1.
    b.Encapsulate(Vector3(3, 0, 0));
    EXPECT_TRUE(Near(b.min(), {-1, -1, -1}));
    EXPECT_TRUE(Near(b.max(), {3, 1, 1}));
    EXPECT_TRUE(Near(b.center, {1, 0, 0}));
    b.Encapsulate(Bounds({0, 5, 0}, {1, 1, 1}));
    EXPECT_TRUE(Near(b.max(), {3, 5.5f, 1}));
    // The amount is added to the full size, so each face moves by half of it and max x goes from 3
    // to 4.
    b.Expand(2.0f);
    EXPECT_TRUE(Near(b.max(), {4, 6.5f, 2}));
    b.Expand(Vector3(0, 0, 2));
    EXPECT_TRUE(Near(b.max(), {4, 6.5f, 3}));
    b.SetMinMax({0, 0, 0}, {1, 2, 3});
    EXPECT_TRUE(Near(b.center, {0.5f, 1, 1.5f}));

    const Bounds unit({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(unit.Contains({1, 1, 1}));
    EXPECT_TRUE(unit.Contains({0, 0, 0}));
    EXPECT_FALSE(unit.Contains({1.01f, 0, 0}));
    EXPECT_TRUE(unit.Intersects(Bounds({2, 0, 0}, {2, 2, 2}))); // touching
    EXPECT_FALSE(unit.Intersects(Bounds({2.1f, 0, 0}, {2, 2, 2})));
    // Each axis is clamped by itself: 5 becomes 1, 0.5 stays and -3 becomes -1.
    EXPECT_TRUE(Near(unit.ClosestPoint({5, 0.5f, -3}), {1, 0.5f, -1}));
    EXPECT_TRUE(Near(unit.ClosestPoint({0.5f, 0.5f, 0.5f}), {0.5f, 0.5f, 0.5f}));
    // The gaps to the box are 4 - 1 = 3 on x and 5 - 1 = 4 on y. A point inside has distance 0.
    EXPECT_NEAR(unit.SqrDistance({4, 5, 0}), 9 + 16, 1e-5f);
    EXPECT_EQ(unit.SqrDistance({0.5f, 0, 0}), 0.0f);
}

TEST(BoundsTest, IntersectRay)
{
    struct Case
    {
        const char* name;
        Vector3 origin;
        Vector3 direction;
        bool hit;
        float distance;
    };
    // Distances are measured along the normalised direction: the diagonal ray covers 2 on x and on
    // y, so sqrt(8), and a direction of length 3 still gives 4. A ray that starts inside hits at
    // 0. The parallel rows have zero direction components, where a slab test cannot simply divide.
    const Case cases[] = {
        {"from outside", {-5, 0, 0}, {1, 0, 0}, true, 4},
        {"diagonal", {-3, -3, 0}, {1, 1, 0}, true, 2.8284271f},
        {"pointing away", {-5, 0, 0}, {-1, 0, 0}, false, 0},
        {"passing beside", {-5, 2, 0}, {1, 0, 0}, false, 0},
        {"parallel outside a slab", {0, 5, 0}, {0, 0, 1}, false, 0},
        {"parallel inside a slab", {0, 0.5f, -5}, {0, 0, 3}, true, 4},
        {"from inside", {0.5f, 0, 0}, {0, 1, 0}, true, 0},
    };
    const Bounds unit({0, 0, 0}, {2, 2, 2});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at -1 so that a miss that leaves the variable untouched fails against the
        // expected 0.
        float distance = -1.0f;
        EXPECT_EQ(unit.IntersectRay(Ray(c.origin, c.direction), distance), c.hit);
        EXPECT_EQ(unit.IntersectRay(Ray(c.origin, c.direction)), c.hit);
        EXPECT_NEAR(distance, c.distance, 1e-4f);
    }
}

TEST(RayTest, NormalisesItsDirection)
{
    const Ray ray({1, 1, 1}, {0, 0, 10});
    EXPECT_TRUE(Near(ray.direction, {0, 0, 1}));
    // The parameter is a true distance because the direction has unit length: z is 1 + 2.5, not 1
    // + 25.
    EXPECT_TRUE(Near(ray.GetPoint(2.5f), {1, 1, 3.5f}));
}

TEST(PlaneTest, ConstructionDistanceAndSide)
{
    // The normal is normalised first, and distance is minus the dot of normal and point, so a
    // plane through y = 3 stores -3. A signed distance is dot(normal, point) + distance, here 5 -
    // 3 = 2.
    const Plane fromPoint({0, 2, 0}, {0, 3, 0});
    EXPECT_TRUE(Near(fromPoint.normal, {0, 1, 0}));
    EXPECT_NEAR(fromPoint.distance, -3.0f, 1e-6f);
    EXPECT_NEAR(fromPoint.GetDistanceToPoint({5, 5, 5}), 2.0f, 1e-6f);
    EXPECT_TRUE(fromPoint.GetSide({0, 4, 0}));
    EXPECT_FALSE(fromPoint.GetSide({0, 2, 0}));
    EXPECT_TRUE(Near(fromPoint.ClosestPointOnPlane({1, 10, 2}), {1, 3, 2}));

    // Normalising the normal does not rescale the distance: it stays 2, which puts the plane at z
    // = -2.
    const Plane fromDistance({0, 0, 5}, 2.0f);
    EXPECT_TRUE(Near(fromDistance.normal, {0, 0, 1}));
    EXPECT_NEAR(fromDistance.GetDistanceToPoint({0, 0, -2}), 0.0f, 1e-6f);

    // The normal is the cross product of the edges from the first point, (0, 0, 1) x (1, 0, 0) =
    // (0, 1, 0). Swapping the last two points would turn it round.
    const Plane fromPoints({0, 1, 0}, {0, 1, 1}, {1, 1, 0});
    EXPECT_TRUE(Near(fromPoints.normal, {0, 1, 0}));
    EXPECT_NEAR(fromPoints.distance, -1.0f, 1e-6f);

    // Flipping negates both normal and distance, so the plane stays in place and only its sides
    // swap.
    const Plane flipped = fromPoint.flipped();
    EXPECT_TRUE(Near(flipped.normal, {0, -1, 0}));
    EXPECT_NEAR(flipped.GetDistanceToPoint({5, 5, 5}), -2.0f, 1e-6f);
}

TEST(PlaneTest, Raycast)
{
    const Plane ground(Vector3::up(), Vector3::zero());
    float enter = -1.0f;
    EXPECT_TRUE(ground.Raycast(Ray({0, 5, 0}, {0, -1, 0}), enter));
    EXPECT_NEAR(enter, 5.0f, 1e-5f);
    EXPECT_TRUE(ground.Raycast(Ray({0, -2, 0}, {0, 1, 1}), enter)); // from below also hits
    // The ray climbs 2 units at 45 degrees, so it travels 2 * sqrt(2).
    EXPECT_NEAR(enter, 2.8284271f, 1e-4f);
    EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, {0, 1, 0}), enter)); // plane behind
    // enter is written on a miss too: negative when the plane lies behind the origin, and 0 when
    // the ray is parallel. Only the return value tells whether there was a hit.
    EXPECT_NEAR(enter, -5.0f, 1e-5f);
    EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, {1, 0, 0}), enter)); // parallel
    EXPECT_EQ(enter, 0.0f);
}

TEST(ColorTest, ConversionsRoundAndClamp)
{
    struct Case
    {
        float channel;
        uint8_t byte;
    };
    // A channel is clamped to 0..1, multiplied by 255 and rounded: 0.5 gives 127.5 and goes to
    // 128, 0.002 gives 0.51 and goes to 1, and 0.0019 gives 0.4845 and goes to 0.
    const Case cases[] = {
        {0.0f, 0}, {1.0f, 255}, {0.5f, 128}, {1.2f, 255}, {-0.1f, 0}, {0.002f, 1}, {0.0019f, 0}, {0.25f, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        const Color32 converted = Color(c.channel, 0, 0, 1);
        EXPECT_EQ(converted.r, c.byte);
        EXPECT_EQ(converted.a, 255);
    }
    const Color back = Color32(255, 0, 51, 128);
    EXPECT_EQ(back.r, 1.0f);
    EXPECT_NEAR(back.b, 0.2f, 1e-6f);
    EXPECT_NEAR(back.a, 128.0f / 255.0f, 1e-7f);
    // Each byte value has to survive the trip to float and back. Truncating instead of rounding
    // could lose one whenever v / 255 * 255 lands just below v.
    for (int v = 0; v < 256; ++v) {
        const Color32 original(static_cast<uint8_t>(v), 0, 0, 0);
        const Color32 roundTrip = Color(original);
        ASSERT_EQ(roundTrip.r, v);
    }
}

TEST(ColorTest, ArithmeticAndLerp)
{
    EXPECT_TRUE(Color::Lerp(Color::black(), Color::white(), 0.5f) == Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(Color::Lerp(Color::black(), Color::white(), 3.0f) == Color::white());
    EXPECT_TRUE(Color::LerpUnclamped(Color::clear(), Color(1, 1, 1, 1), 2.0f) == Color(2, 2, 2, 2));
    // Arithmetic works on alpha like the other channels and does not clamp, so two opaque colours
    // add up to an alpha of 2.
    EXPECT_TRUE(Color::red() + Color::blue() == Color(1, 0, 1, 2));
    // Both alphas are 1, so the difference is fully transparent.
    EXPECT_TRUE(Color::white() - Color::red() == Color(0, 1, 1, 0));
    EXPECT_TRUE(Color(0.5f, 1, 1, 1) * Color(0.5f, 0.5f, 0, 1) == Color(0.25f, 0.5f, 0, 1));
    EXPECT_TRUE(Color::gray() * 2.0f == Color(1, 1, 1, 2));
    EXPECT_TRUE(Color::grey() == Color::gray());
    // Alpha defaults to 1 when it is left out.
    EXPECT_EQ(Color(1, 2, 3).a, 1.0f);
}

} // namespace

/*
 * Checks the camera's coordinate conversions and rays against hand-computed points, then the
 * settings those conversions depend on: aspect, field of view and projection. Further tests cover
 * how the main camera is chosen, the per-layer cull distances and what a copy keeps. Each test
 * builds its own harness before any camera, and the expected pixel values rest on the 1920 by 1080
 * screen it starts with.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/core/Exceptions.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Instantiate.h"
#include "engine/testing/Harness.h"

using engine::Camera;
using engine::Vector3;

namespace {

// Compares each axis on its own with an absolute tolerance, so a failure names the axis that is
// off.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct ConversionCase
{
    const char* label;
    Vector3 position;
    float yaw;
    bool orthographic;
    Vector3 viewport; // z: distance in front of the camera
    Vector3 world;
};

// fov 90 and aspect 2: at distance d the view spans 2d vertically and 4d horizontally (orthographic
// size 3: 6 by 12 at any distance). A yaw of 90 turns forward to +x and right to -z.
const ConversionCase CONVERSIONS[] = {
    {"centre", {0, 0, 0}, 0, false, {0.5f, 0.5f, 1}, {0, 0, 1}},
    {"bottom left", {0, 0, 0}, 0, false, {0, 0, 1}, {-2, -1, 1}},
    {"bottom right", {0, 0, 0}, 0, false, {1, 0, 1}, {2, -1, 1}},
    {"top left", {0, 0, 0}, 0, false, {0, 1, 1}, {-2, 1, 1}},
    {"top right", {0, 0, 0}, 0, false, {1, 1, 1}, {2, 1, 1}},
    {"turned centre", {10, 0, 5}, 90, false, {0.5f, 0.5f, 2}, {12, 0, 5}},
    {"turned bottom left", {10, 0, 5}, 90, false, {0, 0, 2}, {12, -2, 9}},
    {"turned top right", {10, 0, 5}, 90, false, {1, 1, 2}, {12, 2, 1}},
    {"orthographic centre", {0, 1, 0}, 0, true, {0.5f, 0.5f, 7}, {0, 1, 7}},
    {"orthographic top right", {0, 1, 0}, 0, true, {1, 1, 7}, {6, 4, 7}},
    {"orthographic bottom left", {0, 1, 0}, 0, true, {0, 0, 7}, {-6, -2, 7}},
};

Camera* MakeCamera(const ConversionCase& c)
{
    Camera* camera = rendertest::MakeMainCamera(c.position);
    camera->transform()->SetRotation(engine::Quaternion::Euler(0, c.yaw, 0));
    camera->SetFieldOfView(90.0f);
    camera->SetAspect(2.0f);
    camera->SetNearClipPlane(0.5f);
    camera->SetOrthographic(c.orthographic);
    camera->SetOrthographicSize(3.0f);
    return camera;
}

TEST(Camera, ConvertsBetweenViewportScreenAndWorldAtTheCentreAndCorners)
{
    engine::testing::Harness h;
    for (const ConversionCase& c : CONVERSIONS) {
        SCOPED_TRACE(c.label);
        Camera* camera = MakeCamera(c);
        // Only x and y scale to pixels; z stays a distance in world units. Viewport (1, 1, 2)
        // becomes (1920, 1080, 2).
        Vector3 screen(c.viewport.x * 1920.0f, c.viewport.y * 1080.0f, c.viewport.z);

        ExpectNear(camera->ViewportToWorldPoint(c.viewport), c.world);
        ExpectNear(camera->WorldToViewportPoint(c.world), c.viewport);
        ExpectNear(camera->ViewportToScreenPoint(c.viewport), screen);
        // Pixels magnify rounding by up to 1920, so this check gets a wider tolerance than the
        // ones in viewport or world units.
        ExpectNear(camera->WorldToScreenPoint(c.world), screen, 0.05f);
        ExpectNear(camera->ScreenToWorldPoint(screen), c.world);

        // Rays start on the near plane and pass through the point.
        engine::Ray ray = camera->ScreenPointToRay(screen);
        Vector3 forward = camera->transform()->forward();
        // Measured along forward, not as a length: for "top right" the ray starts at (1, 0.5,
        // 0.5), which is 0.5 deep but about 1.22 from the camera.
        EXPECT_NEAR(Vector3::Dot(ray.origin - c.position, forward), 0.5f, 1e-3f);
        Vector3 expectedDirection = c.orthographic ? forward : (c.world - c.position).normalized();
        ExpectNear(ray.direction, expectedDirection);
        // Projects the point onto the ray, which gives the distance because the direction has
        // length 1. For "orthographic top right" the origin is (6, 4, 0.5), so along is 6.5 and
        // GetPoint lands on (6, 4, 7).
        float along = Vector3::Dot(c.world - ray.origin, ray.direction);
        ExpectNear(ray.GetPoint(along), c.world);
        ExpectNear(camera->ViewportPointToRay(c.viewport).direction, expectedDirection);
        // Removed at once, so that each row runs without the cameras of earlier rows.
        engine::DestroyImmediate(camera->gameObject());
    }
}

TEST(Camera, ViewportPointAtDepthZeroIsTheCameraPosition)
{
    engine::testing::Harness h;
    Camera* camera = rendertest::MakeMainCamera(Vector3(3, 4, 5));
    ExpectNear(camera->ViewportToWorldPoint(Vector3(0.5f, 0.5f, 0)), Vector3(3, 4, 5));
    // The perspective view has no width or height at distance 0, so even a corner collapses onto
    // the camera.
    ExpectNear(camera->ViewportToWorldPoint(Vector3(1, 1, 0)), Vector3(3, 4, 5));
}

TEST(Camera, AspectFollowsTheScreenAndTheViewportRectUntilSet)
{
    engine::testing::Harness h;
    Camera* camera = rendertest::MakeMainCamera();
    EXPECT_FLOAT_EQ(camera->aspect(), 1920.0f / 1080.0f);
    EXPECT_EQ(camera->pixelWidth(), 1920);

    engine::Screen::SetResolution(800, 800);
    EXPECT_FLOAT_EQ(camera->aspect(), 1.0f);
    camera->SetRect(engine::Rect(0.5f, 0.0f, 0.5f, 1.0f));
    // Half the width of an 800 by 800 screen leaves 400 by 800 pixels, hence 0.5.
    EXPECT_FLOAT_EQ(camera->aspect(), 0.5f);
    EXPECT_FLOAT_EQ(camera->pixelRect().x, 400.0f);
    // The right half of the screen is the whole viewport: its left edge maps to viewport x 0.
    ExpectNear(camera->ScreenToViewportPoint(Vector3(400, 400, 1)), Vector3(0, 0.5f, 1));

    camera->SetAspect(3.0f);
    EXPECT_FLOAT_EQ(camera->aspect(), 3.0f);
    camera->ResetAspect();
    // Resetting returns to the value derived from the current screen and rect, not to the 1.0 seen
    // before the rect changed.
    EXPECT_FLOAT_EQ(camera->aspect(), 0.5f);
    EXPECT_THROW(camera->SetAspect(0.0f), engine::ArgumentOutOfRangeException);
}

TEST(Camera, ConversionsFollowTheFieldOfView)
{
    engine::testing::Harness h;
    Camera* camera = rendertest::MakeMainCamera();
    camera->SetAspect(1.0f);
    camera->SetFieldOfView(60.0f);
    Vector3 narrow = camera->ViewportToWorldPoint(Vector3(1, 1, 10));
    // The field of view is the full vertical angle, so the top edge lies at half of it: 10 *
    // tan(30°), about 5.77, and about 17.32 once the angle is 120.
    EXPECT_NEAR(narrow.y, 10.0f * std::tan(30.0f * engine::Mathf::Deg2Rad), 1e-3f);
    camera->SetFieldOfView(120.0f);
    Vector3 wide = camera->ViewportToWorldPoint(Vector3(1, 1, 10));
    EXPECT_NEAR(wide.y, 10.0f * std::tan(60.0f * engine::Mathf::Deg2Rad), 1e-3f);
    // The same world point moves towards the centre as the view widens.
    EXPECT_LT(camera->WorldToViewportPoint(narrow).x, 1.0f);

    camera->SetFieldOfView(500.0f);
    // Too large an angle is clamped without an exception, unlike the zero aspect, which throws.
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 179.0f);

    // The projection must be built from the clamped angle. The clip planes 0.3 and 1000 are not
    // set in this test; they are what the camera comes with.
    engine::Matrix4x4 expected = engine::Matrix4x4::Perspective(179.0f, 1.0f, 0.3f, 1000.0f);
    engine::Matrix4x4 actual = camera->projectionMatrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(actual.m[i], expected.m[i]);
}

TEST(Camera, MainIsTheFirstActiveEnabledCameraTaggedMainCamera)
{
    engine::testing::Harness h;
    EXPECT_EQ(Camera::main(), nullptr);
    engine::GameObject* other = engine::GameObject::Create("Weapon Camera");
    Camera* weapon = other->AddComponent<Camera>();
    // An enabled camera without the tag is never picked as main, though it does count among all
    // cameras below.
    EXPECT_EQ(Camera::main(), nullptr);

    Camera* first = rendertest::MakeMainCamera();
    Camera* second = rendertest::MakeMainCamera();
    EXPECT_EQ(Camera::main(), first);
    EXPECT_EQ(Camera::allCamerasCount(), 3);

    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // Disabling takes a camera out of the count as well as out of the choice of main.
    EXPECT_EQ(Camera::allCamerasCount(), 2);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    other->SetTag("MainCamera");
    // The tag is looked up afresh: a camera tagged long after its creation becomes main at once.
    EXPECT_EQ(Camera::main(), weapon);
}

TEST(Camera, LayerCullDistancesTakeExactlyThirtyTwoValues)
{
    engine::testing::Harness h;
    Camera* camera = rendertest::MakeMainCamera();
    std::array<float, 32> distances{};
    distances[10] = 25.0f;
    camera->SetLayerCullDistances(distances);
    EXPECT_FLOAT_EQ(camera->layerCullDistances()[10], 25.0f);

    // One value short. The call must throw before it stores anything: a partial copy would leave 1
    // in entries 0 and 10 instead of 0 and 25.
    std::vector<float> tooFew(31, 1.0f);
    EXPECT_THROW(camera->SetLayerCullDistances(tooFew), engine::ArgumentException);
    EXPECT_FLOAT_EQ(camera->layerCullDistances()[10], 25.0f);
    EXPECT_FLOAT_EQ(camera->layerCullDistances()[0], 0.0f);
}

TEST(Camera, InstantiateCopiesTheAuthoredSettings)
{
    engine::testing::Harness h;
    Camera* camera = rendertest::MakeMainCamera();
    camera->SetFieldOfView(45.0f);
    camera->SetCullingMask(1024);
    camera->SetClearFlags(engine::CameraClearFlags::Depth);
    camera->SetDepth(1.0f);
    camera->SetNearClipPlane(0.05f);
    std::array<float, 32> distances{};
    distances[3] = 40.0f;
    camera->SetLayerCullDistances(distances);

    // Every value set above must show up on the new object's own camera, including the array entry
    // for layer 3.
    engine::GameObject* copy = engine::Instantiate(*camera->gameObject());
    Camera* copied = copy->GetComponent<Camera>();
    EXPECT_FLOAT_EQ(copied->fieldOfView(), 45.0f);
    EXPECT_EQ(copied->cullingMask(), 1024);
    EXPECT_EQ(copied->clearFlags(), engine::CameraClearFlags::Depth);
    EXPECT_FLOAT_EQ(copied->depth(), 1.0f);
    EXPECT_FLOAT_EQ(copied->nearClipPlane(), 0.05f);
    EXPECT_FLOAT_EQ(copied->layerCullDistances()[3], 40.0f);
}

} // namespace

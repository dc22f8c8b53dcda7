// Cameras turn screen points into rays and world points into pixels (origin bottom left), and
// the main camera is the first live one tagged "MainCamera".
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screen.h"
#include "support/EngineFixture.h"
#include "support/VectorExpect.h"

namespace iron {
namespace {

// Camera maths carries more rounding than the rest.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
  // The qualified name is needed: without it the call would find this function again and never
  // end.
  testing::ExpectNear(actual, expected, tolerance);
}

class CameraTest : public testing::EngineTest {
 protected:
  // Each camera gets an object of its own, so tests can tag, switch off or turn one without
  // touching the others.
  Camera* MakeCamera(const char* name, Vector3 position = {}, Vector3 euler = {}) {
    GameObject* go = scene().CreateGameObject(name);
    go->transform()->SetPosition(position);
    go->transform()->SetEulerAngles(euler);
    return go->AddComponent<Camera>();
  }
};

TEST_F(CameraTest, RayFromTheScreenCentreGoesStraightAheadFromTheNearPlane) {
  Camera* camera = MakeCamera("cam");
  // The pixel positions used here rest on a 1280 by 720 screen, so a changed default stops the
  // test at this line.
  ASSERT_EQ(Screen::width(), 1280);
  const Ray ray = camera->ScreenPointToRay(Vector3(640, 360, 0));
  // The ray starts on the near plane, 0.3 ahead, and not at the camera's own position.
  ExpectNear(ray.origin, {0, 0, 0.3f});
  ExpectNear(ray.direction, {0, 0, 1}, 1e-5f);
}

TEST_F(CameraTest, RayThroughTheTopEdgeLeansUpByHalfTheFieldOfView) {
  Camera* camera = MakeCamera("cam");
  const Ray ray = camera->ScreenPointToRay(Vector3(640, 720, 0));
  // The top edge is half the vertical field of view away from the middle: 60 / 2 = 30 degrees.
  EXPECT_NEAR(Vector3::Angle(ray.direction, Vector3::forward()), 30, 1e-3);
  EXPECT_GT(ray.direction.y, 0);
}

struct ProjectionCase {
  const char* label;
  Vector3 cameraPosition;
  Vector3 cameraEuler;
  Vector3 world;
  Vector3 screen;  // x, y in pixels, z distance ahead
};

class CameraProjectionTest : public CameraTest,
                             public ::testing::WithParamInterface<ProjectionCase> {};

TEST_P(CameraProjectionTest, WorldToScreenPointAndBack) {
  const ProjectionCase& c = GetParam();
  Camera* camera = MakeCamera("cam", c.cameraPosition, c.cameraEuler);
  ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, 2e-2f);
  // The way back needs the depth in z, because a pixel alone stands for a whole line of points.
  ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world, 2e-3f);
}

const float kHalf10 = 10 * std::tan(30.0f * 3.14159265f / 180);  // half the view height at 10 m

// At depth 10 half the view is 5.77 high and, at 16:9, 10.26 wide. Half of each to the left and
// down moves the pixel from (640, 360) to (320, 180). In the turned case the camera faces +x, so a
// point 10 further along x is straight ahead.
INSTANTIATE_TEST_SUITE_P(
    KnownPoints, CameraProjectionTest,
    ::testing::Values(
        ProjectionCase{"ahead", {}, {}, {0, 0, 10}, {640, 360, 10}},
        ProjectionCase{"top_edge", {}, {}, {0, kHalf10, 10}, {640, 720, 10}},
        ProjectionCase{"right_edge", {}, {}, {kHalf10 * 16 / 9, 0, 10}, {1280, 360, 10}},
        ProjectionCase{
            "bottom_left_quarter", {}, {}, {-kHalf10 * 8 / 9, -kHalf10 / 2, 10}, {320, 180, 10}},
        ProjectionCase{"turned_right", {0, 0, -10}, {0, 90, 0}, {10, 0, -10}, {640, 360, 10}},
        ProjectionCase{"raised", {0, 5, 0}, {}, {0, 5, 20}, {640, 360, 20}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(CameraTest, APointBehindTheCameraHasANegativeDepth) {
  Camera* camera = MakeCamera("cam");
  EXPECT_LT(camera->WorldToScreenPoint({0, 0, -5}).z, 0);
}

TEST_F(CameraTest, ViewportRectAndResolutionShapeThePixels) {
  Screen::SetResolution(800, 600);
  Camera* camera = MakeCamera("cam");
  // The camera takes the right half of the 800 pixel screen, from 400 to 800, so a point straight
  // ahead lands at x = 600 and not at 400.
  camera->rect = {0.5f, 0, 0.5f, 1};
  EXPECT_EQ(camera->pixelWidth(), 400);
  EXPECT_EQ(camera->pixelHeight(), 600);
  EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, 10}).x, 600, 1e-2);
  // Viewport points are fractions of the camera's own rectangle, so one half is its middle
  // wherever it lies on the screen.
  const Ray ray = camera->ViewportPointToRay({0.5f, 0.5f, 0});
  ExpectNear(ray.direction, {0, 0, 1}, 1e-5f);
  // One bad side refuses the whole size, and the width of 800 stays in force.
  Screen::SetResolution(0, 600);
  EXPECT_EQ(Screen::width(), 800);
  EXPECT_TRUE(log.Contains("Screen size 0x600 is not usable"));
}

TEST_F(CameraTest, OrthographicRaysAreParallel) {
  Camera* camera = MakeCamera("cam");
  camera->orthographic = true;
  camera->orthographicSize = 10;
  const Ray top = camera->ScreenPointToRay(Vector3(640, 720, 0));
  ExpectNear(top.direction, {0, 0, 1}, 1e-6f);
  // orthographicSize is half the view height, so the top edge lies 10 above the camera. The offset
  // is in the origin of the ray and not in its direction.
  ExpectNear(top.origin, {0, 10, 0.3f});
}

TEST_F(CameraTest, MainIsTheFirstLiveCameraTaggedMainCamera) {
  Camera* plain = MakeCamera("plain");
  // A live camera without the tag does not serve as a fallback.
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* robot = MakeCamera("robot");
  robot->gameObject()->SetTag("MainCamera");
  Camera* car = MakeCamera("car");
  car->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), robot);
  // An inactive object and, below, a disabled component both take a camera out of the search, and
  // the next tagged one takes over.
  robot->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), car);
  car->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  // The switched-off cameras are left out of the full list as well.
  EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{plain});
}

TEST_F(CameraTest, CamerasDrawInDepthOrder) {
  Camera* back = MakeCamera("back");
  Camera* front = MakeCamera("front");
  Camera* map = MakeCamera("map");
  // The depths are set after the cameras exist and out of creation order, so the list has to
  // follow the current values: -1, 0, 5.
  back->depth = 0;
  front->depth = -1;
  map->depth = 5;
  const auto* world = RenderWorld::Of(scene());
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world->CamerasByDepth(), (std::vector<Camera*>{front, back, map}));
}

}  // namespace
}  // namespace iron

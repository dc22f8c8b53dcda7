// The renderer against a real GL 3.3 context (off screen under the tests): known pixels of a
// known scene, texts, fills, tiny and resized surfaces, and the GPU copies of meshes.
#include <gtest/gtest.h>

#include <memory>

#include "PictureSupport.h"
#include "ShotScene.h"
#include "app/CanvasPainter.h"
#include "app/DesktopWindow.h"
#include "app/FrameRenderer.h"
#include "app/MeshBufferCache.h"
#include "platform/packages/MiniMap.h"
#include "platform/packages/MiniMapItem.h"
#include "platform/packages/WorldSpaceBar.h"
#include "app/Screenshot.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiBuilder.h"
#include "scenes/kit/KitPalette.h"
#include "scenes/kit/ModelKit.h"
#include "support/EngineFixture.h"

namespace iron {
namespace {

// Builds small scenes, draws one frame of each through the real renderer and judges the picture by
// its pixels, mostly with thresholds and comparisons rather than exact colours. Shoot is the
// common path: it sets the resolution, runs an engine frame that draws the scene, and returns the
// pixels read back. Each suite shares one window and one renderer, while scenes are built per
// test. World and screen points have y counted from the bottom and pictures have rows counted from
// the top, so projected points are flipped before sampling. The mesh cache tests skip the picture
// and count uploads and entries instead.
constexpr int kWidth = 640;
constexpr int kHeight = 360;

// FillTest and ShadowTest inherit the static setup, so each suite opens its own window and
// renderer and clears the pointers for the next one.
class RenderTest : public testing::EngineTest {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    WindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    // The raw pointer takes over ownership from the returned smart pointer, and TearDownTestSuite
    // deletes it. The window comes before the renderer because Init needs its GL context.
    window_ = DesktopWindow::Open(settings, error).release();
    ASSERT_NE(window_, nullptr) << error;
    renderer_ = new FrameRenderer();
    ASSERT_TRUE(renderer_->Init(error)) << error;
  }
  static void TearDownTestSuite() {
    // The reverse of the setup order: GL objects can be freed only while their context exists, so
    // the renderer goes before the window.
    delete renderer_;
    delete window_;
    renderer_ = nullptr;
    window_ = nullptr;
  }

  RenderTest() { Screen::SetResolution(kWidth, kHeight); }

  // Runs a frame and draws it as the desktop loop does, then reads the picture back.
  PixelImage Shoot(int width = kWidth, int height = kHeight) {
    // Set before the frame runs, so that layout and camera work inside the frame use the same size
    // as the drawing and the read back.
    Screen::SetResolution(width, height);
    engine().Frame(kStep, [&] { renderer_->Draw(scene(), width, height, ""); });
    return ReadBackBuffer(width, height);
  }

  static inline DesktopWindow* window_ = nullptr;
  static inline FrameRenderer* renderer_ = nullptr;
};

TEST_F(RenderTest, KnownSceneShowsEachThingWhereTheCameraSeesIt) {
  shot::Build(scene());
  testing::ExpectShotScene(Shoot());
}

TEST_F(RenderTest, TinySurfaceDrawsAndFullSizeDrawingResumes) {
  shot::Build(scene());
  const PixelImage one = Shoot(1, 1);
  EXPECT_EQ(one.width, 1);
  // The same renderer goes from 1x1 back to 640x360, so anything still sized for the tiny surface
  // would spoil the known spots.
  testing::ExpectShotScene(Shoot());
}

TEST_F(RenderTest, SceneWithoutCameraOrInterfaceIsAnEvenFrame) {
  const PixelImage image = Shoot();
  // Steps of 45 and 80 give an 8 by 8 grid. Each sample is compared with the corner pixel, so the
  // test asks for evenness and not for a certain colour.
  for (int y = 0; y < kHeight; y += 45) {
    for (int x = 0; x < kWidth; x += 80) {
      EXPECT_EQ(image.At(x, y, 0), image.At(0, 0, 0));
      EXPECT_EQ(image.At(x, y, 2), image.At(0, 0, 2));
    }
  }
}

// The upper bounds are excluded, so areas 0 to 200 and 200 to 260 share no column. A pixel counts
// when red and blue both pass 200, which a strongly red or blue one does not.
int BrightPixels(const PixelImage& image, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) count += image.At(x, y, 0) > 200 && image.At(x, y, 2) > 200;
  }
  return count;
}

TEST_F(RenderTest, TextIsDrawnInsideItsRectangle) {
  shot::Build(scene());
  const PixelImage image = Shoot();
  // The label bar is the top-left 600x120 canvas units: 200x40 pixels here.
  const int inside = BrightPixels(image, 0, 0, 200, 40);
  EXPECT_GT(inside, 60) << "the label's glyphs";
  EXPECT_LT(inside, 200 * 40 / 2) << "glyphs, not a white block";
  EXPECT_EQ(BrightPixels(image, 200, 0, 260, 40), 0) << "nothing spills past the bar";
}

// The sample points stay well away from the edge of the fill. With amount 0.3 from the left the
// edge is at 0.3, so 0.1 is filled and 0.6 is empty; from the right it is at 0.7, so 0.9 is filled
// and 0.4 is empty.
struct FillCase {
  Image::FillMethod method;
  int origin;
  float amount;
  float filledX, emptyX;  // fractions across the bar
  float filledY, emptyY;  // fractions up the bar
};

class FillTest : public RenderTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, FilledImagesShowOnlyTheirAmount) {
  const FillCase c = GetParam();
  Canvas* canvas = UiBuilder::CreateCanvas(scene(), "Canvas");
  // 900x900 canvas units at the centre: 300x300 pixels from (170, 30) to (470, 330).
  Image* fill = UiBuilder::CreatePanel(canvas->transform(), "Fill",
                                       UiLayout::At(UiLayout::Center, {0, 0}, {900, 900}),
                                       Color::white());
  fill->type = Image::Type::Filled;
  fill->fillMethod = c.method;
  fill->fillOrigin = c.origin;
  fill->SetFillAmount(c.amount);
  const PixelImage image = Shoot();
  // Turns fractions of the bar into a pixel: (0.2, 0.2) gives x = 170 + 60 = 230 and y = 330 - 60
  // = 270, near the lower left corner.
  auto at = [&](float fx, float fy) {
    const int x = 170 + static_cast<int>(fx * 300);
    const int y = 330 - static_cast<int>(fy * 300);  // rows from the top
    return image.At(x, y, 0);
  };
  EXPECT_GT(at(c.filledX, c.filledY), 240);
  // No camera is made here, so this also relies on the bare frame having a red level under 100.
  EXPECT_LT(at(c.emptyX, c.emptyY), 100);
}

// For straight fills origin 0 starts at the left or the bottom and origin 1 at the opposite side.
// The last radial case starts at the top, so half a turn clockwise covers the right half: 0.8 is
// filled and 0.2 is empty.
INSTANTIATE_TEST_SUITE_P(
    Fills, FillTest,
    ::testing::Values(
        FillCase{Image::FillMethod::Horizontal, 0, 0.3f, 0.1f, 0.6f, 0.5f, 0.5f},
        FillCase{Image::FillMethod::Horizontal, 1, 0.3f, 0.9f, 0.4f, 0.5f, 0.5f},
        FillCase{Image::FillMethod::Vertical, 0, 0.3f, 0.5f, 0.5f, 0.1f, 0.6f},
        FillCase{Image::FillMethod::Vertical, 1, 0.3f, 0.5f, 0.5f, 0.9f, 0.4f},
        // Clockwise from the bottom, a quarter covers the lower-left quadrant.
        FillCase{Image::FillMethod::Radial360, 0, 0.25f, 0.2f, 0.8f, 0.2f, 0.2f},
        FillCase{Image::FillMethod::Radial360, 2, 0.5f, 0.8f, 0.2f, 0.5f, 0.5f}));

TEST_F(RenderTest, KitModelsStandLitWhereTheCameraSeesThem) {
  GameObject* eye = scene().CreateGameObject("Main Camera");
  eye->SetTag(Camera::kMainCameraTag);
  eye->transform()->SetPosition({0, 3, -6});
  eye->transform()->SetEulerAngles({8, 0, 0});
  Camera* camera = eye->AddComponent<Camera>();
  ModelKit::Sun(scene());
  // These are the points to sample, not where the models stand. The robot, car and building are
  // placed 1, 0.6 and 6 units lower so that the point falls on the body; the ship is placed at its
  // point.
  const Vector3 robot{-4, 1, 6}, car{0.5f, 0.6f, 6}, ship{4.5f, 4, 12}, building{-2, 6, 30};
  ModelKit::Robot(scene(), {.position = robot - Vector3(0, 1, 0)});
  ModelKit::Car(scene(), {.position = car - Vector3(0, 0.6f, 0)});
  ModelKit::Ship(scene(), {.position = ship});
  ModelKit::Building(scene(), {.position = building - Vector3(0, 6, 0)}, 4);
  const PixelImage image = Shoot();
  const Color sky = camera->backgroundColor;
  for (Vector3 at : {robot, car, ship, building}) {
    const Vector3 p = camera->WorldToScreenPoint(at);
    const int x = static_cast<int>(p.x), y = kHeight - 1 - static_cast<int>(p.y);
    // Stops the test before a read outside the picture if a point projects off screen.
    ASSERT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight);
    const int off = std::abs(image.At(x, y, 0) - testing::Level(sky.r)) +
                    std::abs(image.At(x, y, 1) - testing::Level(sky.g)) +
                    std::abs(image.At(x, y, 2) - testing::Level(sky.b));
    // The three channel differences are added up. A tolerance of 6 levels on each channel would
    // come to 18, so 30 is beyond what differing renderers explain.
    EXPECT_GT(off, 30) << "a model, not the sky, at " << testing::Describe(image, x, y);
  }
}

// Red, green and blue of a pixel, with rows counted from the top.
struct Rgb {
  int r, g, b;
};
// Fractions are cut off, and y must already count from the top. Callers holding a bottom-up y pass
// kHeight - 1 - y.
Rgb PixelOf(const PixelImage& image, float x, float yFromTop) {
  const int px = static_cast<int>(x), py = static_cast<int>(yFromTop);
  return {image.At(px, py, 0), image.At(px, py, 1), image.At(px, py, 2)};
}

TEST_F(RenderTest, TheRadarShowsShownItemsByKindAndBarsOnlyInView) {
  GameObject* eye = scene().CreateGameObject("Main Camera");
  eye->SetTag(Camera::kMainCameraTag);
  Camera* camera = eye->AddComponent<Camera>();
  camera->clearFlags = Camera::ClearFlags::SolidColor;
  camera->backgroundColor = Color(0.5f, 0.5f, 0.5f, 1);
  // The hero is left at its starting position, so the item positions below serve directly as
  // offsets from the radar's target.
  GameObject* hero = scene().CreateGameObject("Hero");
  auto* map = scene().CreateGameObject("MiniMap")->AddComponent<MiniMap>();
  map->target = hero->transform();
  map->range = 100;
  map->diameter = 450;  // 150 pixels across on this 360-pixel-high surface
  map->margin = 24;
  const auto item = [&](const char* name, MiniMapItem::Kind kind, Vector3 at) {
    GameObject* go = scene().CreateGameObject(name);
    go->transform()->SetPosition(at);
    auto* mark = go->AddComponent<MiniMapItem>();
    mark->kind = kind;
    return mark;
  };
  item("Enemy", MiniMapItem::Kind::Enemy, {0, 0, 50});
  item("Coin", MiniMapItem::Kind::Pickup, {-40, 0, -20});
  item("HiddenCoin", MiniMapItem::Kind::Pickup, {40, 0, -20})->Hide();
  auto* ahead = scene().CreateGameObject("Ahead")->AddComponent<WorldSpaceBar>();
  ahead->offset = {-3, -1.5f, 8};
  ahead->size = {300, 60};
  // A full bar, so that the centre sampled later carries the fill colour.
  ahead->SetFill(1);
  auto* behind = scene().CreateGameObject("Behind")->AddComponent<WorldSpaceBar>();
  // Chosen so that a projection ignoring the sign of depth would show it. Dividing by z gives
  // (0.375, -0.1875) here and (-0.375, -0.1875) for the bar ahead: the same height on the opposite
  // side, which is the spot sampled last.
  behind->offset = {-3, 1.5f, -8};
  behind->size = {300, 60};
  const PixelImage image = Shoot();

  // The radar's centre: 8 + 75 pixels in from the top-right corner; blips reach 69 pixels.
  const float cx = kWidth - 83.0f, cy = 83;
  const float reach = 75 - 75 * 0.065f * 1.2f;
  // World z points up on the radar and distance scales by range: 50 of 100 is half the reach of
  // about 69 pixels, so the enemy is near (557, 48).
  const Rgb enemy = PixelOf(image, cx, cy - reach * 0.5f);
  EXPECT_GT(enemy.r, 200);
  EXPECT_LT(enemy.g, 90);
  // The offset (-40, -20) becomes 0.4 of the reach to the left and 0.2 down, near (529, 96). The
  // hidden coin has the same offset mirrored to the right.
  const Rgb coin = PixelOf(image, cx - reach * 0.4f, cy + reach * 0.2f);
  EXPECT_GT(coin.r, 200);
  EXPECT_GT(coin.g, 180);
  EXPECT_LT(coin.b, 90);
  const Rgb hidden = PixelOf(image, cx + reach * 0.4f, cy + reach * 0.2f);
  EXPECT_LT(hidden.r, 90) << "a hidden pickup is not drawn";
  EXPECT_LT(hidden.g, 90);
  const Rgb outside = PixelOf(image, kWidth - 4.0f, 4);
  EXPECT_NEAR(outside.r, 128, 6) << "the radar stays in its circle";

  // The rectangle read below is worth sampling only if the bar was drawn, so the test stops here
  // otherwise.
  ASSERT_TRUE(ahead->Drawn());
  EXPECT_FALSE(behind->Drawn());
  const RectTransform::Rect& r = ahead->ScreenRect();
  const Rgb bar = PixelOf(image, r.Center().x, kHeight - 1 - r.Center().y);
  EXPECT_GT(bar.r, 180);
  EXPECT_LT(bar.g, 80);
  // Where the bar behind the camera would land if its point were mirrored onto the screen.
  const Rgb mirrored = PixelOf(image, kWidth - r.Center().x, kHeight - 1 - r.Center().y);
  EXPECT_NEAR(mirrored.r, 128, 6);
}

// Spheres of one colour side by side under the sun, as the camera sees them: the smooth one
// shows a glint brighter than anything on the matte one, and the one that shines by itself is
// as bright on its shadowed side as in the sun.
TEST_F(RenderTest, SmoothSurfacesGlintAndGlowingOnesShineInTheShade) {
  GameObject* eye = scene().CreateGameObject("Main Camera");
  eye->SetTag(Camera::kMainCameraTag);
  Camera* camera = eye->AddComponent<Camera>();
  // Black lets the sampling below tell the background from a sphere by brightness alone.
  camera->backgroundColor = Color::black();
  ModelKit::Sun(scene());
  // The three spheres share mesh, size, colour and sun and differ in place and surface, so
  // differences in brightness come mainly from the surface.
  const auto sphere = [&](float x, Material::Surface surface) {
    GameObject* go = scene().CreateGameObject("Sphere");
    go->transform()->SetPosition({x, 0, 6});
    go->transform()->SetLocalScale({1.8f, 1.8f, 1.8f});
    go->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh::Shared(PrimitiveType::Sphere));
    auto material = std::make_shared<Material>("Test Surface");
    material->SetColor(Material::kMainColor, Color(0.5f, 0.2f, 0.2f));
    material->surface = surface;
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
  };
  sphere(-2.2f, {});
  sphere(0, {.metallic = 0, .smoothness = 1, .emission = 0});
  sphere(2.2f, {.metallic = 0, .smoothness = 0, .emission = 1});
  const PixelImage image = Shoot();
  // The brightest and darkest levels over the middle band of the screen part a sphere covers.
  const auto span = [&](float x) {
    const Vector3 c = camera->WorldToScreenPoint({x, 0, 6});
    // Sums of three channels run from 0 to 765, so each starts at the far end and the first
    // counted pixel replaces both.
    int brightest = 0, darkest = 255 * 3;
    for (int dy = -40; dy <= 40; dy += 2) {
      for (int dx = -40; dx <= 40; dx += 2) {
        const int px = static_cast<int>(c.x) + dx, py = kHeight - 1 - static_cast<int>(c.y) + dy;
        const int sum = image.At(px, py, 0) + image.At(px, py, 1) + image.At(px, py, 2);
        // Without this skip the black corners of the sampled square would become the darkest level
        // for each sphere and hide the shading.
        if (sum < 30) continue;  // the black background round the sphere
        brightest = std::max(brightest, sum);
        darkest = std::min(darkest, sum);
      }
    }
    return std::pair{brightest, darkest};
  };
  const auto [matteTop, matteLow] = span(-2.2f);
  const auto [glossTop, glossLow] = span(0);
  const auto [glowTop, glowLow] = span(2.2f);
  EXPECT_GT(glossTop, matteTop + 60) << "a glint on the smooth sphere";
  // The matte sphere's own spread is the yardstick, so no fixed level of sunlight is assumed.
  EXPECT_LT(glowTop - glowLow, (matteTop - matteLow) / 3) << "the glowing sphere is even";
  EXPECT_GT(glowLow, matteLow + 60) << "and bright where the matte one is in shade";
}

// Shadows on a ground of the sun's kept map (the ground and one box never move) and of what
// moves (another box): each box darkens the ground it hides from the sun; moving the loose box
// moves its shadow without drawing the kept map again, and moving or hiding the unmoving one
// draws it again, so its shadow follows.
class ShadowTest : public RenderTest {
 protected:
  void SetUp() override {
    GameObject* eye = scene().CreateGameObject("Main Camera");
    eye->SetTag(Camera::kMainCameraTag);
    eye->transform()->SetPosition({0, 8, -12});
    eye->transform()->SetEulerAngles({30, 0, 0});
    camera_ = eye->AddComponent<Camera>();
    // Has to be set before the boxes are placed, since Above steps back against this direction to
    // find where they float.
    sun_ = ModelKit::Sun(scene())->transform()->Forward();
    // The slab is 0.2 thick and centred at -0.1, so its top lies at y = 0, the height of the spots
    // that are sampled.
    Block("Ground", {0, -0.1f, 0}, {40, 0.2f, 40}, true);
    fixed_ = Block("Kept", Above(kFixedSpot), {1.5f, 1.5f, 1.5f}, true);
    loose_ = Block("Loose", Above(kLooseSpot), {1.5f, 1.5f, 1.5f}, false);
  }

  // The flag decides which map the box is drawn into: fixed ones go into the kept map, the others
  // are drawn as moving casters.
  GameObject* Block(const char* name, Vector3 at, Vector3 size, bool fixed) {
    GameObject* go = scene().CreateGameObject(name);
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale(size);
    go->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh::Shared(PrimitiveType::Cube));
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(KitPalette::Get(KitPalette::kConcrete));
    renderer->staticShadowCaster = fixed;
    return go;
  }
  // Where a box floats to hide a spot on the ground from the sun.
  Vector3 Above(Vector3 ground) const { return ground - sun_ * 4; }

  // There is no bounds check, so the ground point must be in the camera's view.
  int Brightness(const PixelImage& image, Vector3 ground) const {
    const Vector3 p = camera_->WorldToScreenPoint(ground);
    const int x = static_cast<int>(p.x), y = kHeight - 1 - static_cast<int>(p.y);
    return image.At(x, y, 0) + image.At(x, y, 1) + image.At(x, y, 2);
  }
  // Compares two spots in the same picture, so it needs no absolute light level. The open spot
  // must stay clear of shadows, and a test that moves a box has to respect that.
  bool Shaded(const PixelImage& image, Vector3 ground) const {
    return Brightness(image, ground) + 40 < Brightness(image, kOpenSpot);
  }
  // The renderer is shared by the whole suite, so this count carries over from earlier tests. Take
  // a starting value after a first Shoot and compare with that.
  int Redraws() const { return renderer_->World().KeptShadowRedraws(); }

  static constexpr Vector3 kFixedSpot{-3, 0, 2};
  static constexpr Vector3 kLooseSpot{3, 0, 2};
  static constexpr Vector3 kOpenSpot{0, 0, 6};
  Camera* camera_ = nullptr;
  Vector3 sun_;
  GameObject* fixed_ = nullptr;
  GameObject* loose_ = nullptr;
};

TEST_F(ShadowTest, KeptAndMovingCastersBothShadeTheGround) {
  PixelImage image = Shoot();
  const int redraws = Redraws();
  EXPECT_TRUE(Shaded(image, kFixedSpot)) << Brightness(image, kFixedSpot);
  EXPECT_TRUE(Shaded(image, kLooseSpot)) << Brightness(image, kLooseSpot);
  image = Shoot();
  EXPECT_EQ(Redraws(), redraws) << "nothing changed, so the kept map is reused";
  EXPECT_TRUE(Shaded(image, kFixedSpot));
}

TEST_F(ShadowTest, AnUnmovingCasterOutOfViewStillShadesWhatTheCameraSees) {
  const Vector3 spot{0, 0, -2};
  const Vector3 high = spot - sun_ * 12;
  // A viewport y above 1 is past the top edge. Without this check a change of camera could bring
  // the box into view and the test would no longer prove its point.
  ASSERT_GT(camera_->WorldToViewportPoint(high).y, 1.0f) << "the caster is above the view";
  Block("High", high, {1.5f, 1.5f, 1.5f}, true);
  EXPECT_TRUE(Shaded(Shoot(), spot));
}

TEST_F(ShadowTest, TheLooseShadowFollowsWithoutRedrawingTheKeptMap) {
  // The first picture brings the kept map up to date with this scene, so that later redraws are
  // due to the move alone.
  Shoot();
  const int redraws = Redraws();
  const Vector3 moved{3, 0, 7};
  loose_->transform()->SetPosition(Above(moved));
  const PixelImage image = Shoot();
  EXPECT_EQ(Redraws(), redraws);
  EXPECT_TRUE(Shaded(image, moved));
  EXPECT_FALSE(Shaded(image, kLooseSpot));
  EXPECT_TRUE(Shaded(image, kFixedSpot));
}

TEST_F(ShadowTest, MovingOrHidingAnUnmovingCasterRedrawsTheKeptMap) {
  Shoot();
  const int redraws = Redraws();
  const Vector3 moved{-3, 0, 7};
  fixed_->transform()->SetPosition(Above(moved));
  PixelImage image = Shoot();
  // Exactly one more: the map is drawn again for the change, and once is enough.
  EXPECT_EQ(Redraws(), redraws + 1);
  EXPECT_TRUE(Shaded(image, moved));
  EXPECT_FALSE(Shaded(image, kFixedSpot));

  fixed_->SetActive(false);
  image = Shoot();
  EXPECT_EQ(Redraws(), redraws + 2);
  EXPECT_FALSE(Shaded(image, moved));
}

TEST_F(RenderTest, MeshCopiesFollowChangesAndLeaveWithTheirMesh) {
  MeshBufferCache cache;
  std::shared_ptr<Mesh> mesh = PrimitiveMesh::Box({1, 1, 1});
  // Shares ownership with mesh, so both pointers must be reset below before the mesh is gone.
  std::shared_ptr<const Mesh> view = mesh;
  ASSERT_NE(cache.Acquire(view), nullptr);
  cache.Acquire(view);
  EXPECT_EQ(cache.Uploads(), 1u);

  // The same positions set again from a copy. This counts as a change although no value differs,
  // so a second upload is expected.
  mesh->SetVertices(std::vector<Vector3>(mesh->Vertices()));
  const GpuMesh* changed = cache.Acquire(view);
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(cache.Uploads(), 2u);
  EXPECT_EQ(changed->subMeshes[0].count, mesh->TriangleCount() * 3);

  view.reset();
  mesh.reset();
  // The entry leaves at the end of the frame once the mesh has no owner, which also means that the
  // cache must not keep the mesh alive itself.
  cache.EndFrame();
  EXPECT_EQ(cache.Size(), 0u);

  auto empty = std::make_shared<const Mesh>();
  // A mesh without geometry gets no GPU copy, so users of Acquire have to expect null.
  EXPECT_EQ(cache.Acquire(empty), nullptr);
}

TEST_F(RenderTest, IdleMeshCopiesAreFreed) {
  MeshBufferCache cache;
  std::shared_ptr<const Mesh> mesh = PrimitiveMesh::Shared(PrimitiveType::Sphere);
  cache.Acquire(mesh);
  // The mesh is still owned here, so only the lack of use can remove its copy. Three frames end
  // without an Acquire, against a limit of 2.
  for (int i = 0; i < 3; ++i) cache.EndFrame(2);
  EXPECT_EQ(cache.Size(), 0u);
  cache.Acquire(mesh);
  // Uploads is a running total that freeing does not lower: one before the copy was dropped and
  // one after.
  EXPECT_EQ(cache.Uploads(), 2u);
}

}  // namespace
}  // namespace iron

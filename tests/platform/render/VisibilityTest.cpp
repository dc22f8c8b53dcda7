// A renderer is visible when its world box meets the view of a live camera, computed every
// frame headless; the scripts on its object hear when it comes into view and when it leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderWorld.h"
#include "support/EngineFixture.h"
#include "platform/core/Script.h"

namespace iron {
namespace {

class Watcher : public Script {
 public:
  // Must point to a list before the first visibility step, because both call-ins write through it.
  // Box sets it as soon as the component is added.
  std::vector<std::string>* calls = nullptr;
  void OnBecameVisible() override { calls->push_back("Visible"); }
  void OnBecameInvisible() override { calls->push_back("Invisible"); }
};

// Fixture with one camera left at its default place, the origin, looking along +Z. Watchers on all
// boxes write to the same list, so calls holds the call-ins of the whole scene in the order they
// came.
class VisibilityTest : public testing::EngineTest {
 protected:
  VisibilityTest() {
    GameObject* cam = scene().CreateGameObject("cam");
    camera = cam->AddComponent<Camera>();
  }
  // Builds a unit cube, which therefore reaches 0.5 to each side of the given position; the
  // placement cases depend on that.
  MeshRenderer* Box(Vector3 position, const char* name = "box") {
    GameObject* go = scene().CreateGameObject(name);
    go->transform()->SetPosition(position);
    go->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh::Shared(PrimitiveType::Cube));
    auto* r = go->AddComponent<MeshRenderer>();
    go->AddComponent<Watcher>()->calls = &calls;
    return r;
  }
  Camera* camera = nullptr;
  std::vector<std::string> calls;
};

struct PlaceCase {
  // Becomes part of the test's name unchanged, so it may hold letters, digits and underscores but
  // no spaces.
  const char* label;
  Vector3 position;
  bool visible;
};

class VisibilityPlaceTest : public VisibilityTest,
                            public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(VisibilityPlaceTest, FollowsTheFrustum) {
  MeshRenderer* r = Box(GetParam().position);
  EXPECT_FALSE(r->IsVisible()) << "nothing is visible before the first visibility step";
  Step();
  // The box counts, not its centre. At x = 10.6 the left side is at 10.1, inside the half width of
  // 10.26 at z = 10. At 11.4 it is at 10.9, outside even the 10.77 at the cube's far face. A cube
  // at z = 0 reaches 0.5, past the near plane; one at -0.25 reaches just 0.25.
  EXPECT_EQ(r->IsVisible(), GetParam().visible);
}

// The view's half width is 0.577 * 16/9 = 1.026 m per metre ahead; the near plane is at 0.3 m.
INSTANTIATE_TEST_SUITE_P(
    Places, VisibilityPlaceTest,
    ::testing::Values(PlaceCase{"in_front", {0, 0, 10}, true},
                      PlaceCase{"behind", {0, 0, -10}, false},
                      PlaceCase{"beside", {30, 0, 10}, false},
                      PlaceCase{"overlapping_the_right_edge", {10.6f, 0, 10}, true},
                      PlaceCase{"just_past_the_right_edge", {11.4f, 0, 10}, false},
                      PlaceCase{"above", {0, 20, 10}, false},
                      PlaceCase{"straddling_the_near_plane", {0, 0, 0}, true},
                      PlaceCase{"short_of_the_near_plane", {0, 0, -0.25f}, false},
                      PlaceCase{"past_the_far_plane", {0, 0, 1001}, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(VisibilityTest, CrossingTheEdgeCallsInOnceEachWay) {
  MeshRenderer* r = Box({0, 0, 10});
  Step();
  EXPECT_EQ(calls, std::vector<std::string>{"Visible"});
  Step(3);
  EXPECT_EQ(calls.size(), 1u) << "staying in view calls nothing more";
  r->transform()->SetPosition({30, 0, 10});
  Step();
  EXPECT_FALSE(r->IsVisible());
  r->transform()->SetPosition({0, 0, 10});
  Step();
  // The whole list is compared, so a repeated call while the box stays on one side of the edge
  // would fail as well as a missing one.
  EXPECT_EQ(calls, (std::vector<std::string>{"Visible", "Invisible", "Visible"}));
}

TEST_F(VisibilityTest, TurningTheCameraAwayHidesWhatItSaw) {
  MeshRenderer* r = Box({0, 0, 10});
  Step();
  // The box stays where it is and the view turns to face -Z, so visibility must be worked out
  // again even when no renderer has moved.
  camera->transform()->SetEulerAngles({0, 180, 0});
  Step();
  EXPECT_FALSE(r->IsVisible());
  EXPECT_EQ(calls, (std::vector<std::string>{"Visible", "Invisible"}));
}

TEST_F(VisibilityTest, WithoutALiveCameraNothingIsVisible) {
  MeshRenderer* r = Box({0, 0, 10});
  Step();
  // This was the scene's one camera. Its object being inactive must count as having no camera, and
  // the watcher still has to hear that the box left.
  camera->gameObject()->SetActive(false);
  Step();
  EXPECT_FALSE(r->IsVisible());
  EXPECT_EQ(calls.back(), "Invisible");
}

TEST_F(VisibilityTest, ADisabledRendererLeavesTheViewAndItsScriptsHear) {
  MeshRenderer* r = Box({0, 0, 10});
  Step();
  r->SetEnabled(false);
  // Disabling takes effect on IsVisible at once, but the scripts are told in the next step, which
  // is why the list is checked after it.
  EXPECT_FALSE(r->IsVisible());
  Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"Visible", "Invisible"}));
  // The object is switched off before its renderer is enabled again, so no step ever sees both
  // active and the box stays out of view.
  r->gameObject()->SetActive(false);
  r->SetEnabled(true);
  Step();
  EXPECT_EQ(calls.size(), 2u) << "an inactive object hears nothing";
}

TEST_F(VisibilityTest, CullingMaskHidesLayersTheCameraDoesNotDraw) {
  MeshRenderer* r = Box({0, 0, 10});
  r->gameObject()->SetLayer(5);
  // Clears bit 5 alone and leaves the other layers drawn. The box stands right in front of the
  // camera, so the mask is the one thing that can hide it.
  camera->cullingMask = ~(1 << 5);
  Step();
  EXPECT_FALSE(r->IsVisible());
}

TEST_F(VisibilityTest, AnEmptyMeshIsNeverVisible) {
  MeshRenderer* r = Box({0, 0, 10});
  r->GetComponent<MeshFilter>()->SetSharedMesh(std::make_shared<Mesh>());
  Step();
  EXPECT_FALSE(r->IsVisible());
  // The box of an empty mesh still sits at the object's position and does not fall back to the
  // world origin.
  EXPECT_EQ(r->bounds().center, Vector3(0, 0, 10));
}

TEST_F(VisibilityTest, ARendererWhoseFilterComesLaterDrawsItsMesh) {
  GameObject* go = scene().CreateGameObject("late");
  go->transform()->SetPosition({0, 0, 10});
  // The renderer comes first and finds no filter, so it has nothing to draw. It must not settle on
  // that answer: a filter added to the same object later has to be picked up by the next step.
  auto* r = go->AddComponent<MeshRenderer>();
  Step();
  EXPECT_FALSE(r->IsVisible());
  EXPECT_EQ(r->DrawnMesh(), nullptr);
  go->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh::Shared(PrimitiveType::Cube));
  Step();
  EXPECT_TRUE(r->IsVisible());
  EXPECT_EQ(r->DrawnMesh(), PrimitiveMesh::Shared(PrimitiveType::Cube).get());
}

TEST_F(VisibilityTest, ScaledAndTurnedBoundsAreTheWorldBox) {
  MeshRenderer* r = Box({0, 0, 10});
  r->transform()->SetLocalScale({4, 1, 1});
  r->transform()->SetEulerAngles({0, 90, 0});
  // The cube is stretched to 4 along its own X, and the quarter turn about Y lays that side along
  // world Z. The world box is therefore 1 wide and 4 deep.
  const Bounds b = r->bounds();
  EXPECT_NEAR(b.size().x, 1, 1e-4);
  EXPECT_NEAR(b.size().z, 4, 1e-4);
}

// A renderer keeps its world box while nothing it depends on changes; each of these changes
// must show in the next box asked for, even after the box was read once before it.
struct BoundsChange {
  const char* label;
  // A plain function pointer, so the lambdas in the list cannot capture anything and work only on
  // the renderer and the parent passed to them.
  void (*change)(MeshRenderer& renderer, Transform& holder);
  Vector3 centre;
  Vector3 size;
};

class BoundsFollowTest : public VisibilityTest,
                         public ::testing::WithParamInterface<BoundsChange> {};

TEST_P(BoundsFollowTest, TheBoxFollowsTheChange) {
  GameObject* holder = scene().CreateGameObject("holder");
  MeshRenderer* r = Box({0, 0, 10});
  r->transform()->SetParent(holder->transform(), false);
  // The holder is still at the origin, so keeping the local position leaves the box at z = 10.
  // This read also makes the renderer work out its box before the change, so a stale one would
  // show up below.
  EXPECT_EQ(r->bounds().center, Vector3(0, 0, 10));
  Step();
  GetParam().change(*r, *holder->transform());
  const Bounds b = r->bounds();
  EXPECT_NEAR(Vector3::Distance(b.center, GetParam().centre), 0, 1e-4) << GetParam().label;
  EXPECT_NEAR(Vector3::Distance(b.size(), GetParam().size), 0, 1e-4) << GetParam().label;
}

std::shared_ptr<Mesh> TallBox() {
  // The mesh is copied first: stretching the shared cube itself would change it for whatever else
  // uses it.
  auto mesh = std::make_shared<Mesh>(*PrimitiveMesh::Shared(PrimitiveType::Cube));
  std::vector<Vector3> vertices = mesh->Vertices();
  for (Vector3& v : vertices) v.y *= 3;
  mesh->SetVertices(vertices);
  // Brings the bounds in line with the stretched vertices, from 1 to 3 high; the cases that use
  // this mesh expect a size of (1, 3, 1).
  mesh->RecalculateBounds();
  return mesh;
}

// Each case gives the world box expected after its change. When the parent grows by 2, the child's
// distance from it doubles as well as its size, so the centre moves from z = 10 to 20.
INSTANTIATE_TEST_SUITE_P(
    Changes, BoundsFollowTest,
    ::testing::Values(
        BoundsChange{"nothing", [](MeshRenderer&, Transform&) {}, {0, 0, 10}, {1, 1, 1}},
        BoundsChange{"the parent moves",
                     [](MeshRenderer&, Transform& h) { h.SetPosition({5, 0, 0}); },
                     {5, 0, 10}, {1, 1, 1}},
        BoundsChange{"the parent grows",
                     [](MeshRenderer&, Transform& h) { h.SetLocalScale({2, 2, 2}); },
                     {0, 0, 20}, {2, 2, 2}},
        BoundsChange{"it leaves its parent",
                     [](MeshRenderer& r, Transform& h) {
                       h.SetPosition({5, 0, 0});
                       // Passing false keeps the local position (0, 0, 10) as the new world
                       // position, so the parent's move to x = 5 no longer counts.
                       r.transform()->SetParent(nullptr, false);
                     },
                     {0, 0, 10}, {1, 1, 1}},
        BoundsChange{"another mesh",
                     [](MeshRenderer& r, Transform&) {
                       r.GetComponent<MeshFilter>()->SetSharedMesh(TallBox());
                     },
                     {0, 0, 10}, {1, 3, 1}},
        BoundsChange{"its mesh is reshaped",
                     [](MeshRenderer& r, Transform&) {
                       auto mesh = TallBox();
                       // The box is read between giving the mesh and reshaping it, so the renderer
                       // has worked it out for this very mesh. The later change leaves the mesh
                       // pointer the same and must still be noticed.
                       r.GetComponent<MeshFilter>()->SetSharedMesh(mesh);
                       (void)r.bounds();
                       mesh->SetBounds(Bounds({0, 1, 0}, {2, 2, 2}));
                     },
                     {0, 1, 10}, {2, 2, 2}},
        BoundsChange{"a copy the filter owns is reshaped",
                     [](MeshRenderer& r, Transform&) {
                       // Here the mesh is the filter's own copy, reshaped through the pointer that
                       // mesh() returned. Its centre of (0, 1, 0) added to the object's position
                       // gives (0, 1, 10).
                       auto mesh = r.GetComponent<MeshFilter>()->mesh();
                       (void)r.bounds();
                       mesh->SetBounds(Bounds({0, 1, 0}, {2, 2, 2}));
                     },
                     {0, 1, 10}, {2, 2, 2}},
        BoundsChange{"the filter is given a mesh of its own",
                     [](MeshRenderer& r, Transform&) {
                       r.GetComponent<MeshFilter>()->SetMesh(TallBox());
                     },
                     {0, 0, 10}, {1, 3, 1}},
        BoundsChange{"the filter goes",
                     [](MeshRenderer& r, Transform&) {
                       // With the filter gone there is no mesh left to measure, so the box shrinks
                       // to zero size at the object's position.
                       r.gameObject()->scene()->DestroyImmediate(*r.GetComponent<MeshFilter>());
                     },
                     {0, 0, 10}, {0, 0, 0}}),
    [](const auto& info) {
      // Test names cannot contain spaces, so "the parent moves" becomes "the_parent_moves".
      std::string name = info.param.label;
      for (char& c : name) {
        if (c == ' ') c = '_';
      }
      return name;
    });

TEST_F(VisibilityTest, ACallInThatDestroysTheRendererIsSafe) {
  class Vanisher : public Script {
   public:
    // Destroys the object from inside the call-in, while the visibility step is still running. The
    // step has to carry on after the renderer that caused the call has gone.
    void OnBecameVisible() override { DestroyImmediate(gameObject()); }
  };
  MeshRenderer* first = Box({0, 0, 10}, "first");
  first->gameObject()->AddComponent<Vanisher>();
  // A second box in view shows that the step still reaches the others: its watcher and the first
  // one's make the two calls counted below.
  Box({1, 0, 10}, "second");
  Step();
  EXPECT_EQ(GameObject::Find("first"), nullptr);
  EXPECT_EQ(calls.size(), 2u) << "both watchers ran before the object went";
}

TEST_F(VisibilityTest, TheWorldListsWhatTheFrontEndDraws) {
  Box({0, 0, 10});
  GameObject* beam = scene().CreateGameObject("beam");
  auto* line = beam->AddComponent<LineRenderer>();
  line->SetPositions({{0, 0, 5}, {0, 0, 50}});
  // The lists are read before any step, so renderers and cameras must enter them as they are
  // added.
  const RenderWorld* world = RenderWorld::Of(scene());
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world->MeshRenderers().size(), 1u);
  EXPECT_EQ(world->Lines().size(), 1u);
  // The mesh and the line are both renderers; the camera is listed apart and does not count here.
  EXPECT_EQ(world->Renderers().size(), 2u);
  EXPECT_EQ(world->Cameras().size(), 1u);
  Step();
  EXPECT_TRUE(line->IsVisible());
  DestroyImmediate(beam);
  // No step runs after the destruction, so the line must leave both lists at once; otherwise they
  // would hold a pointer to a component that no longer exists.
  EXPECT_EQ(world->Lines().size(), 0u);
  EXPECT_EQ(world->Renderers().size(), 1u);
}

}  // namespace
}  // namespace iron

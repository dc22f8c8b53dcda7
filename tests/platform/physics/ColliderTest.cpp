// Collider shapes: world bounds, capsule axes, convex hulls, the attached body and
// re-homing when bodies come and go.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

namespace iron::testing {
namespace {

// The tests build everything through the physics fixture. Several of them query straight after
// creating or changing a collider, while others step first because the change has to be carried
// into the physics world.
class ColliderTest : public PhysicsTest {};

// World bounds combine the object's transform with the collider's own centre and size: the object
// is at y = 2 and the centre is offset by 1, so the bounds are centred at y = 3.
TEST_F(ColliderTest, BoundsFollowTheTransformAndCentre) {
  GameObject* go = Crate("Box", {1, 2, 3}, false, {2, 4, 6});
  auto* box = go->GetComponent<BoxCollider>();
  box->SetCenter({0, 1, 0});
  Bounds b = box->bounds();
  EXPECT_NEAR(b.center.y, 3.0f, 1e-5f);
  EXPECT_NEAR(b.size().x, 2.0f, 1e-5f);
  EXPECT_NEAR(b.size().z, 6.0f, 1e-5f);
  // Scale acts on the box's own axes before the turn. The local x side becomes 2 * 2 = 4 m and,
  // after 90 degrees about y, lies along world z, while the 6 m side lies along world x.
  go->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  go->transform()->SetLocalScale({2, 1, 1});
  b = box->bounds();
  EXPECT_NEAR(b.size().x, 6.0f, 1e-4f);
  EXPECT_NEAR(b.size().z, 4.0f, 1e-4f);
  // A sphere stays round under uneven scale and takes the largest factor: a diameter of 1 m times
  // 3 gives 3 m along x too, although x itself is scaled by 1.
  auto* ball = Ball("Ball", {0, 0, 0}, false, 0.5f)->GetComponent<SphereCollider>();
  ball->transform()->SetLocalScale({1, 3, 1});
  EXPECT_NEAR(ball->bounds().size().x, 3.0f, 1e-5f);
}

// The axis is 0, 1 or 2 for x, y or z, and also picks the matching component of the bounds' size.
struct CapsuleCase {
  int axis;
  Vector3 hitFrom;  // a ray from here towards the origin meets the capsule's end at 1 m
};

class CapsuleAxisTest : public ColliderTest, public ::testing::WithParamInterface<CapsuleCase> {};

// The height of 2 m includes the round ends, so a ray from 5 m away meets the tip after 4 m. Were
// the capsule lying along another axis, the ray would meet its side at the 0.25 m radius, after
// 4.75 m. The ray's direction is not unit length, yet the distance is expected in metres.
TEST_P(CapsuleAxisTest, HeightLiesAlongItsAxis) {
  GameObject* go = scene().CreateGameObject("Capsule");
  auto* capsule = go->AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.25f);
  capsule->SetHeight(2);
  capsule->SetDirection(GetParam().axis);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(GetParam().hitFrom, -GetParam().hitFrom, hit));
  EXPECT_NEAR(hit.distance, GetParam().hitFrom.Magnitude() - 1, 1e-3f);
  EXPECT_NEAR(capsule->bounds().size()[GetParam().axis], 2.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Axes, CapsuleAxisTest,
                         ::testing::Values(CapsuleCase{0, {5, 0, 0}}, CapsuleCase{1, {0, 5, 0}},
                                           CapsuleCase{2, {0, 0, 5}}));

TEST_F(ColliderTest, ConvexHullOfAMeshsVertices) {
  GameObject* go = scene().CreateGameObject("Ramp");
  auto* mesh = go->AddComponent<MeshCollider>();
  // A wedge: 2 m long, rising from 0 at x = -1 to 1 m at x = 1.
  mesh->SetVertices({{-1, 0, -1}, {1, 0, -1}, {1, 1, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 1, 1}});
  // The slope's height is (x + 1) / 2, so a ray straight down at x = 0 meets it at 0.5.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 0.5f, 0.02f);
  EXPECT_NEAR(mesh->bounds().max().y, 1.0f, 1e-5f);
  Ground(0);
  // An octahedron whose tips are 1 m from its centre, placed at x = 5 to stay clear of the wedge.
  // Standing on its lower tip, its centre is 1 m up.
  GameObject* rock = scene().CreateGameObject("Rock");
  rock->transform()->SetPosition({5, 2, 0});
  rock->AddComponent<MeshCollider>()->SetVertices(
      {{0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}});
  rock->AddComponent<Rigidbody>();
  Step(120);
  EXPECT_NEAR(rock->transform()->Position().y, 1.0f, 0.05f) << "rests on a tip or a face";
  EXPECT_GT(rock->transform()->Position().y, 0.5f);
}

TEST_F(ColliderTest, HullFromASharedMeshOrTheObjectsMeshFilter) {
  auto pyramid = std::make_shared<Mesh>();
  pyramid->SetVertices({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 2, 0}});
  GameObject* a = scene().CreateGameObject("Shared");
  a->AddComponent<MeshCollider>()->SetSharedMesh(pyramid);
  GameObject* b = scene().CreateGameObject("Filtered");
  b->transform()->SetPosition({10, 0, 0});
  // The filter gets its mesh before the collider is added, and the collider, given no vertices of
  // its own, reports the filter's five.
  b->AddComponent<MeshFilter>()->SetSharedMesh(pyramid);
  auto* fromFilter = b->AddComponent<MeshCollider>();
  EXPECT_EQ(fromFilter->Vertices().size(), 5u);
  for (float x : {0.0f, 10.0f}) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({x, 5, 0}, {0, -1, 0}, hit)) << x;
    EXPECT_NEAR(hit.point.y, 2.0f, 0.02f) << x;
  }
}

TEST_F(ColliderTest, FlatOrEmptyVertexListsAreRefused) {
  GameObject* go = scene().CreateGameObject("Sheet");
  auto* mesh = go->AddComponent<MeshCollider>();
  // The three points coincide, so the list is refused and the collider is left without vertices.
  // It then stays out of the world even after a step.
  mesh->SetVertices({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  EXPECT_TRUE(mesh->Vertices().empty());
  Step();
  EXPECT_TRUE(log.Contains("MeshCollider on 'Sheet': vertices that span no area"));
  EXPECT_FALSE(mesh->InWorld());
  EXPECT_TRUE(log.Contains("MeshCollider on 'Sheet': an empty vertex list refused"));
}

TEST_F(ColliderTest, AttachedRigidbodyIsTheNearestLiveBodyUp) {
  GameObject* root = Crate("Root", {0, 10, 0});
  GameObject* mid = Crate("Mid", {0, 12, 0}, false);
  mid->transform()->SetParent(root->transform());
  GameObject* leaf = Crate("Leaf", {0, 14, 0}, false);
  leaf->transform()->SetParent(mid->transform());
  auto* leafBox = leaf->GetComponent<BoxCollider>();
  EXPECT_EQ(leafBox->attachedRigidbody(), BodyOf(root));
  // No step runs between these changes: the owner is looked up again as soon as a body is added or
  // destroyed nearer or further up the parents.
  Rigidbody* own = mid->AddComponent<Rigidbody>();
  EXPECT_EQ(leafBox->attachedRigidbody(), own);
  DestroyImmediate(own);
  EXPECT_EQ(leafBox->attachedRigidbody(), BodyOf(root));
  DestroyImmediate(BodyOf(root));
  EXPECT_EQ(leafBox->attachedRigidbody(), nullptr);
  Step(20);
  EXPECT_EQ(leaf->transform()->Position().y, 14.0f) << "static now";
  EXPECT_TRUE(leafBox->InWorld());
}

TEST_F(ColliderTest, BodyAddedAfterItsCollidersGathersThem) {
  Ground(0);
  GameObject* cart = Crate("Cart", {0, 3, 0});
  // Without its body the cart is static, so ten steps leave it exactly where it was. The body
  // added later must take over both the cart's box and the wheel on the child; a wheel left with a
  // static body of its own would make the count three.
  DestroyImmediate(BodyOf(cart));
  GameObject* wheel = Ball("Wheel", {1, 2.5f, 0}, false);
  wheel->transform()->SetParent(cart->transform());
  Step(10);
  EXPECT_EQ(cart->transform()->Position().y, 3.0f);
  cart->AddComponent<Rigidbody>();
  Step(100);
  EXPECT_LT(cart->transform()->Position().y, 2.0f);
  EXPECT_EQ(scene().FindSystem<PhysicsWorld>()->BodyCount(), 2u) << "ground and one compound";
}

TEST_F(ColliderTest, ChangingSizeOrTriggerTakesEffectOnTheNextStep) {
  Ground(0);
  GameObject* crate = Crate("Crate", {0, 2, 0});
  Step(80);
  EXPECT_NEAR(crate->transform()->Position().y, 0.5f, 0.02f);
  // The larger box starts half a metre deep in the ground and has to be pushed out until its
  // centre is 1 m up.
  crate->GetComponent<BoxCollider>()->SetSize({2, 2, 2});
  Step(80);
  EXPECT_NEAR(crate->transform()->Position().y, 1.0f, 0.02f);
  crate->GetComponent<BoxCollider>()->SetIsTrigger(true);
  Step(40);
  EXPECT_LT(crate->transform()->Position().y, 0.0f) << "a trigger holds nothing up";
}

TEST_F(ColliderTest, StaticColliderMovedByItsTransform) {
  GameObject* wall = Crate("Wall", {0, 0, 5}, false);
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10));
  wall->transform()->SetPosition({0, 0, 20});
  Step();
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10));
  // The centre stays at z = 20, but half of the 30 m depth brings the near face to z = 5, within
  // the ray's 10 m.
  wall->transform()->SetLocalScale({1, 1, 30});
  Step();
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10)) << "rescaled to reach back";
}

}  // namespace
}  // namespace iron::testing

// Scenes that mark their ground and obstacles with NavMeshSource: built on the first frame
// with no other set-up, from box, hull and mesh shapes under any transform, leaving out what
// is inactive or a trigger, and complete even when queried while the scene is still waking.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/SceneManager.h"
#include "platform/core/Script.h"
#include "platform/navigation/NavLevel.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/PrimitiveMesh.h"

namespace iron {
namespace {

using testing::NavLevelTest;

GameObject* Block(Scene& scene, const char* name, Vector3 at, Vector3 size, bool walkable) {
  GameObject* go = scene.CreateGameObject(name);
  go->transform()->SetPosition(at);
  go->AddComponent<BoxCollider>()->SetSize(size);
  go->AddComponent<NavMeshSource>()->walkable = walkable;
  return go;
}

// The level of NavLevel.h made the way a scene builder makes it, the walls of the room
// included, with the floor given by its object's scale rather than the collider's size.
void BuildTown(Scene& scene) {
  GameObject* floor = scene.CreateGameObject("Ground");
  floor->transform()->SetPosition(testing::kFloorCenter);
  floor->transform()->SetLocalScale(testing::kFloorSize);
  floor->AddComponent<BoxCollider>();
  floor->AddComponent<NavMeshSource>();
  for (const testing::Wall& w : testing::kWalls) Block(scene, "Wall", w.center, w.size, false);
  GameObject* robot = scene.CreateGameObject("Robot");
  robot->transform()->SetPosition({0, 1, -5});
  robot->AddComponent<NavMeshAgent>()->speed = 4;
}

class NavMeshSourceTest : public NavLevelTest {};

TEST_F(NavMeshSourceTest, SceneBuilderMarksGroundAndObstaclesAndGetsWorkingAgents) {
  engine().Scenes().Register("Town", 7, BuildTown);
  ASSERT_TRUE(engine().Scenes().LoadNow("Town"));
  Step();
  EXPECT_EQ(log.Count("Navigation mesh of scene 'Town' built in "), 1u);
  NavMeshAgent* robot = GameObject::Find("Robot")->GetComponent<NavMeshAgent>();
  ASSERT_TRUE(robot->isOnNavMesh());
  EXPECT_NEAR(robot->transform()->Position().y, testing::kFloorTop, 0.15f) << "placed on the floor";
  const Vector3 target{0, 0, 5};
  ASSERT_TRUE(robot->SetDestination(target));
  Vector3 last = robot->transform()->Position();
  for (int i = 0; i < 600 && Flat(last, target) > 0.2f; ++i) {
    Step();
    ASSERT_FALSE(testing::CrossesWallOutsideGap(last, robot->transform()->Position()));
    last = robot->transform()->Position();
  }
  EXPECT_LT(Flat(last, target), 0.2f);
  NavMeshPath path;
  EXPECT_EQ(NavMesh::CalculatePath({-6, 0, 2}, testing::kRoomInside, NavMesh::AllAreas, path),
            true);
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
}

// Asks for the mesh from Awake, before the objects made after it have woken.
class EarlyAsker : public Script {
 public:
  void Awake() override {
    NavMeshHit hit;
    found = NavMesh::SamplePosition({0, 1, -5}, hit, 2, NavMesh::AllAreas);
  }
  bool found = false;
};

TEST_F(NavMeshSourceTest, QueryWhileTheSceneWakesSeesEverySource) {
  engine().Scenes().Register("Early", 8, [](Scene& s) {
    s.CreateGameObject("Asker")->AddComponent<EarlyAsker>();
    BuildTown(s);
  });
  ASSERT_TRUE(engine().Scenes().LoadNow("Early"));
  EXPECT_TRUE(GameObject::Find("Asker")->GetComponent<EarlyAsker>()->found);
  EXPECT_TRUE(GameObject::Find("Robot")->GetComponent<NavMeshAgent>()->isOnNavMesh());
}

TEST_F(NavMeshSourceTest, RotatedObstacleBlocksAlongItsLength) {
  Block(scene(), "Ground", {0, -0.1f, 0}, {20, 0.2f, 20}, true);
  GameObject* wall = Block(scene(), "Diagonal", {0, 1, 0}, {12, 2, 0.4f}, false);
  wall->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
  NavMeshHit hit;
  // Along the rotated wall's length, not along the world's x axis.
  EXPECT_FALSE(NavMesh::SamplePosition({3, 0, -3}, hit, 0.4f, NavMesh::AllAreas));
  EXPECT_TRUE(NavMesh::SamplePosition({3, 0, 0}, hit, 0.4f, NavMesh::AllAreas));
}

TEST_F(NavMeshSourceTest, HullObstacleAndMeshGroundAreUsed) {
  GameObject* ground = scene().CreateGameObject("Plaza");
  ground->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh::Plane(20, 20, 4));
  ground->AddComponent<NavMeshSource>();
  GameObject* pillar = scene().CreateGameObject("Pillar");
  pillar->transform()->SetPosition({2, 0, 2});
  std::vector<Vector3> points;
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * 0.785398f;
    points.push_back({1.5f * std::cos(a), 0, 1.5f * std::sin(a)});
    points.push_back({1.5f * std::cos(a), 3, 1.5f * std::sin(a)});
  }
  pillar->AddComponent<MeshCollider>()->SetVertices(points);
  pillar->AddComponent<NavMeshSource>()->walkable = false;
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition({-5, 0.5f, -5}, hit, 1, NavMesh::AllAreas)) << "mesh ground";
  EXPECT_FALSE(NavMesh::SamplePosition({2, 0, 2}, hit, 1.5f, NavMesh::AllAreas)) << "hull";
  EXPECT_FALSE(NavMesh::SamplePosition({2, 3, 2}, hit, 0.5f, NavMesh::AllAreas)) << "nor its top";
}

TEST_F(NavMeshSourceTest, InactiveObjectsTriggersAndShapelessSourcesAddNothing) {
  Block(scene(), "Ground", {0, -0.1f, 0}, {20, 0.2f, 20}, true);
  GameObject* parked = Block(scene(), "Parked", {5, 1, 5}, {3, 2, 3}, false);
  parked->SetActive(false);
  GameObject* zone = Block(scene(), "Zone", {-5, 1, -5}, {3, 2, 3}, false);
  zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
  scene().CreateGameObject("Marker")->AddComponent<NavMeshSource>();
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition({5, 0, 5}, hit, 0.3f, NavMesh::AllAreas));
  EXPECT_TRUE(NavMesh::SamplePosition({-5, 0, -5}, hit, 0.3f, NavMesh::AllAreas));
  EXPECT_EQ(log.Count("NavMeshSource on 'Marker' has no collider or mesh"), 1u);
}

}  // namespace
}  // namespace iron

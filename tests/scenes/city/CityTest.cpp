// The city a level is played in, built small (3 by 3 blocks) so the navigation mesh builds
// quickly: the same seed gives the same city, streets connect round the buildings, traffic
// loops keep to the road and nothing is placed inside a building or off the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "scenes/city/CityBuilder.h"
#include "scenes/city/CityMeshBatch.h"
#include "support/EngineFixture.h"
#include "weapons/MeshDestroy.h"

namespace iron {
namespace {

CityLayout SmallCity(std::uint32_t seed = 7) {
  CityLayout layout;
  layout.blocksX = 3;
  layout.blocksZ = 3;
  layout.seed = seed;
  return layout;
}

// What the city is made of, as text: every solid piece's name, place and size.
std::vector<std::string> Solids(const Scene& scene) {
  std::vector<std::string> out;
  const GameObject* city = scene.Find("City");
  if (city == nullptr) return out;
  for (const Transform* child : city->transform()->Children()) {
    const auto* box = child->gameObject()->GetComponent<BoxCollider>();
    if (box == nullptr) continue;
    const Vector3 p = child->Position();
    const Vector3 s = box->Size();
    out.push_back(child->gameObject()->name + " " + std::to_string(p.x) + "," +
                  std::to_string(p.y) + "," + std::to_string(p.z) + " " + std::to_string(s.x) +
                  "x" + std::to_string(s.y) + "x" + std::to_string(s.z));
  }
  return out;
}

// The footprints of the buildings, shrunk a little so a point on a wall is outside.
std::vector<Bounds> Footprints(Scene& scene) {
  std::vector<Bounds> out;
  for (GameObject* go : scene.FindGameObjectsWithTag("Building")) {
    out.emplace_back(go->transform()->Position(), go->GetComponent<BoxCollider>()->Size());
  }
  return out;
}

bool InsideAny(const std::vector<Bounds>& boxes, Vector3 p) {
  for (const Bounds& b : boxes) {
    if (std::abs(p.x - b.center.x) < b.extents.x - 0.05f &&
        std::abs(p.z - b.center.z) < b.extents.z - 0.05f) {
      return true;
    }
  }
  return false;
}

// On a block (pavement, buildings, parks) rather than on the road between them.
bool OnABlock(const CityLayout& layout, Vector3 p) {
  for (int i = 0; i < layout.blocksX; ++i) {
    for (int j = 0; j < layout.blocksZ; ++j) {
      const Vector3 c = layout.BlockCentre(i, j);
      if (std::abs(p.x - c.x) < layout.blockSize / 2 &&
          std::abs(p.z - c.z) < layout.blockSize / 2) {
        return true;
      }
    }
  }
  return false;
}

class CityTest : public testing::EngineTest {
 protected:
  CityMap Build(const CityLayout& layout = SmallCity()) {
    CityMap map = BuildCity(scene(), layout);
    Step(2);  // wakes the scene: colliders join the world, the navigation mesh builds
    return map;
  }
};

// Road paint is only the top of its thin box: one quad there, facing up and wound as the
// box's own top is, so it is drawn from above and culled from below.
TEST_F(CityTest, PaintIsTheTopOfItsBoxFacingUp) {
  CityMeshBatch paint;
  const auto material = std::make_shared<Material>("Paint");
  paint.Top(material, {2, 0.1f, -1}, {3, 0.02f, 0.5f});
  GameObject* go = paint.Finish(scene(), "Paint", nullptr);
  ASSERT_NE(go, nullptr);
  const Mesh& mesh = *go->GetComponent<MeshFilter>()->sharedMesh();
  ASSERT_EQ(mesh.TriangleCount(), 2);
  EXPECT_NEAR((mesh.bounds().center - Vector3(2, 0.11f, -1)).Magnitude(), 0, 1e-5);
  EXPECT_NEAR((mesh.bounds().size() - Vector3(3, 0, 0.5f)).Magnitude(), 0, 1e-5);
  for (const Vector3& n : mesh.Normals()) EXPECT_NEAR(n.y, 1, 1e-5);
  // The cube's face toward +Y gives the winding of a face seen from above.
  const auto facing = [](const Mesh& m, int triangle) {
    const auto& v = m.Vertices();
    const auto& t = m.Triangles();
    const Vector3 a = v[t[triangle * 3]], b = v[t[triangle * 3 + 1]], c = v[t[triangle * 3 + 2]];
    return Vector3::Cross(b - a, c - a);
  };
  const auto cube = PrimitiveMesh::Shared(PrimitiveType::Cube);
  float cubeTop = 0;
  const std::vector<int> corners = cube->Triangles();
  for (int k = 0; k < cube->TriangleCount(); ++k) {
    const auto y = [&](int i) { return cube->Vertices()[corners[k * 3 + i]].y; };
    if (y(0) > 0.4f && y(1) > 0.4f && y(2) > 0.4f) cubeTop = facing(*cube, k).y;
  }
  ASSERT_NE(cubeTop, 0);
  for (int k = 0; k < 2; ++k) EXPECT_GT(facing(mesh, k).y * cubeTop, 0);
}

TEST_F(CityTest, TheSameSeedGivesTheSameCityAndAnotherSeedAnother) {
  BuildCity(scene(), SmallCity(7));
  Scene same("Same", -1);
  BuildCity(same, SmallCity(7));
  Scene other("Other", -1);
  BuildCity(other, SmallCity(8));

  const std::vector<std::string> first = Solids(scene());
  ASSERT_GT(first.size(), 20u);
  EXPECT_EQ(first, Solids(same));
  EXPECT_NE(first, Solids(other));
}

TEST_F(CityTest, StreetsConnectFarCornersRoundTheBuildings) {
  const CityMap map = Build();
  const CityLayout& layout = map.layout;
  const std::vector<Bounds> buildings = Footprints(scene());
  ASSERT_FALSE(buildings.empty());

  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath(layout.Crossing(0, 0), layout.Crossing(3, 3),
                                     NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  for (std::size_t k = 1; k < path.corners.size(); ++k) {
    // Every metre of the path, not only its corners, stays out of the buildings.
    const Vector3 a = path.corners[k - 1];
    const Vector3 b = path.corners[k];
    const int steps = std::max(1, static_cast<int>(Vector3::Distance(a, b)));
    for (int s = 0; s <= steps; ++s) {
      const Vector3 p = Vector3::Lerp(a, b, static_cast<float>(s) / static_cast<float>(steps));
      EXPECT_FALSE(InsideAny(buildings, p)) << "path runs through a building at " << p.x << ","
                                            << p.z;
    }
  }
}

TEST_F(CityTest, SpawnPointsAreOnTheMeshAndOutOfBuildings) {
  const CityMap map = Build();
  const std::vector<Bounds> buildings = Footprints(scene());
  ASSERT_FALSE(map.spawnPoints.empty());
  std::vector<Vector3> places = map.spawnPoints;
  places.insert(places.end(), map.patrolPoints.begin(), map.patrolPoints.end());
  for (const Vector3& p : places) {
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition(p, hit, 1.0f, NavMesh::AllAreas))
        << "no mesh at " << p.x << "," << p.z;
    EXPECT_FALSE(InsideAny(buildings, p));
  }
  // The first spawn point is the crossing nearest the middle of town.
  EXPECT_LT(map.spawnPoints.front().Magnitude(), map.layout.Pitch());
}

TEST_F(CityTest, TrafficLoopsKeepToTheRoadAndClose) {
  const CityMap map = Build();
  ASSERT_FALSE(map.trafficLoops.empty());
  for (const std::vector<Vector3>& loop : map.trafficLoops) {
    ASSERT_GE(loop.size(), 8u);
    for (std::size_t k = 0; k < loop.size(); ++k) {
      const Vector3 here = loop[k];
      const Vector3 next = loop[(k + 1) % loop.size()];
      EXPECT_FALSE(OnABlock(map.layout, here)) << "loop point on a block at " << here.x << ","
                                               << here.z;
      EXPECT_LT(Vector3::Distance(here, next), 12.0f) << "gap in a loop after point " << k;
    }
  }
}

TEST_F(CityTest, PropsRestOnPavementsAndTheEdgeHasGroundBeyondIt) {
  const CityMap map = Build();
  ASSERT_FALSE(map.propSpots.empty());
  const std::vector<Bounds> buildings = Footprints(scene());
  for (const Vector3& p : map.propSpots) {
    EXPECT_TRUE(OnABlock(map.layout, p));
    EXPECT_FALSE(InsideAny(buildings, p));
  }
  // Past the barrier there is still solid ground, so nothing falls out of the world.
  const Vector3 beyond(map.layout.Width() / 2 + 30, 20, 0);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(beyond, Vector3::down(), hit, 50));
  EXPECT_EQ(hit.transform->gameObject()->Tag(), "Ground");
}

TEST_F(CityTest, PropsShatterWhenABlastReachesThem) {
  Build();
  const std::vector<GameObject*>& props = scene().FindGameObjectsWithTag("Props");
  ASSERT_FALSE(props.empty());
  Ref<GameObject> prop(props.front());
  const std::string name = prop->name;
  prop->SendMessage("DestroyMesh");
  Step();
  EXPECT_FALSE(prop);
  int fragments = 0;
  for (GameObject* go : scene().GetRootGameObjects()) {
    fragments += go->name == name && go->GetComponent<MeshDestroy>() != nullptr ? 1 : 0;
  }
  EXPECT_GE(fragments, 1);
}

}  // namespace
}  // namespace iron

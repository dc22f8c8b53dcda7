// Primitive meshes are closed, wound outward, with normals that agree and bounds that fit; and
// a mesh given bad data keeps what it can and says what it dropped.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "platform/render/MeshFilter.h"
#include "platform/render/PrimitiveMesh.h"
#include "support/EngineFixture.h"

namespace iron {
namespace {

using Key = std::tuple<long, long, long>;

// Positions welded on a fine grid: seams and hard edges repeat a position with other normals.
Key Weld(Vector3 p) {
  // Rounding to whole steps of 0.0001 gives keys that compare exactly in a map. For example
  // 0.50001 and 0.49999 become 5000.1 and 4999.9, and both round to 5000.
  return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// One solid with what it should measure: size is the full extent of its bounds along each axis,
// and volume is that of the ideal smooth shape, not of its flat-faced mesh.
struct SolidCase {
  PrimitiveType type;
  Vector3 size;
  float volume;
};

class PrimitiveSolidTest : public ::testing::TestWithParam<SolidCase> {};

TEST_P(PrimitiveSolidTest, IsClosedWithEveryEdgeSharedOnceEachWay) {
  auto mesh = PrimitiveMesh::Create(GetParam().type);
  const auto& v = mesh->Vertices();
  const std::vector<int> t = mesh->Triangles();
  ASSERT_FALSE(t.empty());
  // Counts how often each edge is walked in each direction. On a closed surface with consistent
  // winding, two triangles meet at an edge and walk it in opposite directions, so each directed
  // edge occurs once and has a reverse.
  std::map<std::pair<Key, Key>, int> directed;
  for (std::size_t i = 0; i < t.size(); i += 3) {
    for (int e = 0; e < 3; ++e) {
      const Key from = Weld(v[static_cast<std::size_t>(t[i + e])]);
      // The remainder closes the triangle: the edges run from corner 0 to 1, 1 to 2 and 2 back to
      // 0.
      const Key to = Weld(v[static_cast<std::size_t>(t[i + (e + 1) % 3])]);
      // Corners that weld to one point leave a triangle without area, and its edge from a point to
      // itself would confuse the pairing below.
      ASSERT_NE(from, to) << "degenerate triangle " << i / 3;
      ++directed[{from, to}];
    }
  }
  for (const auto& [edge, count] : directed) {
    EXPECT_EQ(count, 1) << "an edge is used twice in the same direction";
    const auto reverse = directed.find({edge.second, edge.first});
    ASSERT_NE(reverse, directed.end()) << "an open edge";
  }
}

TEST_P(PrimitiveSolidTest, FacesAndNormalsPointOutwardAndEncloseTheVolume) {
  auto mesh = PrimitiveMesh::Create(GetParam().type);
  const auto& v = mesh->Vertices();
  const auto& n = mesh->Normals();
  // The loop below indexes normals by vertex number, so the test stops here if there are fewer of
  // them than vertices.
  ASSERT_EQ(n.size(), v.size());
  ASSERT_EQ(mesh->UV().size(), v.size());
  const std::vector<int> t = mesh->Triangles();
  float volume = 0;
  for (std::size_t i = 0; i < t.size(); i += 3) {
    const auto a = static_cast<std::size_t>(t[i]), b = static_cast<std::size_t>(t[i + 1]),
               c = static_cast<std::size_t>(t[i + 2]);
    // The cross product follows the winding: swapping two corners flips its sign. Its length is
    // twice the triangle's area, which does not matter here because only the sign of the dot
    // products is checked.
    const Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
    const Vector3 centroid = (v[a] + v[b] + v[c]) / 3.0f;
    // Every solid is convex around its centre, so outward faces look away from it.
    EXPECT_GT(Vector3::Dot(face, centroid), 0) << "triangle " << i / 3 << " faces inward";
    for (std::size_t corner : {a, b, c}) {
      // The normal need not equal the face direction, since smooth shading tilts it on curved
      // solids; it has to lie on the same side and have length one.
      EXPECT_GT(Vector3::Dot(n[corner], face), 0) << "a normal disagrees with its face";
      EXPECT_NEAR(n[corner].Magnitude(), 1, 1e-4);
    }
    // Adds the signed volume of the tetrahedron between the origin and this triangle. For the unit
    // cube each of the 12 triangles has area 0.5 at distance 0.5, so it gives 0.5 * 0.5 / 3 =
    // 1/12, and the sum is 1.
    volume += Vector3::Dot(v[a], Vector3::Cross(v[b], v[c])) / 6.0f;
  }
  // Tessellation cuts a little off curved solids.
  EXPECT_NEAR(volume, GetParam().volume, GetParam().volume * 0.05f);
}

TEST_P(PrimitiveSolidTest, BoundsAreCentredAndSizedAsDocumented) {
  auto mesh = PrimitiveMesh::Create(GetParam().type);
  // The bounds are read straight after creation, without a recalculation, so Create must have set
  // them.
  const Bounds b = mesh->bounds();
  const Vector3 size = GetParam().size;
  EXPECT_NEAR(b.center.Magnitude(), 0, 1e-5);
  EXPECT_NEAR(b.size().x, size.x, 1e-4);
  EXPECT_NEAR(b.size().y, size.y, 1e-4);
  EXPECT_NEAR(b.size().z, size.z, 1e-4);
}

constexpr float kPi = 3.14159265f;

// The round solids have radius 0.5. The sphere is 4/3 * pi * 0.125 = pi/6. The capsule is that
// sphere split into two caps around a cylinder of height 1, which adds pi * 0.25. The cylinder is
// pi * 0.25 * 2, and the cone a third of pi * 0.25.
INSTANTIATE_TEST_SUITE_P(
    Solids, PrimitiveSolidTest,
    ::testing::Values(SolidCase{PrimitiveType::Cube, {1, 1, 1}, 1.0f},
                      SolidCase{PrimitiveType::Sphere, {1, 1, 1}, kPi / 6},
                      SolidCase{PrimitiveType::Capsule, {1, 2, 1}, kPi * 0.25f + kPi / 6},
                      SolidCase{PrimitiveType::Cylinder, {1, 2, 1}, kPi * 0.5f},
                      SolidCase{PrimitiveType::Cone, {1, 1, 1}, kPi / 12}),
    [](const auto& info) { return std::string(PrimitiveMesh::TypeName(info.param.type)); });

// The plane is an open sheet, so the closed-surface checks cannot hold for it; its extent, winding
// and normals are checked here instead.
TEST(PrimitivePlaneTest, IsATenMetreSquareFacingUp) {
  auto mesh = PrimitiveMesh::Create(PrimitiveType::Plane);
  EXPECT_NEAR(mesh->bounds().size().x, 10, 1e-4);
  EXPECT_NEAR(mesh->bounds().size().y, 0, 1e-6);
  EXPECT_NEAR(mesh->bounds().size().z, 10, 1e-4);
  const auto& v = mesh->Vertices();
  const std::vector<int> t = mesh->Triangles();
  for (std::size_t i = 0; i < t.size(); i += 3) {
    const Vector3 face =
        Vector3::Cross(v[static_cast<std::size_t>(t[i + 1])] - v[static_cast<std::size_t>(t[i])],
                       v[static_cast<std::size_t>(t[i + 2])] - v[static_cast<std::size_t>(t[i])]);
    EXPECT_GT(face.y, 0);
  }
  for (const Vector3& n : mesh->Normals()) EXPECT_EQ(n, Vector3::up());
}

TEST(PrimitiveMeshTest, SharedMeshesAreOnePerType) {
  EXPECT_EQ(PrimitiveMesh::Shared(PrimitiveType::Sphere),
            PrimitiveMesh::Shared(PrimitiveType::Sphere));
  EXPECT_NE(PrimitiveMesh::Shared(PrimitiveType::Sphere),
            PrimitiveMesh::Shared(PrimitiveType::Cube));
}

// A coarse shape stands in for the fine one far off and in shadows: the same size, fewer faces.
TEST(PrimitiveMeshTest, CoarseShapesKeepTheirSizeWithFewerFaces) {
  for (PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Capsule,
                             PrimitiveType::Cylinder, PrimitiveType::Cone}) {
    SCOPED_TRACE(PrimitiveMesh::TypeName(type));
    const auto fine = PrimitiveMesh::Shared(type);
    const auto coarse = PrimitiveMesh::SharedCoarse(type);
    EXPECT_EQ(coarse, PrimitiveMesh::SharedCoarse(type));
    // The coarse shape may have at most half the triangles of the fine one.
    EXPECT_LE(coarse->TriangleCount() * 2, fine->TriangleCount());
    EXPECT_NEAR((coarse->bounds().size() - fine->bounds().size()).Magnitude(), 0, 1e-4);
  }
  // A cube has no curve to simplify, so the request returns the very same mesh object.
  EXPECT_EQ(PrimitiveMesh::SharedCoarse(PrimitiveType::Cube), PrimitiveMesh::Shared(PrimitiveType::Cube));
}

TEST(PrimitiveMeshTest, SizedShapesFollowTheirSizeAndRefuseNonsense) {
  testing::CapturedLog log;
  EXPECT_NEAR(PrimitiveMesh::Box({2, 4, 6})->bounds().size().z, 6, 1e-5);
  // The first argument is a radius, so 2 gives a width of 4, whereas Box takes full edge lengths.
  EXPECT_NEAR(PrimitiveMesh::Cylinder(2, 3)->bounds().size().x, 4, 1e-4);
  // A radius that is not a number is logged and replaced; the result is 1 wide, which means a
  // radius of 0.5.
  auto odd = PrimitiveMesh::Sphere(std::nanf(""));
  EXPECT_NEAR(odd->bounds().size().x, 1, 1e-4);
  EXPECT_TRUE(log.Contains("sphere radius must be a positive number"));
}

class MeshDataTest : public testing::EngineTest {};

TEST_F(MeshDataTest, TrianglesOutsideTheVerticesAreDroppedAndLogged) {
  Mesh mesh;
  mesh.name = "Shard";
  mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // Seven indices cover three cases: 0, 1, 2 is kept; 0, 2, 7 is dropped because the last vertex
  // is 2; and the single 1 left over cannot form a triangle.
  mesh.SetTriangles({0, 1, 2, 0, 2, 7, 1}, 1);
  // Filling sub-mesh 1 first also brings sub-mesh 0 into being, and it stays empty.
  EXPECT_EQ(mesh.SubMeshCount(), 2);
  EXPECT_EQ(mesh.GetTriangles(1), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(mesh.GetTriangles(0).empty());
  EXPECT_TRUE(log.Contains("Mesh 'Shard': triangles refer to missing vertices; 1 dropped"));
  EXPECT_TRUE(log.Contains("partial triangle"));
  EXPECT_TRUE(mesh.GetTriangles(5).empty());
  EXPECT_TRUE(log.Contains("Mesh 'Shard' has no sub-mesh 5"));
}

TEST_F(MeshDataTest, NormalsThatDoNotFitAreRefusedAndFewerVerticesClearTriangles) {
  Mesh mesh;
  mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  mesh.SetTriangles({0, 1, 2});
  // One normal for three vertices is refused outright, so the list stays empty and is not partly
  // filled.
  mesh.SetNormals({{0, 0, 1}});
  EXPECT_TRUE(mesh.Normals().empty());
  // With one vertex left, the indices 1 and 2 would point past the end, so the triangles are
  // cleared. The mesh then counts as empty although it still has a vertex.
  mesh.SetVertices({{0, 0, 0}});
  EXPECT_EQ(mesh.TriangleCount(), 0);
  EXPECT_TRUE(mesh.IsEmpty());
}

TEST_F(MeshDataTest, EmptyMeshHasEmptyBoundsAndRecalculatedNormalsFaceTheWinding) {
  Mesh mesh;
  // With no vertices there is nothing to take a minimum or maximum of, so the result must be the
  // default box.
  mesh.RecalculateBounds();
  EXPECT_EQ(mesh.bounds(), Bounds());
  // From the first corner the edges are (0, 1, 0) and (1, 0, 0), and their cross product is (0, 0,
  // -1), which is the normal expected below.
  mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  mesh.SetTriangles({0, 1, 2});
  mesh.RecalculateNormals();
  // Clockwise seen from -Z, so the triangle faces the viewer at -Z.
  EXPECT_EQ(mesh.Normals()[0], Vector3(0, 0, -1));
}

TEST_F(MeshDataTest, FilterHandsOutAnOwnCopyOnceAndCopiesShareTheMesh) {
  GameObject* go = scene().CreateGameObject("prop");
  auto* filter = go->AddComponent<MeshFilter>();
  auto shared = PrimitiveMesh::Create(PrimitiveType::Cube);
  filter->SetSharedMesh(shared);
  GameObject* copy = Instantiate(go);
  EXPECT_EQ(copy->GetComponent<MeshFilter>()->sharedMesh(), shared);
  // The first mesh() call swaps in an own copy and the second returns that same one. Clearing it
  // shows that the vertex data is separate too: neither the shared cube nor the instantiated
  // object is affected.
  auto own = filter->mesh();
  EXPECT_NE(own, shared);
  EXPECT_EQ(filter->mesh(), own);
  own->Clear();
  EXPECT_FALSE(shared->IsEmpty());
  EXPECT_EQ(copy->GetComponent<MeshFilter>()->sharedMesh(), shared);
}

}  // namespace
}  // namespace iron

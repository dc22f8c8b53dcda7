// Mesh combining: the combined mesh on the root draws the same world-space triangles as the
// parts did (turned, stretched, nested and mirrored parts included), facing the same way, with
// one sub-mesh per material; kept and switched-off parts stay as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/packages/MeshCombine.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "support/EngineFixture.h"

namespace iron::testing {
namespace {

using Triangle = std::array<Vector3, 3>;

// Every triangle an object and its children draw, in world space.
std::vector<Triangle> WorldTriangles(const GameObject& root) {
  // Corners go through each part's own world matrix, so lists taken before and after combining can
  // be compared, although the meshes hold their vertices in different local spaces.
  std::vector<Triangle> out;
  for (const MeshFilter* filter : root.GetComponentsInChildren<MeshFilter>(true)) {
    // A filter without a renderer draws nothing, so its triangles do not belong in the list.
    if (filter->gameObject()->GetComponent<MeshRenderer>() == nullptr) continue;
    const Mesh& mesh = *filter->sharedMesh();
    const Matrix4x4 toWorld = filter->transform()->LocalToWorldMatrix();
    const std::vector<int> indices = mesh.Triangles();
    // Written as i + 2 < size because size - 2 would wrap round to a huge unsigned number for an
    // empty mesh.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
      Triangle t;
      for (int k = 0; k < 3; ++k) t[k] = toWorld.MultiplyPoint3x4(mesh.Vertices()[indices[i + k]]);
      out.push_back(t);
    }
  }
  return out;
}

// Corners match within 0.1 mm, since 1e-8 is the squared distance. Their order is ignored, so this
// says nothing about which way a triangle faces; the normals test covers that.
bool SameCorners(const Triangle& a, const Triangle& b) {
  for (const Vector3& corner : a) {
    if (std::none_of(b.begin(), b.end(),
                     [&](Vector3 c) { return (c - corner).SqrMagnitude() < 1e-8f; })) {
      return false;
    }
  }
  return true;
}

// The triangles of `expected` that `actual` lacks (by corners, whatever their order).
int Missing(const std::vector<Triangle>& expected, std::vector<Triangle> actual) {
  // `actual` is taken by value because matched triangles are removed from it. Each can then match
  // once, so a triangle expected twice has to be there twice.
  int missing = 0;
  for (const Triangle& t : expected) {
    auto found = std::find_if(actual.begin(), actual.end(),
                              [&](const Triangle& a) { return SameCorners(a, t); });
    if (found == actual.end()) {
      ++missing;
    } else {
      actual.erase(found);
    }
  }
  return missing;
}

class MeshCombineTest : public EngineTest {
 protected:
  MeshCombineTest() {
    root = scene().CreateGameObject("Crate");
    // Turned, moved and scaled on purpose: the combined mesh lives in the root's space, so
    // combining has to undo this transform or the world triangles would shift.
    root->transform()->SetPositionAndRotation({3, 1, -2}, Quaternion::Euler(0, 30, 0));
    root->transform()->SetLocalScale({2, 2, 2});
    Part("Body", PrimitiveType::Cube, wood, {0, 0.5f, 0}, {1, 0.6f, 2}, {0, 0, 0});
    // Tilted and stretched unevenly, and the parent of the knob, so the knob's transform has to be
    // carried through two levels.
    GameObject* lid = Part("Lid", PrimitiveType::Cube, wood, {0, 1, 0}, {1, 0.1f, 2}, {10, 0, 0});
    Part("Knob", PrimitiveType::Sphere, metal, {0, 0.2f, 0}, {0.2f, 0.2f, 0.2f}, {},
         lid->transform());
    // Mirrored: its triangles would face inwards if their order were kept.
    Part("Plate", PrimitiveType::Cylinder, metal, {0.6f, 0.5f, 0}, {-0.3f, 0.05f, 0.3f},
         {0, 0, 90});
  }
  GameObject* Part(const char* name, PrimitiveType type, const std::shared_ptr<Material>& material,
                   Vector3 position, Vector3 scale, Vector3 euler, Transform* under = nullptr) {
    // Without a given parent the part goes directly under the root.
    GameObject* go = scene().CreateGameObject(name, under ? under : root->transform());
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalRotation(Quaternion::Euler(euler));
    go->transform()->SetLocalScale(scale);
    go->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh::Shared(type));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    return go;
  }
  // Initialised before the constructor's body runs, although declared below it, so the materials
  // exist when Part() is first called.
  std::shared_ptr<Material> wood = std::make_shared<Material>("Wood");
  std::shared_ptr<Material> metal = std::make_shared<Material>("Metal");
  GameObject* root;
};

TEST_F(MeshCombineTest, KeepsTheWorldTrianglesWithOneSubMeshPerMaterial) {
  // Has to be taken before combining, which removes the parts' own mesh filters.
  const std::vector<Triangle> before = WorldTriangles(*root);
  MeshFilter* filter = MeshCombine::Combine(*root);
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->gameObject(), root);
  EXPECT_EQ(root->GetComponentsInChildren<MeshFilter>(true).size(), 1u);
  const std::vector<Triangle> after = WorldTriangles(*root);
  EXPECT_EQ(after.size(), before.size());
  // With equal counts, nothing missing also means nothing extra.
  EXPECT_EQ(Missing(before, after), 0);

  const Mesh& mesh = *filter->sharedMesh();
  EXPECT_EQ(mesh.SubMeshCount(), 2);
  // Materials come in the order the parts were first met, and that order sets the sub-mesh index:
  // 0 is wood, used by the two cubes, Body and Lid.
  EXPECT_EQ(root->GetComponent<MeshRenderer>()->sharedMaterials(),
            (std::vector<std::shared_ptr<Material>>{wood, metal}));
  EXPECT_EQ(mesh.GetTriangles(0).size(),
            2 * PrimitiveMesh::Shared(PrimitiveType::Cube)->Triangles().size());
}

TEST_F(MeshCombineTest, NormalsFollowTheTrianglesOutward) {
  MeshCombine::Combine(*root);
  const Mesh& mesh = *root->GetComponent<MeshFilter>()->sharedMesh();
  const std::vector<int> indices = mesh.Triangles();
  int against = 0;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vector3 a = mesh.Vertices()[indices[i]], b = mesh.Vertices()[indices[i + 1]],
                  c = mesh.Vertices()[indices[i + 2]];
    // The cross product points to the side the corner order makes the front. If it disagrees with
    // the stored normals, the triangle was turned inside out, as the mirrored plate would be if
    // its order were kept.
    const Vector3 face = Vector3::Cross(b - a, c - a);
    // A triangle with no area has no direction to compare.
    if (face.SqrMagnitude() < 1e-12f) continue;
    for (int k = 0; k < 3; ++k) {
      against += Vector3::Dot(face, mesh.Normals()[indices[i + k]]) < 0 ? 1 : 0;
    }
  }
  EXPECT_EQ(against, 0);
}

TEST_F(MeshCombineTest, KeptAndSwitchedOffPartsStayAsTheyWere) {
  GameObject* wheel =
      Part("Wheel", PrimitiveType::Cylinder, metal, {0, 0, 1}, {0.5f, 0.1f, 0.5f}, {});
  GameObject* hidden = Part("Hidden", PrimitiveType::Cube, wood, {0, 3, 0}, {1, 1, 1}, {});
  hidden->SetActive(false);
  // Returning true keeps a part out of the combined mesh, with its own renderer left in place.
  MeshCombine::Combine(*root, [](const GameObject& part) { return part.name == "Wheel"; });
  EXPECT_NE(wheel->GetComponent<MeshRenderer>(), nullptr);
  EXPECT_NE(hidden->GetComponent<MeshRenderer>(), nullptr);
  const Bounds b = root->GetComponent<MeshFilter>()->sharedMesh()->bounds();
  // The hidden cube spans y from 2.5 to 3.5 in the root's space, while the visible parts end well
  // below 2, so including it would show in the bounds.
  EXPECT_LT(b.max().y, 2.0f) << "the hidden part was left out";
}

TEST_F(EngineTest, CombiningNothingGivesNullAndALine) {
  GameObject* empty = scene().CreateGameObject("Empty");
  // The caller gets null and not an empty mesh, so the result has to be checked before use.
  EXPECT_EQ(MeshCombine::Combine(*empty), nullptr);
  EXPECT_EQ(log.Count("MeshCombine: 'Empty' has no meshes to combine"), 1u);
}

}  // namespace
}  // namespace iron::testing

// Shattering: a cut gives closed, capped pieces whose volumes add up to the whole, with no
// NaN or sliver geometry when the plane runs through corners or along a face; a shattering
// makes 2^c fragments that fall, tumble, can shatter again and vanish, pays once however many
// blasts reach it in a frame, and keeps the world size of what shattered. The brick pile blast.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/packages/AutoDestroy.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "player/Handler.h"
#include "support/EngineFixture.h"
#include "weapons/DestroyAbleObjects.h"
#include "weapons/MeshDestroy.h"

namespace iron::testing {
namespace {

// Volume enclosed by the triangles (positive when they face outward).
double Volume(const std::vector<Vector3>& v, const std::vector<std::vector<int>>& lists) {
  // Adds up signed tetrahedra between the origin and each triangle, a · (b × c) / 6. The corners
  // (1,0,0), (0,1,0), (0,0,1) give 1/6. For a closed surface the parts outside the body cancel, so
  // the origin may lie anywhere.
  double sum = 0;
  for (const auto& list : lists) {
    for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
      sum += Vector3::Dot(v[list[i]], Vector3::Cross(v[list[i + 1]], v[list[i + 2]])) / 6.0;
    }
  }
  return sum;
}

// How far the surface is from closed: the length of the sum of its triangles' area vectors,
// which is zero for any closed surface (T-junctions left by cuts through corners included)
// and the area of the hole for one with a hole.
float Gap(const std::vector<Vector3>& v, const std::vector<std::vector<int>>& lists) {
  // The winding counts as well: a triangle of area 0.5 turned the wrong way takes 0.5 away where
  // it should add it, and leaves a gap of 1.
  Vector3 sum;
  for (const auto& list : lists) {
    for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
      sum += Vector3::Cross(v[list[i + 1]] - v[list[i]], v[list[i + 2]] - v[list[i]]) * 0.5f;
    }
  }
  return sum.Magnitude();
}

// Tells whether a piece has finite positions and normals and no triangle whose area comes out as
// exactly zero, such as one with two equal corners. An empty piece passes, which the cut along a
// face relies on.
bool Sound(const PartMesh& piece) {
  for (const Vector3& p : piece.Vertices) {
    if (!p.IsFinite()) return false;
  }
  for (const Vector3& n : piece.Normals) {
    if (!n.IsFinite()) return false;
  }
  for (const auto& list : piece.Triangles) {
    for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
      const Vector3 a = piece.Vertices[list[i]], b = piece.Vertices[list[i + 1]],
                    c = piece.Vertices[list[i + 2]];
      if (Vector3::Cross(b - a, c - a).SqrMagnitude() == 0) return false;
    }
  }
  return true;
}

// Sets up what a shattering reaches for besides its own mesh: the Handler instance that is paid
// and lends its blast and sound, and a ground whose top lies at y = -50. Crates start at y = 5, so
// fragments fall freely through the frames in which their speed is measured.
class ShatterTest : public EngineTest {
 protected:
  ShatterTest() {
    GameObject* holder = scene().CreateGameObject("Handler");
    handler = holder->AddComponent<Handler>();
    handler->SetEnabled(false);  // only its rewards and effects are wanted here
    Handler::Instance = handler;
    blast = scene().CreateTemplate("Blast");
    handler->Blast_Particle = {blast};
    handler->Source = holder->AddComponent<AudioSource>();
    handler->Explosion = std::make_shared<AudioClip>("Boom", std::vector<float>(22050), 1, 22050);
    GameObject* ground = scene().CreateGameObject("Ground");
    ground->transform()->SetPosition({0, -50.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
  }
  // The instance is static, so it is let go before the scene and its handler are destroyed;
  // otherwise it would carry over into the next test.
  ~ShatterTest() override { Handler::Instance.Reset(); }

  MeshDestroy* Crate(Vector3 size = {2, 2, 2}, int cascades = 1, Transform* parent = nullptr) {
    GameObject* crate = scene().CreateGameObject("Crate", parent);
    crate->transform()->SetLocalPosition({0, 5, 0});
    crate->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh::Box(size));
    crate->AddComponent<MeshRenderer>()->SetSharedMaterial(wood);
    MeshDestroy* destroy = crate->AddComponent<MeshDestroy>();
    destroy->CutCascades = cascades;
    return destroy;
  }
  // Fragments bear the name of what shattered, so the name alone would also match the original,
  // which stays in the scene until the frame ends. The AutoDestroy component tells them apart.
  std::vector<GameObject*> Fragments() const {
    std::vector<GameObject*> out;
    for (GameObject* go : const_cast<ShatterTest*>(this)->scene().GetRootGameObjects()) {
      if (go->name == "Crate" && go->GetComponent<AutoDestroy>() != nullptr) out.push_back(go);
    }
    return out;
  }
  // Puts all the triangles into one list, as for a mesh with a single material. The cutter is then
  // called directly, without going through a whole shattering.
  static PartMesh PieceOf(const Mesh& mesh) {
    PartMesh part;
    part.Vertices = mesh.Vertices();
    part.Normals = mesh.Normals();
    part.UV = mesh.UV();
    part.Triangles = {mesh.Triangles()};
    return part;
  }

  Handler* handler;
  GameObject* blast;
  std::shared_ptr<Material> wood = std::make_shared<Material>("Wood");
};

struct CutCase {
  const char* name;
  Vector3 normal;
  Vector3 point;
  // False where the plane only touches the box, so that one piece holds the whole volume and the
  // other none.
  bool bothSidesHoldSomething;
};

class CutTest : public ShatterTest, public ::testing::WithParamInterface<CutCase> {};

// Cuts the same box twice, once for each side of the plane, and checks both results alone and
// together. For the corner case the plane is x + y + z = 0.9 and the corner sums to 1.5, so the
// piece cut off has legs of 0.6 and a volume of 0.6³ / 6 = 0.036, which leaves 0.964 for the
// other.
TEST_P(CutTest, GivesClosedPiecesWhoseVolumesAddUp) {
  const CutCase& c = GetParam();
  MeshDestroy* cutter = Crate({1, 1, 1});
  const PartMesh box = PieceOf(*PrimitiveMesh::Box({1, 1, 1}));
  const Plane plane(c.normal, c.point);
  const PartMesh left = cutter->GenerateMesh(box, plane, true);
  const PartMesh right = cutter->GenerateMesh(box, plane, false);
  for (const PartMesh* piece : {&left, &right}) {
    EXPECT_TRUE(Sound(*piece)) << c.name;
    EXPECT_LT(Gap(piece->Vertices, piece->Triangles), 1e-4f) << c.name;
  }
  const double l = Volume(left.Vertices, left.Triangles);
  const double r = Volume(right.Vertices, right.Triangles);
  EXPECT_NEAR(l + r, 1.0, 0.01) << c.name;
  EXPECT_EQ(l > 1e-6 && r > 1e-6, c.bothSidesHoldSomething) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CutTest,
    ::testing::Values(CutCase{"tilted through the middle", {0.3f, 1, -0.2f}, {0.1f, 0, 0}, true},
                      CutCase{"off-centre, across a corner", {1, 1, 1}, {0.3f, 0.3f, 0.3f}, true},
                      // Through four corners and along two edges: vertices on the plane.
                      CutCase{"diagonal through edges", {1, -1, 0}, {0, 0, 0}, true},
                      // Along a face: every triangle lies wholly on one side.
                      CutCase{"along a face", {1, 0, 0}, {0.5f, 0, 0}, false}));

TEST_F(ShatterTest, ACutCapsFromItsSecondCutEdgeOn) {
  // One triangle cut once has one cut edge: it anchors the cap and adds no triangle.
  MeshDestroy* cutter = Crate();
  PartMesh triangle;
  // The plane x = 0.5 parts the corner at x = 1 from the two at x = 0. The far side keeps a
  // triangle, 3 indices; the near side is a four-sided shape made of two triangles, 6 indices. A
  // cap would show up as further indices.
  triangle.Vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
  triangle.Normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
  triangle.UV = {{0, 0}, {0, 1}, {1, 0}};
  triangle.Triangles = {{0, 1, 2}};
  const Plane plane({1, 0, 0}, {0.5f, 0, 0});
  const PartMesh far = cutter->GenerateMesh(triangle, plane, true);
  const PartMesh near = cutter->GenerateMesh(triangle, plane, false);
  EXPECT_EQ(far.Triangles.at(0).size(), 3u) << "the corner beyond the plane, alone";
  EXPECT_EQ(near.Triangles.at(0).size(), 6u) << "the two corners before it";
  // These fields still hold what the last GenerateMesh call left: the anchor of the cap, which
  // lies on the plane at x = 0.5.
  EXPECT_TRUE(cutter->edgeSet);
  EXPECT_FLOAT_EQ(cutter->edgeVertex.x, 0.5f);
}

struct CascadeCase {
  int cascades;
  std::size_t fragments;
};

class CascadeTest : public ShatterTest, public ::testing::WithParamInterface<CascadeCase> {};

TEST_P(CascadeTest, ShatteringMakesTwoToTheCascadesClosedFragments) {
  MeshDestroy* crate = Crate({2, 2, 2}, GetParam().cascades);
  // A Ref turns false once its object is destroyed, so it can be asked after the frame in which a
  // plain pointer would dangle.
  Ref<GameObject> original(crate->gameObject());
  crate->DestroyMesh();
  const std::vector<GameObject*> pieces = Fragments();
  EXPECT_EQ(pieces.size(), GetParam().fragments);
  double volume = 0;
  for (GameObject* piece : pieces) {
    const Mesh& mesh = *piece->GetComponent<MeshFilter>()->sharedMesh();
    std::vector<std::vector<int>> lists;
    // All submeshes are gathered before measuring, since a surface split over several of them
    // closes only when they are taken together.
    for (int s = 0; s < mesh.SubMeshCount(); ++s) lists.push_back(mesh.GetTriangles(s));
    volume += Volume(mesh.Vertices(), lists);
    EXPECT_LT(Gap(mesh.Vertices(), lists), 1e-3f);
    EXPECT_NE(piece->GetComponent<MeshCollider>(), nullptr);
    EXPECT_NE(piece->GetComponent<Rigidbody>(), nullptr);
    // Fragments inherit the full number of cascades, so one that is hit again breaks into as many
    // pieces as the first object did.
    EXPECT_EQ(piece->GetComponent<MeshDestroy>()->CutCascades, GetParam().cascades);
    EXPECT_EQ(piece->GetComponent<MeshRenderer>()->sharedMaterials().front(), wood);
  }
  EXPECT_NEAR(volume, 8.0, 0.08);
  Step();
  EXPECT_FALSE(original) << "the shattered object goes at the end of the frame";
}

INSTANTIATE_TEST_SUITE_P(Cases, CascadeTest,
                         ::testing::Values(CascadeCase{1, 2}, CascadeCase{3, 8}));

// All three calls come before a frame has passed, while the crate still exists and can receive
// them. Without a guard each would add two fragments, a reward and a blast.
TEST_F(ShatterTest, TwoBlastsInOneFrameShatterOncePayOnceAndBlastOnce) {
  MeshDestroy* crate = Crate();
  crate->gameObject()->SendMessage("DestroyMesh");
  crate->gameObject()->SendMessage("DestroyMesh");
  crate->DestroyMesh();
  EXPECT_EQ(Fragments().size(), 2u);
  EXPECT_EQ(handler->score, Handler::kRewardPoints);
  EXPECT_TRUE(handler->Source->isPlaying());
  std::size_t blasts = 0;
  for (GameObject* go : scene().GetRootGameObjects()) blasts += go->name == "Blast";
  EXPECT_EQ(blasts, 1u);
}

TEST_F(ShatterTest, FragmentsShatterAgainAndPayAgain) {
  Crate()->DestroyMesh();
  Step();
  Fragments().front()->SendMessage("DestroyMesh");
  EXPECT_EQ(handler->score, 2 * Handler::kRewardPoints);
  // This frame removes the fragment that was just shattered; it has an AutoDestroy too and would
  // be counted until then. One of the first two is left, and with the two new ones that makes 3.
  Step();
  EXPECT_EQ(Fragments().size(), 3u);
}

TEST_F(ShatterTest, WithoutForceFragmentsOnlyFallAndTheyVanishAfterFiveSeconds) {
  Crate()->DestroyMesh();
  Step(10);
  std::vector<Ref<GameObject>> pieces;
  for (GameObject* piece : Fragments()) {
    const Vector3 v = piece->GetComponent<Rigidbody>()->Velocity();
    // Only the two halves settling against each other moves them sideways.
    EXPECT_LT(std::hypot(v.x, v.z), 0.2f);
    EXPECT_LT(v.y, -1.0f);
    pieces.emplace_back(piece);
  }
  // 10 + 240 frames are 250, exactly 5 s, at which point the fragments must still be there; two
  // frames later they must be gone.
  Step(240);
  for (const auto& piece : pieces) EXPECT_TRUE(piece);
  Step(2);  // 5 s from their first frame
  for (const auto& piece : pieces) EXPECT_FALSE(piece);
}

TEST_F(ShatterTest, ExplodeForcePushesFragmentsByTheirCentres) {
  // Standing on its origin, as the kit's props do, so every piece's centre is off the origin.
  MeshDestroy* crate = Crate();
  // Raising the vertices by 1 makes the box run from y = 0 to 2 instead of -1 to 1. Its pieces
  // then have centres well away from the origin, which gives the push a clear direction.
  auto standing = PrimitiveMesh::Box({2, 2, 2});
  std::vector<Vector3> raised = standing->Vertices();
  for (Vector3& v : raised) v.y += 1;
  standing->SetVertices(raised);
  standing->RecalculateBounds();
  crate->GetComponent<MeshFilter>()->SetSharedMesh(standing);
  crate->ExplodeForce = 200;
  crate->DestroyMesh();
  std::vector<std::pair<Rigidbody*, Vector3>> pushes;
  for (GameObject* piece : Fragments()) {
    const Vector3 centre = piece->GetComponent<MeshFilter>()->sharedMesh()->bounds().center;
    // The push is taken as force times one 0.02 s step, which is the centre times 4: a centre at y
    // = 0.5 gives 2. Below it serves for its direction, and the strength has a check of its own.
    pushes.emplace_back(piece->GetComponent<Rigidbody>(), centre * 200 * 0.02f);
  }
  Step();
  float largest = 0;
  for (const auto& [body, push] : pushes) {
    // One step of gravity is taken off, so that what remains is the speed gained from the
    // explosion.
    const Vector3 gained = body->Velocity() - Physics::gravity() * 0.02f;
    EXPECT_GT(Vector3::Dot(gained, push), -1e-3f) << "never pushed back towards the middle";
    largest = std::fmax(largest, gained.Magnitude());
  }
  EXPECT_GT(largest, 0.5f);
}

// The crate has scale 1 under a parent of scale 2, while its fragments are roots. They have to
// carry the 2 themselves, or they would come out at half the size.
TEST_F(ShatterTest, FragmentsKeepTheWorldSizeOfWhatShattered) {
  GameObject* stack = scene().CreateGameObject("Stack");
  stack->transform()->SetLocalScale({2, 2, 2});
  MeshDestroy* crate = Crate({1, 1, 1}, 1, stack->transform());
  const Bounds before = crate->GetComponent<MeshRenderer>()->bounds();
  crate->DestroyMesh();
  Bounds after;
  bool first = true;
  for (GameObject* piece : Fragments()) {
    EXPECT_EQ(piece->transform()->LocalScale(), Vector3(2, 2, 2));
    const Bounds b = piece->GetComponent<MeshRenderer>()->bounds();
    // The first piece sets the box and the others widen it. Starting from the default Bounds would
    // count that as part of the result.
    if (first)
      after = b, first = false;
    else
      after.Encapsulate(b);
  }
  EXPECT_NEAR(after.size().x, before.size().x, 1e-3f);
  EXPECT_NEAR(after.size().y, before.size().y, 1e-3f);
}

TEST_F(ShatterTest, TooManyCascadesAreClampedWithALine) {
  MeshDestroy* crate = Crate({2, 2, 2}, 9);
  crate->DestroyMesh();
  EXPECT_EQ(log.Count("MeshDestroy on 'Crate': CutCascades 9 clamped to 6"), 1u);
  EXPECT_LE(Fragments().size(), 64u);
  // Six cascades give at most 2^6 = 64 pieces. More than 2^5 = 32 shows that the sixth was really
  // made, and the range leaves room for cuts that yield fewer.
  EXPECT_GT(Fragments().size(), 32u);
}

TEST_F(ShatterTest, WithoutAMeshFilterNothingHappens) {
  GameObject* lamp = scene().CreateGameObject("Lamp");
  // The lamp must outlive the next frame with no score and no sound, so the missing mesh has to be
  // noticed before anything is paid, played or destroyed.
  lamp->AddComponent<MeshDestroy>()->DestroyMesh();
  Step();
  EXPECT_NE(GameObject::Find("Lamp"), nullptr);
  EXPECT_EQ(handler->score, 0);
  EXPECT_FALSE(handler->Source->isPlaying());
}

TEST_F(ShatterTest, WithoutAGameplayControllerItStillShatters) {
  // Taking the instance away removes the reward, blast and sound, but cutting must not depend on
  // them.
  Handler::Instance.Reset();
  Crate()->DestroyMesh();
  EXPECT_EQ(Fragments().size(), 2u);
  EXPECT_EQ(log.Count("MeshDestroy on 'Crate': no gameplay controller"), 1u);
}

TEST_F(ShatterTest, ABrickPileIsBlastedApartOnceABodyAndRemoved) {
  GameObject* pile = scene().CreateGameObject("Pile");
  // Makes one body whose box colliders sit on children, 0.01 apart and overlapping, so that a
  // blast finds the same body once through each of them.
  auto brick = [&](Vector3 at, int colliders) {
    GameObject* b = scene().CreateGameObject("Brick", pile->transform());
    b->transform()->SetPosition(at);
    b->AddComponent<Rigidbody>()->SetUseGravity(false);
    for (int i = 0; i < colliders; ++i) {
      GameObject* part = scene().CreateGameObject("Part", b->transform());
      part->transform()->SetLocalPosition({0, 0, i * 0.01f});
      part->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    }
    return b->GetComponent<Rigidbody>();
  };
  Rigidbody* single = brick({2, 0, 0}, 1);
  Rigidbody* triple = brick({-2, 0, 0}, 3);
  GameObject* blaster = scene().CreateGameObject("Blaster");
  DestroyAbleObjects* blast = blaster->AddComponent<DestroyAbleObjects>();
  blast->destroyableObj = pile;
  Ref<GameObject> ref(pile);
  Step(2);
  EXPECT_GT(single->Velocity().x, 0.01f);
  // The bricks stand at equal distances on either side, so equal and opposite speeds mean equal
  // pushes. Had the blast counted colliders and not bodies, the triple brick would be about three
  // times as fast.
  EXPECT_NEAR(triple->Velocity().x, -single->Velocity().x, 1e-3f);
  // 125 more frames are 2.5 s, after which the whole pile must be gone and not just its bricks.
  Step(125);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace iron::testing

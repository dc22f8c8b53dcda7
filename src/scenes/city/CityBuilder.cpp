/*
 * Builds a whole town into a scene from a layout and its seed, and returns a map of the places
 * that gameplay needs, such as spawn points and traffic loops. Looks and collisions are made
 * separately: drawn shapes gather in one mesh batch per block, while invisible boxes carry the
 * colliders and navigation data. Props are the exception, being objects of their own that can
 * break. Build runs the steps in a fixed order, because they draw from one random stream, fill the
 * same map and add to batches that are turned into objects at the end.
 */
#include "scenes/city/CityBuilder.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/GameLayers.h"
#include "scenes/city/CityMeshBatch.h"
#include "scenes/city/CityPalette.h"
#include "scenes/kit/ModelKit.h"
#include "weapons/MeshDestroy.h"

namespace iron {

namespace {

using P = PrimitiveType;
using S = CityPalette::Swatch;

constexpr float kSlabHeight = 0.15f;  // pavements stand a kerb above the road
constexpr float kStorey = 3.2f;
constexpr float kLaneOffset = 1.9f;    // traffic keeps to the inner lane
constexpr float kParkedOffset = 5.4f;  // parked cars stand at the kerb
constexpr float kSkylineNear = 330;
constexpr float kSkylineFar = 560;

const std::shared_ptr<Material>& M(S swatch) { return CityPalette::Get(swatch); }

// Street furniture and trees in fewer facets than the kit's shapes: a street shows hundreds of
// them at once, and their rounded normals hide the difference.
const Mesh& Crown() {
  static const std::shared_ptr<Mesh> kMesh = PrimitiveMesh::Sphere(0.5f, 12, 8);
  return *kMesh;
}
const Mesh& Bulb() {
  static const std::shared_ptr<Mesh> kMesh = PrimitiveMesh::Sphere(0.5f, 8, 5);
  return *kMesh;
}
// At scale 1 it is 1 across and 2 tall, so callers pass half the height they want: a y scale of 3
// makes the 6 m lamp post.
const Mesh& Pole() {
  static const std::shared_ptr<Mesh> kMesh = PrimitiveMesh::Cylinder(0.5f, 2, 8);
  return *kMesh;
}

Matrix4x4 Place(Vector3 position, float yaw, Vector3 size) {
  return Matrix4x4::TRS(position, Quaternion::Euler(0, yaw, 0), size);
}

// Right of a heading on the ground, in a left-handed, Y-up world.
Vector3 RightOf(Vector3 heading) { return Vector3::Cross(Vector3::up(), heading).Normalized(); }

// Holds the state of one build and is good for one run: Build moves the finished map out at the
// end.
class CityWork {
 public:
  // One batch per block, sized here and never resized, so the references that BatchAt returns stay
  // valid while later steps add shapes.
  CityWork(Scene& scene, const CityLayout& layout)
      : scene_(scene), layout_(layout), rng_(layout.seed),
        batches_(static_cast<std::size_t>(layout.blocksX * layout.blocksZ)) {
    map_.layout = layout;
  }

  // The root comes first because the other steps parent their objects to it. ChooseBlocks must
  // precede Block, which reads the kinds; Places must follow the blocks, since it puts the plazas'
  // spawn points after the crossings; FinishBatches must follow Barrier, the last step to add to
  // the district batches. Swapping steps that draw random numbers gives a different town for the
  // same seed.
  CityMap Build() {
    root_ = scene_.CreateGameObject("City")->transform();
    ConfigureNavigation();
    Ground();
    ChooseBlocks();
    Streets();
    for (int j = 0; j < layout_.blocksZ; ++j) {
      for (int i = 0; i < layout_.blocksX; ++i) Block(i, j);
    }
    ParkedCars();
    Barrier();
    Skyline();
    Routes();
    Places();
    FinishBatches();
    return std::move(map_);
  }

 private:
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
  int Pick(int lo, int hiInclusive) {
    return std::uniform_int_distribution<int>(lo, hiInclusive)(rng_);
  }
  bool Chance(float p) { return Uniform(0, 1) < p; }

  // The district a point falls in: its block and the half streets around it.
  CityMeshBatch& BatchAt(Vector3 p) {
    // Points outside the grid, such as the barrier's, are clamped to the nearest edge block. With
    // a pitch of 50, a point 120 past the first street gives column 2; in a town 6 blocks wide,
    // row 1 then makes batch 1 * 6 + 2 = 8.
    const float pitch = layout_.Pitch();
    const int i = std::clamp(static_cast<int>(std::floor((p.x - layout_.StreetX(0)) / pitch)), 0,
                             layout_.blocksX - 1);
    const int j = std::clamp(static_cast<int>(std::floor((p.z - layout_.StreetZ(0)) / pitch)), 0,
                             layout_.blocksZ - 1);
    return batches_[static_cast<std::size_t>(j * layout_.blocksX + i)];
  }
  void Box(S swatch, Vector3 centre, Vector3 size) { BatchAt(centre).Box(M(swatch), centre, size); }

  // Makes a body with no visible shape; the caller draws the matching geometry into a batch, so a
  // change of size or place has to be made in both. The box is never rotated, which leaves callers
  // to swap its sides for a quarter turn.
  GameObject* Solid(std::string name, Vector3 centre, Vector3 size, int layer, bool walkable) {
    GameObject* go = scene_.CreateGameObject(std::move(name), root_);
    go->transform()->SetPosition(centre);
    go->SetLayer(layer);
    go->AddComponent<BoxCollider>()->SetSize(size);
    go->AddComponent<NavMeshSource>()->walkable = walkable;
    return go;
  }

  // The climb of 0.4 clears the 0.15 kerb, so agents can step between road and pavement; a climb
  // below the slab height would cut the blocks off from the streets.
  void ConfigureNavigation() {
    NavMeshBuildSettings& nav = scene_.GetSystem<NavigationSystem>().settings;
    nav.agentRadius = 0.5f;
    nav.agentHeight = 2.0f;
    nav.agentClimb = 0.4f;
    nav.cellSize = 0.3f;
  }

  // Heights are set by the tops: the ground box is 1 thick and centred at -0.5, so it ends at 0,
  // as does the road surface. The outskirts end at -0.02, in collider and grass alike, which keeps
  // them under the road where the two overlap.
  void Ground() {
    const float w = layout_.Width();
    const float d = layout_.Depth();
    GameObject* ground = Solid("City Ground", {0, -0.5f, 0}, {w, 1, d}, GameLayers::kGround, true);
    ground->SetTag("Ground");
    CityMeshBatch road;
    road.Box(M(S::kAsphalt), {0, -0.01f, 0}, {w, 0.02f, d});
    Scenery(road, "Road Surface");

    // Past the barrier the land runs on to the fog; solid, so nothing falls out of the world.
    GameObject* land = scene_.CreateGameObject("Outskirts", root_);
    land->SetTag("Ground");
    land->SetLayer(GameLayers::kGround);
    land->transform()->SetPosition({0, -0.52f, 0});
    land->AddComponent<BoxCollider>()->SetSize({1400, 1, 1400});
    CityMeshBatch grass;
    grass.Box(M(S::kGrass), {0, -0.03f, 0}, {2600, 0.02f, 2600});
    Scenery(grass, "Outskirts Surface");
  }

  void ChooseBlocks() {
    const int count = layout_.blocksX * layout_.blocksZ;
    map_.blocks.assign(static_cast<std::size_t>(count), BlockKind::Buildings);
    for (BlockKind& kind : map_.blocks) {
      // One roll decides: below 0.12 a park, from there to 0.2 a plaza, so about 12% and 8% of
      // blocks, and the rest keep their buildings.
      const float roll = Uniform(0, 1);
      if (roll < 0.12f) kind = BlockKind::Park;
      else if (roll < 0.2f) kind = BlockKind::Plaza;
    }
    // The blocks round the middle crossing are where levels start: open ground to learn on.
    const int ci = layout_.blocksX / 2;
    const int cj = layout_.blocksZ / 2;
    // In a 6 by 6 town both halves are 3, so block (2, 2) becomes a plaza and block (3, 3) a park,
    // on opposite corners of crossing (3, 3). The blocks are stored row by row, j * blocksX + i.
    // The town needs at least two blocks each way, or the -1 would leave the grid.
    map_.blocks[static_cast<std::size_t>((cj - 1) * layout_.blocksX + ci - 1)] = BlockKind::Plaza;
    map_.blocks[static_cast<std::size_t>(cj * layout_.blocksX + ci)] = BlockKind::Park;
  }

  // Dashed centre lines between crossings and zebra crossings at each side of a crossing.
  void Streets() {
    const float half = layout_.streetWidth / 2;
    for (int i = 0; i <= layout_.blocksX; ++i) {
      for (int j = 0; j < layout_.blocksZ; ++j) {
        const Vector3 a = layout_.Crossing(i, j);
        const Vector3 b = layout_.Crossing(i, j + 1);
        Dashes(a + Vector3(0, 0, half), b - Vector3(0, 0, half), false);
      }
    }
    for (int j = 0; j <= layout_.blocksZ; ++j) {
      for (int i = 0; i < layout_.blocksX; ++i) {
        const Vector3 a = layout_.Crossing(i, j);
        const Vector3 b = layout_.Crossing(i + 1, j);
        Dashes(a + Vector3(half, 0, 0), b - Vector3(half, 0, 0), true);
      }
    }
    for (int i = 0; i <= layout_.blocksX; ++i) {
      for (int j = 0; j <= layout_.blocksZ; ++j) Zebras(layout_.Crossing(i, j));
    }
  }

  void Dashes(Vector3 from, Vector3 to, bool alongX) {
    constexpr float kDash = 3;
    constexpr float kGap = 3;
    const float length = Vector3::Distance(from, to);
    const Vector3 dir = (to - from).Normalized();
    // Starting 4 from each end keeps dashes off the zebras, which reach 2.8 past the crossing. On
    // a 40 m run, dashes start at 4, 10, 16, 22 and 28; one at 34 would end at 37, past the limit
    // of 36.
    for (float s = 4; s + kDash < length - 4; s += kDash + kGap) {
      const Vector3 c = from + dir * (s + kDash / 2) + Vector3(0, 0.005f, 0);
      BatchAt(c).Top(M(S::kMarking), c, alongX ? Vector3(kDash, 0.01f, 0.18f) : Vector3(0.18f, 0.01f, kDash));
    }
  }

  void Zebras(Vector3 crossing) {
    const float half = layout_.streetWidth / 2;
    const float inset = half + 1.6f;  // just outside the crossing
    for (int side = 0; side < 4; ++side) {
      const bool alongX = side < 2;  // stripes across a street running along X
      const float sign = side % 2 == 0 ? 1.0f : -1.0f;
      const Vector3 centre = crossing + (alongX ? Vector3(sign * inset, 0, 0)
                                                : Vector3(0, 0, sign * inset));
      // At the edge streets, an arm that points out of town has no road under it and is left out.
      if (std::abs(centre.x) > layout_.Width() / 2 - 1 ||
          std::abs(centre.z) > layout_.Depth() / 2 - 1) {
        continue;
      }
      for (float t = -half + 1.2f; t < half - 0.8f; t += 1.3f) {
        const Vector3 c = centre + (alongX ? Vector3(0, 0.006f, t) : Vector3(t, 0.006f, 0));
        BatchAt(c).Top(M(S::kMarking), c, alongX ? Vector3(2.4f, 0.01f, 0.6f) : Vector3(0.6f, 0.01f, 2.4f));
      }
    }
  }

  void Block(int i, int j) {
    const Vector3 c = layout_.BlockCentre(i, j);
    const float size = layout_.blockSize;
    GameObject* slab = Solid("Block " + std::to_string(i) + "," + std::to_string(j),
                             c + Vector3(0, kSlabHeight / 2, 0), {size, kSlabHeight, size},
                             GameLayers::kGround, true);
    slab->SetTag("Ground");
    Box(S::kPavement, c + Vector3(0, kSlabHeight / 2, 0), {size - 0.5f, kSlabHeight, size - 0.5f});
    for (int side = 0; side < 4; ++side) {
      // Here the flag means the kerb strip itself runs along X, on a Z side of the block. The
      // strip is 0.26 wide with its outer face on the block's edge, so it overlaps the pavement,
      // which stops 0.25 short, by 0.01 and leaves no gap.
      const bool alongX = side < 2;
      const float sign = side % 2 == 0 ? 1.0f : -1.0f;
      const Vector3 edge = c + (alongX ? Vector3(0, kSlabHeight / 2, sign * (size / 2 - 0.13f))
                                       : Vector3(sign * (size / 2 - 0.13f), kSlabHeight / 2, 0));
      Box(S::kKerb, edge, alongX ? Vector3(size, kSlabHeight + 0.01f, 0.26f)
                                 : Vector3(0.26f, kSlabHeight + 0.01f, size));
    }
    switch (map_.Kind(i, j)) {
      case BlockKind::Buildings: Buildings(c); break;
      case BlockKind::Park: Park(c); break;
      case BlockKind::Plaza: Plaza(c); break;
    }
    Lamps(c);
    KerbProps(c);
  }

  void Buildings(Vector3 c) {
    const float inner = layout_.blockSize - 2 * layout_.pavementWidth;
    const int split = Pick(1, 3);  // one block-wide building, two halves or four quarters
    const int cols = split == 1 ? 1 : 2;
    const int rows = split == 3 ? 2 : 1;
    const float lotW = inner / static_cast<float>(cols);
    const float lotD = inner / static_cast<float>(rows);
    // Taller towards the middle of town.
    const float fromCentre = std::sqrt(c.x * c.x + c.z * c.z) / (layout_.Width() / 2);
    // A block at the centre allows 16 floors, one halfway out 11, and one at half the town's width
    // or farther 6; the clamp keeps corner blocks, which lie beyond that distance, from going
    // lower.
    const int tallest = static_cast<int>(std::lround(16 - 10 * std::clamp(fromCentre, 0.0f, 1.0f)));
    for (int r = 0; r < rows; ++r) {
      for (int q = 0; q < cols; ++q) {
        const Vector3 lot = c + Vector3(-inner / 2 + lotW * (static_cast<float>(q) + 0.5f), 0,
                                        -inner / 2 + lotD * (static_cast<float>(r) + 0.5f));
        // Each lot loses 1 to 3 m, half on either side, so neighbours in a block stand 1 to 3 m
        // apart.
        const float w = lotW - Uniform(1.0f, 3.0f);
        const float d = lotD - Uniform(1.0f, 3.0f);
        Building(lot + Vector3(0, kSlabHeight, 0), w, d, Pick(3, std::max(4, tallest)));
      }
    }
  }

  void Building(Vector3 base, float w, float d, int floors) {
    static constexpr S kFacades[] = {S::kFacadeCream, S::kFacadeBrick, S::kFacadeSlate,
                                     S::kFacadeSand,  S::kFacadeTeal,  S::kFacadeWhite};
    const S facade = kFacades[Pick(0, 5)];
    // Five floors give 5 * 3.2 + 0.6 = 16.6; the roof slab then sits on that height, and the roof
    // unit on the slab at h + 0.4.
    const float h = kStorey * static_cast<float>(floors) + 0.6f;
    GameObject* solid = Solid("Building", base + Vector3(0, h / 2, 0), {w, h, d},
                              GameLayers::kBuildings, false);
    solid->SetTag("Building");
    Box(facade, base + Vector3(0, h / 2, 0), {w, h, d});
    Box(S::kRoofTar, base + Vector3(0, h + 0.2f, 0), {w + 0.3f, 0.4f, d + 0.3f});
    if (Chance(0.6f)) {
      Box(S::kRoofUnit, base + Vector3(Uniform(-w / 4, w / 4), h + 1.0f, Uniform(-d / 4, d / 4)),
          {Uniform(2, 4), 1.2f, Uniform(2, 4)});
    }
    // A row of windows per storey and face, a few of them lit; the ground floor is a shop front.
    for (int f = 0; f < floors; ++f) {
      const float y = base.y + kStorey * static_cast<float>(f) + 1.7f;
      const float bandH = f == 0 ? 2.0f : 1.3f;
      // One draw per upper storey lights all four faces together; the ground floor is skipped
      // before the draw.
      const S glass = f > 0 && Chance(0.18f) ? S::kGlassLit : S::kGlassBlue;
      Box(glass, {base.x, y, base.z + d / 2 + 0.03f}, {w * 0.86f, bandH, 0.06f});
      Box(glass, {base.x, y, base.z - d / 2 - 0.03f}, {w * 0.86f, bandH, 0.06f});
      Box(glass, {base.x + w / 2 + 0.03f, y, base.z}, {0.06f, bandH, d * 0.86f});
      Box(glass, {base.x - w / 2 - 0.03f, y, base.z}, {0.06f, bandH, d * 0.86f});
    }
    // Piers between the windows break the bands into panes.
    const int piersW = std::max(2, static_cast<int>(w / 3.5f));
    const int piersD = std::max(2, static_cast<int>(d / 3.5f));
    const float pierH = h - 1.2f;
    const float pierY = base.y + 0.6f + pierH / 2;
    // A face 18 wide divides into 5 panes with 4 piers 3.6 apart; the minimum of 2 gives small
    // faces one pier. Piers stand out to 0.11 from the wall and the glass to 0.06, so they show in
    // front of it.
    for (int k = 1; k < piersW; ++k) {
      const float x = base.x - w / 2 + w * static_cast<float>(k) / static_cast<float>(piersW);
      Box(facade, {x, pierY, base.z + d / 2 + 0.06f}, {0.35f, pierH, 0.1f});
      Box(facade, {x, pierY, base.z - d / 2 - 0.06f}, {0.35f, pierH, 0.1f});
    }
    for (int k = 1; k < piersD; ++k) {
      const float z = base.z - d / 2 + d * static_cast<float>(k) / static_cast<float>(piersD);
      Box(facade, {base.x + w / 2 + 0.06f, pierY, z}, {0.1f, pierH, 0.35f});
      Box(facade, {base.x - w / 2 - 0.06f, pierY, z}, {0.1f, pierH, 0.35f});
    }
  }

  void Tree(Vector3 base) {
    const float h = Uniform(3.5f, 5.5f);
    // Chosen once from the base, so trunk and crowns share a district even when a crown hangs over
    // a boundary.
    CityMeshBatch& batch = BatchAt(base);
    batch.AddMesh(Pole(), M(S::kTrunk), Place(base + Vector3(0, h / 2, 0), 0, {0.35f, h / 2, 0.35f}));
    const S leaves = Chance(0.5f) ? S::kLeaves : S::kLeavesDark;
    // r is a diameter, as the crown mesh is 1 across. The lower crown hangs to between 0.39 and
    // 0.84 below the trunk's top, which hides the join.
    const float r = Uniform(2.2f, 3.2f);
    batch.AddMesh(Crown(), M(leaves), Place(base + Vector3(0, h + 0.6f, 0), 0, {r, r * 0.9f, r}));
    batch.AddMesh(Crown(), M(leaves),
              Place(base + Vector3(0.5f, h + 1.5f, -0.3f), 0, {r * 0.7f, r * 0.7f, r * 0.7f}));
    Solid("Tree", base + Vector3(0, 1.5f, 0), {0.5f, 3, 0.5f}, GameLayers::kBuildings, true);
  }

  void Park(Vector3 c) {
    const float inner = layout_.blockSize - 2 * layout_.pavementWidth;
    const float top = kSlabHeight + 0.03f;
    Box(S::kGrass, c + Vector3(0, top, 0), {inner, 0.04f, inner});
    Box(S::kPath, c + Vector3(0, top + 0.01f, 0), {inner, 0.04f, 2.6f});
    Box(S::kPath, c + Vector3(0, top + 0.01f, 0), {2.6f, 0.04f, inner});
    // Nine is the number of tries, not of trees: a spot within 3.5 of either path's middle line is
    // dropped, not drawn again. Inner must exceed 6 for the random range to stay in order.
    for (int k = 0; k < 9; ++k) {
      Vector3 p = c + Vector3(Uniform(-inner / 2 + 3, inner / 2 - 3), kSlabHeight,
                              Uniform(-inner / 2 + 3, inner / 2 - 3));
      if (std::abs(p.x - c.x) < 3.5f || std::abs(p.z - c.z) < 3.5f) continue;  // off the paths
      Tree(p);
    }
    for (float s : {-1.0f, 1.0f}) {
      Bench(c + Vector3(s * 6, kSlabHeight, 2.2f), 0);
      map_.patrolPoints.push_back(c + Vector3(s * 9, kSlabHeight, -9));
    }
  }

  void Plaza(Vector3 c) {
    const float inner = layout_.blockSize - 2 * layout_.pavementWidth;
    Box(S::kPath, c + Vector3(0, kSlabHeight + 0.02f, 0), {inner, 0.04f, inner});
    // A monument in the middle: something to drive round and take cover behind.
    Box(S::kKerb, c + Vector3(0, kSlabHeight + 0.4f, 0), {5, 0.8f, 5});
    BatchAt(c).Add(P::Cylinder, M(S::kMetal),
                   Place(c + Vector3(0, kSlabHeight + 3.8f, 0), 0, {1.2f, 3, 1.2f}));
    BatchAt(c).Add(P::Sphere, M(S::kLampGlow),
                   Place(c + Vector3(0, kSlabHeight + 7.4f, 0), 0, {1.6f, 1.6f, 1.6f}));
    Solid("Monument", c + Vector3(0, 3.5f, 0), {5, 7, 5}, GameLayers::kBuildings, false);
    // Ten from the middle is well outside the monument's half width of 2.5. Places later puts
    // these behind the crossings in the list.
    map_.spawnPoints.push_back(c + Vector3(0, kSlabHeight, -10));
    for (float s : {-1.0f, 1.0f}) {
      map_.patrolPoints.push_back(c + Vector3(s * 10, kSlabHeight, 10));
      map_.patrolPoints.push_back(c + Vector3(s * 10, kSlabHeight, -10));
    }
  }

  // Lamps stand on the pavement near the kerb at the corners and the middle of each side.
  void Lamps(Vector3 c) {
    const float edge = layout_.blockSize / 2 - 0.8f;
    // Puts up eight lamps: three along each Z side, and one at the middle of each X side, since
    // the corners already have theirs. The yaw turns the arm outwards, over the street.
    for (float a : {-1.0f, 0.0f, 1.0f}) {
      for (float s : {-1.0f, 1.0f}) {
        const float along = a * (edge - 2);
        Lamp(c + Vector3(along, kSlabHeight, s * edge), s > 0 ? 0.0f : 180.0f);
        if (a != 0) continue;
        Lamp(c + Vector3(s * edge, kSlabHeight, along), s > 0 ? 90.0f : 270.0f);
      }
    }
  }

  void Lamp(Vector3 base, float yaw) {
    CityMeshBatch& batch = BatchAt(base);
    batch.AddMesh(Pole(), M(S::kMetal), Place(base + Vector3(0, 3, 0), 0, {0.18f, 3, 0.18f}));
    const Vector3 out = Quaternion::Euler(0, yaw, 0) * Vector3::forward();
    batch.Add(P::Cube, M(S::kMetal), Place(base + Vector3(0, 5.9f, 0) + out * 0.7f, yaw,
                                           {0.12f, 0.12f, 1.4f}));
    batch.AddMesh(Bulb(), M(S::kLampGlow),
                  Place(base + Vector3(0, 5.75f, 0) + out * 1.35f, yaw, {0.5f, 0.25f, 0.6f}));
    Solid("Lamp Post", base + Vector3(0, 3, 0), {0.3f, 6, 0.3f}, GameLayers::kBuildings, true);
  }

  // Bins, hydrants, crates and barrels at the kerb: light bodies that blasts can scatter.
  void KerbProps(Vector3 c) {
    // Twice as far in as the lamps, which stand 0.8 from the edge. In a 40 m block props lie 18.4
    // from the middle, at most 14.4 to either side, clear of the corners.
    const float edge = layout_.blockSize / 2 - 1.6f;
    for (int k = 0; k < layout_.kerbPropsPerBlock; ++k) {
      const float along = Uniform(-edge + 4, edge - 4);
      const float side = Chance(0.5f) ? 1.0f : -1.0f;
      const bool alongX = Chance(0.5f);
      const Vector3 p = c + (alongX ? Vector3(along, kSlabHeight, side * edge)
                                    : Vector3(side * edge, kSlabHeight, along));
      Prop(Pick(0, 3), p);
    }
  }

  void Bench(Vector3 base, float yaw) {
    CityMeshBatch batch;
    batch.Add(P::Cube, M(S::kWood), Place({0, 0.45f, 0}, 0, {1.8f, 0.08f, 0.5f}));
    batch.Add(P::Cube, M(S::kWood), Place({0, 0.8f, -0.22f}, 0, {1.8f, 0.4f, 0.06f}));
    for (float s : {-0.8f, 0.8f}) batch.Add(P::Cube, M(S::kMetal), Place({s, 0.22f, 0}, 0, {0.08f, 0.44f, 0.45f}));
    PropObject("Bench", batch, base, yaw, {1.8f, 1.0f, 0.5f}, 30);
  }

  void Prop(int kind, Vector3 base) {
    CityMeshBatch batch;
    switch (kind) {
      case 0:
        batch.Add(P::Cylinder, M(S::kBinGreen), Place({0, 0.5f, 0}, 0, {0.6f, 0.5f, 0.6f}));
        batch.Add(P::Cylinder, M(S::kMetal), Place({0, 1.02f, 0}, 0, {0.64f, 0.03f, 0.64f}));
        PropObject("Bin", batch, base, 0, {0.6f, 1.05f, 0.6f}, 15);
        break;
      case 1:
        batch.Add(P::Cylinder, M(S::kHydrant), Place({0, 0.4f, 0}, 0, {0.3f, 0.4f, 0.3f}));
        batch.Add(P::Sphere, M(S::kHydrant), Place({0, 0.82f, 0}, 0, {0.3f, 0.25f, 0.3f}));
        batch.Add(P::Cylinder, M(S::kHydrant), Place({0, 0.55f, 0}, 0, {0.14f, 0.25f, 0.14f}));
        PropObject("Hydrant", batch, base, 0, {0.4f, 0.95f, 0.4f}, 40);
        break;
      case 2:
        batch.Add(P::Cube, M(S::kWood), Place({0, 0.5f, 0}, 0, {1, 1, 1}));
        batch.Add(P::Cube, M(S::kTrunk), Place({0, 0.5f, 0}, 0, {1.02f, 0.15f, 1.02f}));
        PropObject("Crate", batch, base, Uniform(0, 90), {1, 1, 1}, 20);
        break;
      default:
        batch.Add(P::Cylinder, M(S::kHydrant), Place({0, 0.6f, 0}, 0, {0.7f, 0.6f, 0.7f}));
        batch.Add(P::Cylinder, M(S::kMarking), Place({0, 0.75f, 0}, 0, {0.72f, 0.08f, 0.72f}));
        PropObject("Barrel", batch, base, 0, {0.7f, 1.2f, 0.7f}, 25);
        break;
    }
  }

  // A prop is its own object, modelled about its base, resting until something hits it.
  void PropObject(const std::string& name, CityMeshBatch& batch, Vector3 base, float yaw,
                  Vector3 size, float mass) {
    GameObject* go = batch.Finish(scene_, "Prop " + name, root_);
    go->SetTag("Props");
    go->SetLayer(GameLayers::kProps);
    go->transform()->SetPosition(base);
    go->transform()->SetRotation(Quaternion::Euler(0, yaw, 0));
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetCenter({0, size.y / 2, 0});
    auto* body = go->AddComponent<Rigidbody>();
    body->SetMass(mass);
    // Kinematic bodies ignore gravity and forces, so the prop stays exactly where it was put for
    // as long as this holds.
    body->SetIsKinematic(true);
    // Blasts and weapons shatter it ("DestroyMesh") into pieces that tumble and vanish.
    go->AddComponent<MeshDestroy>();
    map_.propSpots.push_back(base);
  }

  // Parked cars along some kerbs; scenery, solid but not driven.
  void ParkedCars() {
    GameObject* car = ModelKit::Car(scene_, {.asTemplate = true});
    static constexpr S kPaints[] = {S::kCarBlue, S::kCarWhite, S::kCarYellow, S::kCarGreen,
                                    S::kCarBlack};
    const float half = layout_.streetWidth / 2;
    for (int i = 1; i < layout_.blocksX; ++i) {
      for (int j = 0; j < layout_.blocksZ; ++j) {
        if (!Chance(0.35f)) continue;
        const float side = Chance(0.5f) ? 1.0f : -1.0f;
        const Vector3 a = layout_.Crossing(i, j);
        const float z = a.z + half + Uniform(8, layout_.blockSize - 8);
        const Vector3 at(a.x + side * kParkedOffset, 0, z);
        // Cars on the +X side face +Z and those on the -X side face -Z, the way traffic on that
        // side drives.
        ParkedCar(*car, at, side > 0 ? 0.0f : 180.0f, kPaints[Pick(0, 4)]);
      }
    }
    scene_.DestroyImmediate(*car);
  }

  void ParkedCar(const GameObject& model, Vector3 at, float yaw, S paint) {
    const Matrix4x4 place = Matrix4x4::TRS(at, Quaternion::Euler(0, yaw, 0), Vector3::one());
    CityMeshBatch& batch = BatchAt(at);
    for (const MeshRenderer* part : model.GetComponentsInChildren<MeshRenderer>(true)) {
      const GameObject& go = *part->gameObject();
      if (go.GetComponent<MeshFilter>() == nullptr) continue;
      const bool painted = go.name == "Body" || go.name == "Roof";
      const std::shared_ptr<Material> material =
          painted ? M(paint) : part->sharedMaterials().empty() ? M(S::kMetal) : part->sharedMaterials()[0];
      // Cancels the template's own place in the world, leaving the part's place within the car,
      // which the next line then carries to the kerb.
      const Matrix4x4 local = model.transform()->WorldToLocalMatrix() * go.transform()->LocalToWorldMatrix();
      batch.AddMesh(*go.GetComponent<MeshFilter>()->sharedMesh(), material, place * local);
    }
    Solid("Parked Car", at + Vector3(0, 0.8f, 0), std::abs(yaw) < 1 || std::abs(yaw - 180) < 1
                                                      ? Vector3(1.9f, 1.6f, 4.1f)
                                                      : Vector3(4.1f, 1.6f, 1.9f),
          GameLayers::kBuildings, false);
  }

  // Concrete barriers round the edge keep cars and robots in town.
  void Barrier() {
    // The wall is 1.2 thick, so an offset of 0.6 puts its inner face right on the town's edge. The
    // extra 1.2 in length closes the corners.
    const float hw = layout_.Width() / 2 + 0.6f;
    const float hd = layout_.Depth() / 2 + 0.6f;
    for (float s : {-1.0f, 1.0f}) {
      Solid("Barrier", {0, 0.6f, s * hd}, {2 * hw + 1.2f, 1.2f, 1.2f}, GameLayers::kBuildings, false);
      Solid("Barrier", {s * hw, 0.6f, 0}, {1.2f, 1.2f, 2 * hd + 1.2f}, GameLayers::kBuildings, false);
      for (float t = -hw; t < hw; t += 3.2f) {
        Box(S::kBarrier, {t + 1.5f, 0.6f, s * hd}, {3.0f, 1.2f, 1.0f});
      }
      for (float t = -hd; t < hd; t += 3.2f) {
        Box(S::kBarrier, {s * hw, 0.6f, t + 1.5f}, {1.0f, 1.2f, 3.0f});
      }
    }
  }

  // Far towers that the fog half hides, so the city does not end at its barrier.
  void Skyline() {
    constexpr int kSectors = 8;
    CityMeshBatch sectors[kSectors];
    for (int k = 0; k < 90; ++k) {
      const float angle = Uniform(0, 360);
      const float r = Uniform(kSkylineNear, kSkylineFar);
      const Vector3 at = Quaternion::Euler(0, angle, 0) * Vector3(0, 0, r);
      const float h = Uniform(15, 70);
      // Sectors span 45 degrees: 100 gives 2. The remainder guards against an angle that rounds up
      // to 360, which would give 8 and run off the array.
      const int sector = static_cast<int>(angle / (360.0f / kSectors)) % kSectors;
      sectors[sector].Box(M(S::kHorizon), at + Vector3(0, h / 2, 0),
                          {Uniform(12, 30), h, Uniform(12, 30)});
    }
    for (CityMeshBatch& sector : sectors) Scenery(sector, "Skyline");
  }

  // Loops round rings of blocks in the inner lane, driven clockwise seen from above.
  void Routes() {
    const int n = std::min(layout_.blocksX, layout_.blocksZ);
    // Steps by two to leave a street between rings: with 6 by 6 blocks, one loop runs round
    // crossings (0, 0) to (6, 6) and the other round (2, 2) to (4, 4).
    for (int ring = 0; ring < n / 2; ring += 2) {
      const Vector3 lo = layout_.Crossing(ring, ring);
      const Vector3 hi = layout_.Crossing(layout_.blocksX - ring, layout_.blocksZ - ring);
      // This corner order, up Z first and then along X, puts RightOf on the inside of the loop;
      // reversed, cars would take the lane on the outside.
      map_.trafficLoops.push_back(Loop({{lo.x, 0, lo.z}, {lo.x, 0, hi.z}, {hi.x, 0, hi.z},
                                        {hi.x, 0, lo.z}}));
    }
    // Two short loops round single rows cross the rings, so traffic meets at crossings.
    const int mid = layout_.blocksZ / 2;
    const Vector3 a = layout_.Crossing(1, mid - 1);
    const Vector3 b = layout_.Crossing(layout_.blocksX - 1, mid);
    map_.trafficLoops.push_back(Loop({{a.x, 0, a.z}, {a.x, 0, b.z}, {b.x, 0, b.z}, {b.x, 0, a.z}}));
  }

  // The corners of a loop moved into the lane, with points every few metres between them.
  static std::vector<Vector3> Loop(const std::vector<Vector3>& corners) {
    constexpr float kSpacing = 8;
    std::vector<Vector3> points;
    const std::size_t n = corners.size();
    for (std::size_t k = 0; k < n; ++k) {
      const Vector3 prev = corners[(k + n - 1) % n];
      const Vector3 here = corners[k];
      const Vector3 next = corners[(k + 1) % n];
      const Vector3 in = RightOf(here - prev);
      const Vector3 out = RightOf(next - here);
      // Right-angled turns are assumed, where the two rights point along different axes: a corner
      // at (0, 0, 100), entered along +Z and left along +X, moves to (1.9, 0, 98.1). On a straight
      // run they would add up to 3.8.
      const Vector3 start = here + (in + out) * kLaneOffset;
      const Vector3 end = next + (out + RightOf(corners[(k + 2) % n] - next)) * kLaneOffset;
      const float length = Vector3::Distance(start, end);
      // Corners 100 apart leave a leg of 96.2, which gives 12 steps of about 8.02. The cast rounds
      // down, so points end up 8 or more apart, except that a leg shorter than 8 still gets its
      // one step.
      const int steps = std::max(1, static_cast<int>(length / kSpacing));
      // The end point is left out, as it is the start of the next leg; adding it would double each
      // corner.
      for (int s = 0; s < steps; ++s) {
        points.push_back(Vector3::Lerp(start, end, static_cast<float>(s) / static_cast<float>(steps)));
      }
    }
    return points;
  }

  void Places() {
    // Crossings nearest the middle come first: the first spawn point is the level's start.
    std::vector<Vector3> crossings;
    for (int i = 1; i < layout_.blocksX; ++i) {
      for (int j = 1; j < layout_.blocksZ; ++j) crossings.push_back(layout_.Crossing(i, j));
    }
    std::sort(crossings.begin(), crossings.end(), [](Vector3 a, Vector3 b) {
      return a.SqrMagnitude() < b.SqrMagnitude();
    });
    std::vector<Vector3> spawns = std::move(crossings);
    spawns.insert(spawns.end(), map_.spawnPoints.begin(), map_.spawnPoints.end());
    map_.spawnPoints = std::move(spawns);
    for (int i = 0; i <= layout_.blocksX; i += 2) {
      for (int j = 0; j <= layout_.blocksZ; j += 2) {
        map_.skyPoints.push_back(layout_.Crossing(i, j) + Vector3(0, 30, 0));
      }
    }
  }

  // Streets, buildings and the land round them never move, so the sun's shadow of them can be
  // kept from frame to frame.
  void Scenery(CityMeshBatch& batch, std::string name) {
    GameObject* go = batch.Finish(scene_, std::move(name), root_);
    // Finish may give no object, so the result is tested before use. Use this for things that stay
    // put; props go through PropObject instead, as a moving object must not keep an old shadow.
    if (go != nullptr) go->GetComponent<MeshRenderer>()->staticShadowCaster = true;
  }

  void FinishBatches() {
    for (std::size_t k = 0; k < batches_.size(); ++k) {
      Scenery(batches_[k], "District " + std::to_string(k));
    }
  }

  Scene& scene_;
  CityLayout layout_;
  std::mt19937 rng_;
  std::vector<CityMeshBatch> batches_;
  Transform* root_ = nullptr;
  CityMap map_;
};

}  // namespace

// A fresh worker per call starts the random stream again from the seed, so the same layout gives
// the same town under the same standard library.
CityMap BuildCity(Scene& scene, const CityLayout& layout) { return CityWork(scene, layout).Build(); }

}  // namespace iron

// Physics: the queries game code asks of the active scene's physics world (rays, sphere
// casts, overlaps) and the settings shared by every world: gravity, whether queries see
// triggers by default, and which layers collide with which.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace iron {

class Collider;

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Engine-wide physics settings (one per engine, reached through Physics).
class PhysicsSettings final : public FrameSystem {
 public:
  PhysicsSettings() { layerCollisions.fill(~0u); }

  Vector3 gravity{0, -9.81f, 0};
  bool queriesHitTriggers = true;
  // For each layer, the layers it collides with (bit per layer); kept symmetric.
  std::array<std::uint32_t, 32> layerCollisions{};
  // Changes with every change of layerCollisions, so worlds know to filter their pairs again.
  std::uint32_t layerCollisionsVersion = 0;

  bool LayersCollide(int a, int b) const { return (layerCollisions[a] >> b & 1u) != 0; }
};

class Physics {
 public:
  static constexpr int IgnoreRaycastLayer = 2;
  static constexpr std::int32_t AllLayers = ~0;
  // Every layer but "Ignore Raycast".
  static constexpr std::int32_t DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  static Vector3 gravity();
  static void SetGravity(Vector3 gravity);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  // Colliders on layers a and b neither push each other nor report contacts or triggers to
  // each other while the pair is ignored (a may equal b). Queries keep their own masks.
  // Layers outside 0..31 are refused with a log line.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);

  // The first collider along the ray within maxDistance. A zero direction or a negative
  // distance finds nothing.
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                      float maxDistance = Infinity, std::int32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                      std::int32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                      std::int32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every collider along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(
      Vector3 origin, Vector3 direction, float maxDistance = Infinity,
      std::int32_t layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::vector<RaycastHit> RaycastAll(
      const Ray& ray, float maxDistance = Infinity, std::int32_t layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The segment from start to end.
  static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit,
                       std::int32_t layerMask = DefaultRaycastLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Linecast(Vector3 start, Vector3 end, std::int32_t layerMask = DefaultRaycastLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // A ball of `radius` swept along the direction: the first collider it meets. A ball that
  // starts overlapping a collider and moves into it hits it at distance 0.
  static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                         float maxDistance = Infinity,
                         std::int32_t layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit,
                         float maxDistance = Infinity,
                         std::int32_t layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The colliders that overlap the ball, each once. The pointers are valid for this call;
  // keep a Ref to hold on to one.
  static std::vector<Collider*> OverlapSphere(
      Vector3 position, float radius, std::int32_t layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The same into `results` (emptied first), for callers that ask every frame: a vector they
  // keep holds its room, so the query allocates nothing. Returns how many were found; the
  // pointers are valid until the caller's call ends.
  static int OverlapSphereInto(
      Vector3 position, float radius, std::vector<Collider*>& results,
      std::int32_t layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace iron

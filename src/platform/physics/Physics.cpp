/*
 * Answers static physics calls from two sources: the engine-wide PhysicsSettings for gravity, the
 * trigger default and the layer table, and the active scene's PhysicsWorld for rays, sphere casts
 * and overlaps. A spatial query finds the world, turns its mask and trigger choice into a
 * PhysicsWorld::Query and hands both to a temporary PhysicsQueries. The Ray and Linecast forms
 * reduce to the origin-and-direction ones. Neither the settings nor the world is cached between
 * calls, so a query follows whichever scene is active when it is made.
 */
#include "platform/physics/Physics.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {

PhysicsSettings& Settings() { return Engine::Current().GetSystem<PhysicsSettings>(); }

// Queries of a scene without any physics find nothing, rather than building a world.
PhysicsWorld* ActiveWorld() { return SceneManager::GetActiveScene().FindSystem<PhysicsWorld>(); }

// UseGlobal reads the shared flag at the moment of the query, so a later SetQueriesHitTriggers
// affects only later queries. The other two values override it: Collide compares equal and gives
// true, Ignore gives false.
PhysicsWorld::Query MakeQuery(std::int32_t layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld::Query query;
  query.layerMask = layerMask;
  query.hitTriggers = triggers == QueryTriggerInteraction::UseGlobal
                          ? Settings().queriesHitTriggers
                          : triggers == QueryTriggerInteraction::Collide;
  return query;
}

bool ValidLayers(int a, int b, const char* what) {
  // The table has 32 rows of 32 bits, so a layer outside 0..31 would index past the array or shift
  // by an undefined amount. Both callers check here before touching it.
  if (a >= 0 && a < 32 && b >= 0 && b < 32) return true;
  Debug::LogError(std::string(what) + ": layers " + std::to_string(a) + " and " +
                  std::to_string(b) + " must be within 0..31");
  return false;
}

}  // namespace

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!ValidLayers(a, b, "IgnoreLayerCollision")) return;
  PhysicsSettings& settings = Settings();
  // The pair is already in the requested state when "collides" and "ignore" differ: colliding with
  // ignore false, say, is true != false. Returning here leaves the version alone, so worlds are
  // not made to filter again for nothing. Testing one direction is enough because both rows are
  // written together.
  if (settings.LayersCollide(a, b) != ignore) return;
  // Clears or sets one layer's bit in another's row. Ignoring layer 3 in a full mask gives
  // 0xFFFFFFF7; the other bits stay. When a equals b, the two calls below write the same bit
  // twice, with the same result.
  const auto set = [ignore](std::uint32_t& mask, int layer) {
    mask = ignore ? mask & ~(1u << layer) : mask | (1u << layer);
  };
  set(settings.layerCollisions[static_cast<std::size_t>(a)], b);
  set(settings.layerCollisions[static_cast<std::size_t>(b)], a);
  ++settings.layerCollisionsVersion;
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  // An invalid pair is logged and reported as not ignored.
  if (!ValidLayers(a, b, "GetIgnoreLayerCollision")) return false;
  return !Settings().LayersCollide(a, b);
}

Vector3 Physics::gravity() { return Settings().gravity; }

void Physics::SetGravity(Vector3 gravity) {
  // A refused value leaves the previous gravity in force.
  if (!gravity.IsFinite()) {
    Debug::LogWarning("Physics: gravity with a value that is not a number refused");
    return;
  }
  Settings().gravity = gravity;
}

bool Physics::queriesHitTriggers() { return Settings().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { Settings().queriesHitTriggers = hit; }

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      std::int32_t layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld* world = ActiveWorld();
  // Without a world, `hit` keeps whatever the caller had in it, so read it only after a true
  // result.
  if (world == nullptr) return false;
  return PhysicsQueries(*world).Raycast(origin, direction, maxDistance,
                                        MakeQuery(layerMask, triggers), &hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::int32_t layerMask,
                      QueryTriggerInteraction triggers) {
  PhysicsWorld* world = ActiveWorld();
  if (world == nullptr) return false;
  // The null pointer stands for the hit details this form does not return.
  return PhysicsQueries(*world).Raycast(origin, direction, maxDistance,
                                        MakeQuery(layerMask, triggers), nullptr);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::int32_t layerMask,
                      QueryTriggerInteraction triggers) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            std::int32_t layerMask,
                                            QueryTriggerInteraction triggers) {
  PhysicsWorld* world = ActiveWorld();
  if (world == nullptr) return {};
  return PhysicsQueries(*world).RaycastAll(origin, direction, maxDistance,
                                           MakeQuery(layerMask, triggers));
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance,
                                            std::int32_t layerMask,
                                            QueryTriggerInteraction triggers) {
  return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, std::int32_t layerMask,
                       QueryTriggerInteraction triggers) {
  // The span gives both the direction and the reach: from (0,0,0) to (3,0,4) the ray may travel 5.
  // When both ends coincide the direction is zero, so nothing is found.
  const Vector3 span = end - start;
  return Raycast(start, span, hit, span.Magnitude(), layerMask, triggers);
}

bool Physics::Linecast(Vector3 start, Vector3 end, std::int32_t layerMask,
                       QueryTriggerInteraction triggers) {
  const Vector3 span = end - start;
  return Raycast(start, span, span.Magnitude(), layerMask, triggers);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                         float maxDistance, std::int32_t layerMask,
                         QueryTriggerInteraction triggers) {
  PhysicsWorld* world = ActiveWorld();
  if (world == nullptr) return false;
  return PhysicsQueries(*world).SphereCast(origin, radius, direction, maxDistance,
                                           MakeQuery(layerMask, triggers), &hit);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance,
                         std::int32_t layerMask, QueryTriggerInteraction triggers) {
  return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius,
                                              std::int32_t layerMask,
                                              QueryTriggerInteraction triggers) {
  std::vector<Collider*> found;
  OverlapSphereInto(position, radius, found, layerMask, triggers);
  return found;
}

int Physics::OverlapSphereInto(Vector3 position, float radius, std::vector<Collider*>& results,
                               std::int32_t layerMask, QueryTriggerInteraction triggers) {
  // Emptied before the world is looked up, so a reused vector never keeps an earlier query's
  // pointers when there is no world; the count is then 0.
  results.clear();
  if (PhysicsWorld* world = ActiveWorld()) {
    PhysicsQueries(*world).OverlapSphere(position, radius, MakeQuery(layerMask, triggers),
                                         results);
  }
  return static_cast<int>(results.size());
}

}  // namespace iron

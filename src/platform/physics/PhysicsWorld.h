// PhysicsWorld: one scene's Bullet world. Rigid bodies and colliders join it when they go
// live and leave when they stop. On each fixed step it carries the transforms that game code
// moved into Bullet, steps once, writes the simulated bodies back to their transforms and
// delivers trigger and collision call-ins, buffered until the step is over. Its sources are
// split by subject: the world and its step here, bodies (PhysicsBodies), membership of
// colliders and rigid bodies (PhysicsMembership) and contacts (PhysicsContacts); queries are
// PhysicsQueries' own.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btPersistentManifold;
class btRigidBody;

namespace iron {

class Collider;
class GameObject;
class Rigidbody;
class Scene;
class Transform;

class PhysicsWorld final : public FrameSystem {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void FixedStep(float dt) override;
  void LayerChanged(GameObject& object) override;
  void ScriptsChanged(GameObject& object) override;

  // For engine components that add their own Bullet actions (vehicles). Bodies must not be
  // added or removed through it.
  btDiscreteDynamicsWorld& DynamicsWorld();
  // The Bullet body of a rigid body in this world, or null.
  btRigidBody* NativeBody(const Rigidbody& body);
  // Number of Bullet objects in the world (rigid bodies, static colliders and triggers).
  std::size_t BodyCount() const;

  // What queries ask for (PhysicsQueries answers them).
  struct Query {
    std::int32_t layerMask = Physics::DefaultRaycastLayers;
    bool hitTriggers = true;
    // Passed by without a look: a character's own body, which its ground check starts in.
    // Skipping it up front spares the penetration solve an overlapping start would cost.
    const Rigidbody* ignoreBody = nullptr;
  };

  // Membership, called by the components from their creation call-ins.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void ColliderDestroyed(Collider& collider);
  void ColliderChanged(Collider& collider);
  void AddRigidbody(Rigidbody& body);
  void RemoveRigidbody(Rigidbody& body);
  void RigidbodyChanged(Rigidbody& body, bool rebuild);

  struct Body;

 private:
  // The queries live in PhysicsQueries and read the bodies through the Queried* functions
  // alone, so that a body's layout stays the world's own.
  friend class PhysicsQueries;

  struct Native;
  struct Pair;
  struct ContactRecord;
  struct ContactEvent;

  // Bodies.
  Body* Slot(int index, std::uint32_t generation) const;
  Body* BodyOf(const Rigidbody& body) const;
  Body& NewBody();
  void FreeBody(Body& body);
  void MarkDirty(Body& body);
  // False when the body had nothing left to build from and is gone.
  bool BuildBody(Body& body);
  void RefreshShapes(Body& body);
  void ApplyMotion(Body& body);
  void InsertBody(Body& body);
  void ExtractBody(Body& body);
  void Flush();
  Rigidbody* OwnerOf(const Collider& collider) const;
  void Attach(Collider& collider);
  void Detach(Collider& collider);

  // The step.
  void SyncIn();
  void SyncBody(Body& body);
  bool ChildMoved(Body& body, std::size_t child);
  void Place(Body& body, Vector3 position, Quaternion rotation, bool teleport);
  void CapSpin(Body& body);
  void WriteBack();
  void Recover(Body& body, Vector3 bad);
  void RefreshLayerFilter(Body& body);
  void RefilterBody(Body& body);

  // Contacts.
  void GatherPairs();
  void AddPair(const btPersistentManifold& manifold);
  void RefreshListeners(Body& body);
  void MergeDuplicates();
  void Deliver();
  static ContactEvent ExitOf(const Pair& pair);
  Pair* FindPair(const Pair& like);
  void QueueExitsOf(const Collider& collider);
  void DeliverPendingExitsOf(const Collider& collider);
  void DeliverEvent(const ContactEvent& event);
  void DeliverSide(const ContactEvent& event, const Ref<Collider>& self, const Ref<Collider>& other,
                   bool selfIsA);
  Rigidbody* RigidbodyOf(const Collider& collider) const;
  // The record handed to one side's scripts; reused, so a steady step allocates none.
  Collision& CollisionRecord();
  void FillCollision(Collision& out, const Pair& pair, Collider& other, bool selfIsA) const;

  // Broadphase group bit of a rigid body without solid colliders: it touches nothing, and
  // queries pass it by from the proxy alone.
  static constexpr int kShapelessGroup = 64;
  // The body behind a Bullet object a query reached, or null when the query does not look
  // for the collider whose shape (Bullet's child index) it reached.
  static const Body* QueriedBody(const btCollisionObject* object, int shape, const Query& query);
  // False when none of the body's shapes is on a layer the query looks for, so the shapes
  // need not be tested at all.
  static bool QueriedLayersMeet(const btCollisionObject* object, const Query& query);
  // Which of the body's colliders owns that shape, that collider, and the rigid body it moves
  // with; the colliders are looked up only for the hits a query reports.
  static int QueriedChild(const Body& body, int shape);
  static Collider* QueriedCollider(const Body& body, int child);
  // Names a hit's collider, rigid body and transform from the body's own handles, without
  // reading any of those objects: for rays through a city, those reads were most of a hit's
  // cost beyond Bullet's.
  static void QueriedOwners(const Body& body, int child, RaycastHit& hit);

  Scene& scene_;
  const PhysicsSettings& settings_;  // the engine's, which outlives every scene
  std::uint32_t layerVersion_ = 0;
  std::unique_ptr<Native> native_;
  std::vector<std::unique_ptr<Body>> bodies_;
  std::vector<int> freeSlots_;
  std::uint32_t generations_ = 0;
  int dirtyCount_ = 0;
  bool listenersStale_ = false;  // scripts came or went since the listeners were read
  std::vector<Ref<Transform>> caughtUp_;    // transforms whose moves this step's sync took in
  std::vector<Pair> pairs_;                 // touching after the last step, sorted by key
  std::vector<Pair> scratch_;               // this step's, while gathering
  std::vector<ContactRecord> contacts_;     // the points of this step's collision pairs
  std::vector<ContactEvent> pendingExits_;  // from colliders that left between steps
  // Buffers of Deliver kept from step to step; a delivery inside a delivery takes fresh ones.
  std::vector<ContactEvent> events_, enters_, stays_;
  // One collision record per depth of delivery: a handler whose destruction of a collider
  // delivers its exits at once must not overwrite the record its caller is still reading.
  std::vector<std::unique_ptr<Collision>> records_;
  int deliveryDepth_ = 0;
};

}  // namespace iron

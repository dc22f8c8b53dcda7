// The fire ball: it flies along its facing unless it is a flame volume, and what enters it
// goes through the three hit steps in order: on its mask the damage, an agent's GetDamage, the
// burst and the ball's removal; a traffic car is crashed and shattered; a ship or an enemy
// takes 100. Everything a ball touches in the step it is spent in burns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/FireBall.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/packages/TrafficCar.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "support/EngineFixture.h"
#include "support/VectorExpect.h"
#include "weapons/MeshDestroy.h"

namespace iron {
namespace {

// The ball's mask covers the enemy layer alone, so the ship layer serves as a case off the mask.
constexpr int kEnemyLayer = 9;
constexpr int kShipLayer = 13;
constexpr int kMask = 1 << kEnemyLayer;
constexpr int kDamage = 30;

// Counts the damage messages an object gets, by the name and the number that arrive.
class Victim : public Script {
 public:
  // The two messages are counted apart, so a test can tell which hit step reached the object.
  int damaged = 0;
  float taken = 0;
  int agentHits = 0;
  int agentTaken = 0;
  void RecieveDamage(float amount) {
    ++damaged;
    taken += amount;
  }
  void GetDamage(int amount) {
    ++agentHits;
    agentTaken += amount;
  }
  // Messages find their method by the text in this table, so the spelling must match the name that
  // is sent. Linking to the Script table keeps the inherited methods reachable.
  const MethodTable& Methods() const override {
    static const MethodTable table{{Method<&Victim::RecieveDamage>("RecieveDamage"),
                                    Method<&Victim::GetDamage>("GetDamage")},
                                   &Script::Methods()};
    return table;
  }
};

class FireBallTest : public testing::EngineTest {
 protected:
  FireBallTest() {
    // The burst template has the tag but is not counted by Bursts() until a copy is spawned, as
    // the cases that expect no burst show.
    burst = scene().CreateTemplate("Plasma");
    burst->SetTag("Plasma");
  }

  // The ball is a kinematic trigger without gravity, so neither falling nor collisions move it.
  // The fields are set after the component is added, which works because no step runs in between.
  FireBall* Ball(Vector3 at, bool destroyable = true, const char* attackName = "") {
    GameObject* ball = scene().CreateGameObject("Fire Ball");
    ball->transform()->SetPosition(at);
    auto* trigger = ball->AddComponent<SphereCollider>();
    trigger->SetRadius(0.5f);
    trigger->SetIsTrigger(true);
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* fire = ball->AddComponent<FireBall>();
    fire->_Mask = kMask;
    fire->EnemyDamageAmount = kDamage;
    fire->PlasmaParticle = burst;
    fire->IsDestroyAble = destroyable;
    fire->AttackName = attackName;
    return fire;
  }

  // The target has a solid collider and no body of its own; the ball brings the body and the
  // trigger. The layer decides the mask step, the tag the later ones.
  Victim* Thing(Vector3 at, int layer, const char* tag) {
    GameObject* thing = scene().CreateGameObject(std::string("Thing ") + tag);
    thing->SetLayer(layer);
    thing->SetTag(tag);
    thing->transform()->SetPosition(at);
    thing->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    return thing->AddComponent<Victim>();
  }

  static int Bursts() { return static_cast<int>(GameObject::FindGameObjectsWithTag("Plasma").size()); }

  GameObject* burst = nullptr;
};

// One target's layer and tag with the outcome expected from them. Both the mask step and the tag
// step add to taken, so it may hold a sum.
struct HitCase {
  const char* what;
  int layer;
  const char* tag;
  float taken;     // through "RecieveDamage"
  int agentTaken;  // through "GetDamage"
  bool bursts;
  bool ballGoes;
};

class FireBallHitTest : public FireBallTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(FireBallHitTest, RunsTheHitStepsThatApply) {
  const HitCase& c = GetParam();
  Victim* victim = Thing({0, 0, 0}, c.layer, c.tag);
  FireBall* ball = Ball({0, 0, 0});
  // The Ref reads as null once the object is destroyed, where the plain pointer would dangle.
  // Damage and burst are checked after the first step, the ball's removal after the second.
  Ref<GameObject> ballObject(ball->gameObject());
  Step();
  EXPECT_FLOAT_EQ(victim->taken, c.taken) << c.what;
  EXPECT_EQ(victim->agentTaken, c.agentTaken) << c.what;
  EXPECT_EQ(Bursts(), c.bursts ? 1 : 0) << c.what;
  Step();
  EXPECT_EQ(ballObject.get() == nullptr, c.ballGoes) << c.what;
}

// An enemy on the mask goes through two steps: 30 from the mask and 100 from its tag make 130 in
// taken, while GetDamage adds its own 100 to agentTaken. Off the mask the same tag gives just the
// 100, with no burst.
INSTANTIATE_TEST_SUITE_P(
    Steps, FireBallHitTest,
    ::testing::Values(
        HitCase{"on the mask: its damage, an agent's 100, a burst", kEnemyLayer, "Untagged", kDamage, 100, true, true},
        HitCase{"an enemy on the mask: both steps burn it", kEnemyLayer, "Enemy", kDamage + 100.0f, 100, true, true},
        HitCase{"a ship off the mask: 100 and no burst", kShipLayer, "SpaceShip", 100, 0, false, true},
        HitCase{"an enemy off the mask: 100", 0, "Enemy", 100, 0, false, true},
        HitCase{"anything else off the mask: nothing", 0, "Untagged", 0, 0, false, false}));

TEST_F(FireBallTest, ATrafficCarIsCrashedAndShatteredAndTheBallFliesOn) {
  GameObject* car = scene().CreateGameObject("Traffic Car");
  car->SetTag("TrafficCar");
  car->AddComponent<BoxCollider>()->SetSize({2, 1, 4});
  auto* traffic = car->AddComponent<TrafficCar>();
  // The body that shatters is a child with its own mesh, so the car object and its TrafficCar
  // remain to be checked after the body has gone.
  GameObject* shell = scene().CreateGameObject("Shell", car->transform());
  shell->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh::Shared(PrimitiveType::Cube));
  shell->AddComponent<MeshRenderer>();
  shell->AddComponent<MeshDestroy>();
  Ref<GameObject> body(shell);
  FireBall* ball = Ball({0, 0, 0});
  Ref<GameObject> ballObject(ball->gameObject());
  Step();
  EXPECT_TRUE(traffic->crashed);
  EXPECT_EQ(body.get(), nullptr) << "the body shattered into fragments and went";
  Step();
  EXPECT_NE(ballObject.get(), nullptr) << "a car off the mask does not use the ball up";
}

TEST_F(FireBallTest, ABallThatCannotBeDestroyedBurnsOnAndBurnsAgain) {
  Victim* victim = Thing({0, 0, 0}, kEnemyLayer, "Enemy");
  Ref<GameObject> ball(Ball({0, 0, 0}, false)->gameObject());
  // Three steps of unbroken overlap must give one hit. It counts as two damage messages, since the
  // target is both on the mask and tagged Enemy.
  Step(3);
  EXPECT_NE(ball.get(), nullptr);
  EXPECT_EQ(victim->damaged, 2) << "one contact: both steps";
  // Switching the target off for a step ends the contact, so switching it on again makes a new
  // entry and raises the count from 2 to 4.
  victim->gameObject()->SetActive(false);
  Step();
  victim->gameObject()->SetActive(true);
  Step();
  EXPECT_EQ(victim->damaged, 4) << "it burns what enters it again";
}

TEST_F(FireBallTest, EverythingABallTouchesInTheStepItIsSpentBurns) {
  // The ball reaches 0.5 m from the origin. This box has its top at y = -0.1 and the ship's box
  // covers the centre, so both are touched in the first step, and the first hit must not rob the
  // other of its damage.
  Victim* ground = Thing({0, -0.6f, 0}, kEnemyLayer, "Untagged");
  Victim* ship = Thing({0.4f, 0.4f, 0}, kShipLayer, "SpaceShip");
  Ball({0, 0, 0});
  Step();
  EXPECT_FLOAT_EQ(ground->taken, kDamage);
  EXPECT_FLOAT_EQ(ship->taken, 100);
}

TEST_F(FireBallTest, ItFliesAlongItsFacingAndAFlameVolumeStaysPut) {
  struct Case {
    const char* attackName;
    float expectedX;
  };
  // The yaw of 90 degrees turns +z into +x, so 12 m/s over half a second gives x = 6. The flame
  // volume has the same speed and must stay at 0.
  for (const Case c : {Case{"", 6.0f}, Case{FireBall::kFlameVolume, 0.0f}}) {
    FireBall* ball = Ball({0, 10, 0}, true, c.attackName);
    ball->MoveSpeed = 12;
    ball->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    Step(25);  // half a second
    testing::ExpectNear(ball->transform()->Position(), {c.expectedX, 10, 0}, 0.05f);
    // Removed at once, so that the next ball starts at the same point without meeting this one.
    DestroyImmediate(ball->gameObject());
  }
}

}  // namespace
}  // namespace iron

// The tornado: what it catches (the body a collider belongs to, never itself, never twice),
// how fast it pulls by mass, when it pays and takes things away (traffic cars switched off,
// the rest destroyed), that nothing flown up to 50 m is paid for, that a caught enemy's brain
// stops for good, and that its bookkeeping forgets what is gone.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/EnemyFixture.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "player/Handler.h"
#include "weapons/Tornado.h"
#include "weapons/TornadoFlyActivator.h"

namespace iron::testing {
namespace {

// The fixture sets up one tornado at the origin and floating bodies around it, and the tests step
// frames and inspect the tornado's lists. A body in range is listed and pulled in, contact with
// the funnel marks it touched, and a removal two seconds later pays the handler and takes the body
// away unless it has already reached 50 m. The starting distance picks the stage: 10 units out is
// merely listed, while 1 unit out is already inside the funnel, whose radius is 2. The handler and
// the tornado are reached through statics, which are reset after each test.
constexpr int kPropLayer = 11;
constexpr int kTrafficLayer = 12;
constexpr float kFrame60 = 1.0f / 60.0f;

class TornadoTest : public EnemyTest {
 protected:
  TornadoTest() {
    GameObject* holder = scene().CreateGameObject("Handler");
    handler = holder->AddComponent<Handler>();
    handler->SetEnabled(false);  // only its rewards are wanted here
    Handler::Instance = handler;

    GameObject* storm = scene().CreateGameObject("Tornado");
    storm->SetLayer(kPropLayer);  // on a pull layer, so catching itself would show
    auto* funnel = storm->AddComponent<SphereCollider>();
    funnel->SetRadius(2);
    funnel->SetIsTrigger(true);
    // A search that skips triggers would pass over the funnel, so this solid box makes the storm
    // itself something that could be caught.
    storm->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    tornado = storm->AddComponent<Tornado>();
    tornado->LayersToPull = (1 << kPropLayer) | (1 << kTrafficLayer) | (1 << kEnemyLayer);
  }
  // Both statics refer to objects of this test's scene and must not carry over into the next test.
  ~TornadoTest() override {
    Handler::Instance.Reset();
    Tornado::instance.Reset();
  }

  // A floating box that can fly (no gravity, so only the tornado moves it).
  GameObject* Thing(Vector3 at, float mass = 1, const char* name = "Crate", int layer = kPropLayer) {
    GameObject* thing = scene().CreateGameObject(name);
    thing->SetLayer(layer);
    thing->transform()->SetPosition(at);
    thing->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    auto* body = thing->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetMass(mass);
    thing->AddComponent<TornadoFlyActivator>();
    return thing;
  }

  bool Listed(const GameObject* obj) const { return obj != nullptr && tornado->IsListed(*obj); }
  // Integer division counts whole rewards, so a score below one reward reads as 0.
  int Rewards() const { return handler->score / Handler::kRewardPoints; }

  Handler* handler;
  Tornado* tornado;
};

// The two crates bracket the radius: 19 is inside and 23 is outside, even with the half unit its
// box reaches inwards. Three steps give the tornado several chances to add the near one again, so
// a size of 1 in both lists rules out duplicates.
TEST_F(TornadoTest, CatchesWithinItsRadiusButNeverItselfNorTwice) {
  GameObject* near = Thing({19, 0, 0});
  GameObject* far = Thing({23, 0, 0});
  GameObject* otherLayer = Thing({5, 0, 0}, 1, "Wall", 15);
  Step(3);
  EXPECT_TRUE(Listed(near));
  EXPECT_FALSE(Listed(far));
  EXPECT_FALSE(Listed(otherLayer));
  EXPECT_FALSE(Listed(tornado->gameObject()));
  EXPECT_EQ(tornado->objectsToPullIn.size(), 1u);
  EXPECT_EQ(tornado->objectsPulled.size(), 1u);
}

TEST_F(TornadoTest, DropsWhatDriftsBeyondItsRadiusButRemembersIt) {
  GameObject* crate = Thing({10, 0, 0});
  Step();
  ASSERT_TRUE(Listed(crate));
  tornado->SetEnabled(false);  // steps by hand from here
  // A fresh Tornado supplies the default radius, so the test follows that value if it changes. The
  // pair of positions, at the radius and 0.01 beyond it, shows that only a strictly greater
  // distance drops a body.
  crate->transform()->SetPosition({Tornado{}.radius, 0, 0});
  tornado->RemoveObjectsFarAway();
  EXPECT_TRUE(Listed(crate)) << "exactly at the radius stays listed";
  crate->transform()->SetPosition({Tornado{}.radius + 0.01f, 0, 0});
  tornado->RemoveObjectsFarAway();
  EXPECT_FALSE(Listed(crate));
  // Leaving the pull list does not erase the record, and touched is false because the crate never
  // came near the funnel.
  ASSERT_NE(tornado->Find(*crate), nullptr);
  EXPECT_FALSE(tornado->Find(*crate)->touched);
}

// The car has no collider of its own, so the search can only find the wheel and has to go from
// there to the car's body. A body added to the wheel would let it be pulled away from the car.
TEST_F(TornadoTest, CatchesTheBodyAChildColliderBelongsTo) {
  GameObject* car = scene().CreateGameObject("Car");
  car->SetLayer(kTrafficLayer);
  car->transform()->SetPosition({10, 0, 0});
  car->AddComponent<Rigidbody>()->SetUseGravity(false);
  GameObject* wheel = scene().CreateGameObject("Wheel", car->transform());
  wheel->SetLayer(kTrafficLayer);
  wheel->transform()->SetLocalPosition({1, 0, 1});
  wheel->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
  Step(2);
  EXPECT_TRUE(Listed(car));
  EXPECT_FALSE(Listed(wheel));
  EXPECT_EQ(wheel->GetComponent<Rigidbody>(), nullptr) << "the wheel got a body of its own";
  EXPECT_EQ(wheel->transform()->Parent(), car->transform());
}

TEST_F(TornadoTest, GivesABodyWithoutGravityToWhatHasNone) {
  GameObject* bin = scene().CreateGameObject("Bin");
  bin->SetLayer(kPropLayer);
  bin->transform()->SetPosition({8, 0, 0});
  bin->AddComponent<BoxCollider>();
  Step();
  ASSERT_TRUE(Listed(bin));
  const Rigidbody* body = bin->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_FALSE(body->UseGravity());
}

struct PullCase {
  float mass;
  float perFrame;  // at 60 frames a second
};

class PullTest : public TornadoTest, public ::testing::WithParamInterface<PullCase> {};

TEST_P(PullTest, PullsByMassAndScaledTime) {
  const PullCase& c = GetParam();
  GameObject* thing = Thing({15, 0, 0}, c.mass);
  Step(1, kFrame60);
  // The tolerance is 2% of the expected move, so the lightest case is held to about 0.00003 units.
  EXPECT_NEAR(15 - thing->transform()->Position().x, c.perFrame, c.perFrame * 0.02f);
}

// The expected moves fit a pull of a tenth of the mass in units a second. Mass 1500 gives 150 a
// second, or 2.5 a frame; mass 12000 would give 20 a frame but has only 15 to go, so it stops at
// the centre.
INSTANTIATE_TEST_SUITE_P(Masses, PullTest,
                         ::testing::Values(PullCase{1, 0.1f / 60}, PullCase{1500, 2.5f},
                                           PullCase{12000, 15}));  // lands on the centre

// The start is 5 units out (3, 4, 5), far less than a mass of 100000 would cover in one frame, so
// a pull that was not limited to the distance would overshoot.
TEST_F(TornadoTest, AHeavyThingLandsExactlyOnTheCentre) {
  GameObject* thing = Thing({3, 0, 4}, 100000);
  Step(1, kFrame60);
  EXPECT_FLOAT_EQ(thing->transform()->Position().x, 0);
  EXPECT_FLOAT_EQ(thing->transform()->Position().z, 0);
}

struct RemovalCase {
  const char* name;
  bool switchedOff;  // else destroyed
};

class RemovalTest : public TornadoTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovalTest, PaysAndTakesAwayTwoSecondsAfterTheFirstTouch) {
  const RemovalCase& c = GetParam();
  // Light, so it rises slowly and is still low when the two seconds are up.
  const Ref<GameObject> thing = Thing({1, 0, 0}, 0.2f, c.name, kTrafficLayer);
  Step(2);  // caught, then inside the funnel
  ASSERT_NE(tornado->Find(*thing), nullptr);
  ASSERT_TRUE(tornado->Find(*thing)->touched);
  EXPECT_TRUE(thing->GetComponent<TornadoFlyActivator>()->rotating);
  // 1.9 s must leave everything in place; the 0.2 s stepped further down then carries the total
  // past two seconds.
  Step(static_cast<int>(1.9f / kStep));
  // The Ref tests false once its object is destroyed, which is how a destroyed thing is told from
  // one that is only switched off.
  ASSERT_TRUE(thing);
  EXPECT_TRUE(thing->ActiveSelf());
  EXPECT_EQ(Rewards(), 0);
  Step(static_cast<int>(0.2f / kStep));
  EXPECT_EQ(Rewards(), 1);
  if (c.switchedOff) {
    ASSERT_TRUE(thing);
    EXPECT_FALSE(thing->ActiveSelf());
  } else {
    EXPECT_FALSE(thing);
  }
  EXPECT_TRUE(tornado->objectsPulled.empty());
  EXPECT_TRUE(tornado->objectsToPullIn.empty());
  EXPECT_FALSE(handler->pullingObjects);
}

// "Traffic Car (2)" is destroyed like a crate, so the name has to match in full and not just at
// the start. Cases are named by index because gtest allows no spaces or brackets in test names.
INSTANTIATE_TEST_SUITE_P(Kinds, RemovalTest,
                         ::testing::Values(RemovalCase{"Traffic Car", true}, RemovalCase{"Crate", false},
                                           RemovalCase{"Traffic Car (2)", false}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(TornadoTest, WhatStaysInTheFunnelStartsOneRemoval) {
  GameObject* thing = Thing({1, 0, 0}, 0.2f);
  // 1.5 s is short of the two-second delay, so the removal is still waiting. One started on every
  // step of contact would show as a higher count.
  Step(static_cast<int>(1.5f / kStep));
  ASSERT_NE(tornado->Find(*thing), nullptr);
  EXPECT_EQ(tornado->RunningCoroutineCount(), 1u);
}

class HeightTest : public TornadoTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(HeightTest, WhatReachesFiftyMetresGoesUnpaid) {
  const RemovalCase& c = GetParam();
  // Heavy enough to rise the full metre every frame: 50 m in about a second.
  const Ref<GameObject> thing = Thing({1, 0, 0}, 6, c.name, kTrafficLayer);
  Step(static_cast<int>(1.5f / kStep));
  if (c.switchedOff) {
    ASSERT_TRUE(thing);
    EXPECT_FALSE(thing->ActiveSelf());
  } else {
    EXPECT_FALSE(thing);
  }
  EXPECT_TRUE(tornado->objectsPulled.empty());
  // Together with the first 1.5 s this passes the two-second mark, so a removal left running from
  // the first touch would have paid by now.
  Step(static_cast<int>(1.0f / kStep));
  EXPECT_EQ(Rewards(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HeightTest,
                         ::testing::Values(RemovalCase{"Traffic Car", true}, RemovalCase{"Crate", false}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(TornadoTest, ASwitchedOffCarComesBackOnTheGround) {
  const Ref<GameObject> car = Thing({1, 0, 0}, 6, "Traffic Car", kTrafficLayer);
  Step(static_cast<int>(1.5f / kStep));
  ASSERT_FALSE(car->ActiveSelf());
  car->transform()->SetPosition({-40, 0, 0});
  car->SetActive(true);
  auto* flight = car->GetComponent<TornadoFlyActivator>();
  // No step is run after SetActive, so the spin must already have been cleared by the switching
  // off and on itself, while activated is still set.
  EXPECT_FALSE(flight->rotating);
  EXPECT_TRUE(flight->activated);
}

TEST_F(TornadoTest, ForgetsWhatWasDestroyedElsewhere) {
  GameObject* crate = Thing({10, 0, 0});
  // The keg starts inside the funnel and the crate outside it, so destruction is covered at both
  // stages.
  GameObject* keg = Thing({1, 0, 0}, 0.2f);
  Step();
  ASSERT_TRUE(Listed(crate));
  Destroy(crate);
  Destroy(keg);
  Step(2);
  EXPECT_TRUE(tornado->objectsPulled.empty());
  EXPECT_TRUE(tornado->objectsToPullIn.empty());
  EXPECT_FALSE(handler->pullingObjects);
  // Longer than the removal delay, so a reward for something already gone would show.
  Step(static_cast<int>(2.5f / kStep));
  EXPECT_EQ(Rewards(), 0);
}


TEST_F(TornadoTest, StopsTheBrainOfEveryEnemyItCatches) {
  BuildFloor();
  BaseBehaviour* melee = MakeEnemy<BaseBehaviour>("Brawler", {12, 0, 0});
  ShootingBehaviour* shooter = MakeEnemy<ShootingBehaviour>("Gunner", {0, 0, 12});
  Step(2);
  ASSERT_TRUE(Listed(melee->gameObject()));
  ASSERT_TRUE(Listed(shooter->gameObject()));
  // Long enough for a melee patrol step to have handed the enemy back to its agent.
  Step(static_cast<int>(1.0f / kStep));
  // The cast gives both list entries one pointer type, without which the loop's type cannot be
  // deduced. A disabled enemy with a coroutine still running could be set moving again, so the
  // loop, the coroutines, the agent and the animator are each checked.
  for (BaseBehaviour* enemy : {melee, static_cast<BaseBehaviour*>(shooter)}) {
    SCOPED_TRACE(enemy->gameObject()->name);
    EXPECT_FALSE(enemy->Enabled());
    EXPECT_FALSE(enemy->IsLoopStarted());
    EXPECT_EQ(enemy->RunningCoroutineCount(), 0u);
    EXPECT_FALSE(enemy->GetComponent<NavMeshAgent>()->Enabled());
    EXPECT_FALSE(enemy->GetComponent<Animator>()->Enabled());
  }
}

TEST_F(TornadoTest, TheAirborneLookKeepsTheMaterialsOfAModelWithoutSkin) {
  GameObject* crate = Thing({1, 0, 0}, 0.2f);
  auto wood = std::make_shared<Material>("Wood");
  crate->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh::Box({1, 1, 1}));
  crate->AddComponent<MeshRenderer>()->SetSharedMaterial(wood);
  Step(2);
  ASSERT_TRUE(crate->GetComponent<TornadoFlyActivator>()->activated);
  // Shared pointers are compared, so even an identical copy of the material would fail.
  EXPECT_EQ(crate->GetComponent<MeshRenderer>()->sharedMaterials().at(0), wood);
}

}  // namespace
}  // namespace iron::testing

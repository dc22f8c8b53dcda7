/*
 * Drives agents through a stepped scene and reads their public state to pin down detection, reach,
 * damage, shooting, movement and the companion's homing shot. A typical case configures an agent
 * through a lambda, runs a few steps so it starts, moves a target relative to where the agent now
 * stands, steps again and checks flags such as setChase or setFlee. Some tests bypass the loop and
 * call Chase, ApplyDamage or LookTowards directly after setting the fields they need. Several
 * table suites stream a row's what text into their checks, so a failure names its row. Durations
 * in seconds are divided by kStep to get a step count.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/AgentFixture.h"
#include "enemies/BulletScript.h"
#include "enemies/MyEnemyBullet.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/render/ParticleSystem.h"
#include "support/VectorExpect.h"
#include "world/AS_rotation.h"

namespace iron::testing {
namespace {

// ---- what each behaviour makes of what comes into its sphere ----

struct DetectionCase {
  const char* what;
  AgentProperties::BehaviourType kind;
  EnemyDetectionProperties::DetectionType detection;
  // Expected setChase and setFlee after both targets have come close; an agent that ignores them
  // has both false.
  bool chases, flees;
  int holds;  // 0 nothing, 1 the first to come in, 2 the second
};

class DetectionTest : public AgentTest, public ::testing::WithParamInterface<DetectionCase> {};

TEST_P(DetectionTest, WhatTheAgentDoesAboutTwoTargets) {
  const DetectionCase& c = GetParam();
  BuildFloor();
  const bool companion = c.kind == Kind::Companion;
  OpenAgent* agent = MakeAgent("Agent", {0, 0, 0}, c.kind, [&](OpenAgent& a) {
    a.detectionProps.detectionType = c.detection;
    // A companion without a lead logs a missing reference, as MissingReferenceTest shows. The
    // other kinds get one too because the setup is shared.
    a.basicProps.conpanionTarget = scene().CreateGameObject("Lead");
  });
  // What counts as a target depends on the side: a companion reacts to objects tagged Enemy, the
  // other kinds to Player.
  const char* tag = companion ? "Enemy" : "Player";
  // Both targets start 40 units off on opposite sides, so neither has been noticed when the first
  // is brought in. The order of arrival is then decided by the two moves below.
  GameObject* first = MakeTarget({0, 0, 40});
  GameObject* second = MakeTarget({0, 0, -40});
  for (GameObject* t : {first, second}) {
    t->SetTag(tag);
    // A companion hunts agents: the targets are agents that stand still.
    if (companion) t->AddComponent<AIManager>()->SetEnabled(false);
  }
  Step(3);
  // Placed from the agent's present position, since it may have walked during the first steps. The
  // first target comes to 8 units and the second to 6, so a row that keeps the first also shows
  // that the nearer target does not win by distance.
  first->transform()->SetPosition(agent->transform()->Position() + Vector3(8, 0, 0));
  Step(3);
  second->transform()->SetPosition(agent->transform()->Position() + Vector3(-6, 0, 0));
  Step(3);
  EXPECT_EQ(agent->setChase, c.chases) << c.what;
  EXPECT_EQ(agent->setFlee, c.flees) << c.what;
  // Turns the row's number into a pointer: 1 gives first, 2 gives second, 0 gives null. The null
  // is not compared, because the zero branch checks the flags instead.
  GameObject* expected = c.holds == 1 ? first : c.holds == 2 ? second : nullptr;
  if (c.holds == 0) {
    EXPECT_FALSE(agent->setChase || agent->setFlee) << c.what;
  } else {
    EXPECT_EQ(agent->CurrentTarget(), expected) << c.what;
  }
}

using K = AgentProperties::BehaviourType;
using D = EnemyDetectionProperties::DetectionType;
INSTANTIATE_TEST_SUITE_P(
    Behaviours, DetectionTest,
    ::testing::Values(
        DetectionCase{"aggressive, first detected: keeps the first", K::Aggresive, D::FirstDetected, true, false, 1},
        DetectionCase{"aggressive, dynamic: takes the latest", K::Aggresive, D::Dynamic, true, false, 2},
        DetectionCase{"coward, first detected: flees the first", K::Coward, D::FirstDetected, false, true, 1},
        DetectionCase{"coward, dynamic: a coward locks on the first too", K::Coward, D::Dynamic, false, true, 1},
        DetectionCase{"independent: ignores both", K::Indepandent, D::FirstDetected, false, false, 0},
        DetectionCase{"independent, dynamic: ignores both", K::Indepandent, D::Dynamic, false, false, 0},
        DetectionCase{"companion, dynamic: hunts the latest enemy", K::Companion, D::Dynamic, true, false, 2},
        DetectionCase{"companion, first detected: keeps the first enemy", K::Companion, D::FirstDetected, true, false, 1}));

// Covers both ends of a flight: the target coming close starts it, and the target leaving clears
// the flag and the lock. The floor is 120 here to leave the coward room to run.
TEST_F(AgentTest, CowardStopsFleeingWhenItsTargetLeaves) {
  BuildFloor(120);
  OpenAgent* coward = MakeAgent("Coward", {0, 0, 0}, Kind::Coward);
  GameObject* player = MakeTarget({0, 0, 50});
  Step(3);
  player->transform()->SetPosition(coward->transform()->Position() + Vector3(0, 0, 6));
  Step(3);
  ASSERT_TRUE(coward->setFlee);
  // The gap is measured after the flight has begun, so the check below counts ground gained by
  // running and not the placing of the player.
  const float start = Vector3::Distance(coward->transform()->Position(), player->transform()->Position());
  Step(50);
  EXPECT_GT(Vector3::Distance(coward->transform()->Position(), player->transform()->Position()), start + 2);
  // An absolute position on the +z side, where the player already stood. The coward has been
  // running from that side, so this puts a wide gap between them.
  player->transform()->SetPosition({0, 0, 55});
  Step(3);
  EXPECT_FALSE(coward->setFlee);
  EXPECT_FALSE(coward->IsTargetLocked());
}

// ---- the chase at the reach limit ----

struct ReachCase {
  float distance;
  // Expected isAttacking; isChasing must be its opposite, so an agent is in exactly one of the two
  // after Chase.
  bool attacks;
};

class ReachTest : public AgentTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(ReachTest, AttacksWithinReachAndRunsBeyondIt) {
  // On waypoints and before its first frame, so nothing moves it off the exact distance.
  OpenAgent* agent = MakeAgent("Agent", {0, 0, 0}, Kind::Aggresive, {}, Move::WayPoints);
  GameObject* player = MakeTarget({0, 0, GetParam().distance});
  // Target and flag are set by hand in place of detection, which has not run because no step is
  // taken. Chase then decides on distance alone.
  agent->currentTarget = player;
  agent->setChase = true;
  agent->Chase();
  // The limit itself counts as within reach: 4.2 must attack, while 4.3 must go on chasing.
  EXPECT_EQ(agent->isAttacking, GetParam().attacks);
  EXPECT_EQ(agent->isChasing, !GetParam().attacks);
}

// attackDistance 4 and the stopping delta 0.2 make the reach 4.2.
INSTANTIATE_TEST_SUITE_P(Reach, ReachTest,
                         ::testing::Values(ReachCase{4.0f, true}, ReachCase{4.2f, true},
                                           ReachCase{4.3f, false}, ReachCase{12.0f, false}));

TEST_F(AgentTest, MeleeAgentStrikesThePlayerAtTheHitFrameAndAttacksAgain) {
  BuildFloor();
  OpenAgent* agent = MakeAgent("Agent", {0, 0, 0}, Kind::Aggresive, [](OpenAgent& a) {
    a.basicProps.attackDistance = 2;
  });
  // The player waits 40 units away while the agent starts, then is put 6 units off, so the agent
  // has to walk in before its first strike with an attackDistance of 2.
  GameObject* player = MakePlayer({0, 0, 40});
  auto* health = player->GetComponent<PlayerHealthManager>();
  Step(2);
  player->transform()->SetPosition(agent->transform()->Position() + Vector3(0, 0, 6));
  // Three attacks' worth of time: one hit per attack, never a stall between them.
  Step(static_cast<int>(3.2f / kStep));
  // Health starts at 108 and a hit costs 10. At most 88 means two hits or more, and at least 68
  // means four or fewer, so the bounds allow one hit either side of three for the walk in and the
  // timing of the hit frame.
  EXPECT_LE(health->playerHealth, 108 - 2 * 10);
  EXPECT_GE(health->playerHealth, 108 - 4 * 10);
}

TEST_F(AgentTest, ChaseEnemyOffAttacksFromWhereItStands) {
  BuildFloor();
  OpenAgent* agent = MakeAgent("Agent", {0, 0, 0}, Kind::Aggresive,
                               [](OpenAgent& a) { a.detectionProps.chaseEnemy = false; });
  GameObject* player = MakeTarget({0, 0, 40});
  Step(2);
  const Vector3 start = agent->transform()->Position();
  // Ten units is beyond the usual reach of 4.2, so attacking from here shows that with chaseEnemy
  // off the agent does not need to close the distance first.
  player->transform()->SetPosition(start + Vector3(0, 0, 10));
  Step(20);
  EXPECT_TRUE(agent->IsAttacking());
  // Half a unit of slack allows small shifts of the body but not a walk towards the player.
  EXPECT_LT(Vector3::Distance(agent->transform()->Position(), start), 0.5f);
}

// ---- damage and the bar ----

struct DamageCase {
  const char* what;
  int hits;
  int damage;
  // Expected share of the bar after the hits. Full health is 100, so nine hits of 10 leave 1 -
  // 90/100 = 0.1.
  float fill;
  bool alive;
};

class DamageTest : public AgentTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamageTest, HealthBarAndDeath) {
  const DamageCase& c = GetParam();
  BuildFloor();
  GameObject* blast = scene().CreateTemplate("Blast");
  blast->AddComponent<ParticleSystem>();
  // The lambda captures by reference to reach blast, which the agent copies on death.
  OpenAgent* agent = MakeAgent("Agent", {0, 0, 0}, Kind::Aggresive,
                               [&](OpenAgent& a) { a.basicProps.explosionParticles = blast; });
  Step();
  // The loop does not stop at death. In the last row the second and third hits land on a dead
  // agent and must leave the bar at 0, not below it.
  for (int i = 0; i < c.hits; ++i) agent->GetDamage(c.damage, nullptr);
  EXPECT_NEAR(Fill(*agent), c.fill, 1e-5f) << c.what;
  // Death switches the whole game object off, so its active flag stands for being alive.
  EXPECT_EQ(agent->gameObject()->ActiveSelf(), c.alive) << c.what;
  // Find must miss the template, or the surviving rows would fail. A hit therefore means that a
  // copy of the blast was put into the scene under the template's own name.
  EXPECT_EQ(scene().Find("Blast") != nullptr, !c.alive) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Hits, DamageTest,
    ::testing::Values(DamageCase{"one punch", 1, 10, 0.9f, true},
                      DamageCase{"nine punches", 9, 10, 0.1f, true},
                      DamageCase{"the tenth kills", 10, 10, 0, false},
                      DamageCase{"one blast", 1, 100, 0, false},
                      DamageCase{"hits after death change nothing", 3, 100, 0, false}));

TEST_F(AgentTest, DamageSentByNameReachesTheAgent) {
  BuildFloor();
  OpenAgent* agent = MakeAgent("Agent", {0, 0, 0}, Kind::Aggresive);
  Step();
  // The message carries the amount alone, while direct calls pass a second argument. The name
  // GetDamage and a whole-number argument are what senders rely on, so renaming the method would
  // break them without a compile error.
  agent->gameObject()->SendMessageUpwards("GetDamage", 30);
  EXPECT_NEAR(Fill(*agent), 0.7f, 1e-5f);
}

TEST_F(AgentTest, AHitStopsTheAgentUntilItsHitAnimationEnds) {
  BuildFloor();
  OpenAgent* agent = MakeAgent("Agent", {0, 0, 0}, Kind::Indepandent);
  Step(5);
  agent->GetDamage(10, nullptr);
  // Read before another step runs, so GetDamage itself has to set the staying state and stop the
  // mesh agent, not a later update.
  EXPECT_TRUE(agent->IsStaying());
  EXPECT_TRUE(agent->agent->isStopped);
  // Half a second is enough for the hit animation to finish and release the agent.
  Step(static_cast<int>(0.5f / kStep));
  EXPECT_FALSE(agent->IsStaying());
}

// ---- the hit frame's name clash ----

struct ClashCase {
  const char* what;
  // What travels with the message. A default MessageArg is empty, as an animation event without a
  // parameter would send it.
  MessageArg arg;
  // Hits expected to land out of the five messages sent.
  int strikes;
};

class HitFrameClashTest : public AgentTest, public ::testing::WithParamInterface<ClashCase> {};

// The name ApplyDamage is used both for the agent's own hit frame and for damage sent by others.
// The argument tells them apart: an empty one makes the agent strike its target, and one with a
// value must do nothing.
TEST_P(HitFrameClashTest, OnlyTheArgumentlessEventIsAHitFrame) {
  const ClashCase& c = GetParam();
  BuildFloor();
  OpenAgent* agent = MakeAgent("Agent", {0, 0, 0}, Kind::Aggresive);
  GameObject* player = MakePlayer({0, 0, 40});
  Step();
  // The target is handed over directly while the player stays 40 units away. The strikes still
  // land in the first row, so the hit frame does not measure distance here.
  agent->currentTarget = player;
  // Drops what setup wrote, so the log check below concerns the five messages alone.
  log.Clear();
  for (int i = 0; i < 5; ++i) agent->gameObject()->SendMessage("ApplyDamage", c.arg);
  // Five strikes of 10 take 50 from 108. Rows with an argument must leave the player's health at
  // 108.
  EXPECT_EQ(108 - player->GetComponent<PlayerHealthManager>()->playerHealth, c.strikes * 10) << c.what;
  // A message with an argument has to be ignored quietly. The first row may log, since its strikes
  // are real.
  EXPECT_TRUE(log.Lines().empty() || c.strikes > 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Messages, HitFrameClashTest,
                         ::testing::Values(ClashCase{"animation event", MessageArg{}, 5},
                                           ClashCase{"a laser's damage", MessageArg{100.0f}, 0},
                                           ClashCase{"a whole-number damage", MessageArg{100}, 0},
                                           ClashCase{"a stray text", MessageArg{std::string("x")}, 0}));

// ---- the bullet pool ----

class VolleyTest : public AgentTest {
 protected:
  // Builds a shooter whose muzzles are children of the agent, so they move and turn with it. The
  // bullet is a template that the agent copies into its pool, and the pool size is passed
  // separately because firing depends on how it compares with the number of muzzles.
  OpenAgent* MakeShooter(int muzzles, int pool) {
    GameObject* bullet = scene().CreateTemplate("Bullet");
    auto* body = bullet->AddComponent<Rigidbody>();
    // Without gravity a bullet flies straight along its muzzle's forward direction, which the
    // velocity check and the wall test count on.
    body->SetUseGravity(false);
    bullet->AddComponent<SphereCollider>()->SetRadius(0.1f);
    bullet->AddComponent<MyEnemyBullet>();
    return MakeAgent("Shooter", {0, 0, 0}, Kind::Aggresive, [&](OpenAgent& a) {
      WeaponProperties& w = a.basicProps.weaponProperties;
      w.myBullet = bullet;
      w.spawnBullets = pool;
      w.bulletForce = 20;
      for (int i = 0; i < muzzles; ++i) {
        GameObject* m = scene().CreateGameObject("Muzzle", a.transform());
        // Muzzles stand one unit apart. Four of them get x = -1.5, -0.5, 0.5 and 1.5, centred on
        // the agent; a single one sits at -1.5.
        m->transform()->SetLocalPosition({static_cast<float>(i) - 1.5f, 1.5f, 2});
        w.bulletPoints.emplace_back(m->transform());
      }
      a.basicProps.canShoot = true;
    });
  }
  // Lists the pool slots whose bullets are in flight, in slot order and not firing order. A slot
  // whose bullet was destroyed reads as null and is left out.
  static std::vector<int> Active(const AIManager& a) {
    std::vector<int> on;
    for (int i = 0; i < a.PooledBullets(); ++i) {
      const GameObject* bullet = a.PooledBullet(i);
      if (bullet != nullptr && bullet->ActiveSelf()) on.push_back(i);
    }
    return on;
  }
};

TEST_F(VolleyTest, FourMuzzlesFireFromAPoolOfFiveInTurn) {
  BuildFloor();
  OpenAgent* shooter = MakeShooter(4, 5);
  Step();
  ASSERT_EQ(shooter->PooledBullets(), 5);
  EXPECT_TRUE(Active(*shooter).empty());
  ASSERT_NE(GameObject::Find(AIManager::kPoolerName), nullptr);
  // Pooled bullets hang under an object found by name, not under the shooter, so they do not
  // follow its movement.
  EXPECT_EQ(shooter->PooledBullet(0)->transform()->Parent()->gameObject()->name, AIManager::kPoolerName);
  // With canShoot on, the hit frame fires a volley: one bullet from each muzzle, taking the next
  // slots in turn.
  shooter->ApplyDamage();
  EXPECT_EQ(Active(*shooter), (std::vector<int>{0, 1, 2, 3}));
  const Transform* muzzle = shooter->basicProps.weaponProperties.bulletPoints[0].get();
  // No step has run since the shot, so the bullet still sits exactly at its muzzle and has its
  // starting velocity, forward times the bulletForce of 20.
  ExpectNear(shooter->PooledBullet(0)->transform()->Position(), muzzle->Position(), 1e-4f);
  ExpectNear(shooter->PooledBullet(0)->GetComponent<Rigidbody>()->Velocity(), muzzle->Forward() * 20, 1e-3f);
  // Returns the first volley to the pool. Left active, slots 0 to 3 would show up in the next list
  // and hide which slots the second volley used.
  for (int i = 0; i < 4; ++i) shooter->PooledBullet(i)->SetActive(false);
  shooter->ApplyDamage();
  // The second volley goes on round the pool: 4, then back to 0, 1 and 2.
  EXPECT_EQ(Active(*shooter), (std::vector<int>{0, 1, 2, 4}));
  // Slot 4 belongs to the first muzzle this time, because the volley continues at the next slot
  // while the muzzles start again from the beginning.
  ExpectNear(shooter->PooledBullet(4)->transform()->Position(), muzzle->Position(), 1e-4f);
}

// The pool has to be larger than the number of muzzles. Two bullets for two muzzles are refused,
// while five for four fire.
TEST_F(VolleyTest, TooSmallAPoolDoesNotFire) {
  BuildFloor();
  OpenAgent* shooter = MakeShooter(2, 2);
  Step();
  shooter->ApplyDamage();
  EXPECT_TRUE(Active(*shooter).empty());
}

TEST_F(VolleyTest, ARemovedBulletIsPassedOver) {
  BuildFloor();
  OpenAgent* shooter = MakeShooter(1, 4);
  Step();
  Destroy(shooter->PooledBullet(0));
  // Gives the removal a step to take effect, so slot 0 is empty when the shot looks for a bullet.
  Step();
  shooter->ApplyDamage();
  EXPECT_EQ(Active(*shooter), (std::vector<int>{1}));
}

TEST_F(VolleyTest, PooledBulletGoesOffAfterFourSecondsOrOnAHit) {
  BuildFloor();
  OpenAgent* shooter = MakeShooter(1, 3);
  Step();
  shooter->ApplyDamage();
  // The pointer stays usable after the bullet goes off, since a pooled bullet is switched off and
  // kept, not destroyed.
  GameObject* bullet = shooter->PooledBullet(0);
  Step(static_cast<int>(3.9f / kStep));
  EXPECT_TRUE(bullet->ActiveSelf());
  // Brings the total to about 4.1 seconds, just past the four-second life; the check before it was
  // at about 3.9.
  Step(static_cast<int>(0.2f / kStep));
  EXPECT_FALSE(bullet->ActiveSelf());
  // Fired at a wall, the next one goes off where it strikes it.
  const Transform* muzzle = shooter->basicProps.weaponProperties.bulletPoints[0].get();
  GameObject* wall = scene().CreateGameObject("Wall");
  wall->transform()->SetPositionAndRotation(muzzle->Position() + muzzle->Forward() * 4,
                                            Quaternion::LookRotation(muzzle->Forward()));
  // The wall's near face is 4 - 0.5 = 3.5 units from the muzzle. At speed 20 the bullet reaches it
  // in under 0.2 seconds, so going off there cannot be the four-second timeout.
  wall->AddComponent<BoxCollider>()->SetSize({10, 10, 1});
  shooter->ApplyDamage();
  // The second shot takes the next slot, although the bullet in slot 0 is free again.
  GameObject* next = shooter->PooledBullet(1);
  Step(25);
  EXPECT_FALSE(next->ActiveSelf());
}

// ---- missing scene references ----

struct MissingCase {
  const char* what;
  AgentProperties::BehaviourType kind;
  AgentProperties::MovementType movement;
  bool shooter;
  // Log text that must appear exactly once in 100 steps, so the missing reference is not reported
  // again on each frame.
  const char* line;
};

class MissingReferenceTest : public AgentTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingReferenceTest, LoggedOnceAndTheAgentCarriesOn) {
  const MissingCase& c = GetParam();
  BuildFloor();
  OpenAgent* agent = MakeAgent("Agent", {0, 0, 0}, c.kind,
                               [&](OpenAgent& a) { a.basicProps.canShoot = c.shooter; }, c.movement);
  Step(100);
  EXPECT_EQ(log.Count(c.line), 1u) << c.what;
  EXPECT_TRUE(agent->IsAlive()) << c.what;
  // A hit frame with no target and no bullet to fire must pass without harm. No pool exists,
  // because there was no bullet to copy.
  agent->ApplyDamage();
  EXPECT_EQ(agent->PooledBullets(), 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    References, MissingReferenceTest,
    ::testing::Values(MissingCase{"plain waypoints", K::Aggresive, AgentProperties::MovementType::WayPoints,
                                  false, "Waypoints are not assigned"},
                      MissingCase{"mesh waypoints", K::Coward, AgentProperties::MovementType::NavmeshWayPoints,
                                  false, "Waypoints are not assigned"},
                      MissingCase{"companion", K::Companion, AgentProperties::MovementType::Navmesh, false,
                                  "Companion target reference not assigned"},
                      MissingCase{"shooter", K::Aggresive, AgentProperties::MovementType::Navmesh, true,
                                  "Null Bullet Reference"}));

// ---- movement ----

TEST_F(AgentTest, WaypointAgentMovesItsTransformAndNeverCommandsItsMeshAgent) {
  BuildFloor();
  GameObject* group = scene().CreateGameObject("Waypoints");
  for (Vector3 p : {Vector3(10, 0, 0), Vector3(10, 0, 10)}) {
    // The points are children of the group, and the agent collects them from there. The count of
    // two below shows that the group object itself is not taken as a point.
    scene().CreateGameObject("Point", group->transform())->transform()->SetPosition(p);
  }
  OpenAgent* agent = MakeAgent("Walker", {0, 0, 0}, Kind::Indepandent, [&](OpenAgent& a) {
    a.basicProps.waypointsGroup = group;
    // Present just so the test can show it stays idle: the walk must come from moving the
    // transform, leaving this mesh agent without a path.
    a.gameObject()->AddComponent<NavMeshAgent>();
  }, Move::WayPoints);
  Step();
  ASSERT_EQ(agent->WayPoints().size(), 2u);
  const Vector3 start = agent->transform()->Position();
  Step(50);
  EXPECT_GT(Vector3::Distance(agent->transform()->Position(), start), 1.5f);
  EXPECT_FALSE(agent->GetComponent<NavMeshAgent>()->hasPath());
}

TEST_F(AgentTest, AWanderPointOffTheMeshKeepsTheCurrentDestination) {
  // No floor: nowhere near the agent is on a navigation mesh.
  OpenAgent* agent = MakeAgent("Lost", {40, 0, 40}, Kind::Indepandent, {}, Move::Navmesh);
  Step();
  const Vector3 before = agent->CurrentDestination();
  agent->SetDestination();
  // Compared exactly, since a failed search must not write a destination at all.
  EXPECT_EQ(agent->CurrentDestination(), before);
}

TEST_F(AgentTest, AStuckWandererPicksANewPoint) {
  BuildFloor();
  OpenAgent* agent = MakeAgent("Stuck", {0, 0, 0}, Kind::Indepandent);
  Step();
  // Stopping the mesh agent from outside stands in for being stuck. After about three seconds
  // without progress the agent must choose another point and clear the stop itself.
  agent->agent->isStopped = true;
  const Vector3 first = agent->CurrentDestination();
  Step(static_cast<int>(3.2f / kStep));
  EXPECT_NE(agent->CurrentDestination(), first);
  EXPECT_FALSE(agent->agent->isStopped);
}

TEST_F(AgentTest, PitchTowardATargetHighAboveIsLimitedAndEased) {
  BuildFloor();
  OpenAgent* agent = MakeAgent("Agent", {0, 0, 0}, Kind::Indepandent);
  Step();
  Transform* body = agent->transform();
  // Wandering may have turned the body. Starting from identity, with the target straight ahead
  // along z, makes the angle measured below pure pitch.
  body->SetRotation(Quaternion::identity());
  // Thirty up and five ahead is a pitch of about 80 degrees, well over the limit, so the final
  // angle is set by yawAngle and not by the target.
  const Vector3 above = body->Position() + Vector3(0, 30, 5);
  agent->LookTowards(above, *body);
  const float firstTurn = Quaternion::Angle(Quaternion::identity(), body->Rotation());
  EXPECT_LT(firstTurn, agent->basicProps.yawAngle);  // eased, not snapped
  for (int i = 0; i < 200; ++i) agent->LookTowards(above, *body);
  // Forward has unit length, so its y is the sine of the pitch. Repeated calls must close in on
  // the limit without passing it by more than the tolerance.
  const float pitch = std::asin(body->Forward().y) * Mathf::Rad2Deg;
  EXPECT_NEAR(pitch, agent->basicProps.yawAngle, 0.5f);
}

// Works on the properties alone, without a scene. The flags and the text are derived when the
// change methods are called, so a caller that sets a type has to call the matching one afterwards.
TEST_F(AgentTest, BehaviourTypeSetsItsHelpText) {
  AgentProperties props;
  EXPECT_EQ(props.information, AgentProperties::kAggresiveInfo);
  props.behaviourType = AgentProperties::BehaviourType::Companion;
  props.BehaviourInfoChanged();
  EXPECT_TRUE(props.isCompaion);
  EXPECT_EQ(props.information,
            "Agent with Companion Behaviour would follow the player and attack along with player to enemies");
  props.behaviourType = AgentProperties::BehaviourType::Coward;
  props.BehaviourInfoChanged();
  // The flag must be cleared again when the type moves on, not just set for a companion.
  EXPECT_FALSE(props.isCompaion);
  EXPECT_EQ(props.information, "Agent with Coward Behaviour would instantly flee form any target comes in his radius");
  props.movementType = AgentProperties::MovementType::NavmeshWayPoints;
  props.MovementTypeChanged();
  EXPECT_TRUE(props.isWayPoint);
}

// ---- the companion's homing shot ----

struct HomingCase {
  float distance;
};

class HomingTest : public AgentTest, public ::testing::WithParamInterface<HomingCase> {};

// The flight time is fixed and the speed follows from the distance: 10 units and 50 units both
// take about half a second, which means roughly 20 and 100 units per second.
TEST_P(HomingTest, ArrivesInAboutHalfASecondAndHurtsTheAgent) {
  BuildFloor(140);
  OpenAgent* enemy = MakeAgent("Enemy Agent", {0, 0, 0}, Kind::Indepandent);
  Step();
  GameObject* shot = scene().CreateGameObject("Shot");
  shot->transform()->SetPosition(enemy->transform()->Position() + Vector3(0, 1, GetParam().distance));
  // Kinematic with a trigger collider: the shot is moved by its script, and contact reports a hit
  // without pushing the agent.
  shot->AddComponent<Rigidbody>()->SetIsKinematic(true);
  auto* ball = shot->AddComponent<SphereCollider>();
  ball->SetRadius(0.3f);
  ball->SetIsTrigger(true);
  shot->AddComponent<AS_rotation>()->SetEnabled(false);
  auto* homing = shot->AddComponent<BulletScript>();
  homing->Aim(*enemy->gameObject());
  // Turns null once the shot is destroyed, which the raw pointer would not show.
  const Ref<GameObject> alive(shot);
  float arrived = -1;
  for (int i = 0; i < 60 && arrived < 0; ++i) {
    Step();
    // Step i has already run here, hence i + 1. If the shot does not arrive within 60 steps,
    // arrived stays at -1 and the time check fails.
    if (alive.get() == nullptr || Fill(*enemy) < 1) arrived = static_cast<float>(i + 1) * kStep;
  }
  EXPECT_EQ(alive.get(), nullptr);
  EXPECT_NEAR(arrived, 0.5f + kStep, 0.12f);
  // One hit costs a tenth of the bar; a lower value would mean the trigger counted twice.
  EXPECT_NEAR(Fill(*enemy), 0.9f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Distances, HomingTest, ::testing::Values(HomingCase{10}, HomingCase{50}));

// ---- the arena: one agent of each behaviour round a target ----

TEST_F(AgentTest, EachBehaviourAroundATarget) {
  BuildFloor(160);
  GameObject* player = MakePlayer({0, 0, 0});
  // The companion's side plays out far from the hostiles, so it never sees them.
  GameObject* lead = scene().CreateGameObject("Lead");
  // About 55 units from the player, and the companion starts some 10 units from its lead, so it
  // has to walk to meet the check of 5.
  lead->transform()->SetPosition({0, 0, -55});
  MakeAgent("Hunter", {10, 0, 0}, Kind::Aggresive,
                                [](OpenAgent& a) { a.basicProps.attackDistance = 2; });
  OpenAgent* coward = MakeAgent("Coward", {-9, 0, 0}, Kind::Coward);
  OpenAgent* loner = MakeAgent("Loner", {0, 0, 11}, Kind::Indepandent);
  // Walking at 0.5, the prey covers about two units in four seconds and stays more than 30 units
  // from the companion until it is moved.
  OpenAgent* prey = MakeAgent("Prey", {30, 0, -62}, Kind::Indepandent,
                              [](OpenAgent& a) { a.basicProps.walkSpeed = 0.5f; });
  GameObject* shot = scene().CreateTemplate("Shot");
  shot->AddComponent<Rigidbody>()->SetIsKinematic(true);
  auto* ball = shot->AddComponent<SphereCollider>();
  ball->SetRadius(0.3f);
  ball->SetIsTrigger(true);
  shot->AddComponent<BulletScript>();
  OpenAgent* friendAgent = MakeAgent("Friend", {-2, 0, -45}, Kind::Companion, [&](OpenAgent& a) {
    a.basicProps.conpanionTarget = lead;
    a.basicProps.stopDistance = 3;
    a.basicProps.attackDistance = 8;
    a.basicProps.canShoot = true;
    a.basicProps.weaponProperties.myBullet = shot;
    // Four bullets for one muzzle keeps the pool larger than the muzzle count, without which
    // nothing would be fired.
    a.basicProps.weaponProperties.spawnBullets = 4;
    GameObject* muzzle = scene().CreateGameObject("Muzzle", a.transform());
    muzzle->transform()->SetLocalPosition({0, 1.5f, 1.5f});
    a.basicProps.weaponProperties.bulletPoints = {muzzle->transform()};
  });
  const float cowardStart = Vector3::Distance(coward->transform()->Position(), player->transform()->Position());
  Step(static_cast<int>(4.0f / kStep));
  // The companion has come to its lead.
  EXPECT_LT(Vector3::Distance(friendAgent->transform()->Position(), lead->transform()->Position()), 5.0f);
  // The hunter has struck the player, the coward has run, the loner took no notice.
  EXPECT_LT(player->GetComponent<PlayerHealthManager>()->playerHealth, 108);
  EXPECT_GT(Vector3::Distance(coward->transform()->Position(), player->transform()->Position()), cowardStart + 3);
  // The player is 11 units away, yet an independent agent must not take it as a target.
  EXPECT_EQ(loner->CurrentTarget(), nullptr);
  EXPECT_FALSE(loner->setChase || loner->setFlee);
  // An enemy walks up to the companion's lead: the companion shoots it dead, then falls back in.
  prey->transform()->SetPosition(friendAgent->transform()->Position() + Vector3(6, 0, 0));
  // Moves the mesh agent along with the transform, so that it carries on from the new place and
  // not from the old one.
  prey->agent->Warp(prey->transform()->Position());
  // A homing hit takes a tenth of the bar, so the prey needs about ten of them. The limit of 20
  // leaves room for the pauses between shots.
  EXPECT_TRUE(StepUntil([&] { return !prey->gameObject()->ActiveSelf(); }, 20));
  Step(static_cast<int>(2.0f / kStep));
  EXPECT_EQ(friendAgent->CurrentTarget(), lead);
}

}  // namespace
}  // namespace iron::testing

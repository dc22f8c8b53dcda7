// Trigger and collision call-ins: their order across steps, who receives them, the Exit of a
// collider that goes away, and handlers that create and destroy.
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.h"
#include "platform/core/Script.h"

namespace iron::testing {
namespace {

using Lines = std::vector<std::string>;

// ContactLog components write lines of the form "Receiver.Event(Other)" into one shared list, read
// through Contacts(). Tests with several phases clear that list between them, so that each check
// sees only what the latest steps delivered.
class ContactTest : public PhysicsTest {
 protected:
  // A ball without gravity that drifts through a trigger zone at x = 0 (1 m wide).
  GameObject* Drifter(const std::string& name, float x, float speed) {
    GameObject* ball = Ball(name, {x, 0, 0}, true, 0.25f);
    // With gravity on, the ball would fall out of the zone instead of crossing it at a steady
    // speed.
    BodyOf(ball)->SetUseGravity(false);
    BodyOf(ball)->SetVelocity({speed, 0, 0});
    ball->AddComponent<ContactLog>();
    return ball;
  }
  // What `receiver` was told, in order, with repeats of the same line folded into one.
  static Lines Story(const std::string& receiver) {
    Lines out;
    for (const auto& line : Contacts()) {
      // Keeps lines that start with the receiver's name; the added dot stops a name from matching
      // a longer one that begins the same way.
      if (line.rfind(receiver + ".", 0) != 0) continue;
      // Only neighbouring repeats are folded, so a second Enter after an Exit would still show up
      // in the story.
      if (out.empty() || out.back() != line) out.push_back(line);
    }
    return out;
  }
  // The lines of one step, in any order of the two sides.
  static Lines Sorted(Lines lines) {
    // The order in which the two sides of a pair are told is not part of what these tests require,
    // so both sides are compared sorted.
    std::sort(lines.begin(), lines.end());
    return lines;
  }
};

TEST_F(ContactTest, TriggerEntersStaysAndExitsAcrossSteps) {
  Zone("Zone", {0, 0, 0}, {1, 1, 1})->AddComponent<ContactLog>();
  // The ball moves 0.1 m per step and touches the zone when its centre reaches x = -0.75 (half the
  // zone plus the radius). After 5 steps it is at -1.0, still outside; after 30 it is at 1.5, well
  // past the far side at 0.75.
  Drifter("Ball", -1.5f, 5);
  Step(5);
  EXPECT_TRUE(Contacts().empty()) << "not there yet";
  Step(25);
  EXPECT_EQ(Story("Zone"), (Lines{"Zone.OnTriggerEnter(Ball)", "Zone.OnTriggerStay(Ball)",
                                  "Zone.OnTriggerExit(Ball)"}));
  EXPECT_EQ(Story("Ball"), (Lines{"Ball.OnTriggerEnter(Zone)", "Ball.OnTriggerStay(Zone)",
                                  "Ball.OnTriggerExit(Zone)"}));
  EXPECT_EQ(CountOf("Zone.OnTriggerEnter(Ball)"), 1u);
  EXPECT_EQ(CountOf("Zone.OnTriggerExit(Ball)"), 1u);
  // 1.5 m of overlap at 5 m/s: about 15 steps inside.
  EXPECT_GE(CountOf("Zone.OnTriggerStay(Ball)"), 12u);
  EXPECT_LE(CountOf("Zone.OnTriggerStay(Ball)"), 16u);
}

// All three colliders overlap, so only the kind of body decides. Two static colliders report
// nothing, a kinematic body is enough for trigger events, and kinematic against static gives no
// collision.
TEST_F(ContactTest, TriggerEventsNeedARigidBodyOnOneSide) {
  Zone("Zone", {0, 0, 0}, {2, 2, 2})->AddComponent<ContactLog>();
  Crate("Wall", {0, 0, 0}, false)->AddComponent<ContactLog>();
  GameObject* moving = Crate("Moving", {0, 0.5f, 0}, true, {0.5f, 0.5f, 0.5f});
  BodyOf(moving)->SetIsKinematic(true);
  moving->AddComponent<ContactLog>();
  Step(2);
  EXPECT_EQ(CountOf("Zone.OnTriggerEnter(Wall)"), 0u) << "two static colliders";
  EXPECT_EQ(CountOf("Zone.OnTriggerEnter(Moving)"), 1u) << "a kinematic body counts";
  EXPECT_EQ(CountOf("Wall.OnCollisionEnter(Moving)"), 0u) << "kinematic and static do not collide";
}

TEST_F(ContactTest, BodyDeactivatedInsideTheTriggerProducesItsExit) {
  Zone("Zone", {0, 0, 0}, {2, 2, 2})->AddComponent<ContactLog>();
  GameObject* ball = Drifter("Ball", 0, 0);
  Step(3);
  Contacts().clear();
  ball->SetActive(false);
  Step();
  // Only the zone is told, because the ball's own scripts are inactive by then. The whole list is
  // compared, so a stray Stay or a second Exit would fail here.
  EXPECT_EQ(Contacts(), (Lines{"Zone.OnTriggerExit(Ball)"}));
  Contacts().clear();
  Step(3);
  EXPECT_TRUE(Contacts().empty());
  ball->SetActive(true);
  Step();
  EXPECT_EQ(Sorted(Contacts()), (Lines{"Ball.OnTriggerEnter(Zone)", "Zone.OnTriggerEnter(Ball)"}));
}

// Unlike a deactivated ball, this one stays active and loses only its collider, so its own script
// hears the Exit as well.
TEST_F(ContactTest, DisabledColliderProducesItsExitOnBothSides) {
  Zone("Zone", {0, 0, 0}, {2, 2, 2})->AddComponent<ContactLog>();
  GameObject* ball = Drifter("Ball", 0, 0);
  Step(3);
  Contacts().clear();
  ball->GetComponent<SphereCollider>()->SetEnabled(false);
  Step(2);
  EXPECT_EQ(Sorted(Contacts()), (Lines{"Ball.OnTriggerExit(Zone)", "Zone.OnTriggerExit(Ball)"}));
  Contacts().clear();
  ball->GetComponent<SphereCollider>()->SetEnabled(true);
  Step();
  EXPECT_EQ(Sorted(Contacts()), (Lines{"Ball.OnTriggerEnter(Zone)", "Zone.OnTriggerEnter(Ball)"}));
}

TEST_F(ContactTest, DestroyedColliderProducesItsExitBeforeItGoes) {
  Zone("Zone", {0, 0, 0}, {2, 2, 2})->AddComponent<ContactLog>();
  GameObject* ball = Drifter("Ball", 0, 0);
  Step(3);
  Contacts().clear();
  Destroy(ball);  // at the end of the frame, after this frame's step
  Step();
  // The ball still takes part in this frame's step, so Stay lines may come first; the Exit only
  // has to be the last line.
  ASSERT_FALSE(Contacts().empty());
  EXPECT_EQ(Contacts().back(), "Zone.OnTriggerExit(Ball)");
  EXPECT_EQ(CountOf("Zone.OnTriggerExit(Ball)"), 1u);
  EXPECT_EQ(CountOf("Ball.OnTriggerExit(Zone)"), 0u) << "the destroyed side hears nothing";
  Contacts().clear();
  Step(3);
  EXPECT_TRUE(Contacts().empty());
}

TEST_F(ContactTest, CollisionEnterReachesBothBodiesWithContactsAndImpact) {
  GameObject* lower = Crate("Lower", {0, 0, 0});
  BodyOf(lower)->SetUseGravity(false);
  // Heavy and without gravity, the lower crate hangs in place and barely moves when it is hit, so
  // the contact point stays near its top face at 0.5.
  BodyOf(lower)->SetMass(1000);
  auto* lowerLog = lower->AddComponent<ContactLog>();
  GameObject* upper = Ball("Upper", {0, 2, 0});
  auto* upperLog = upper->AddComponent<ContactLog>();
  Step(40);
  EXPECT_EQ(CountOf("Lower.OnCollisionEnter(Upper)"), 1u);
  EXPECT_EQ(CountOf("Upper.OnCollisionEnter(Lower)"), 1u);
  const Collision& hit = upperLog->last;
  EXPECT_EQ(hit.gameObject.get(), lower);
  EXPECT_EQ(hit.rigidbody.get(), BodyOf(lower));
  ASSERT_FALSE(hit.contacts.empty());
  EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-3f) << "from the other towards the receiver";
  EXPECT_NEAR(hit.contacts[0].point.y, 0.5f, 0.05f);
  EXPECT_GT(hit.relativeVelocity.y, 3.0f) << "fell about 1.5 m";
  EXPECT_GT(hit.impulse.y, 0.0f);
  // Each side gets the normal from its own point of view, so the lower crate sees the upper one's
  // normal reversed.
  EXPECT_NEAR(lowerLog->last.contacts[0].normal.y, -1.0f, 1e-3f);
  EXPECT_GT(CountOf("Upper.OnCollisionStay(Lower)"), 10u) << "resting contact stays";
}

TEST_F(ContactTest, ChildColliderOfACompoundBodyReportsToItselfAndTheBody) {
  Ground(0);
  GameObject* robot = scene().CreateGameObject("Robot");
  robot->transform()->SetPosition({0, 3, 0});
  robot->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
  GameObject* foot = scene().CreateGameObject("Foot", robot->transform());
  foot->transform()->SetLocalPosition({0, -1, 0});
  foot->AddComponent<SphereCollider>()->SetRadius(0.5f);
  foot->AddComponent<ContactLog>();
  // The body is added last and takes in both the box and the foot's sphere. The foot is the part
  // that touches the ground, so the same contact has to be reported to the foot's object and to
  // the robot that owns the body.
  robot->AddComponent<Rigidbody>();
  robot->AddComponent<ContactLog>();
  Step(60);
  EXPECT_EQ(CountOf("Foot.OnCollisionEnter(Ground)"), 1u);
  EXPECT_EQ(CountOf("Robot.OnCollisionEnter(Ground)"), 1u) << "through its child collider";
  EXPECT_EQ(foot->GetComponent<SphereCollider>()->attachedRigidbody(), BodyOf(robot));
  // The foot carries the robot: its centre rests 1 m above the foot's bottom plus radius.
  EXPECT_NEAR(robot->transform()->Position().y, 1.5f, 0.03f);
}

TEST_F(ContactTest, TriggerOnABodyRidesWithItAndReportsToTheBody) {
  Ground(0);
  Zone("Gate", {0, 3, 0}, {4, 1, 4})->AddComponent<ContactLog>();
  GameObject* ship = Ball("Ship", {0, 6, 0}, true, 0.25f);
  GameObject* sensor = scene().CreateGameObject("Sensor", ship->transform());
  // The sensor has no script of its own; its events reach the log on the ship because the ship
  // holds the body. Two triggers also report each other, which is why the sensor counts at the
  // gate.
  sensor->AddComponent<SphereCollider>()->SetIsTrigger(true);
  ship->AddComponent<ContactLog>();
  Step(80);
  // Once for the sensor, once for the hull passing through the gate.
  EXPECT_EQ(CountOf("Ship.OnTriggerEnter(Gate)"), 2u);
  EXPECT_EQ(CountOf("Ship.OnTriggerExit(Gate)"), 2u);
  EXPECT_EQ(CountOf("Ship.OnTriggerEnter(Ground)"), 1u) << "the sensor reaches the ground";
  EXPECT_EQ(CountOf("Ship.OnCollisionEnter(Ground)"), 1u);
  EXPECT_NEAR(ship->transform()->Position().y, 0.25f, 0.02f) << "the trigger does not hold it up";
}

// A kinematic body left standing sleeps like any other, its trigger still held in the zone it
// stands in; moved, it wakes, leaves that zone and meets the next.
TEST_F(ContactTest, StillKinematicBodySleepsAndWakesWhenMoved) {
  Zone("Home", {0, 0, 0}, {2, 2, 2})->AddComponent<ContactLog>();
  Zone("Away", {10, 0, 0}, {2, 2, 2})->AddComponent<ContactLog>();
  GameObject* walker = Ball("Walker", {0, 0, 0}, true, 0.25f);
  BodyOf(walker)->SetIsKinematic(true);
  GameObject* sensor = scene().CreateGameObject("Sensor", walker->transform());
  sensor->AddComponent<SphereCollider>()->SetIsTrigger(true);
  walker->AddComponent<ContactLog>();
  // At 0.02 s a step, 150 steps make the three seconds the body is given to fall asleep.
  Step(150);
  EXPECT_TRUE(BodyOf(walker)->IsSleeping()) << "three seconds without moving";
  const std::size_t stays = CountOf("Home.OnTriggerStay(Walker)");
  Step(5);
  EXPECT_GT(CountOf("Home.OnTriggerStay(Walker)"), stays) << "asleep, still inside";
  EXPECT_EQ(CountOf("Walker.OnTriggerExit(Home)"), 0u);
  // The jump goes through the transform, not the body, so the move itself must wake the body. Both
  // its colliders then leave Home and enter Away, giving two of each event.
  walker->transform()->SetPosition({10, 0, 0});
  Step(2);
  EXPECT_FALSE(BodyOf(walker)->IsSleeping());
  EXPECT_EQ(CountOf("Walker.OnTriggerExit(Home)"), 2u) << "its hull and its sensor";
  EXPECT_EQ(CountOf("Walker.OnTriggerEnter(Away)"), 2u);
}

// Handlers may destroy and create objects while events are being delivered.
class Breaker : public Script {
 public:
  void OnCollisionEnter(Collision& c) override {
    // The other object is gone after this line, so nothing below reads the collision record again.
    DestroyImmediate(c.gameObject.get());
    GameObject* shard = gameObject()->scene()->CreateGameObject("Shard");
    shard->transform()->SetPosition({20, 5, 0});
    shard->AddComponent<SphereCollider>();
    shard->AddComponent<Rigidbody>();
  }
};

TEST_F(ContactTest, HandlersMayDestroyAndCreateDuringDelivery) {
  Ground(0);
  GameObject* rock = Ball("Rock", {0, 2, 0});
  rock->AddComponent<Breaker>();
  rock->AddComponent<ContactLog>();
  // The pebble starts clear of the rock, 1.2 m higher, and may land on it after the rock has hit
  // the ground. The handler would then run again, so the Shard check holds for one shard or
  // several.
  GameObject* pebble = Ball("Pebble", {0.2f, 3.2f, 0});
  pebble->AddComponent<ContactLog>();
  Step(60);
  EXPECT_EQ(GameObject::Find("Ground"), nullptr);
  EXPECT_NE(GameObject::Find("Shard"), nullptr);
  EXPECT_LT(rock->transform()->Position().y, -1.0f) << "falls on once the ground is gone";
  EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
}

// Ends another contact of its own object from inside a call-in: that contact's Exit is
// delivered at once, inside this call-in, and must come in a record of its own.
class Sweeper : public Script {
 public:
  std::string otherAfter;
  bool samePoints = false;
  // Acts once, on the first contact with the pebble: a filled otherAfter marks the work as done,
  // and "(none)" keeps it filled even if the record has lost its object.
  void OnCollisionEnter(Collision& c) override {
    GameObject* other = c.gameObject.get();
    if (other == nullptr || other->name != "Pebble" || !otherAfter.empty()) return;
    const std::size_t points = c.contacts.size();
    DestroyImmediate(GameObject::Find("Ground"));
    // Reads the record again after the nested Exit for the ground. If deliveries shared one
    // record, it could now name the ground or hold a different number of points.
    other = c.gameObject.get();
    otherAfter = other != nullptr ? other->name : "(none)";
    samePoints = points > 0 && c.contacts.size() == points;
  }
};

TEST_F(ContactTest, AnExitDeliveredInsideACallInLeavesItsRecordAlone) {
  Ground(0);
  GameObject* rock = Ball("Rock", {0, 0.5f, 0});
  auto* sweeper = rock->AddComponent<Sweeper>();
  rock->AddComponent<ContactLog>();
  // The rock needs a live contact with the ground before the pebble arrives, otherwise destroying
  // the ground would deliver no nested Exit.
  Step(20);
  Ball("Pebble", {0, 3, 0});
  Step(60);
  EXPECT_EQ(sweeper->otherAfter, "Pebble");
  EXPECT_TRUE(sweeper->samePoints);
  EXPECT_EQ(CountOf("Rock.OnCollisionExit(Ground)"), 1u);
}

// The log line must name the handler, the script type, the object and the exception's text. The
// ball's own Enter for the same pair must still arrive although the zone's handler threw.
TEST_F(ContactTest, ExceptionInAContactHandlerIsLoggedAndOthersStillRun) {
  struct Thrower : Script {
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
  };
  Zone("Zone", {0, 0, 0}, {2, 2, 2})->AddComponent<Thrower>();
  GameObject* ball = Drifter("Ball", 0, 0);
  Step();
  EXPECT_TRUE(log.Contains("OnTriggerEnter of Thrower on 'Zone' failed: boom"));
  EXPECT_EQ(CountOf("Ball.OnTriggerEnter(Zone)"), 1u);
  EXPECT_NE(ball, nullptr);
}

TEST_F(ContactTest, SceneTeardownDeliversNothing) {
  Zone("Zone", {0, 0, 0}, {2, 2, 2})->AddComponent<ContactLog>();
  Drifter("Ball", 0, 0);
  Step(2);
  Contacts().clear();
  // The ball is still inside the zone when the scene is replaced. Destroying one object delivers
  // an Exit, but taking down the whole scene must not call scripts that are going away with it.
  engine().Scenes().Register("Next", 1, [](Scene&) {});
  engine().Scenes().LoadNow("Next");
  EXPECT_TRUE(Contacts().empty());
}

}  // namespace
}  // namespace iron::testing

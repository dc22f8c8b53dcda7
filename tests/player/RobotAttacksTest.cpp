// The robot's attacks on a small robot: the shared kick-and-punch combo, the fire ball's hold,
// cancel and throw, hit boxes that strike once and switch off, the area blast that visits each
// body once, and a form change in mid-attack that leaves nothing stuck.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/AIManager.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/packages/TrafficCar.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "player/AreaBlast.h"
#include "player/KickPunchAttack.h"
#include "player/RobotAttacks.h"
#include "support/EngineFixture.h"

namespace iron {
namespace {

using C = AnimatorController;

// Counts the damage messages an object gets.
class Target : public Script {
 public:
  int damaged = 0;
  int wrecked = 0;
  float taken = 0;
  // The method name doubles as a message string in the table below, so its odd spelling has to
  // stay the same in both places.
  void RecieveDamage(float amount) {
    ++damaged;
    taken += amount;
  }
  void DestroyMesh() { ++wrecked; }
  // The table is a function-local static, built on the first call and shared by all Target
  // objects. It links to Script's own table, so a lookup that misses these two names can go on to
  // the base class.
  const MethodTable& Methods() const override {
    static const MethodTable table{{Method<&Target::RecieveDamage>("RecieveDamage"),
                                    Method<&Target::DestroyMesh>("DestroyMesh")},
                                   &Script::Methods()};
    return table;
  }
};

// One state and no transitions, so nothing in the controller ever consumes a trigger. Each trigger
// an attack sets therefore stays set, and Fired() can read it back afterwards.
std::shared_ptr<const AnimatorController> ComboController() {
  static const auto controller = C::Create({
      .name = "Combo",
      .parameters = {C::Parameter::Bool("SmallKick"), C::Parameter::Bool("Punch"),
                     C::Parameter::Bool("FireBallAttack"), C::Parameter::Trigger("MediumKick"),
                     C::Parameter::Trigger("BigKick"), C::Parameter::Trigger("MediumPunch"),
                     C::Parameter::Trigger("BigPunch")},
      .states = {{.name = "Grounded"}},
  });
  return controller;
}

class RobotAttacksTest : public testing::EngineTest {
 protected:
  // The references are all wired before the Step at the end, so whatever RobotAttacks does on its
  // first frame finds its animator, hit boxes, hand and button in place.
  RobotAttacksTest() {
    robot = scene().CreateGameObject("Robot_Player");
    animator = robot->AddComponent<Animator>();
    animator->SetController(ComboController());
    attacks = robot->AddComponent<RobotAttacks>();
    attacks->anim = animator;
    // Two boxes rather than one, so a test notices if only the first is switched.
    for (int i = 0; i < 2; ++i) {
      GameObject* box = scene().CreateGameObject("Hit Box", robot->transform());
      attacks->collider.push_back(box);
    }
    GameObject* hand = scene().CreateGameObject("Fire Ball In Hand", robot->transform());
    attacks->FireBallInHand = hand;
    GameObject* canvas = scene().CreateGameObject("Button");
    button = canvas->AddComponent<Button>();
    attacks->FireBallButton = button;
    Step();
  }

  // What a press sequence set on the animator: the first step's bools and the later triggers.
  std::string Fired() const {
    // The names come out in this fixed order, not in the order they were pressed, and each is
    // followed by a space. A plain kick gives "SmallKick ", trailing space included, which is why
    // the expected strings end in one.
    std::string out;
    for (const char* name : {"SmallKick", "Punch"}) {
      if (animator->GetBool(Name::Intern(name))) out += std::string(name) + " ";
    }
    // These four are triggers, yet GetBool reads them too: it tells whether a trigger is set and
    // still waiting.
    for (const char* name : {"MediumKick", "BigKick", "MediumPunch", "BigPunch"}) {
      if (animator->GetBool(Name::Intern(name))) out += std::string(name) + " ";
    }
    return out;
  }

  GameObject* robot = nullptr;
  Animator* animator = nullptr;
  RobotAttacks* attacks = nullptr;
  Button* button = nullptr;
};

struct ComboCase {
  const char* presses;  // k: kick, p: punch
  // Compared as a whole string with Fired(), so it needs that function's order and trailing
  // spaces.
  const char* fired;
};

class ComboTest : public RobotAttacksTest, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(ComboTest, StepsFollowThePressesWhateverTheLimb) {
  // No Step runs between the presses, so they all land in the same frame, as quick as presses can
  // be. For "pkp" the first press sets Punch, the second MediumKick and the third BigPunch: the
  // count picks the strength, the button picks the limb.
  for (const char* c = GetParam().presses; *c != '\0'; ++c) {
    if (*c == 'k') attacks->Kickit();
    else attacks->Punchit();
  }
  EXPECT_EQ(Fired(), GetParam().fired);
}

INSTANTIATE_TEST_SUITE_P(Presses, ComboTest,
                         ::testing::Values(ComboCase{"k", "SmallKick "},
                                           ComboCase{"kk", "SmallKick MediumKick "},
                                           ComboCase{"kkk", "SmallKick MediumKick BigKick "},
                                           // A fourth quick press does nothing more.
                                           ComboCase{"kkkk", "SmallKick MediumKick BigKick "},
                                           // Kick then punch: the punch plays the medium step.
                                           ComboCase{"kp", "SmallKick MediumPunch "},
                                           ComboCase{"pkp", "Punch MediumKick BigPunch "}));

TEST_F(RobotAttacksTest, AStepWhoseEventHasPassedWaitsForTheRestart) {
  attacks->Press1Time();  // the clip marked the first step before any press
  attacks->Kickit();      // counter 0, but step one is taken: nothing
  EXPECT_EQ(Fired(), "");
  attacks->Kickit();  // counter 1: the medium step
  EXPECT_EQ(Fired(), "MediumKick ");
  // The restart puts the counter back to 0 and frees the first step again, so the next kick can
  // start a new combo.
  attacks->RestartAttack();
  EXPECT_EQ(attacks->Counter(), 0);
  attacks->Kickit();
  // Only the presence of SmallKick is checked, because the MediumKick set before the restart may
  // still be waiting on the animator.
  EXPECT_NE(Fired().find("SmallKick"), std::string::npos);
}

TEST_F(RobotAttacksTest, HitBoxesArmForASecond) {
  attacks->ActiveColliders();
  for (const auto& box : attacks->collider) EXPECT_TRUE(box->ActiveSelf());
  // The cast drops any fraction of a step, so this check falls at 0.9 seconds or slightly before,
  // while the boxes must still be armed. The next Step goes past the full second.
  Step(static_cast<int>(0.9f / kStep));
  EXPECT_TRUE(attacks->collider[0]->ActiveSelf());
  Step(static_cast<int>(0.2f / kStep));
  for (const auto& box : attacks->collider) EXPECT_FALSE(box->ActiveSelf());
}

TEST_F(RobotAttacksTest, ASecondFireBallPressCancelsTheThrowAndTheButtonComesBack) {
  attacks->FireBallAttack();
  EXPECT_TRUE(animator->GetBool("FireBallAttack"));
  EXPECT_TRUE(attacks->FireBallInHand->ActiveSelf());
  EXPECT_FALSE(button->interactable);
  // The call goes straight to the method, so the button being switched off does not stop it. The
  // second press is what clears the animator's bool.
  attacks->FireBallAttack();
  EXPECT_FALSE(animator->GetBool("FireBallAttack"));
  // The cancelled throw must still give the button back, here within about 2.1 seconds of the
  // second press.
  Step(static_cast<int>(2.1f / kStep));
  EXPECT_TRUE(button->interactable);
}

TEST_F(RobotAttacksTest, HidingTheRobotMidAttackLeavesNothingStuck) {
  attacks->Kickit();
  attacks->ActiveColliders();
  attacks->FireBallAttack();
  robot->SetActive(false);  // a form change: the sequences that would restore all this end
  // Three seconds outlasts the waits for the hit boxes and the button in the tests above, so the
  // checks below do not depend on catching a timer halfway.
  Step(static_cast<int>(3.0f / kStep));
  robot->SetActive(true);
  Step();
  EXPECT_TRUE(button->interactable);
  EXPECT_FALSE(attacks->FireBallInHand->ActiveSelf());
  // ActiveSelf reads the box's own flag, which its parent being hidden does not change. A box left
  // armed would therefore show up here.
  for (const auto& box : attacks->collider) EXPECT_FALSE(box->ActiveSelf());
  EXPECT_EQ(attacks->Counter(), 0);
  EXPECT_FALSE(animator->GetBool("FireBallAttack"));
}

// A navigation agent on the enemy layer, standing still on its waypoints, with its health bar
// and a receiver that would count any damage message reaching it.
AIManager* MakeAgent(Scene& scene, Vector3 at, Target*& messages) {
  GameObject* walker = scene.CreateGameObject("Agent");
  // Layer 9 is the one the fist's mask, 1 << 9, lets through.
  walker->SetLayer(9);
  walker->SetTag("Enemy");
  walker->transform()->SetPosition(at);
  walker->AddComponent<Rigidbody>()->SetIsKinematic(true);
  // The capsule's centre sits one unit above the agent's position, so a fist meant to hit an agent
  // at the origin is placed at height 1.
  walker->AddComponent<CapsuleCollider>()->SetCenter({0, 1, 0});
  auto* agent = walker->AddComponent<AIManager>();
  agent->basicProps.movementType = AgentProperties::MovementType::WayPoints;
  agent->basicProps.walkSpeed = 0;
  // The test reads the agent's health through this bar's fill, so it must be set before the agent
  // takes damage.
  agent->basicProps.agentHealtBar = scene.CreateGameObject("Bar", walker->transform())->AddComponent<Image>();
  messages = walker->AddComponent<Target>();
  return agent;
}

class StrikeTest : public testing::EngineTest {
 protected:
  // A hit box on a kinematic fist, moved onto whatever stands in its way.
  KickPunchAttack* Fist(Vector3 at, int mask) {
    GameObject* fist = scene().CreateGameObject("Fist");
    fist->transform()->SetPosition(at);
    fist->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* ball = fist->AddComponent<SphereCollider>();
    ball->SetRadius(0.4f);
    // A trigger reports the overlap without pushing the bodies apart. With radius 0.4 and its
    // centre at z 0.6, the ball reaches from z 0.2 to 1.0, so it touches a block that extends past
    // z 0.2.
    ball->SetIsTrigger(true);
    auto* attack = fist->AddComponent<KickPunchAttack>();
    attack->_Mask = mask;
    GameObject* impact = scene().CreateGameObject("Impact");
    // The impact starts switched off, so finding it active later proves that the strike turned it
    // on.
    impact->SetActive(false);
    attack->particleEffect = {impact};
    return attack;
  }
  Target* Block(const char* name, Vector3 at, int layer) {
    GameObject* go = scene().CreateGameObject(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(at);
    go->AddComponent<BoxCollider>();
    return go->AddComponent<Target>();
  }
};

TEST_F(StrikeTest, AHitBoxStrikesOnceOnItsLayersAndSwitchesOff) {
  Target* wall = Block("Wall", {0, 0, 0}, 9);
  Target* other = Block("Other", {0.3f, 0, 0}, 4);  // touched too, but not on the mask
  // The mask holds one bit per layer: 1 << 9 contains layer 9 but not layer 4, so Other is touched
  // and ignored.
  KickPunchAttack* fist = Fist({0, 0, 0.6f}, 1 << 9);
  // Three steps leave time for a second blow, so a count of exactly 1 shows that the box struck
  // once and not on each step of contact.
  Step(3);
  EXPECT_EQ(wall->damaged, 1);
  EXPECT_FLOAT_EQ(wall->taken, 20);
  EXPECT_EQ(other->damaged, 0);
  EXPECT_FALSE(fist->gameObject()->ActiveSelf());
  EXPECT_TRUE(fist->particleEffect[0]->ActiveSelf());
}

TEST_F(StrikeTest, AnAgentTakesTheBlowThroughItsDamageCall) {
  Target* messages = nullptr;
  AIManager* agent = MakeAgent(scene(), {0, 0, 0}, messages);
  // The agent gets a frame of its own before the fist appears, so it has started up when the blow
  // lands.
  Step();
  KickPunchAttack* fist = Fist({0, 1, 0.6f}, 1 << 9);
  Step(3);
  // One blow takes a tenth of the bar. A second one would leave it lower and fail the test.
  EXPECT_NEAR(agent->basicProps.agentHealtBar->FillAmount(), 0.9f, 1e-5f);
  // The agent is hurt by a direct call alone. A message sent as well would reach the Target on the
  // same object and be counted.
  EXPECT_EQ(messages->damaged, 0);
  EXPECT_FALSE(fist->gameObject()->ActiveSelf());
}

class BlastTest : public testing::EngineTest {};

TEST_F(BlastTest, AnAgentInTheBlastIsKilledThroughItsDamageCall) {
  Target* messages = nullptr;
  AIManager* agent = MakeAgent(scene(), {3, 0, 0}, messages);
  Step();
  AreaBlast::Explode({0, 0.5f, 0}, 6, 500);
  // No Step follows the blast: the kill and the switching off must both be done by the time
  // Explode returns.
  EXPECT_FALSE(agent->IsAlive());
  EXPECT_FALSE(agent->gameObject()->ActiveSelf());
  EXPECT_EQ(messages->damaged, 0);
}

TEST_F(BlastTest, EachBodyIsVisitedOnceAndAPlayerIsOnlyPushed) {
  // A traffic car of two colliders, a compound prop, and the player.
  GameObject* car = scene().CreateGameObject("Traffic Car");
  car->SetTag("TrafficCar");
  car->transform()->SetPosition({2, 0.5f, 0});
  car->AddComponent<Rigidbody>();
  auto* traffic = car->AddComponent<TrafficCar>();
  Target* carHurt = car->AddComponent<Target>();
  // Both colliders sit on children that share the car's one Rigidbody, and both carry the car's
  // tag. A blast that worked collider by collider would therefore hit the car twice.
  for (float z : {-1.0f, 1.0f}) {
    GameObject* part = scene().CreateGameObject("Body Part", car->transform());
    part->SetTag("TrafficCar");
    part->transform()->SetLocalPosition({0, 0, z});
    part->AddComponent<BoxCollider>();
  }
  GameObject* crate = scene().CreateGameObject("Crate");
  crate->SetTag("Props");
  crate->transform()->SetPosition({-2, 0.5f, 0});
  auto* crateBody = crate->AddComponent<Rigidbody>();
  // The crate starts out kinematic so that the later check can show the blast setting it loose.
  crateBody->SetIsKinematic(true);
  crate->AddComponent<BoxCollider>();
  // A second collider on the same object is the other way one body can be found twice.
  crate->AddComponent<SphereCollider>();
  Target* crateHurt = crate->AddComponent<Target>();
  GameObject* player = scene().CreateGameObject("Robot_Player");
  player->SetTag("Player");
  player->transform()->SetPosition({0, 0.5f, 2});
  auto* playerBody = player->AddComponent<Rigidbody>();
  playerBody->SetUseGravity(false);
  player->AddComponent<BoxCollider>();
  Target* playerHurt = player->AddComponent<Target>();
  // A step before the blast lets the physics world take in the new bodies and colliders.
  Step();

  const std::vector<Ref<GameObject>> crashed = AreaBlast::Explode({0, 0.5f, 0}, 6, 500);
  // Only the traffic car is reported as crashed, though the crate was damaged too. ASSERT ends the
  // test here if the count is off.
  ASSERT_EQ(crashed.size(), 1u);
  EXPECT_TRUE(traffic->crashed);
  EXPECT_EQ(carHurt->damaged, 1);
  EXPECT_EQ(carHurt->wrecked, 1);
  EXPECT_EQ(crateHurt->damaged, 1);
  EXPECT_FALSE(crateBody->IsKinematic());
  EXPECT_EQ(playerHurt->damaged, 0);
  // The push shows in the velocity after a physics step, whereas the damage counts are right as
  // soon as Explode returns. The player stands at z 2 and the blast is at z 0, so away means
  // positive z.
  Step();
  EXPECT_GT(playerBody->Velocity().z, 0.1f) << "the player is thrown away from the blast";
}

}  // namespace
}  // namespace iron

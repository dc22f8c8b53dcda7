/*
 * Checks the enemy brain's state machine, its coroutine loop, special attacks, damage and death,
 * and copying in mid-game. Many tests take one step so the enemy starts and settles on the mesh,
 * hand it a target through See, set AttackState by hand and call a single state method such as
 * Chase or Attack, so the result does not depend on the loop's timing. Others let the loop run and
 * count coroutines, log lines or events. State set before a step can be changed by the loop, so
 * the order of stepping, seeing and setting matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/EnemyFixture.h"
#include "platform/core/Name.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/packages/Pack.h"
#include "platform/render/ParticleSystem.h"
#include "player/Handler.h"
#include "support/VectorExpect.h"

namespace iron::testing {
namespace {

// Lets a test ask for a state change the way the loop does.
class OpenBrain : public BaseBehaviour {
 public:
  using BaseBehaviour::UpdateState;
};

class BaseBehaviourTest : public EnemyTest {};

// Where the target stands, from the enemy, and what the step makes of it.
struct RangeCase {
  const char* what;
  State from;
  float distance;
  // State left behind by one call of the method that belongs to from.
  State expected;
};

class RangeLimitTest : public BaseBehaviourTest,
                       public ::testing::WithParamInterface<RangeCase> {};

TEST_P(RangeLimitTest, StateAtTheRangeLimit) {
  const RangeCase& c = GetParam();
  BuildFloor();
  BaseBehaviour* enemy = MakeEnemy("Enemy", {0, 0, 0});
  GameObject* target = MakeTarget({0, 0, c.distance});
  Step();
  // Level with the enemy as the mesh placed it, so the distance is the one in the table.
  target->transform()->SetPosition(enemy->transform()->Position() + Vector3(0, 0, c.distance));
  See(*enemy, target);
  // Set after the step, because the loop may have moved the state on by then.
  enemy->AttackState = c.from;
  if (c.from == State::Chase) {
    enemy->Chase();
  } else {
    enemy->Attack();
  }
  // Both directions use a range of 20 with strict comparisons: a chase turns to attack below 20,
  // an attack falls back to chase above 20. At exactly 20 either state is kept, so an enemy
  // standing on the limit does not flip between them.
  EXPECT_EQ(enemy->AttackState, c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, RangeLimitTest,
    ::testing::Values(RangeCase{"chasing, just inside the range", State::Chase, 19.99f, State::Attack},
                      RangeCase{"chasing, at the range", State::Chase, 20.0f, State::Chase},
                      RangeCase{"chasing, beyond it", State::Chase, 25.0f, State::Chase},
                      RangeCase{"attacking, at the range", State::Attack, 20.0f, State::Attack},
                      RangeCase{"attacking, just beyond it", State::Attack, 20.01f, State::Chase},
                      RangeCase{"attacking, close", State::Attack, 4.0f, State::Attack}));

struct MeleeCase {
  const char* what;
  float distance;
  bool walks;
  // Read from AttackNumber, which is non-zero once a strike has been chosen.
  bool strikes;
  State expected;
};

class MeleeRangeTest : public BaseBehaviourTest,
                       public ::testing::WithParamInterface<MeleeCase> {};

// The melee step has three outcomes. At the reach of 8 and at the stay distance of 3 the enemy
// stands and strikes; at 5, between them, it walks in without striking; at 8.5 it does neither and
// hands back to Attack.
TEST_P(MeleeRangeTest, MeleeStepAtTheReachLimits) {
  const MeleeCase& c = GetParam();
  BuildFloor();
  BaseBehaviour* enemy = MakeEnemy("Enemy", {0, 0, 0});
  GameObject* target = MakeTarget({c.distance, 0, 0});
  Step();
  // Repeated after the step, because the mesh may have shifted the enemy and a small height
  // difference would push the 8.0 row past its limit.
  target->transform()->SetPosition(enemy->transform()->Position() + Vector3(c.distance, 0, 0));
  See(*enemy, target);
  enemy->AttackState = State::MeleeAttack;
  enemy->_MaleeAttack();
  Animator& anim = *enemy->Anim;
  EXPECT_EQ(anim.GetBool("Walk"), c.walks) << c.what;
  EXPECT_EQ(enemy->AttackNumber != 0, c.strikes) << c.what;
  EXPECT_EQ(enemy->AttackState, c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Reach, MeleeRangeTest,
    ::testing::Values(MeleeCase{"at the reach: strikes", 8.0f, false, true, State::MeleeAttack},
                      MeleeCase{"between stay and reach: walks in", 5.0f, true, false,
                                State::MeleeAttack},
                      MeleeCase{"at the stay distance: strikes", 3.0f, false, true,
                                State::MeleeAttack},
                      MeleeCase{"beyond the reach: back to attack", 8.5f, false, false,
                                State::Attack}));

TEST_F(BaseBehaviourTest, StartsIdleAndPatrolsOnItsThirdStepWithAFirstPoint) {
  BuildFloor();
  BaseBehaviour* enemy = MakeEnemy("Enemy", {5, 0, 5});
  // The first step runs as the enemy is enabled.
  EXPECT_EQ(enemy->AttackState, State::Rampage);
  Step();
  EXPECT_EQ(enemy->AttackState, State::Patrol);
  Step();
  // The path may still be in calculation right after the request, so a pending one counts too.
  EXPECT_TRUE(enemy->Agent->hasPath() || enemy->Agent->pathPending());
  EXPECT_LE(Vector3::Distance(enemy->Agent->destination(), {5, 0, 5}), 8.5f);
}

TEST_F(BaseBehaviourTest, PatrolThatFindsNoPointKeepsItsDestination) {
  BuildFloor();
  BaseBehaviour* enemy = MakeEnemy("Enemy", {10, 0, 10});
  enemy->wanderRadius = 0.5f;
  Step(3);
  // Lift the patrol point search clear of the floor, where the mesh has nothing within reach.
  ASSERT_TRUE(enemy->Agent->SetDestination({14, 0, 10}));
  // Read back from the agent, since the mesh may adjust the point that was requested.
  const Vector3 before = enemy->Agent->destination();
  enemy->transform()->SetPosition({10, 30, 10});
  // With no waiting time left, Patrol looks for a new point in this very call, and the failed
  // search is what gets tested.
  enemy->wanderTimer = 0;
  enemy->Patrol();
  ExpectNear(enemy->Agent->destination(), before, 1e-4f);
  // No mesh lies within half a unit of a point 30 above the floor, so the search returns an empty
  // result. Callers have to check for that before using the point.
  EXPECT_FALSE(BaseBehaviour::RandomNavSphere({10, 30, 10}, 0.5f, -1).has_value());
  const auto found = BaseBehaviour::RandomNavSphere({10, 0, 10}, 4, -1);
  ASSERT_TRUE(found.has_value());
  EXPECT_LE(Vector3::Distance(*found, {10, 0, 10}), 4.0f);
}

TEST_F(BaseBehaviourTest, SeenTargetTurnsPatrolIntoChaseAndLostTargetBack) {
  BuildFloor();
  BaseBehaviour* enemy = MakeEnemy("Enemy", {0, 0, 0});
  GameObject* target = MakeTarget({0, 0, -30});  // behind it, unseen
  Step(3);
  ASSERT_EQ(enemy->AttackState, State::Patrol);
  See(*enemy, target);
  enemy->Patrol();
  EXPECT_EQ(enemy->AttackState, State::Chase);
  // The chase follows a target that walks away.
  enemy->Chase();
  // About 25.7 units from where the enemy began, beyond the attack range of 20, so the next Chase
  // keeps following and does not switch to Attack.
  target->transform()->SetPosition({6, 0, -25});
  Step();
  enemy->Chase();
  EXPECT_LT(Vector3::Distance(enemy->Agent->destination(), {6, 0, -25}), 1.0f);
  // Losing the target sends the chase back to patrol. The view has to be on afterwards, or the
  // enemy could not notice anyone again.
  enemy->View->Target = nullptr;
  enemy->Chase();
  EXPECT_EQ(enemy->AttackState, State::Patrol);
  EXPECT_TRUE(enemy->View->Enabled());
}

struct RedirectCase {
  const char* what;
  // Order matters: a request that matches an entry switched off moves on to the state of the entry
  // after it, and the search repeats from there.
  std::vector<BaseBehaviour::UsingState> list;
  State requested;
  State expected;
  bool logs;
};

class RedirectionTest : public BaseBehaviourTest,
                        public ::testing::WithParamInterface<RedirectCase> {};

TEST_P(RedirectionTest, RequestsFollowTheList) {
  const RedirectCase& c = GetParam();
  OpenBrain* enemy = MakeEnemy<OpenBrain>("Enemy", {0, 0, 0});
  enemy->StateConditions = c.list;
  // Idle differs from the states requested in the table, so a refused request shows up as Idle
  // still being there.
  enemy->AttackState = State::Idle;
  log.Clear();
  // In the chain row, Chase is off and passes to Attack, which is off and passes to Patrol, which
  // is on and is taken. In the circle row, Chase and Patrol lead back to each other, so the
  // request is dropped and logged.
  enemy->UpdateState(c.requested);
  EXPECT_EQ(enemy->AttackState, c.expected) << c.what;
  EXPECT_EQ(log.Contains("redirect in a circle"), c.logs) << c.what;
}

using U = BaseBehaviour::UsingState;
INSTANTIATE_TEST_SUITE_P(
    Lists, RedirectionTest,
    ::testing::Values(
        RedirectCase{"empty list", {}, State::Chase, State::Chase, false},
        RedirectCase{"chase goes to patrol",
                     {U{State::Chase, State::Idle, false}, U{State::Patrol, State::Idle, true}},
                     State::Chase, State::Patrol, false},
        RedirectCase{"an entry switched on by value is skipped",
                     {U{State::Chase, State::Idle, true}, U{State::Patrol, State::Idle, true}},
                     State::Chase, State::Chase, false},
        RedirectCase{"a match on the last entry redirects nowhere",
                     {U{State::Patrol, State::Idle, true}, U{State::Chase, State::Idle, false}},
                     State::Chase, State::Chase, false},
        RedirectCase{"redirections chain",
                     {U{State::Chase, State::Idle, false}, U{State::Attack, State::Idle, false},
                      U{State::Patrol, State::Idle, true}},
                     State::Chase, State::Patrol, false},
        RedirectCase{"a circle keeps the state and says so",
                     {U{State::Chase, State::Idle, false}, U{State::Patrol, State::Idle, false},
                      U{State::Chase, State::Idle, false}},
                     State::Chase, State::Idle, true}));

TEST_F(BaseBehaviourTest, OneLoopHoweverOftenReEnabled) {
  BuildFloor();
  BaseBehaviour* enemy = MakeEnemy("Enemy", {0, 0, 0});
  GameObject* target = MakeTarget({0, 0, 5});
  Step();
  See(*enemy, target);
  enemy->AttackState = State::Attack;
  Step(2);  // now sleeping in an attack wait
  for (int i = 0; i < 3; ++i) {
    enemy->SetEnabled(false);
    // Enabling starts the loop again. Unless the old one was ended first, three rounds would leave
    // several loops running the same states side by side.
    enemy->SetEnabled(true);
  }
  EXPECT_EQ(enemy->RunningCoroutineCount(), 1u);
  // The end of a special attack restarts the loop too, and still leaves one.
  enemy->StopFireThrow();
  // The first StopFireThrow came with no special attack running, and this pair is a full one.
  // Neither may add a second loop.
  enemy->SpecialAttack();
  enemy->StopFireThrow();
  EXPECT_EQ(enemy->RunningCoroutineCount(), 1u);
}

TEST_F(BaseBehaviourTest, SpecialAttackHoldsTheLoopUntilItsEnd) {
  BuildFloor();
  BaseBehaviour* enemy = MakeEnemy("Enemy", {0, 0, 0});
  Step(2);
  log.Clear();
  enemy->SpecialAttack();
  // The log line written when a special attack is carried out; the tests here use it to detect and
  // count them.
  EXPECT_TRUE(log.Contains("Damage300"));
  // The state loop is stopped for the length of the attack, so no state method can play another
  // animation over it.
  EXPECT_FALSE(enemy->IsLoopStarted());
  Step(5);
  EXPECT_TRUE(enemy->Anim->GetCurrentAnimatorStateInfo(0).IsName("Special"));
  // A hit does not cut the special attack short.
  enemy->RecieveDamage(1);
  Step();
  EXPECT_TRUE(enemy->Anim->GetCurrentAnimatorStateInfo(0).IsName("Special"));
  // Stands for the animation's end event, which restarts the loop.
  enemy->StopFireThrow();
  EXPECT_TRUE(enemy->IsLoopStarted());
  EXPECT_EQ(enemy->RunningCoroutineCount(), 1u);
}

TEST_F(BaseBehaviourTest, SpecialAttackWhoseEndNeverComesResumesTheLoop) {
  BuildFloor();
  BaseBehaviour* enemy = MakeEnemy("Enemy", {0, 0, 0});
  Step(2);
  enemy->SpecialAttack();
  ASSERT_FALSE(enemy->IsLoopStarted());
  // StopFireThrow is not called here, as when the animation's end event gets lost. The enemy has
  // to recover by itself within the fallback time, with half a second to spare.
  EXPECT_TRUE(StepUntil([&] { return enemy->IsLoopStarted(); },
                        BaseBehaviour::kSpecialEndFallback + 0.5f));
}

TEST_F(BaseBehaviourTest, AtMostOneSpecialAttackPending) {
  BuildFloor();
  BaseBehaviour* enemy = MakeEnemy("Enemy", {0, 0, 0});
  GameObject* target = MakeTarget({0, 0, 5});
  enemy->useSpecial = true;
  Step();
  See(*enemy, target);
  log.Clear();
  // Four attacks in a row without a step between them each have the chance to schedule a special.
  // One that is already waiting must block the rest, so a single line is logged after the delay.
  for (int i = 0; i < 4; ++i) enemy->Attack();
  Step(static_cast<int>((enemy->SpecialAttackDelay + 0.1f) / kStep));
  EXPECT_EQ(log.Count("Damage300"), 1u);
}

TEST_F(BaseBehaviourTest, TargetStraightAboveKeepsTheHeading) {
  BuildFloor();
  BaseBehaviour* enemy = MakeEnemy("Enemy", {0, 0, 0});
  GameObject* above = MakeTarget({0, 6, 0});
  Step();
  // A quarter turn makes forward point along +x, a heading that differs from the default, so a
  // reset would be noticed.
  enemy->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  See(*enemy, above);
  enemy->Attack();
  // The target has no horizontal offset, so there is no direction to turn to and the old heading
  // must survive.
  ExpectNear(enemy->transform()->Forward(), {1, 0, 0}, 1e-4f);
  // Off to one side it turns, about the vertical only.
  GameObject* aside = MakeTarget({0, 6, -5});
  See(*enemy, aside);
  enemy->Attack();
  // The height of 6 is left out of the turn: the flat offset (0, 0, -5) gives a level forward
  // along -z.
  ExpectNear(enemy->transform()->Forward(), {0, 0, -1}, 1e-4f);
}

TEST_F(BaseBehaviourTest, DamageLowersHealthAndFillsTheBar) {
  BaseBehaviour* enemy = MakeEnemy("Enemy", {0, 0, 0}, 80);
  // Waiting out a melee pause, nothing else plays over the hit.
  enemy->AttackState = State::MeleeAttack;
  Step();
  // Four ways in, by message and by direct call, share one health value: 80 - 20 - 10 - 10 - 5 =
  // 35.
  enemy->gameObject()->SendMessage("RecieveDamage", 20);
  enemy->gameObject()->SendMessage("ApplyDamage", 10.0f);
  enemy->Damage(10);
  enemy->TakeDamage(Pack{5, {}});
  EXPECT_FLOAT_EQ(enemy->Health, 35);
  EXPECT_FLOAT_EQ(enemy->GetMaxHealth(), 80);
  Step(3);
  EXPECT_TRUE(enemy->Anim->GetCurrentAnimatorStateInfo(0).IsName("Hit"));
  // Must be refused before the subtraction. Health that became NaN would fail every comparison
  // with zero, and the enemy could no longer die.
  enemy->RecieveDamage(std::nanf(""));
  EXPECT_FLOAT_EQ(enemy->Health, 35);
  EXPECT_TRUE(log.Contains("not a number"));
}

TEST_F(BaseBehaviourTest, LethalHitKillsOnceAndLaterHitsDoNothing) {
  BuildFloor();
  BaseBehaviour* enemy = MakeEnemy("Enemy", {0, 0, 0}, 50);
  int deaths = 0;
  int wrecks = 0;
  enemy->EventDead.AddListener([&] { ++deaths; });
  enemy->DelayedEventDead.AddListener([&] { ++wrecks; });
  Step();
  // Three lethal hits in the same frame. The first sets isDead, and the later ones must find it
  // set and leave events and health alone.
  enemy->RecieveDamage(50);
  enemy->RecieveDamage(50);
  enemy->gameObject()->SendMessage("ApplyDamage", 100.0f);
  EXPECT_TRUE(enemy->isDead);
  EXPECT_EQ(enemy->AttackState, State::Dead);
  EXPECT_FLOAT_EQ(enemy->Health, 0);
  // EventDead fires inside the hit itself, while DelayedEventDead waits for DelayTime and is
  // checked after the steps below.
  EXPECT_EQ(deaths, 1);
  // A dead enemy stops steering, seeing and blocking at once, although the object stays in the
  // scene until the delayed event.
  EXPECT_FALSE(enemy->Agent->Enabled());
  EXPECT_FALSE(enemy->View->Enabled());
  EXPECT_FALSE(enemy->GetComponent<CapsuleCollider>()->Enabled());
  Step(static_cast<int>((enemy->DelayTime + 0.1f) / kStep));
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(wrecks, 1);
  EXPECT_FALSE(enemy->Enabled());
}

// Counts the copies of a template that appear in the scene.
int CopiesNamed(Scene& scene, const std::string& name) {
  int n = 0;
  // Adds one for each match. Templates bear the same name as their copies and are skipped; objects
  // with a parent are not counted, as the walk covers roots alone.
  for (GameObject* go : scene.GetRootGameObjects()) n += !go->IsTemplate() && go->name == name;
  return n;
}

TEST_F(BaseBehaviourTest, DeathPaysOnceDropsAPickupAndBlowsUp) {
  BuildFloor();
  GameObject* holder = scene().CreateGameObject("Handler");
  auto* handler = holder->AddComponent<Handler>();
  GameObject* blast = scene().CreateTemplate("Blast");
  // With playOnAwake off, a blast that is playing proves the death code started it.
  blast->AddComponent<ParticleSystem>()->main.playOnAwake = false;
  GameObject* coin = scene().CreateTemplate("Coin");
  // Lists of one entry make the outcome certain, however the entry is picked.
  handler->Blast_Particle = {blast};
  handler->PickableItem = {coin};
  BaseBehaviour* enemy = MakeEnemy("Enemy", {4, 0, 4}, 30);
  Step();
  // The handler registers itself as the shared instance, which is where the dying enemy looks for
  // it.
  ASSERT_EQ(Handler::Instance.get(), handler);
  const int before = handler->score;
  enemy->RecieveDamage(30);
  enemy->RecieveDamage(30);
  // The second hit must pay nothing: one death is worth 200.
  EXPECT_EQ(handler->score - before, 200);
  EXPECT_EQ(CopiesNamed(scene(), "Coin"), 1);
  EXPECT_EQ(CopiesNamed(scene(), "Blast"), 1);
  for (GameObject* go : scene().GetRootGameObjects()) {
    if (go->IsTemplate()) continue;
    if (go->name == "Coin") {
      // The pickup appears 3 units above the enemy's own position.
      EXPECT_NEAR(go->transform()->Position().y, enemy->transform()->Position().y + 3, 1e-4f);
    }
    if (go->name == "Blast") {
      EXPECT_TRUE(go->GetComponent<ParticleSystem>()->isPlaying());
    }
  }
}

TEST_F(BaseBehaviourTest, DeathWithoutHandlerOrTemplatesSaysSoAndStillDies) {
  BaseBehaviour* enemy = MakeEnemy("Enemy", {0, 0, 0}, 10);
  Step();
  enemy->RecieveDamage(10);
  EXPECT_TRUE(enemy->isDead);
  EXPECT_TRUE(log.Contains("no Handler"));
}

TEST_F(BaseBehaviourTest, StartAttackResetsItsFlagsAfterOneClip) {
  BuildFloor();
  BaseBehaviour* enemy = MakeEnemy("Enemy", {0, 0, 0});
  GameObject* target = MakeTarget({0, 0, 5});
  enemy->AttackState = State::MeleeAttack;
  Step();
  See(*enemy, target);
  enemy->StartAttack();
  Animator& anim = *enemy->Anim;
  EXPECT_TRUE(anim.GetBool("AttackEnter"));
  // Which attack is chosen may vary, so the check asks just for a number other than 0, the value
  // for no attack.
  EXPECT_NE(anim.GetInteger("AttackNumber"), 0);
  // Slightly more than the one second of the clip, after which both parameters must be back at
  // rest or the animator would enter the attack again.
  Step(static_cast<int>(1.05f / kStep));
  EXPECT_FALSE(anim.GetBool("AttackEnter"));
  EXPECT_EQ(anim.GetInteger("AttackNumber"), 0);
}

// Robots come into play in the middle of a fight (spawners copy them), so waking one must not
// hash its state names; a state the scene renames is still the one played.
TEST_F(BaseBehaviourTest, CopiesComeIntoPlayWithoutHashingTheirStateNames) {
  BuildFloor();
  BaseBehaviour* enemy = MakeEnemy("Enemy", {0, 0, 0});
  Step();
  // Taken after the first enemy has started, so names hashed for it are not charged to the copy.
  const std::uint64_t before = Name::RuntimeHashCount();
  GameObject* copy = Instantiate(enemy->gameObject());
  Step();
  EXPECT_EQ(Name::RuntimeHashCount(), before);

  enemy->IdleState = "Walk";
  auto* renamed = Instantiate(enemy->gameObject())->GetComponent<BaseBehaviour>();
  // One more hash is allowed, for the renamed state alone; the unchanged names must carry their
  // hashes over.
  EXPECT_EQ(Name::RuntimeHashCount(), before + 1);
  // The loop would soon choose another state and play over the one under test.
  renamed->StopStateLoop();
  renamed->Idle();
  Step();
  EXPECT_TRUE(renamed->Anim->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
  // This copy was made before the rename and must still play Idle, so the new name belongs to the
  // changed enemy and its later copies.
  auto* plain = copy->GetComponent<BaseBehaviour>();
  plain->StopStateLoop();
  plain->Idle();
  Step();
  EXPECT_TRUE(plain->Anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

}  // namespace
}  // namespace iron::testing

/*
 * Checks how a fist is armed, strikes and is disarmed. The first tests set a hit box's fields by
 * hand and call OnTriggerEnter directly, so no physics is involved. The later ones set animator
 * parameters and step the scene: entering an attack state picks the enemy's own hit box, arms it
 * with damage and mask and enables its collider, and leaving the state undoes this. A strike uses
 * up the arming, so a second contact does nothing until the state is entered again.
 */
#include <gtest/gtest.h>

#include "enemies/EnemyFixture.h"
#include "enemies/HitBoxDamage.h"

namespace iron::testing {
namespace {

class HitBoxTest : public EnemyTest {
 protected:
  // Supplies a collider to hand to OnTriggerEnter. Its layer is what matters, not where it stands.
  Collider* Toucher(const std::string& name, int layer) {
    GameObject* go = scene().CreateGameObject(name);
    go->SetLayer(layer);
    return go->AddComponent<SphereCollider>();
  }
};

// The two contacts of a case share one layer. damageLines and events are totals over both, so a
// value of 1 means that the second contact was ignored.
struct StrikeCase {
  const char* what;
  bool armed;
  int layer;
  bool special;
  int damageLines;
  int events;
};

class StrikeTest : public HitBoxTest, public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(StrikeTest, StrikesOncePerArmingOnTheMaskOnly) {
  const StrikeCase& c = GetParam();
  BaseBehaviour* enemy = MakeEnemy("Enemy", {0, 0, 0});
  AIHitBoxDamage& box = *enemy->HitBoxDamageCache[0];
  box.Attack = c.armed;
  box.IsSpecial = c.special;
  box.DamageAmount = 35;
  box.layerMask = kPlayerMask;
  int events = 0;
  box.TriggerEnter.AddListener([&] { ++events; });
  Collider* first = Toucher("First", c.layer);
  Collider* second = Toucher("Second", c.layer);
  // Clears what building the enemy may have logged, so the count covers the two contacts alone.
  log.Clear();
  box.OnTriggerEnter(*first);
  box.OnTriggerEnter(*second);
  EXPECT_EQ(static_cast<int>(log.Count("Damage35")), c.damageLines) << c.what;
  EXPECT_EQ(events, c.events) << c.what;
  if (c.events > 0) {
    // Struck must be the first object: the second contact finds the box spent and must not
    // overwrite it.
    EXPECT_EQ(box.Struck.get(), first->gameObject()) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Contacts, StrikeTest,
    ::testing::Values(StrikeCase{"armed, two player contacts", true, kPlayerLayer, false, 1, 0},
                      StrikeCase{"disarmed", false, kPlayerLayer, false, 0, 0},
                      StrikeCase{"armed, outside the mask", true, kEnemyLayer, false, 0, 0},
                      StrikeCase{"special: the event, never the log line", true, kPlayerLayer,
                                 true, 0, 1}));

TEST_F(HitBoxTest, UncontrolledHitBoxNeedsTheExactLayer) {
  GameObject* go = scene().CreateGameObject("Sword");
  auto* box = go->AddComponent<HitBoxDamage>();
  box->IsSpecial = true;
  // This is a layer index, 10, unlike the bit mask that AIHitBoxDamage takes. Of the four contacts
  // the one after arming raises the event; the last finds the arming used up.
  box->LayerNumber = kPlayerLayer;
  int events = 0;
  box->TriggerEnter.AddListener([&] { ++events; });
  box->OnTriggerEnter(*Toucher("Near", kEnemyLayer));
  box->OnTriggerEnter(*Toucher("Disarmed", kPlayerLayer));
  box->Attack = true;
  box->OnTriggerEnter(*Toucher("Player", kPlayerLayer));
  box->OnTriggerEnter(*Toucher("Player again", kPlayerLayer));
  EXPECT_EQ(events, 1);
}

TEST_F(HitBoxTest, EnablingCachesTheHitBoxesAndSwitchesThemOff) {
  BaseBehaviour* enemy = MakeEnemy("Enemy", {0, 0, 0});
  ASSERT_EQ(enemy->HitBoxDamageCache.size(), 2u);
  ASSERT_EQ(enemy->HitBox.size(), 2u);
  // HitBox and HitBoxDamageCache run in parallel: the same index gives the collider and the damage
  // component of one fist. Code that arms a box relies on this.
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(enemy->HitBox[i]->gameObject(), enemy->HitBoxDamageCache[i]->gameObject());
    EXPECT_FALSE(enemy->HitBox[i]->Enabled());
  }
  EXPECT_EQ(enemy->GiveIndex(ColliderType::LeftHand), 1);
  // The enemy has no sword, and a type that is not found gives index 0, the same value as the
  // right fist.
  EXPECT_EQ(enemy->GiveIndex(ColliderType::Sword), 0);
}

// Drives the attack state the way the loop does and waits for the animator to enter it.
void EnterAttack(Animator& anim, int number) {
  // Both parameters stay set until changed. Callers step the scene themselves, and must clear
  // AttackEnter if the attack is not to start again.
  anim.SetBool("AttackEnter", true);
  anim.SetInteger("AttackNumber", number);
}

TEST_F(HitBoxTest, AttackStateArmsItsOwnEnemysHitBoxForTheStateOnly) {
  BuildFloor();
  BaseBehaviour* first = MakeEnemy("First", {-5, 0, 0});
  BaseBehaviour* second = MakeEnemy("Second", {5, 0, 0});
  for (BaseBehaviour* e : {first, second}) e->AttackState = State::MeleeAttack;
  // One step lets both enemies start up before the log is cleared, so the names found later come
  // from entering the attack.
  Step();
  log.Clear();
  EnterAttack(*second->Anim, 2);
  Step(2);
  ASSERT_TRUE(second->Anim->GetCurrentAnimatorStateInfo(0).IsName("Attack2"));
  AIHitBoxDamage& left = *second->HitBoxDamageCache[1];
  EXPECT_TRUE(left.Attack);
  EXPECT_FLOAT_EQ(left.DamageAmount, 25);
  EXPECT_EQ(left.layerMask, kPlayerMask);
  EXPECT_TRUE(second->HitBox[1]->Enabled());
  EXPECT_FALSE(second->HitBox[0]->Enabled());
  EXPECT_TRUE(log.Contains("Second"));
  EXPECT_TRUE(log.Contains("LeftFist"));
  // Both enemies were given equal controllers, so this shows that the state reaches the hit boxes
  // of its own animator's enemy and not those of the other.
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_FALSE(first->HitBoxDamageCache[i]->Attack);
    EXPECT_FALSE(first->HitBox[i]->Enabled());
  }
  // Without this the state would be entered again from Idle and the box would be armed anew. The
  // wait of 1.1 s outlasts the 1 s attack.
  second->Anim->SetBool("AttackEnter", false);
  Step(static_cast<int>(1.1f / kStep));
  EXPECT_FALSE(left.Attack);
  EXPECT_FALSE(second->HitBox[1]->Enabled());
}

TEST_F(HitBoxTest, ReEnteringTheStateReArmsTheSameBoxWithoutSearchingAgain) {
  BuildFloor();
  BaseBehaviour* enemy = MakeEnemy("Enemy", {0, 0, 0});
  enemy->AttackState = State::MeleeAttack;
  Step();
  EnterAttack(*enemy->Anim, 1);
  Step(2);
  AIHitBoxDamage& right = *enemy->HitBoxDamageCache[0];
  ASSERT_TRUE(right.Attack);
  right.Attack = false;  // struck something
  // The table changes, but the state keeps the choice it made.
  enemy->BaseAttackAnimationOverrideController[0].Damage = 99;
  log.Clear();
  // AttackEnter is still true, so within 1.2 s the attack ends after 1 s, passes through Idle and
  // starts again. That second entry sets Attack back to true.
  Step(static_cast<int>(1.2f / kStep));
  ASSERT_TRUE(enemy->Anim->GetCurrentAnimatorStateInfo(0).IsName("Attack1"));
  EXPECT_TRUE(right.Attack);
  EXPECT_FLOAT_EQ(right.DamageAmount, 15);
  EXPECT_FALSE(log.Contains("RightFist"));
}

TEST_F(HitBoxTest, ArmedFistStrikesTheTargetItSweepsThroughOnce) {
  BuildFloor();
  BaseBehaviour* enemy = MakeEnemy("Enemy", {0, 0, 0});
  enemy->AttackState = State::MeleeAttack;
  MakeTarget({0.5f, 0, 1.6f});
  GameObject* second = MakeTarget({0.5f, 0, 1.0f});
  second->name = "Second target";
  Step();
  log.Clear();
  EnterAttack(*enemy->Anim, 1);
  // Six steps stay far inside the one-second attack, so the fist is armed once and two targets in
  // its way still give a single damage line.
  Step(6);
  EXPECT_EQ(log.Count("Damage15"), 1u);
}

}  // namespace
}  // namespace iron::testing

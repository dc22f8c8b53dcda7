// AIManager: the controller of a navigation agent. It sets the agent up (mesh agent, body,
// animator, a detection sphere on its "Trigger" child, a bullet pool), turns what comes into
// and leaves that sphere into behaviour flags, runs the chosen behaviour every frame, deals its
// blow or fires its volley at the hit frame of its attack, and takes the player's damage until
// it dies in an explosion.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "enemies/AIBehaviours.h"
#include "platform/core/Message.h"

namespace iron {

class Collider;

class AIManager : public AIBehaviours {
 public:
  // Live bullets a shooter needs in its pool before it fires a volley.
  static constexpr int kMinimumVolleyPool = 3;
  static constexpr const char* kPoolerName = "EnemyBulletPooler";
  static constexpr const char* kTriggerName = "Trigger";

  // Damage from the player's attacks; `target`, when given, becomes what the agent faces.
  void GetDamage(int refDamage, Transform* target);
  // The same damage sent by name ("GetDamage" with a whole number), as a fire ball sends it.
  void GetDamageMessage(int refDamage) { GetDamage(refDamage, nullptr); }
  // The attack's hit frame. It is an animation event without an argument; a damage message
  // of the same name carrying a number (a laser's "ApplyDamage") is not a hit frame.
  void ApplyDamage(const MessageArg& arg = {});
  void AfterAttack();
  void AfterGetHit();
  void AfterIdle();

  int PooledBullets() const { return static_cast<int>(agentBullets.size()); }
  GameObject* PooledBullet(int index) const;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  const MethodTable& Methods() const override;

 private:
  void SetProperties();
  void SpawnBullets();
  void AgentMovements();
  void MoveTowards(Vector3 goal, float speed);
  void FillBar();
  void FireVolley();
  void Strike();
  GameObject* NextBullet();
  bool Qualifies(GameObject& candidate);
  void EnterAsHunter(GameObject& other);
  void EnterAsCoward(GameObject& other);
  void SetValuesOnTriggerExit(GameObject& refTarget);
  void RunTowardTarget();
  void Die();
  void HideBody();
  void FinalDeath();
  void WarnOnce(std::uint32_t bit, const std::string& line);

  std::vector<Ref<GameObject>> agentBullets;
  std::int32_t bulletIndex = 0;
  std::int32_t hitEffectCount = 0;
  std::uint32_t warned_ = 0;
};

}  // namespace iron

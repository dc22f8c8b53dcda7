// What every enemy brain answers, whatever it keeps its damage in: one step per state of its
// loop, and damage taken.
#pragma once

namespace iron {

template <class DamageAmount>
class AIBehaviourInterface {
 public:
  virtual ~AIBehaviourInterface() = default;

  virtual void Idle() = 0;
  virtual void Rampage() = 0;
  virtual void Patrol() = 0;
  virtual void Chase() = 0;
  virtual void Attack() = 0;
  virtual void Dead() = 0;
  virtual void RecieveDamage(DamageAmount amount) = 0;
  virtual void Wander() = 0;
};

}  // namespace iron

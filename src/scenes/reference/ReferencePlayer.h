// The reference level's player: the robot walks the streets round its start, turning now and
// then, and attacks on a steady beat (a kick or a punch, and now and then a heavy punch), with
// the keys a person would press. It takes no damage and keeps no score, so the level never
// ends and every run of it asks the same work of the game.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/input/KeyCode.h"

namespace iron {

class Handler;

class ReferencePlayer : public Script {
 public:
  Ref<Handler> handler;
  float attackEvery = 0.6f;  // seconds between kicks and punches
  int heavyEvery = 8;        // every this many attacks is a heavy punch
  float turnEvery = 3.5f;    // seconds of walking between turns
  float turnFor = 0.7f;      // seconds each turn lasts

  void Update() override;
  void LateUpdate() override;

 private:
  void Walk();
  void Attack();
  void KeepGoing() const;
  void Tap(KeyCode key);

  float walked_ = 0;
  float sinceAttack_ = 0;
  int attacks_ = 0;
  bool walking_ = false;
  bool turning_ = false;
  KeyCode tapped_ = KeyCode::None;
};

}  // namespace iron

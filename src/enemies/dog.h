// dog: lets an animal character jump: while key J is held its animator is told "Jumping".
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class Animator;

class dog : public Script {
 public:
  Ref<Animator> anim;

  void Update() override;
  void Jump();

  const MethodTable& Methods() const override;
};

}  // namespace iron

/*
 * Sets the animator's "Jumping" trigger on every frame that finds J held, and offers the same jump
 * by name through the method table.
 */
#include "enemies/dog.h"

#include "platform/animation/Animator.h"
#include "platform/packages/TouchInput.h"

namespace iron {

void dog::Update() {
  if (TouchInput::GetKey(KeyCode::J)) Jump();
}

void dog::Jump() {
  if (Animator* animator = anim.get()) animator->SetTrigger("Jumping");
}

const MethodTable& dog::Methods() const {
  static const MethodTable table{{Method<&dog::Jump>("Jump")}, &Script::Methods()};
  return table;
}

}  // namespace iron

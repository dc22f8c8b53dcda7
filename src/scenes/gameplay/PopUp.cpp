/*
 * Saves the world position on enable, drifts from it and deactivates its object after showFor
 * seconds; OnDisable then puts it back, so repeated showings do not creep.
 */
#include "scenes/gameplay/PopUp.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace iron {

void PopUp::OnEnable() {
  start_ = transform()->Position();
  shown_ = 0;
  placed_ = true;
}

void PopUp::OnDisable() {
  if (placed_) transform()->SetPosition(start_);
  placed_ = false;
}

void PopUp::Update() {
  shown_ += Time::DeltaTime();
  transform()->SetPosition(transform()->Position() + drift * Time::DeltaTime());
  if (shown_ >= showFor) gameObject()->SetActive(false);
}

}  // namespace iron

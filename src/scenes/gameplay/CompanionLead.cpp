#include "scenes/gameplay/CompanionLead.h"

#include "platform/core/Transform.h"
#include "platform/packages/MiniMap.h"
#include "player/Handler.h"

namespace iron {

namespace {

// The companions keep a little ahead of the player, along the way it last moved: following
// the form itself they trailed it into the space between it and its camera and filled the
// view. (The way moved, not the form's facing: the rolling ball spins.)
constexpr float kAhead = 4;
constexpr float kMoved = 0.05f;

}  // namespace

void CompanionLead::Update() {
  const Handler* h = handler.get();
  const MiniMap* radar = h != nullptr ? h->MiniMap.get() : nullptr;
  const Transform* form = radar != nullptr ? radar->target.get() : nullptr;
  if (form == nullptr) return;
  const Vector3 at = form->Position();
  if (!started_) {
    started_ = true;
    lastPosition_ = at;
  }
  Vector3 moved = at - lastPosition_;
  moved.y = 0;
  if (const float length = moved.Magnitude(); length > kMoved) {
    heading_ = moved / length;
    lastPosition_ = at;
  }
  transform()->SetPosition(at + heading_ * kAhead);
}

}  // namespace iron

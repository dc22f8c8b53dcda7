#include "scenes/reference/ReferencePlayer.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "player/Handler.h"

namespace iron {

namespace {

// More than any frame's hits can take away: the level is never lost.
constexpr float kHealthReserve = 1000;

}  // namespace

void ReferencePlayer::Update() {
  KeepGoing();
  if (tapped_ != KeyCode::None) {
    Input::Queue().Push(InputEvent::Key(tapped_, false));
    tapped_ = KeyCode::None;
  }
  Walk();
  Attack();
}

void ReferencePlayer::LateUpdate() { KeepGoing(); }

// Full health with room to spare, and a score that never reaches the target.
void ReferencePlayer::KeepGoing() const {
  Handler* h = handler.get();
  if (h == nullptr) return;
  h->CurrentHealth = h->MaxHealth * kHealthReserve;
  h->score = 0;
}

void ReferencePlayer::Walk() {
  if (!walking_) {
    walking_ = true;
    Input::Queue().Push(InputEvent::Key(KeyCode::W, true));
  }
  walked_ += Time::DeltaTime();
  const float lap = turnEvery + turnFor;
  if (walked_ >= lap) walked_ -= lap;
  const bool turn = walked_ >= turnEvery;
  if (turn == turning_) return;
  turning_ = turn;
  Input::Queue().Push(InputEvent::Key(KeyCode::D, turn));
}

void ReferencePlayer::Attack() {
  sinceAttack_ += Time::DeltaTime();
  if (sinceAttack_ < attackEvery || tapped_ != KeyCode::None) return;
  sinceAttack_ = 0;
  ++attacks_;
  if (heavyEvery > 0 && attacks_ % heavyEvery == 0) {
    Tap(KeyCode::P);
  } else {
    Tap(attacks_ % 2 == 0 ? KeyCode::L : KeyCode::K);
  }
}

// Down this frame, up the next, as a quick press.
void ReferencePlayer::Tap(KeyCode key) {
  Input::Queue().Push(InputEvent::Key(key, true));
  tapped_ = key;
}

}  // namespace iron

/*
 * Runs a sentry's cycle of blows, fall and recovery. TakeHit lowers the bar and picks the
 * animation; the blow that empties it sets down_ and starts StandUp, which restores the same
 * things after the wait. While down_ is set, further blows are ignored, so only one recovery runs
 * at a time.
 */
#include "scenes/walk/Sentry.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/packages/MiniMapItem.h"
#include "platform/packages/WorldSpaceBar.h"

namespace iron {

// Built on the first call and shared by all sentries afterwards.
std::shared_ptr<const AnimatorController> Sentry::Controller() {
  using P = AnimatorController::Parameter;
  using C = AnimatorController::Condition;
  static const auto controller = AnimatorController::Create({
      .name = "Sentry",
      .parameters = {P::Trigger("Hit"), P::Trigger("Die"), P::Bool("Alive", true)},
      .states = {{.name = "Idle"},
                 {.name = "Hit", .length = 0.45f, .loop = false},
                 {.name = "Dead", .length = 1.2f, .loop = false}},
      .transitions =
          {{.from = AnimatorController::kAnyState,
            .to = "Hit",
            .conditions = {C::If("Hit"), C::If("Alive")},
            .duration = 0.05f,
            .canTransitionToSelf = true},
           {.from = "Hit", .to = "Idle", .exitTime = 1.0f, .duration = 0.15f},
           {.from = AnimatorController::kAnyState,
            .to = "Dead",
            .conditions = {C::If("Die")},
            .duration = 0.1f},
           {.from = "Dead", .to = "Idle", .conditions = {C::If("Alive")}, .duration = 0.4f}},
  });
  return controller;
}

void Sentry::TakeHit() {
  if (down_) return;
  auto* bar = gameObject()->GetComponent<WorldSpaceBar>();
  auto* animator = gameObject()->GetComponent<Animator>();
  if (bar != nullptr) bar->SetFill(bar->fill - blow);
  // The small margin absorbs float rounding when the blows add up to the whole bar. A sentry
  // without a bar falls at the first blow.
  const bool last = bar == nullptr || bar->fill <= 0.001f;
  if (animator != nullptr) animator->SetTrigger(last ? Name("Die") : Name("Hit"));
  if (!last) return;
  down_ = true;
  // Closes the way from "Dead" back to "Idle", which has no exit time and would otherwise be open
  // at once.
  if (animator != nullptr) animator->SetBool("Alive", false);
  if (auto* item = gameObject()->GetComponent<MiniMapItem>()) item->Hide();
  if (bar != nullptr) bar->SetEnabled(false);
  StartCoroutine(StandUp());
}

Coroutine Sentry::StandUp() {
  co_await WaitForSeconds{standUpAfter};
  down_ = false;
  // Components are looked up again, since they may have changed during the wait.
  if (auto* animator = gameObject()->GetComponent<Animator>()) animator->SetBool("Alive", true);
  if (auto* item = gameObject()->GetComponent<MiniMapItem>()) item->Show();
  if (auto* bar = gameObject()->GetComponent<WorldSpaceBar>()) {
    bar->SetFill(1);
    bar->SetEnabled(true);
  }
}

}  // namespace iron

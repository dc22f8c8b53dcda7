/*
 * Start fills the places from the stock, and Update looks for emptied ones at intervals and fills
 * them again through the same Fill.
 */
#include "scenes/reference/EnemyRefill.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/services/Debug.h"

namespace iron {

void EnemyRefill::Start() {
  if (stock.empty()) {
    Debug::LogError("EnemyRefill: no robots in the stock, so '" + gameObject()->name + "' places none");
    return;
  }
  live_.resize(places.size());
  for (std::size_t i = 0; i < places.size(); ++i) Fill(i);
  // The first filling isn't counted, only later replacements.
  refills_ = 0;
}

void EnemyRefill::Update() {
  sinceCheck_ += Time::DeltaTime();
  if (sinceCheck_ < checkEvery || stock.empty()) return;
  sinceCheck_ = 0;
  for (std::size_t i = 0; i < live_.size(); ++i) {
    if (!live_[i]) Fill(i);
  }
}

// Models repeat round the places: with 6 in stock, place 7 gets model 1. A missing model leaves
// the place empty until the next check tries again.
void EnemyRefill::Fill(std::size_t place) {
  const GameObject* model = stock[place % stock.size()].get();
  if (model == nullptr) return;
  const Vector3 at = places[place];
  // Facing the middle of the city, where the player walks.
  const Vector3 in{-at.x, 0, -at.z};
  const Quaternion facing = in.SqrMagnitude() > 0.01f ? Quaternion::LookRotation(in) : Quaternion::identity();
  live_[place] = Instantiate(model, at, facing);
  ++refills_;
}

}  // namespace iron

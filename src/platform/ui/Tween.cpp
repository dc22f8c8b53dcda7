/*
 * Builds tweens and steers them through handles. Each factory checks its numbers, wraps the change
 * in a setter and passes a setup to the tween system of the target's scene, which steps it later.
 * A Tween holds just an id, so each later call looks the entry up again in the active scene's
 * system. When the lookup finds nothing, because the tween ended or the handle is empty, the call
 * does nothing.
 */
#include "platform/ui/Tween.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Mathf.h"
#include "platform/services/Debug.h"
#include "platform/ui/Image.h"
#include "platform/ui/TweenSystem.h"

namespace iron {

// The two halves of the in-out curves meet at 0.5: InOutQuad gives 2 * 0.25 = 0.5 from either
// side, and 0.125 at t = 0.25 against 0.875 at t = 0.75.
float EaseValue(Ease ease, float t) {
  t = Mathf::Clamp01(t);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
    case Ease::InSine: return 1 - std::cos(t * Mathf::PI * 0.5f);
    case Ease::OutSine: return std::sin(t * Mathf::PI * 0.5f);
    case Ease::InOutSine: return 0.5f * (1 - std::cos(t * Mathf::PI));
  }
  // Reached only for a value outside the enum, which then eases linearly.
  return t;
}

namespace {

// A null object falls back to the active scene, which is how ownerless tweens find a system. A
// component without a game object yields null, and StartOn then returns an empty Tween.
Scene* SceneOf(const Object* object) {
  if (const auto* go = object != nullptr ? object->AsGameObject() : nullptr) return go->scene();
  if (const auto* c = object != nullptr ? object->AsComponent() : nullptr) {
    return c->gameObject() != nullptr ? c->gameObject()->scene() : nullptr;
  }
  return Engine::HasCurrent() ? &Engine::Current().ActiveScene() : nullptr;
}

// An infinite or NaN duration would never be reached, so such a tween would run until killed.
bool UsableNumbers(float to, float duration) {
  if (std::isfinite(to) && std::isfinite(duration)) return true;
  Debug::LogError("A tween to " + std::to_string(to) + " over " + std::to_string(duration) +
                  " s was refused: both must be finite numbers");
  return false;
}

Tween StartOn(const Object* target, TweenSystem::Setup setup) {
  Scene* scene = SceneOf(target);
  if (scene == nullptr) return {};
  return scene->GetSystem<TweenSystem>().Start(std::move(setup));
}

}  // namespace

Tween Tween::FillAmount(Image& image, float to, float duration) {
  if (!UsableNumbers(to, duration)) return {};
  // The setter outlives this call, so it holds a Ref instead of the reference; the system checks
  // that the target is alive before each step.
  const Ref<Image> ref(&image);
  // The start value is read before Start retires a running fill tween, so the new one carries on
  // from wherever that one had got to.
  return StartOn(&image, {image.Handle(), TweenSystem::kFillAmount, image.FillAmount(), to,
                          duration, [ref](float v) { ref->SetFillAmount(v); }});
}

Tween Tween::Fade(Graphic& graphic, float to, float duration) {
  if (!UsableNumbers(to, duration)) return {};
  const Ref<Graphic> ref(&graphic);
  return StartOn(&graphic, {graphic.Handle(), TweenSystem::kAlpha, graphic.color.a, to, duration,
                            [ref](float v) { ref->color.a = v; }});
}

Tween Tween::Value(const Object* owner, float from, float to, float duration, Setter setter,
                   Name key) {
  if (!UsableNumbers(to, duration) || !std::isfinite(from) || !setter) {
    if (!setter) Debug::LogError("A value tween needs a setter");
    return {};
  }
  // A null handle marks a tween without an owner, which no destroyed object can end.
  const ObjectHandle target = owner != nullptr ? owner->Handle() : ObjectHandle{};
  return StartOn(owner, {target, key.id(), from, to, duration, std::move(setter)});
}

// Matches on the target alone, so fill, alpha and keyed value tweens of one object all stop,
// without completing. Null returns 0 and leaves ownerless tweens running.
int Tween::KillAll(const Object* target) {
  TweenSystem* system = TweenSystem::OfActiveScene();
  if (system == nullptr || target == nullptr) return 0;
  const ObjectHandle handle = target->Handle();
  return system->KillWhere([&](const TweenSystem::Entry& e) { return e.setup.target == handle; });
}

Tween& Tween::SetEase(Ease ease) {
  TweenSystem* system = TweenSystem::OfActiveScene();
  if (auto* e = system != nullptr ? system->Find(id_) : nullptr) e->ease = ease;
  return *this;
}

// There is one slot, so a second call replaces the first callback.
Tween& Tween::OnComplete(std::function<void()> callback) {
  TweenSystem* system = TweenSystem::OfActiveScene();
  if (auto* e = system != nullptr ? system->Find(id_) : nullptr)
    e->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
  TweenSystem* system = TweenSystem::OfActiveScene();
  if (auto* e = system != nullptr ? system->Find(id_) : nullptr) e->unscaled = unscaled;
  return *this;
}

void Tween::Kill(bool complete) {
  TweenSystem* system = TweenSystem::OfActiveScene();
  TweenSystem::Entry* e = system != nullptr ? system->Find(id_) : nullptr;
  if (e == nullptr) return;
  if (!complete) {
    e->done = true;
    return;
  }
  e->elapsed = e->setup.duration;
  const float to = e->setup.to;
  // Copied out because the setter may start a tween, which can reallocate the entries and leave e
  // dangling.
  const Tween::Setter apply = e->setup.apply;
  // Finish needs an index, which stays valid when the list grows, so the entry is searched for
  // again by id.
  for (std::size_t i = 0; i < system->entries_.size(); ++i) {
    if (system->entries_[i].id != id_) continue;
    if (system->TargetAlive(system->entries_[i])) {
      system->Guarded(system->entries_[i], "a tween", [&] { apply(to); });
    }
    system->Finish(i);
    return;
  }
}

bool Tween::IsActive() const {
  TweenSystem* system = TweenSystem::OfActiveScene();
  const TweenSystem::Entry* e = system != nullptr ? system->Find(id_) : nullptr;
  // A destroyed target is noticed by the entry only at its next step, so it is checked here as
  // well.
  return e != nullptr && system->TargetAlive(*e);
}

float Tween::Progress() const {
  TweenSystem* system = TweenSystem::OfActiveScene();
  const TweenSystem::Entry* e = system != nullptr ? system->Find(id_) : nullptr;
  if (e == nullptr) return 0;
  // A zero duration reports 0 until the tween ends, avoiding a division by zero.
  return e->setup.duration > 0 ? Mathf::Clamp01(static_cast<float>(e->elapsed / e->setup.duration))
                               : 0.0f;
}

}  // namespace iron

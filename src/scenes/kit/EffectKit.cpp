/*
 * Fills in particle systems from an EffectLook. Make sets what the effects share, Burst and Glow
 * choose between one puff and a steady stream, and Jet and BurstTemplate adjust the result of
 * those two, so a change in Make reaches them all.
 */
#include "scenes/kit/EffectKit.h"

#include "platform/core/Scene.h"
#include "platform/packages/AutoDestroy.h"
#include "platform/render/ParticleSystem.h"

namespace iron {

namespace {

ParticleSystem* Make(GameObject& at, const EffectLook& look) {
  auto* p = at.AddComponent<ParticleSystem>();
  p->main.startLifetime = look.lifetime;
  p->main.startSpeed = look.speed;
  p->main.startSize = look.size;
  p->main.startColor = look.color;
  p->main.gravityModifier = look.gravity;
  // Particles live in world space, so those already released stay behind when the emitter moves.
  p->main.simulationSpace = ParticleSystem::SimulationSpace::World;
  p->shape.shapeType = ParticleSystem::ShapeType::Sphere;
  p->shape.radius = look.radius;
  p->colorOverLifetime.enabled = true;
  p->sizeOverLifetime.enabled = true;
  return p;
}

}  // namespace

ParticleSystem* EffectKit::Burst(GameObject& at, const EffectLook& look) {
  ParticleSystem* p = Make(at, look);
  p->main.loop = false;
  p->main.duration = look.lifetime;
  p->main.playOnAwake = false;
  // With no steady rate, the single burst at time 0 is the whole effect.
  p->emission.rateOverTime = 0;
  p->emission.bursts = {{0, look.count}};
  return p;
}

ParticleSystem* EffectKit::Glow(GameObject& at, const EffectLook& look) {
  ParticleSystem* p = Make(at, look);
  p->main.loop = true;
  p->emission.rateOverTime = static_cast<float>(look.count);
  return p;
}

ParticleSystem* EffectKit::Jet(GameObject& at, const EffectLook& look, float angle) {
  ParticleSystem* p = Glow(at, look);
  // Replaces the sphere set by Make; the radius from the look stays.
  p->shape.shapeType = ParticleSystem::ShapeType::Cone;
  p->shape.angle = angle;
  return p;
}

GameObject* EffectKit::BurstTemplate(Scene& scene, std::string name, const EffectLook& look,
                                     float removeAfter) {
  GameObject* effect = scene.CreateTemplate(std::move(name));
  // Burst switches playing on waking off, so it has to be turned on afterwards.
  Burst(*effect, look)->main.playOnAwake = true;
  // A delay shorter than the look's lifetime would cut the particles off.
  effect->AddComponent<AutoDestroy>()->delay = removeAfter;
  return effect;
}

}  // namespace iron

/*
 * Runs one particle effect. Play starts its clock, Advance moves it on by a frame, and
 * DrawnParticles turns the living particles into world-space points; the play state they share is
 * in run_. A frame ages and moves the living particles before it emits, so a newborn is first
 * drawn at age 0 where it was born. OnEnable enters the system in the scene's RenderWorld, and
 * OnDisable takes it out and drops its particles.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Mathf.h"
#include "platform/render/RenderWorld.h"

namespace iron {

namespace {
// A floor for the cycle, so a zero duration can't keep EmitOver looping: a 0.1 s frame holds about
// ten cycles.
constexpr float kShortestCycle = 0.01f;
constexpr float kGravity = 9.81f;

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  for (ParticleSystem* system : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) {
    f(*system);
  }
}

void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.PlaySelf(); });
}

// Resuming leaves the delay, cycle time and owed fraction as they were; a start from rest resets
// them. Pause acts only on a playing system, so a paused one is always playing too and needs no
// more than the flag cleared.
void ParticleSystem::PlaySelf() {
  if (run_.paused) {
    run_.paused = false;
    return;
  }
  if (run_.playing) return;
  // A fixed seed replays the same sequence on each fresh start; an automatic one is drawn once and
  // the generator runs on.
  if (!run_.seeded || !useAutoRandomSeed) Reseed();
  run_.playing = true;
  run_.emitting = true;
  run_.delayLeft = std::max(0.0f, Finite(main.startDelay, 0));
  run_.cycleTime = 0;
  run_.owed = 0;
  run_.burstFired.assign(emission.bursts.size(), 0);
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
  ForSelfAndChildren(withChildren, [behavior](ParticleSystem& s) {
    s.run_.playing = false;
    s.run_.emitting = false;
    // Advance does nothing while this is set, so particles left in flight would hang still.
    s.run_.paused = false;
    if (behavior == StopBehavior::StopEmittingAndClear) s.run_.particles.clear();
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& s) {
    if (s.run_.playing) s.run_.paused = true;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& s) { s.run_.particles.clear(); });
}

void ParticleSystem::Reseed() {
  std::uint32_t seed = randomSeed;
  if (useAutoRandomSeed) {
    RenderWorld* world = gameObject() != nullptr && gameObject()->scene() != nullptr
                             ? &gameObject()->scene()->GetSystem<RenderWorld>()
                             : nullptr;
    seed = world != nullptr ? world->NextParticleSeed() : 1;
  }
  run_.rng = (static_cast<std::uint64_t>(seed) << 1) | 1u;
  run_.seeded = true;
}

float ParticleSystem::NextFloat() {
  // PCG32 step: the same small generator as the engine's, kept per system.
  const std::uint64_t old = run_.rng;
  run_.rng = old * 6364136223846793005ull + 1442695040888963407ull;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  // The mask makes the left shift 0 when rot is 0; a shift by 32 would be undefined.
  const std::uint32_t bits = (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  // A float holds 24 bits exactly, so the result stays below 1.
  return static_cast<float>(bits >> 8) / static_cast<float>(1u << 24);
}

Vector3 ParticleSystem::Gravity() const {
  const Vector3 world = Vector3::down() * (kGravity * Finite(main.gravityModifier, 0));
  if (main.simulationSpace == SimulationSpace::World) return world;
  // Local particles live in the object's axes, so world down is turned into them and a tilted
  // object's sparks still fall straight.
  return transform()->InverseTransformDirection(world);
}

void ParticleSystem::EmitOne() {
  const int cap = std::max(0, main.maxParticles);
  // At the cap a new particle is dropped; no old one makes way for it.
  if (static_cast<int>(run_.particles.size()) >= cap) return;
  Vector3 position, direction = Vector3::forward();
  const float radius = std::max(0.0f, Finite(shape.radius, 0));
  if (shape.enabled) {
    switch (shape.shapeType) {
      case ShapeType::Sphere:
      case ShapeType::Hemisphere: {
        // A direction uniform on the sphere, and a point inside it along that direction.
        const float z = NextFloat() * 2 - 1, a = NextFloat() * 2 * Mathf::PI;
        const float r = std::sqrt(std::max(0.0f, 1 - z * z));
        direction = {r * std::cos(a), r * std::sin(a), z};
        if (shape.shapeType == ShapeType::Hemisphere) direction.y = std::fabs(direction.y);
        // The cube root spreads points evenly through the volume: half the radius holds an eighth
        // of them, and cbrt(1/8) is 0.5.
        position = direction * (radius * std::cbrt(NextFloat()));
        break;
      }
      case ShapeType::Cone: {
        const float a = NextFloat() * 2 * Mathf::PI, r = std::sqrt(NextFloat());
        // The lean grows with distance from the axis: at 45 degrees the tangent is 1, so a rim
        // point leaves at 45 degrees and one halfway out at about 27. The clamp stops short of 90,
        // where the tangent blows up.
        const float spread =
            std::tan(std::clamp(Finite(shape.angle, 0), 0.0f, 89.0f) * Mathf::Deg2Rad);
        const float px = r * std::cos(a), py = r * std::sin(a);
        position = {px * radius, py * radius, 0};
        direction = Vector3(px * spread, py * spread, 1).Normalized();
        break;
      }
      case ShapeType::Point: break;
    }
  }
  Particle p;
  // Kept above zero because DrawnParticles divides by it.
  p.lifetime = std::max(0.001f, Finite(main.startLifetime, 1));
  const float speed = Finite(main.startSpeed, 0);
  // World particles take the object's transform once, at birth, and stay behind when it moves;
  // local ones get it whenever they are drawn.
  if (main.simulationSpace == SimulationSpace::World) {
    p.position = transform()->TransformPoint(position);
    p.velocity = transform()->TransformDirection(direction) * speed;
  } else {
    p.position = position;
    p.velocity = direction * speed;
  }
  run_.particles.push_back(p);
}

void ParticleSystem::Emit(int count) {
  if (!run_.seeded) Reseed();
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Age(float dt) {
  std::erase_if(run_.particles, [dt](Particle& p) {
    p.age += dt;
    return p.age >= p.lifetime;
  });
  const Vector3 gravity = Gravity();
  for (Particle& p : run_.particles) {
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
}

// Splits the frame where the delay or a cycle ends. With a looping 1 s cycle at 0.9 and a 0.3 s
// frame, 0.1 finishes this cycle and 0.2 goes to the next.
void ParticleSystem::EmitOver(float dt) {
  const float duration = std::max(kShortestCycle, Finite(main.duration, 5));
  float remaining = dt;
  while (remaining > 0 && run_.emitting) {
    if (run_.delayLeft > 0) {
      const float wait = std::min(run_.delayLeft, remaining);
      run_.delayLeft -= wait;
      remaining -= wait;
      continue;
    }
    const float step = std::min(remaining, duration - run_.cycleTime);
    if (emission.enabled) {
      // The burst list may change while playing; this keeps one flag per entry.
      run_.burstFired.resize(emission.bursts.size(), 0);
      for (std::size_t i = 0; i < emission.bursts.size(); ++i) {
        const Burst& burst = emission.bursts[i];
        // A step includes its start but not its end, so a burst at 0 fires in the first step.
        if (run_.burstFired[i] || burst.time < run_.cycleTime ||
            burst.time >= run_.cycleTime + step) {
          continue;
        }
        run_.burstFired[i] = 1;
        Emit(burst.count);
      }
      // At 10 per second and 60 frames, each frame adds about 0.17, so roughly every sixth one
      // emits.
      run_.owed += std::max(0.0f, Finite(emission.rateOverTime, 0)) * step;
      const int due = static_cast<int>(run_.owed);
      run_.owed -= static_cast<float>(due);
      Emit(due);
    }
    run_.cycleTime += step;
    remaining -= step;
    if (run_.cycleTime < duration - 1e-6f) continue;
    if (main.loop) {
      run_.cycleTime = 0;
      std::fill(run_.burstFired.begin(), run_.burstFired.end(), 0);
    } else {
      run_.cycleTime = duration;
      run_.emitting = false;
    }
  }
}

bool ParticleSystem::Advance(float deltaTime) {
  if (run_.paused) return false;
  const float dt = std::isfinite(deltaTime) ? std::max(0.0f, deltaTime) : 0.0f;
  // Comes before the playing test, so particles left by Stop go on flying and dying.
  Age(dt);
  if (!run_.playing) return false;
  EmitOver(dt);
  // Only a system that doesn't loop stops emitting while still playing; clearing playing below
  // makes the true result come once per run.
  if (run_.emitting || !run_.particles.empty()) return false;
  run_.playing = false;
  return true;
}

// Size and colour follow the current settings, not values kept from birth. With start size 2 and
// end scale 0.5, half a life gives 2 * (1 - 0.5 * 0.5) = 1.5.
void ParticleSystem::DrawnParticles(std::vector<DrawnParticle>& out) const {
  out.clear();
  out.reserve(run_.particles.size());
  const bool local = main.simulationSpace == SimulationSpace::Local;
  for (const Particle& p : run_.particles) {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    DrawnParticle d;
    d.position = local ? transform()->TransformPoint(p.position) : p.position;
    d.size =
        main.startSize * (sizeOverLifetime.enabled ? 1 + (sizeOverLifetime.endScale - 1) * t : 1);
    d.color = colorOverLifetime.enabled
                  ? Color::Lerp(main.startColor, colorOverLifetime.endColor, t)
                  : main.startColor;
    out.push_back(d);
  }
}

std::vector<ParticleSystem::DrawnParticle> ParticleSystem::DrawnParticles() const {
  std::vector<DrawnParticle> out;
  DrawnParticles(out);
  return out;
}

void ParticleSystem::OnEnable() {
  gameObject()->scene()->GetSystem<RenderWorld>().Add(*this, run_.slot);
  // Starts this system alone; those below have their own OnEnable.
  if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
  if (RenderWorld* world = gameObject()->scene()->FindSystem<RenderWorld>())
    world->Remove(run_.slot);
  run_.playing = run_.emitting = run_.paused = false;
  run_.particles.clear();
}

}  // namespace iron

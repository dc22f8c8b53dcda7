// ParticleSystem: an effect made of many short-lived points (sparks, smoke, blasts, muzzle
// flashes). While playing it emits at a rate and in bursts from a shape; particles fly, fall
// and fade, and the front end draws them as billboards from DrawnParticles(). It is simulated
// every frame in game time, headless too, from a generator of its own, so effects never
// change what the game's random numbers do.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Roster.h"

namespace iron {

class ParticleSystem final : public Component {
 public:
  enum class SimulationSpace { Local, World };
  enum class StopBehavior { StopEmitting, StopEmittingAndClear };
  // What happens to the object once a system that does not loop has finished.
  enum class StopAction { None, Disable, Destroy };
  enum class ShapeType { Sphere, Hemisphere, Cone, Point };

  struct MainModule {
    float duration = 5;  // seconds of one cycle
    bool loop = true;
    float startDelay = 0;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::white();
    float gravityModifier = 0;
    int maxParticles = 1000;
    bool playOnAwake = true;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    StopAction stopAction = StopAction::None;
  };
  struct Burst {
    float time = 0;  // seconds into the cycle
    int count = 30;
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10;  // particles per second
    std::vector<Burst> bursts;
  };
  // Cones open along the object's forward axis.
  struct ShapeModule {
    bool enabled = true;
    ShapeType shapeType = ShapeType::Cone;
    float radius = 1;
    float angle = 25;  // degrees, for cones
  };
  struct ColorOverLifetime {
    bool enabled = false;
    Color endColor{1, 1, 1, 0};
  };
  struct SizeOverLifetime {
    bool enabled = false;
    float endScale = 0;  // of the start size, at the end of a particle's life
  };

  struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
  };
  struct DrawnParticle {
    Vector3 position;  // world
    float size = 1;
    Color color;
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  ColorOverLifetime colorOverLifetime;
  SizeOverLifetime sizeOverLifetime;
  bool useAutoRandomSeed = true;  // otherwise randomSeed starts the generator on each Play
  std::uint32_t randomSeed = 0;

  // Starts (or resumes) the system, and those below it unless told not to. A system that is
  // already playing keeps going.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Emits at once, whether playing or not.
  void Emit(int count);

  bool isPlaying() const { return run_.playing && !run_.paused; }
  bool isEmitting() const { return run_.playing && run_.emitting && !run_.paused; }
  bool isPaused() const { return run_.paused; }
  bool isStopped() const { return !run_.playing && run_.particles.empty(); }
  // Playing, or particles still in flight.
  bool IsAlive() const { return run_.playing || !run_.particles.empty(); }
  int particleCount() const { return static_cast<int>(run_.particles.size()); }
  // Seconds into the current cycle.
  float time() const { return run_.cycleTime; }
  const std::vector<Particle>& Particles() const { return run_.particles; }
  // The particles as drawn, refilling `out` so a caller that keeps it allocates once.
  void DrawnParticles(std::vector<DrawnParticle>& out) const;
  std::vector<DrawnParticle> DrawnParticles() const;

  // One frame of the simulation; true when a system that does not loop has just finished.
  bool Advance(float deltaTime);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Play state and particles: a copy starts stopped and empty.
  struct Run {
    bool playing = false;
    bool emitting = false;
    bool paused = false;
    bool seeded = false;
    float delayLeft = 0;
    float cycleTime = 0;
    float owed = 0;  // fraction of a particle the rate has built up
    std::vector<char> burstFired;
    std::vector<Particle> particles;
    std::uint64_t rng = 0;
    RosterSlot slot;
    Run() = default;
    Run(const Run&) {}
    Run& operator=(const Run&) { return *this; }
  };

  template <class F>
  void ForSelfAndChildren(bool withChildren, F&& f);
  void PlaySelf();
  void Reseed();
  void Age(float dt);
  void EmitOver(float dt);
  void EmitOne();
  float NextFloat();
  Vector3 Gravity() const;

  Run run_;
};

}  // namespace iron

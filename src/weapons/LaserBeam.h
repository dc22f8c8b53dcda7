// A form's laser: while its button ("Laser") is held and the player leaves the move stick
// alone, a beam runs from the emitter to the first thing in front of it (or 100 m ahead when
// nothing is there), drawn as a glowing line between a start and an end flare whose pattern
// scrolls along it, and everything the beam touches takes damage on every frame: traffic cars
// and props shatter. Right/D and left/A pick the beam's look among the styles it has.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Physics.h"

namespace iron {

class AudioClip;
class AudioSource;
class LineRenderer;

class LaserBeam : public Script {
 public:
  static constexpr float kDamage = 100;
  static constexpr float kAimDistance = 500;
  static constexpr float kMissLength = 100;
  static constexpr float kReach = 10000;

  // One entry per beam style: the line (with its LineRenderer), the start and the end flare.
  std::vector<Ref<GameObject>> beamLineRendererPrefab;
  std::vector<Ref<GameObject>> beamStartPrefab;
  std::vector<Ref<GameObject>> beamEndPrefab;
  float beamEndOffset = 1;
  float textureScrollSpeed = 8;
  float textureLengthScale = 3;
  std::string inputName = "Laser";
  // Layers the beam stops on; triggers and the laser's own form never stop it.
  std::int32_t hitMask = Physics::DefaultRaycastLayers;
  // The hum looped while the beam is on.
  Ref<AudioSource> humSource;
  std::shared_ptr<AudioClip> hum;

  bool Firing() const { return line.get() != nullptr; }
  int CurrentBeam() const { return currentBeam; }
  // The far end of the live beam (the end flare's place).
  Vector3 BeamEnd() const { return end_; }

  void nextBeam();
  void previousBeam();
  // Kept for the buttons that call them by name; the beam's end and scroll are fixed.
  void UpdateEndOffset() {}
  void UpdateScrollSpeed() {}

  void Update() override;
  void OnDisable() override;
  const MethodTable& Methods() const override;

 private:
  void Aim();
  void StartBeam();
  void StopBeam();
  void BeamStep(Vector3 start, Vector3 direction);
  void Strike(GameObject& struck);
  void Scroll(float length);
  bool StyleUsable(int style) const;
  void CycleKeys();

  int currentBeam = 0;
  Ref<GameObject> beamStart;
  Ref<GameObject> beamEnd;
  Ref<GameObject> beam;
  Ref<LineRenderer> line;
  Vector3 end_;
  bool warnedStyle_ = false;
};

}  // namespace iron

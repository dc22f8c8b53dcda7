// The scripted player inside a level: with the same key events a keyboard sends it changes the
// robot into the car and back, into the animal and rolls, and back again, then walks the robot
// to each objective's marker in turn along the navigation mesh, picking up what lies near its
// way.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vector3.h"
#include "platform/navigation/NavMesh.h"

namespace iron {

class GameObject;
class Handler;
class Transform;

class LevelBot {
 public:
  // What the bot is doing, in order.
  enum class Stage { ToCar, Drive, CarToRobot, ToAnimal, Roll, AnimalToRobot, Walk };

  // Called before each frame while a level is played; false when there is no level to play.
  bool BeforeFrame(float realDelta);

  Stage stage() const { return stage_; }
  int KeyPresses() const { return keyPresses_; }

 private:
  void Tap(KeyCode key);
  void Hold(KeyCode key, bool held);
  void ReleaseAll();
  // Taps the key of a change and moves on once the form is in play (or after a while).
  void Change(Handler& handler, KeyCode key, GameObject* target, Stage next);
  void Timed(float seconds, Stage next);
  void WalkTo(const GameObject& form, Vector3 goal, float realDelta);
  Vector3 Waypoint(Vector3 from, Vector3 goal, float realDelta);
  bool Unstick(const Transform& t, float realDelta);
  bool NextGoal(const GameObject& form, Vector3& goal);

  Stage stage_ = Stage::ToCar;
  float inStage_ = 0;
  bool tapped_ = false;
  std::vector<KeyCode> held_;
  std::vector<KeyCode> releaseNext_;
  int keyPresses_ = 0;
  NavMeshPath path_;
  Vector3 plannedGoal_;
  float sincePlan_ = 0;
  Vector3 progressAt_;
  float sinceProgress_ = 0;
  float backingOff_ = 0;
  Ref<GameObject> chasing_;  // the pickup it is going for, if any
  std::vector<Ref<GameObject>> skipped_;
};

}  // namespace iron

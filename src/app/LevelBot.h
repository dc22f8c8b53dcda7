// The scripted player inside a level: with the same key events a keyboard sends it changes the
// robot into the car and back, into the animal and rolls, and back again, then walks the robot
// to each objective in turn along the navigation mesh: to a marker, picking up what lies near
// its way, or into a fight, where it closes on the nearest foe standing, firing its shoulder
// shotgun as it comes, and knocks it down with heavy punches, kicks and punches; a foe that
// comes close on the way is fought too. Playing the dragon, it fights low over the street with
// its breath and fire balls.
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
  // What it did so far: foes it saw go down, pickups taken, changes of form, attacks made.
  int Kills() const { return kills_; }
  int Pickups() const { return pickups_; }
  int Transformations() const { return transformations_; }
  int Shots() const { return shots_; }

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
  GameObject* PickFoe(const GameObject& form, const GameObject* objective) const;
  void Fight(const GameObject& form, GameObject& foe, float realDelta);
  void FightFromTheAir(const GameObject& form, GameObject& foe, float realDelta);
  void Shoot(const GameObject& form, Vector3 toFoe);
  void Attack(KeyCode key);
  void CountDowns();
  void CountPickup();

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
  bool chaseClose_ = false;  // the pickup was within reach on the last frame
  std::vector<Ref<GameObject>> skipped_;
  Ref<GameObject> foe_;      // the foe it is fighting, if any
  std::vector<Ref<GameObject>> fought_;  // foes it has struck, counted once they are down
  float sinceAttack_ = 0;
  float sinceBlast_ = 0;
  float sinceShot_ = 0;
  bool flying_ = false;  // playing the dragon
  Ref<GameObject> throwingAt_;  // the dragon's foe, and how its fire balls have done
  int throwsAtFoe_ = 0;
  float circling_ = 0;
  float circleSide_ = 1;
  int combo_ = 0;
  int kills_ = 0;
  int pickups_ = 0;
  int transformations_ = 0;
  int shots_ = 0;
};

}  // namespace iron

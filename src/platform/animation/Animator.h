// Animator: plays an AnimatorController on one object. The game drives it through parameters
// and Play; once a frame (after the scheduled calls) it advances the state time, takes
// transitions, tells the states' behaviours about entries and exits, calls animation events
// by name on the object's scripts and runs the IK pass. Models are posed from Pose().
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Name.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace iron {

class AnimatorSystem;

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

class Animator : public Behaviour {
 public:
  // A goal the IK pass sets for the renderer: where a hand or foot should reach, and how much.
  struct IKGoal {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    float positionWeight = 0;
    float rotationWeight = 0;
  };

  float speed = 1;  // scales the time of every state and transition
  // Kept for the game to read and set; poses are procedural and carry no root motion.
  bool applyRootMotion = false;

  // Starts over with the controller's defaults; null plays nothing.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }

  // Parameters. An unknown name (or one of another type) is logged once and changes nothing.
  void SetBool(Name parameter, bool value);
  bool GetBool(Name parameter) const;
  void SetInteger(Name parameter, int value);
  int GetInteger(Name parameter) const;
  void SetFloat(Name parameter, float value);
  // Moves the value toward `value` as a critically damped spring that takes about `dampTime`
  // seconds; called once a frame with that frame's `deltaTime`.
  void SetFloat(Name parameter, float value, float dampTime, float deltaTime);
  float GetFloat(Name parameter) const;
  // A trigger stays set until a transition that tests it is taken, which clears it.
  void SetTrigger(Name parameter);
  void ResetTrigger(Name parameter);

  // Switches to the state in the next animation step, unless it is already the state playing
  // (or being blended toward): that one keeps running. An unknown name is logged.
  void Play(Name state);

  // Only the base layer (0) exists; other layers are logged and answer empty records.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;  // empty outside transitions
  bool IsInTransition(int layer) const;
  // One clip, or two while a transition blends (the state left first).
  std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
  int GetCurrentAnimatorClipInfoCount(int layer) const;
  AnimatorPose Pose() const;

  // IK goals, meant to be set in OnAnimatorIK.
  void SetIKPosition(AvatarIKGoal goal, Vector3 position);
  void SetIKRotation(AvatarIKGoal goal, Quaternion rotation);
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  void SetIKRotationWeight(AvatarIKGoal goal, float weight);
  Vector3 GetIKPosition(AvatarIKGoal goal) const { return Goal(goal).position; }
  Quaternion GetIKRotation(AvatarIKGoal goal) const { return Goal(goal).rotation; }
  float GetIKPositionWeight(AvatarIKGoal goal) const { return Goal(goal).positionWeight; }
  float GetIKRotationWeight(AvatarIKGoal goal) const { return Goal(goal).rotationWeight; }
  void SetLookAtPosition(Vector3 position) { lookAt_.position = position; }
  void SetLookAtWeight(float weight);
  const IKGoal& Goal(AvatarIKGoal goal) const;
  const IKGoal& LookAt() const { return lookAt_; }

  // This animator's instance of a state behaviour, or all of them.
  template <class T>
  T* GetBehaviour() const {
    for (const auto& list : run_.behaviours) {
      for (const auto& b : list) {
        if (auto* found = dynamic_cast<T*>(b.get())) return found;
      }
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetBehaviours() const {
    std::vector<T*> out;
    for (const auto& list : run_.behaviours) {
      for (const auto& b : list) {
        if (auto* found = dynamic_cast<T*>(b.get())) out.push_back(found);
      }
    }
    return out;
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimatorSystem;
  struct Playing {
    int state = -1;
    double time = 0;      // normalised
    double lastTime = 0;  // before the latest advance, for exit times on looping states
  };
  struct ParameterValue {
    float f = 0;
    int i = 0;
    bool b = false;
    float velocity = 0;  // of the damped SetFloat
  };
  // Playback and the behaviour instances: a copy starts over with instances of its own.
  struct Run {
    Playing current;
    Playing next;
    bool inTransition = false;
    float transitionElapsed = 0;
    float transitionDuration = 0;
    bool entered = false;
    int pendingPlay = -1;
    std::uint32_t epoch = 0;  // bumped when playback starts over, so call-ins can tell
    int systemSlot = -1;
    mutable bool warnedNoController = false;
    mutable bool warnedLayer = false;
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours;
    std::vector<std::unique_ptr<StateMachineBehaviour>> retired;  // replaced mid-call-in
    Run() = default;
    Run(const Run&) {}
    Run& operator=(const Run&) { return *this; }
  };

  // The frame's work, from AnimatorSystem.
  void Step(float deltaTime);
  bool EnterFirstState();
  bool ApplyPendingPlay();
  bool AdvanceState(Playing& playing, double step);
  bool AdvanceTransition(double step);
  void TakeTransitionIfDue();
  bool TransitionAllowed(const AnimatorController::TransitionData& t) const;
  bool ConditionHolds(const AnimatorController::ConditionData& c) const;
  bool ExitTimeReached(float exitTime) const;
  bool SwitchTo(int state);
  bool FireEvents(const AnimatorController::StateData& state, double from, double to);
  bool DeliverEvent(const AnimatorController::EventData& event);
  bool CallStateBehaviours(const Playing& playing, bool entering);
  void RunIKPass();
  bool StillPlaying(std::uint32_t epoch) const;

  void MakeBehaviours();
  void StartOver();
  const AnimatorController::StateData& StateAt(int index) const;
  AnimatorStateInfo InfoOf(const Playing& playing) const;
  Playing Current() const;
  bool BaseLayer(int layer) const;
  // Logged once per animator: one without a controller is usually a scene left unfinished.
  bool HasController(std::string_view use, Name name) const;
  // The index of a parameter of one of the two types, or -1 (logged once).
  int ParameterSlot(Name parameter, AnimatorControllerParameterType type,
                    AnimatorControllerParameterType alsoAccepted) const;
  IKGoal* MutableGoal(AvatarIKGoal goal);
  bool Finite(float value, const char* what) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<ParameterValue> parameters_;
  std::array<IKGoal, 4> goals_{};
  IKGoal lookAt_{};
  Run run_;
};

}  // namespace iron

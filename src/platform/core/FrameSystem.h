// A subsystem the frame drives at fixed points: physics on the fixed step, animators and
// agents after the scheduled calls, visibility before drawing. Scene systems belong to one
// scene and end with it; engine systems (input) live as long as the engine.
#pragma once

namespace iron {

class GameObject;

// One address per system class: how engines and scenes find their systems by type without
// comparing type names.
template <class S>
inline char kSystemKey = 0;  // not const, so no two can be folded into one

class FrameSystem {
 public:
  virtual ~FrameSystem() = default;

  // Within one step, systems run in ascending order.
  virtual int Order() const { return 0; }
  virtual void FrameStart() {}        // after time advances: input, pointer events
  virtual void FixedStep(float) {}    // after FixedUpdate: the physics step and its contacts
  virtual void AnimationStep() {}     // after scheduled calls: animators, agents, tweens
  virtual void VisibilityStep() {}    // after LateUpdate
  virtual void EndOfFrame() {}        // after pending destructions
  // An object of the system's scene moved to another layer (physics keeps layers for queries).
  virtual void LayerChanged(GameObject&) {}
  // A script was added to an object of the system's scene, or removed from it.
  virtual void ScriptsChanged(GameObject&) {}
  // Whether its VisibilityStep is the interface's layout, so a frame profile tells the two apart.
  virtual bool LaysOutInterface() const { return false; }
};

}  // namespace iron

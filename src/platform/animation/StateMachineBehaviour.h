// StateMachineBehaviour: game code attached to an animator state, told when the state is
// entered and left. A state holds factories, so every animator gets instances of its own.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/animation/AnimatorStateInfo.h"

namespace iron {

class Animator;

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;

  // Once, when the animator makes this instance (its object is active and all components
  // added so far are there to be found).
  virtual void Awake(Animator& /*animator*/) {}
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                            int /*layer*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                           int /*layer*/) {}
};

using StateBehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

// A factory that copies `prototype`, so a builder configures a behaviour once in data.
template <class B>
StateBehaviourFactory MakeStateBehaviour(B prototype = B{}) {
  static_assert(std::is_base_of_v<StateMachineBehaviour, B>,
                "state behaviours derive from StateMachineBehaviour");
  auto shared = std::make_shared<const B>(std::move(prototype));
  return
      [shared]() -> std::unique_ptr<StateMachineBehaviour> { return std::make_unique<B>(*shared); };
}

}  // namespace iron

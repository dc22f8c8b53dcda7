/*
 * Start sets a timer that calls OffGameObj by name; SetActiveFalse has the same effect without the
 * wait.
 */
#include "world/SetAcitveState.h"

namespace iron {

void SetAcitveState::Start() { Invoke("OffGameObj", time); }

void SetAcitveState::OffGameObj() { gameObject()->SetActive(false); }

void SetAcitveState::SetActiveFalse() { gameObject()->SetActive(false); }

const MethodTable& SetAcitveState::Methods() const {
  // The name given to Invoke in Start must stay the same as the entry here.
  static const MethodTable table{{Method<&SetAcitveState::OffGameObj>("OffGameObj"),
                                  Method<&SetAcitveState::SetActiveFalse>("SetActiveFalse")},
                                 &Script::Methods()};
  return table;
}

}  // namespace iron

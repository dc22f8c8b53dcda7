/*
 * Writes one log line per visibility callback and changes nothing in the scene.
 */
#include "world/ActiveDeactive.h"

#include "platform/services/Debug.h"

namespace iron {

void ActiveDeactive::OnBecameVisible() { Debug::Log("Visible"); }

void ActiveDeactive::OnBecameInvisible() { Debug::Log("Invisible"); }

}  // namespace iron

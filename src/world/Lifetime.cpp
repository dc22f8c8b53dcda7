/*
 * Schedules the removal once, in Start, so Time must be set before then.
 */
#include "world/Lifetime.h"

#include "platform/core/Scene.h"

namespace iron {

void Lifetime::Start() { Destroy(gameObject(), Time); }

}  // namespace iron

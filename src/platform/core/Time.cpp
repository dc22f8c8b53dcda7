/*
 * Points Time at the bound state, or at a fallback of its own when given null, so current_ can
 * always be dereferenced.
 */
#include "platform/core/Time.h"

#include <cmath>
#include <string>

#include "platform/services/Debug.h"

namespace iron {

namespace {
TimeState fallbackState;
}  // namespace

TimeState* Time::current_ = &fallbackState;

void Time::Bind(TimeState* state) { current_ = state != nullptr ? state : &fallbackState; }

void Time::SetTimeScale(float scale) {
  // NaN would pass the test for negative values, so finiteness is checked too.
  if (!std::isfinite(scale) || scale < 0) {
    Debug::LogError("Time scale must be a finite number of at least 0, not " +
                    std::to_string(scale));
    return;
  }
  state().timeScale = scale;
}

}  // namespace iron

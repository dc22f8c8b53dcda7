/*
 * Defines the skid-mark switch shared by all cars, initially on.
 */
#include "platform/packages/CarSettings.h"

namespace iron {

bool CarSettings::useSkidMarks = true;

}  // namespace iron

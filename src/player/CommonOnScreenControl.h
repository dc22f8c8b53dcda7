// Marks an object as one of the on-screen control panels; it carries nothing and does nothing.
#pragma once

#include "platform/core/Script.h"

namespace iron {

class CommonOnScreenControl : public Script {};

}  // namespace iron

// CarSettings: what every car shares. Skid marks can be switched off for all cars at once (a
// motorbike leaves none, and while one is ridden no car lays them).
#pragma once

namespace iron {

struct CarSettings {
  static bool useSkidMarks;
};

}  // namespace iron

// CityPalette: the shared materials of the city's streets, buildings and street furniture. One
// material per look, shared by every district, so the city's batches stay few.
#pragma once

#include <memory>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/render/Material.h"

namespace iron {

class CityPalette {
 public:
  enum Swatch {
    kAsphalt, kMarking, kPavement, kKerb, kGrass, kPath, kSoil,
    kFacadeCream, kFacadeBrick, kFacadeSlate, kFacadeSand, kFacadeTeal, kFacadeWhite,
    kGlassBlue, kGlassLit, kRoofTar, kRoofUnit,
    kTrunk, kLeaves, kLeavesDark, kMetal, kLampGlow, kWood, kBinGreen, kHydrant, kBarrier,
    kCarBlue, kCarWhite, kCarYellow, kCarGreen, kCarBlack,
    kHorizon,
    kSwatchCount
  };

  // The haze the city fades into at the horizon: the clear colour of cameras that look at it.
  static constexpr Color kSky = Color::Hex(0xa9c3dc);

  // The run's one material of that swatch.
  static const std::shared_ptr<Material>& Get(Swatch swatch);
};

}  // namespace iron

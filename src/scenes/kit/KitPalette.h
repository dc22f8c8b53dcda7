// The colours of the kit's models, as shared materials that last for the whole run: a colour
// the player buys for a body is set on the shared material and shows on every model that uses
// it, in every later scene too. Each material carries "_MainColor" (what the game paints) and
// "_Color".
#pragma once

#include <memory>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/render/Material.h"

namespace iron {

class KitPalette {
 public:
  // Names of the kit's materials.
  static constexpr std::string_view kRobotBody = "RobotBody";
  static constexpr std::string_view kRobotTrim = "RobotTrim";
  static constexpr std::string_view kRobotJoint = "RobotJoint";
  static constexpr std::string_view kEye = "Eye";
  static constexpr std::string_view kCarPaint = "CarPaint";
  static constexpr std::string_view kGlass = "Glass";
  static constexpr std::string_view kTyre = "Tyre";
  static constexpr std::string_view kLamp = "Lamp";
  static constexpr std::string_view kConcrete = "Concrete";
  static constexpr std::string_view kWindow = "Window";
  static constexpr std::string_view kRoof = "Roof";
  static constexpr std::string_view kShipHull = "ShipHull";
  static constexpr std::string_view kShipWing = "ShipWing";
  static constexpr std::string_view kEngineGlow = "EngineGlow";
  static constexpr std::string_view kGround = "Ground";
  static constexpr std::string_view kRoad = "Road";
  static constexpr std::string_view kHeavyBody = "VanguardBody";
  static constexpr std::string_view kDragonScale = "DragonScale";
  static constexpr std::string_view kDragonBelly = "DragonBelly";
  static constexpr std::string_view kDragonWing = "DragonWing";
  static constexpr std::string_view kDragonHorn = "DragonHorn";

  // The run's one material of that name; an unknown name is logged and gets a new grey one.
  static std::shared_ptr<Material> Get(std::string_view name);
  // A material of the given colour that no model shares (for a one-off prop).
  static std::shared_ptr<Material> Solid(std::string name, Color color);
  // The colour a named material starts with.
  static Color DefaultColor(std::string_view name);
};

}  // namespace iron

#include "scenes/kit/KitPalette.h"

#include <array>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/services/Debug.h"

namespace iron {

namespace {
struct Swatch {
  std::string_view name;
  Color color;
};

constexpr std::array<Swatch, 21> kSwatches{{
    {KitPalette::kRobotBody, Color::Hex(0x2f6fd6)},
    {KitPalette::kRobotTrim, Color::Hex(0xd8dde6)},
    {KitPalette::kRobotJoint, Color::Hex(0x3a3d44)},
    {KitPalette::kEye, Color::Hex(0x4dfcff)},
    {KitPalette::kCarPaint, Color::Hex(0xd23a2a)},
    {KitPalette::kGlass, Color::Hex(0x9fd4f2, 0.6f)},
    {KitPalette::kTyre, Color::Hex(0x1c1c1e)},
    {KitPalette::kLamp, Color::Hex(0xfff2b3)},
    {KitPalette::kConcrete, Color::Hex(0xa9a49a)},
    {KitPalette::kWindow, Color::Hex(0x5d7fa3)},
    {KitPalette::kRoof, Color::Hex(0x5a524c)},
    {KitPalette::kShipHull, Color::Hex(0x6b6f7a)},
    {KitPalette::kShipWing, Color::Hex(0x8a2be2)},
    {KitPalette::kEngineGlow, Color::Hex(0xff7a1a)},
    {KitPalette::kGround, Color::Hex(0x55804a)},
    {KitPalette::kRoad, Color::Hex(0x38393d)},
    {KitPalette::kHeavyBody, Color(0.45f, 0.5f, 0.42f, 1)},
    {KitPalette::kDragonScale, Color::Hex(0xb3262a)},
    {KitPalette::kDragonBelly, Color::Hex(0xe0b456)},
    {KitPalette::kDragonWing, Color::Hex(0x5e1420)},
    {KitPalette::kDragonHorn, Color::Hex(0xe8dfc8)},
}};

std::shared_ptr<Material> Make(std::string name, Color color) {
  auto m = std::make_shared<Material>(std::move(name));
  m->SetColor(Material::kMainColor, color);
  m->SetColor(Material::kColor, color);
  return m;
}

// The run's materials: made on first use and kept, as assets are.
struct Library {
  std::mutex lock;
  std::vector<std::shared_ptr<Material>> materials;
};

Library& TheLibrary() {
  static Library library;
  return library;
}
}  // namespace

Color KitPalette::DefaultColor(std::string_view name) {
  for (const Swatch& s : kSwatches) {
    if (s.name == name) return s.color;
  }
  return Color::gray();
}

std::shared_ptr<Material> KitPalette::Get(std::string_view name) {
  Library& library = TheLibrary();
  std::lock_guard guard(library.lock);
  for (const auto& m : library.materials) {
    if (m->name == name) return m;
  }
  bool known = false;
  for (const Swatch& s : kSwatches) known = known || s.name == name;
  if (!known) Debug::LogWarning("The kit has no material '" + std::string(name) + "'; using grey");
  library.materials.push_back(Make(std::string(name), DefaultColor(name)));
  return library.materials.back();
}

std::shared_ptr<Material> KitPalette::Solid(std::string name, Color color) {
  return Make(std::move(name), color);
}

}  // namespace iron

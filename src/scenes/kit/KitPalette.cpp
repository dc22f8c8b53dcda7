/*
 * Hands out named materials made from a fixed table of colours and surface values. A request
 * searches the materials already made and returns the same object again; a new name gets one built
 * from the table, or a grey one if the table lacks it, and that is kept for later requests. The
 * kept list is shared by all callers behind a lock.
 */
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
  Material::Surface surface;  // metallic, smoothness, emission
};

// Painted metal for bodies and hulls, chrome trim, glass that mirrors the sky, rubber that
// does not, and the parts that light up by themselves.
constexpr std::array<Swatch, 21> kSwatches{{
    {KitPalette::kRobotBody, Color::Hex(0x2f6fd6), {0.3f, 0.55f, 0}},
    {KitPalette::kRobotTrim, Color::Hex(0xd8dde6), {0.9f, 0.7f, 0}},
    {KitPalette::kRobotJoint, Color::Hex(0x3a3d44), {0.7f, 0.4f, 0}},
    {KitPalette::kEye, Color::Hex(0x4dfcff), {0, 0.5f, 1}},
    {KitPalette::kCarPaint, Color::Hex(0xd23a2a), {0.2f, 0.75f, 0}},
    {KitPalette::kGlass, Color::Hex(0x9fd4f2, 0.6f), {0, 0.95f, 0}},
    {KitPalette::kTyre, Color::Hex(0x1c1c1e), {0, 0.1f, 0}},
    {KitPalette::kLamp, Color::Hex(0xfff2b3), {0, 0.5f, 0.9f}},
    {KitPalette::kConcrete, Color::Hex(0xa9a49a), {}},
    {KitPalette::kWindow, Color::Hex(0x5d7fa3), {0.1f, 0.85f, 0}},
    {KitPalette::kRoof, Color::Hex(0x5a524c), {}},
    {KitPalette::kShipHull, Color::Hex(0x6b6f7a), {0.8f, 0.5f, 0}},
    {KitPalette::kShipWing, Color::Hex(0x8a2be2), {0.3f, 0.6f, 0}},
    {KitPalette::kEngineGlow, Color::Hex(0xff7a1a), {0, 0, 1}},
    {KitPalette::kGround, Color::Hex(0x55804a), {}},
    {KitPalette::kRoad, Color::Hex(0x38393d), {0, 0.1f, 0}},
    {KitPalette::kHeavyBody, Color(0.45f, 0.5f, 0.42f, 1), {0.3f, 0.55f, 0}},
    // Scales with a sheen, the belly duller, leathery wings, bone horns.
    {KitPalette::kDragonScale, Color::Hex(0xb3262a), {0.2f, 0.6f, 0}},
    {KitPalette::kDragonBelly, Color::Hex(0xe0b456), {0.1f, 0.4f, 0}},
    {KitPalette::kDragonWing, Color::Hex(0x5e1420), {0, 0.25f, 0}},
    {KitPalette::kDragonHorn, Color::Hex(0xe8dfc8), {0, 0.5f, 0}},
}};

// The pointer leads into the constant table, so it stays valid; null means an unknown name.
const Swatch* Find(std::string_view name) {
  for (const Swatch& s : kSwatches) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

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

// Built on the first call, so materials can be asked for while other files' statics are still
// being set up.
Library& TheLibrary() {
  static Library library;
  return library;
}
}  // namespace

// Reads the table and not the live material, so a repaint does not change the answer. It takes no
// lock, which lets Get call it while holding the mutex.
Color KitPalette::DefaultColor(std::string_view name) {
  const Swatch* swatch = Find(name);
  return swatch != nullptr ? swatch->color : Color::gray();
}

std::shared_ptr<Material> KitPalette::Get(std::string_view name) {
  Library& library = TheLibrary();
  // Held from the search to the insertion, so two threads asking for one new name cannot both add
  // it.
  std::lock_guard guard(library.lock);
  for (const auto& m : library.materials) {
    if (m->name == name) return m;
  }
  const Swatch* swatch = Find(name);
  if (swatch == nullptr) {
    Debug::LogWarning("The kit has no material '" + std::string(name) + "'; using grey");
  }
  library.materials.push_back(Make(std::string(name), DefaultColor(name)));
  if (swatch != nullptr) library.materials.back()->surface = swatch->surface;
  return library.materials.back();
}

// Never enters the library, so Get with the same name does not find it.
std::shared_ptr<Material> KitPalette::Solid(std::string name, Color color) {
  return Make(std::move(name), color);
}

}  // namespace iron

/*
 * Turns a fixed table of looks into materials the first time one is asked for, and hands out those
 * same materials from then on. The table is read by position, so its rows and the Swatch enum must
 * stay in the same order.
 */
#include "scenes/city/CityPalette.h"

#include <array>
#include <mutex>

#include "platform/math/Color.h"

namespace iron {

namespace {

// One row of the table. Swapping two rows still compiles, but gives both swatches the wrong look.
struct Look {
  const char* name;
  Color color;
  // Rows that leave this out get the default surface.
  Material::Surface surface{};  // metallic, smoothness, emission
};

constexpr Material::Surface kGlassy{0.2f, 0.9f, 0};
constexpr Material::Surface kCarPaint{0.2f, 0.7f, 0};
constexpr Material::Surface kGlowing{0, 0.3f, 0.9f};

// Matte stone, asphalt and plants; glass that mirrors the sky, bare metal, car paint, and the
// lit windows and lamp heads that shine by themselves.
constexpr std::array<Look, CityPalette::kSwatchCount> kLooks{{
    {"Asphalt", Color::Hex(0x2e3034), {0, 0.08f, 0}},
    {"Marking", Color::Hex(0xe8e4d8)},
    {"Pavement", Color::Hex(0x9a9890)},
    {"Kerb", Color::Hex(0x77766f)},
    {"Grass", Color::Hex(0x4f8a3c)},
    {"Path", Color::Hex(0xc2b08a)},
    {"Soil", Color::Hex(0x6b5238)},
    {"FacadeCream", Color::Hex(0xd9ccb0)},
    {"FacadeBrick", Color::Hex(0xa0553c)},
    {"FacadeSlate", Color::Hex(0x5f6873)},
    {"FacadeSand", Color::Hex(0xc9a66b)},
    {"FacadeTeal", Color::Hex(0x4f8c8a)},
    {"FacadeWhite", Color::Hex(0xe9ecef)},
    {"GlassBlue", Color::Hex(0x3d5f84), kGlassy},
    {"GlassLit", Color::Hex(0xf2d27a), {0, 0.6f, 0.7f}},
    {"RoofTar", Color::Hex(0x3b3836)},
    {"RoofUnit", Color::Hex(0x8d949b), {0.7f, 0.35f, 0}},
    {"Trunk", Color::Hex(0x5a3d26)},
    {"Leaves", Color::Hex(0x3f7d34)},
    {"LeavesDark", Color::Hex(0x2d5e2a)},
    {"Metal", Color::Hex(0x4a4f55), {0.8f, 0.5f, 0}},
    {"LampGlow", Color::Hex(0xfff0b8), kGlowing},
    {"Wood", Color::Hex(0x8a5a32)},
    {"BinGreen", Color::Hex(0x2f6b3f), {0.3f, 0.4f, 0}},
    {"Hydrant", Color::Hex(0xc8322a), {0.2f, 0.5f, 0}},
    {"Barrier", Color::Hex(0xd6d2c4)},
    {"CarBlue", Color::Hex(0x2c5aa0), kCarPaint},
    {"CarWhite", Color::Hex(0xe6e6e2), kCarPaint},
    {"CarYellow", Color::Hex(0xe0b23a), kCarPaint},
    {"CarGreen", Color::Hex(0x3f7a52), kCarPaint},
    {"CarBlack", Color::Hex(0x26272b), kCarPaint},
    {"Horizon", Color::Hex(0x93a6ba)},
}};

}  // namespace

const std::shared_ptr<Material>& CityPalette::Get(Swatch swatch) {
  static std::once_flag made;
  static std::array<std::shared_ptr<Material>, kSwatchCount> materials;
  // The first call makes every material; other threads calling meanwhile wait until the array is
  // full, so none sees an empty entry.
  std::call_once(made, [] {
    for (std::size_t i = 0; i < kLooks.size(); ++i) {
      auto m = std::make_shared<Material>(std::string("City") + kLooks[i].name);
      // The colour is stored under both keys, so a look is the same whichever one is read.
      m->SetColor(Material::kMainColor, kLooks[i].color);
      m->SetColor(Material::kColor, kLooks[i].color);
      m->surface = kLooks[i].surface;
      materials[i] = std::move(m);
    }
  });
  // The swatch is a plain index, so kSwatchCount itself is out of range. Changing a returned
  // material changes everything that shares it.
  return materials[static_cast<std::size_t>(swatch)];
}

}  // namespace iron

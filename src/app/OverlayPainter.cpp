/*
 * Draws world-space bars and the round radar as flat shapes through the UI renderer. PaintBars
 * takes its bars from the scene's registry and draws straight into the renderer it is given.
 * PaintRadar stores its renderer in ui_ for the length of the call, because Disc, Ring, Marker and
 * Blip draw through that pointer. Later shapes cover earlier ones, so the order of the calls
 * decides what stays visible. Both paints reset their count before they can return early, so a
 * skipped paint reports zero.
 */
#include "app/OverlayPainter.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Mathf.h"
#include "platform/packages/OverlayRegistry.h"
#include "platform/packages/WorldSpaceBar.h"

namespace iron {

namespace {

constexpr float kTau = 6.2831853f;
constexpr Color kRadarBack(0.04f, 0.08f, 0.10f, 0.62f);
constexpr Color kRadarRim(0.55f, 0.85f, 0.95f, 0.85f);
constexpr Color kRadarGrid(0.55f, 0.85f, 0.95f, 0.25f);
constexpr Color kPlayer(0.35f, 0.95f, 1.0f, 1);
constexpr Color kEnemy(1.0f, 0.22f, 0.18f, 1);
constexpr Color kShip(1.0f, 0.6f, 0.1f, 1);
constexpr Color kPickup(1.0f, 0.9f, 0.2f, 1);
constexpr Color kObjective(0.3f, 1.0f, 0.4f, 1);
constexpr Color kVehicle(0.85f, 0.95f, 0.85f, 1);
constexpr Color kOutline(0, 0, 0, 0.8f);

// Rotates by the negated angle because a positive mathematical angle runs counterclockwise with y
// up: (0, 1) turned by 90 degrees becomes (1, 0).
Vector2 Turned(Vector2 v, float degreesClockwise) {
  const float a = -degreesClockwise * Mathf::Deg2Rad;
  const float c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

void OverlayPainter::PaintBars(Scene& scene, UiRenderer& ui) {
  bars_ = 0;
  const OverlayRegistry* registry = scene.FindSystem<OverlayRegistry>();
  if (registry == nullptr) return;
  for (const Ref<WorldSpaceBar>& ref : registry->Bars()) {
    const WorldSpaceBar* bar = ref.get();
    if (bar == nullptr || !bar->Drawn() || !bar->IsActiveAndEnabled()) continue;
    const RectTransform::Rect& r = bar->ScreenRect();
    // The border is 15% of the bar's height but at least one unit: a height of 20 gives 3, a
    // height of 4 gives 1 instead of 0.6.
    const float edge = std::max(1.0f, r.height * 0.15f);
    ui.Solid({r.x - edge, r.y - edge, r.width + 2 * edge, r.height + 2 * edge}, kOutline);
    ui.Solid({r.x, r.y, r.width, r.height}, bar->backColor);
    // The clamp keeps a fill below 0 or above 1 from drawing outside the background.
    ui.Solid({r.x, r.y, r.width * Mathf::Clamp01(bar->fill), r.height}, bar->fillColor);
    ++bars_;
  }
}

// Needs ui_ set. It reuses points_, so the corners of an earlier shape are gone after this call.
void OverlayPainter::Disc(Vector2 centre, float radius, Color color, int segments) {
  points_.clear();
  for (int i = 0; i < segments; ++i) {
    const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
    points_.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
  ui_->Fan(points_.data(), nullptr, static_cast<int>(points_.size()), color, 0);
}

// The given radius is the outer edge and the thickness grows inward. The band is built from
// separate quads, since one fan over the whole outline would fill the hole.
void OverlayPainter::Ring(Vector2 centre, float radius, float thickness, Color color) {
  constexpr int kSegments = 48;
  const float inner = radius - thickness;
  for (int i = 0; i < kSegments; ++i) {
    const float a0 = kTau * static_cast<float>(i) / kSegments;
    const float a1 = kTau * static_cast<float>(i + 1) / kSegments;
    const Vector2 quad[4] = {{centre.x + inner * std::cos(a0), centre.y + inner * std::sin(a0)},
                             {centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0)},
                             {centre.x + radius * std::cos(a1), centre.y + radius * std::sin(a1)},
                             {centre.x + inner * std::cos(a1), centre.y + inner * std::sin(a1)}};
    ui_->Fan(quad, nullptr, 4, color, 0);
  }
}

void OverlayPainter::Marker(Vector2 centre, float size, float heading, int corners, Color color) {
  points_.clear();
  if (corners == 3) {
    // An arrow head: long nose, short notched tail.
    const Vector2 shape[4] = {
        {0, size}, {size * 0.7f, -size * 0.7f}, {0, -size * 0.35f}, {-size * 0.7f, -size * 0.7f}};
    // Drawn as two triangles so the notch stays concave.
    for (int half = 0; half < 2; ++half) {
      // The first half takes the right tail corner and the second the left; both share the edge
      // from nose to notch.
      const Vector2 tri[3] = {shape[0], shape[half == 0 ? 1 : 3], shape[2]};
      Vector2 at[3];
      for (int i = 0; i < 3; ++i) {
        const Vector2 t = Turned(tri[i], heading);
        at[i] = {centre.x + t.x, centre.y + t.y};
      }
      ui_->Fan(at, nullptr, 3, color, 0);
    }
    return;
  }
  // Corner 0 points straight up before the turn. Four corners at size 10 give (0, 10), (10, 0),
  // (0, -10) and (-10, 0), a diamond.
  for (int i = 0; i < corners; ++i) {
    const float a = kTau * static_cast<float>(i) / static_cast<float>(corners);
    const Vector2 t = Turned({std::sin(a) * size, std::cos(a) * size}, heading);
    points_.push_back({centre.x + t.x, centre.y + t.y});
  }
  ui_->Fan(points_.data(), nullptr, corners, color, 0);
}

void OverlayPainter::Blip(const MiniMap::Blip& blip, Vector2 at, float size) {
  // Blips held at the rim shrink to three quarters, which sets them apart from those at their true
  // place.
  const float s = blip.atRim ? size * 0.75f : size;
  switch (blip.kind) {
    case MiniMapItem::Kind::Player: Marker(at, s * 1.1f, blip.heading, 3, kPlayer); break;
    case MiniMapItem::Kind::Enemy:
      // The larger dark shape goes first, so what the coloured one leaves uncovered shows as an
      // outline; objectives and vehicles work the same way.
      Disc(at, s * 0.85f, kOutline, 12);
      Disc(at, s * 0.65f, kEnemy, 12);
      break;
    case MiniMapItem::Kind::Ship: Marker(at, s * 1.15f, blip.heading, 3, kShip); break;
    case MiniMapItem::Kind::Pickup: Marker(at, s * 0.6f, 0, 4, kPickup); break;
    case MiniMapItem::Kind::Objective:
      Marker(at, s * 1.1f, 0, 4, kOutline);
      Marker(at, s * 0.85f, 0, 4, kObjective);
      break;
    case MiniMapItem::Kind::Vehicle:
      Marker(at, s * 1.2f, blip.heading, 4, kOutline);
      Marker(at, s * 0.95f, blip.heading, 4, kVehicle);
      break;
  }
}

void OverlayPainter::PaintRadar(Scene& scene, UiRenderer& ui, int width, int height) {
  blips_ = 0;
  const MiniMap* map = MiniMap::Instance.get();
  // There is one map instance for the program, so it must be checked to belong to the scene being
  // painted.
  if (map == nullptr || map->gameObject()->scene() != &scene || !map->IsActiveAndEnabled() ||
      !map->Drawn()) {
    return;
  }
  ui_ = &ui;
  const MiniMap::Placement place = map->ScreenPlacement(width, height);
  const float r = place.radius;
  const Vector2 c = place.centre;
  Disc(c, r, kRadarBack, 48);
  Ring(c, r * 0.5f, std::max(1.0f, r * 0.01f), kRadarGrid);
  ui.Solid({c.x - r * 0.9f, c.y - 0.5f, r * 1.8f, 1}, kRadarGrid);
  ui.Solid({c.x - 0.5f, c.y - r * 0.9f, 1, r * 1.8f}, kRadarGrid);
  // North on the rim, so a turning radar still tells the way.
  const float north = map->rotateWithTarget ? -map->Heading() : 0;
  const Vector2 n = Turned({0, r * 0.86f}, north);
  const float letter = std::max(10.0f, r * 0.14f);
  ui.Text("N", letter, {c.x + n.x - letter, c.y + n.y - letter, 2 * letter, 2 * letter},
          TextPlacement{1, 1, false}, kRadarRim);
  const float icon = std::max(4.0f, r * 0.065f);
  // Pulls blips in so their icons keep clear of the rim. With a radius of 100 the icon is 6.5 and
  // the reach 92.2, so a blip at position (1, 0) is drawn 92.2 right of the centre.
  const float reach = r - icon * 1.2f;
  for (const MiniMap::Blip& blip : map->Blips()) {
    Blip(blip, {c.x + blip.position.x * reach, c.y + blip.position.y * reach}, icon);
    ++blips_;
  }
  // Drawn after the blips so that none hides the target's arrow. On a turning map it stays
  // pointing up, because the map carries the heading instead.
  Marker(c, icon * 1.3f, map->rotateWithTarget ? 0 : map->Heading(), 3, kPlayer);
  Ring(c, r, std::max(2.0f, r * 0.025f), kRadarRim);
  ui_ = nullptr;
}

}  // namespace iron

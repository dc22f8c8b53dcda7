// What the front end draws over the world: the mini-map's blips around its target (hidden,
// inactive and far pickups left off, far enemies on the rim, turned with the target) and the
// world-space bars placed where the main camera sees their targets.
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/Scene.h"
#include "platform/packages/MiniMap.h"
#include "platform/packages/MiniMapItem.h"
#include "platform/packages/WorldSpaceBar.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "support/EngineFixture.h"

namespace iron::testing {
namespace {

using Kind = MiniMapItem::Kind;

// The player stands at the origin facing +z with the map centred on it. A blip's position is the
// item's horizontal offset from the target divided by the range, with x to the right and y ahead,
// so length 1 is the rim.
class MiniMapTest : public EngineTest {
 protected:
  MiniMapTest() {
    player = scene().CreateGameObject("Player");
    // The target carries an item of its own, which lets a test check that it gets no blip.
    player->AddComponent<MiniMapItem>()->kind = Kind::Player;
    map = scene().CreateGameObject("MiniMap")->AddComponent<MiniMap>();
    map->target = player->transform();
    map->range = 80;
  }

  // The tests step once after placing items and before reading blips, because the map's list is
  // brought up to date by a frame.
  MiniMapItem* Item(const char* name, Kind kind, Vector3 at) {
    GameObject* go = scene().CreateGameObject(name);
    go->transform()->SetPosition(at);
    auto* item = go->AddComponent<MiniMapItem>();
    item->kind = kind;
    return item;
  }

  // The blips of one kind, after a frame.
  std::vector<MiniMap::Blip> Blips(Kind kind) {
    // Filtering by kind makes index 0 mean the first blip of that kind, whatever else is on the
    // map. The result may be empty, so check its size before indexing.
    std::vector<MiniMap::Blip> out;
    for (const MiniMap::Blip& b : map->Blips()) {
      if (b.kind == kind) out.push_back(b);
    }
    return out;
  }

  GameObject* player = nullptr;
  MiniMap* map = nullptr;
};

TEST_F(MiniMapTest, PlacesItemsAroundTheTargetWithItsHeadingUp) {
  // The height of 5 plays no part: the blip's y is 40 / 80 = 0.5.
  Item("Ahead", Kind::Enemy, {0, 5, 40});
  Item("Right", Kind::Pickup, {20, 0, 0});
  Step();
  ASSERT_TRUE(map->Drawn());
  EXPECT_EQ(MiniMap::Instance.get(), map);
  EXPECT_TRUE(Blips(Kind::Player).empty());  // the target is the arrow in the middle
  ASSERT_EQ(Blips(Kind::Enemy).size(), 1u);
  EXPECT_NEAR(Blips(Kind::Enemy)[0].position.x, 0, 1e-5f);
  EXPECT_NEAR(Blips(Kind::Enemy)[0].position.y, 0.5f, 1e-5f);
  ASSERT_EQ(Blips(Kind::Pickup).size(), 1u);
  EXPECT_NEAR(Blips(Kind::Pickup)[0].position.x, 0.25f, 1e-5f);

  // Forward is now +x and right is -z. The pickup 20 m along +x gets y = 20 / 80 = 0.25, and the
  // enemy 40 m along +z gets x = -40 / 80 = -0.5.
  player->transform()->SetEulerAngles({0, 90, 0});  // now facing the pickup
  Step();
  EXPECT_NEAR(Blips(Kind::Pickup)[0].position.x, 0, 1e-5f);
  EXPECT_NEAR(Blips(Kind::Pickup)[0].position.y, 0.25f, 1e-5f);
  EXPECT_NEAR(Blips(Kind::Enemy)[0].position.x, -0.5f, 1e-5f);  // ahead is now on the left
  // The player still faces +x, but with turning off +z is up again and the enemy returns to y 0.5.
  map->rotateWithTarget = false;
  Step();
  EXPECT_NEAR(Blips(Kind::Enemy)[0].position.y, 0.5f, 1e-5f);
}

TEST_F(MiniMapTest, HiddenAndInactiveItemsAreNotDrawnUntilShownAgain) {
  MiniMapItem* enemy = Item("Enemy", Kind::Enemy, {0, 0, 10});
  MiniMapItem* ship = Item("Ship", Kind::Ship, {10, 0, 0});
  // Two separate ways off the map are tried together: a flag on the item, and an inactive object
  // whose item was never hidden.
  enemy->Hide();
  ship->gameObject()->SetActive(false);
  Step();
  EXPECT_FALSE(enemy->IsShown());
  EXPECT_TRUE(Blips(Kind::Enemy).empty());
  EXPECT_TRUE(Blips(Kind::Ship).empty());
  enemy->Show();
  ship->gameObject()->SetActive(true);
  Step();
  EXPECT_EQ(Blips(Kind::Enemy).size(), 1u);
  EXPECT_EQ(Blips(Kind::Ship).size(), 1u);
  // The object is gone before the next frame starts, so the map must not draw from an item it saw
  // a frame earlier.
  scene().DestroyImmediate(*enemy->gameObject());
  Step();
  EXPECT_TRUE(Blips(Kind::Enemy).empty());
}

TEST_F(MiniMapTest, FarThreatsSitOnTheRimAndFarPickupsAreLeftOff) {
  // All three lie beyond the range of 80. Unclamped, the ship would be at y = 400 / 80 = 5 and the
  // objective at x = -300 / 80 = -3.75; both are pulled in to length 1 with their direction kept.
  Item("FarShip", Kind::Ship, {0, 0, 400});
  Item("FarObjective", Kind::Objective, {-300, 0, 0});
  Item("FarCoin", Kind::Pickup, {0, 0, -200});
  Step();
  ASSERT_EQ(Blips(Kind::Ship).size(), 1u);
  EXPECT_TRUE(Blips(Kind::Ship)[0].atRim);
  EXPECT_NEAR(Blips(Kind::Ship)[0].position.y, 1, 1e-5f);
  ASSERT_EQ(Blips(Kind::Objective).size(), 1u);
  EXPECT_NEAR(Blips(Kind::Objective)[0].position.x, -1, 1e-5f);
  EXPECT_TRUE(Blips(Kind::Pickup).empty());
}

TEST_F(MiniMapTest, WithoutATargetThereIsNoRadarAndOneLogLine) {
  Item("Enemy", Kind::Enemy, {0, 0, 10});
  map->target = nullptr;
  // Several frames, so that a line logged every frame would be counted more than once.
  Step(3);
  EXPECT_FALSE(map->Drawn());
  EXPECT_TRUE(map->Blips().empty());
  EXPECT_EQ(log.Count("MiniMap on \"MiniMap\" has no target"), 1u);
}

TEST_F(MiniMapTest, SitsInItsCornerScaledWithTheScreen) {
  map->diameter = 200;
  map->margin = 20;
  map->corner = MiniMap::Corner::TopRight;
  // At a height of 1080 the sizes hold as given: the radius is 200 / 2 = 100 and the centre lies
  // 100 + 20 = 120 in from both edges. Screen y grows upwards, so the top corner is 1080 - 120.
  const MiniMap::Placement p = map->ScreenPlacement(1920, 1080);
  EXPECT_EQ(p.radius, 100);
  EXPECT_EQ(p.centre.x, 1920 - 120);
  EXPECT_EQ(p.centre.y, 1080 - 120);
  map->corner = MiniMap::Corner::BottomLeft;
  // The scale is 540 / 1080 = 0.5, and it applies to the margin as well: 50 + 10 = 60 from each
  // edge.
  const MiniMap::Placement half = map->ScreenPlacement(960, 540);
  EXPECT_EQ(half.radius, 50);
  EXPECT_EQ(half.centre.x, 60);
  EXPECT_EQ(half.centre.y, 60);
}

class WorldSpaceBarTest : public EngineTest {
 protected:
  WorldSpaceBarTest() {
    GameObject* eye = scene().CreateGameObject("Main Camera");
    eye->SetTag("MainCamera");
    camera = eye->AddComponent<Camera>();
    enemy = scene().CreateGameObject("Enemy")->transform();
    bar = scene().CreateGameObject("HealthBar")->AddComponent<WorldSpaceBar>();
    bar->target = enemy;
    // Lifts the bar's point 2 m above its target, so an enemy at y -2 puts it level with the
    // camera at the origin.
    bar->offset = {0, 2, 0};
  }
  Camera* camera = nullptr;
  Transform* enemy = nullptr;
  WorldSpaceBar* bar = nullptr;
};

struct BarCase {
  const char* name;
  // Where the target stands, not the bar. Every case uses y -2 to cancel the offset, so only x and
  // z decide.
  Vector3 enemyAt;
  bool drawn;
};

class WorldSpaceBarPlacementTest : public WorldSpaceBarTest,
                                   public ::testing::WithParamInterface<BarCase> {};

TEST_P(WorldSpaceBarPlacementTest, DrawnOnlyWhereTheCameraSeesIt) {
  enemy->SetPosition(GetParam().enemyAt);
  Step();
  EXPECT_EQ(bar->Drawn(), GetParam().drawn) << GetParam().name;
}

// Behind and beside give a depth of -10 and 0, where dividing by depth would mirror the point or
// fail. At x 200 and depth 10 the point is about 87 degrees off the view axis. The last case is
// straight ahead, so distance alone rules it out.
INSTANTIATE_TEST_SUITE_P(Cases, WorldSpaceBarPlacementTest,
                         ::testing::Values(BarCase{"InFront", {0, -2, 10}, true},
                                           BarCase{"BehindTheCamera", {0, -2, -10}, false},
                                           BarCase{"BesideTheCamera", {10, -2, 0}, false},
                                           BarCase{"FarOffToTheSide", {200, -2, 10}, false},
                                           BarCase{"TooFarAway", {0, -2, 500}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldSpaceBarTest, SitsOverTheTargetAndFollowsTheCameraOfThisFrame) {
  enemy->SetPosition({0, -2, 10});  // the bar's point is straight ahead
  Step();
  ASSERT_TRUE(bar->Drawn());
  const RectTransform::Rect& r = bar->ScreenRect();
  EXPECT_NEAR(r.Center().x, Screen::width() / 2.0f, 0.5f);
  EXPECT_NEAR(r.Center().y, Screen::height() / 2.0f, 0.5f);
  // The bar's size is meant for a screen 1080 high and shrinks or grows with the real height.
  EXPECT_NEAR(r.height, bar->size.y * Screen::height() / 1080.0f, 1e-3f);
  // A single step follows, so a bar placed from the previous frame's camera would still be drawn.
  camera->transform()->SetEulerAngles({0, 180, 0});  // the camera turns away
  Step();
  EXPECT_FALSE(bar->Drawn());
  // The camera faces the target again below, so only the inactive object can keep the bar from
  // being drawn.
  bar->gameObject()->SetActive(false);
  camera->transform()->SetEulerAngles({0, 0, 0});
  Step();
  EXPECT_FALSE(bar->Drawn());
}

TEST_F(WorldSpaceBarTest, FillIsClampedAndANaNKeepsTheLastFill) {
  bar->SetFill(0.4f);
  // NaN fails every ordered comparison, so a plain clamp may let it through; it has to be caught
  // separately, and the 0.4 stays.
  bar->SetFill(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(bar->fill, 0.4f);
  bar->SetFill(3);
  EXPECT_EQ(bar->fill, 1);
  bar->SetFill(-1);
  EXPECT_EQ(bar->fill, 0);
  EXPECT_EQ(log.Count("WorldSpaceBar on \"HealthBar\" was given a fill that is not a number"), 1u);
}

}  // namespace
}  // namespace iron::testing

// The form gun and its round: the crosshair colour by what the screen centre is on, one shot
// per press of its button (a desktop key through touch input), a round at the gun's full speed that still hits a thin target, and
// what a hit does by the target's tag and the round's mask.
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/packages/TouchInput.h"
#include "platform/packages/TrafficCar.h"
#include "platform/packages/WeaponsFixture.h"
#include "weapons/GunProjectile.h"
#include "weapons/ProjectileGun.h"
#include "weapons/VirtualInput.h"

namespace iron::testing {
namespace {

// Each test builds a gun and a round template, aims at a target on the z axis and fires, either
// through Fire directly or by setting a touch button. Frames are then stepped so the round can
// travel, and the result is read from the damage recorded on the target. The crosshair test is the
// exception, as it only asks a static function for a colour. Button state is static and outlives
// the scene, so it is cleared before and after each test.
class ProjectileGunTest : public WeaponsTest {
 protected:
  ProjectileGunTest() { VirtualInput::Clear(); }
  ~ProjectileGunTest() override { VirtualInput::Clear(); }

  // The default mask ~0 has every bit set and so leaves no layer out; the mask test passes a
  // single layer bit or 0 instead. Speed is left at the gun's own default, which the full-speed
  // test relies on.
  ProjectileGun* Gun(std::int32_t mask = ~0) {
    GameObject* round = scene().CreateTemplate("Round");
    auto* projectile = round->AddComponent<GunProjectile>();
    projectile->_Mask = mask;
    projectile->colliderRadius = 0.05f;
    GameObject* mount = scene().CreateGameObject("Gun Mount");
    auto* gun = mount->AddComponent<ProjectileGun>();
    gun->projectiles.emplace_back(round);
    gun->rate = 50;
    gun->IsPlayer = false;
    return gun;
  }
  // A thin target ahead on +z with its tag on the root.
  GameObject* TaggedTarget(const char* tag, float z) {
    GameObject* target = Target({0, 0, z});
    target->SetTag(tag);
    return target;
  }
};

TEST_F(ProjectileGunTest, RedOverWhatCanBeShotGreenOverTheRest) {
  struct Case {
    const char* tag;  // null: nothing under the centre
    Color expected;
  };
  // The lower-case "enemy" row shows that tags are compared with their case.
  const Case cases[] = {
      {"SpaceShip", Color::red()}, {"Enemy", Color::red()},    {"TrafficCar", Color::red()},
      {"Player", Color::green()},  {"Ground", Color::green()}, {"Untagged", Color::green()},
      {"enemy", Color::green()},   {nullptr, Color::green()},
  };
  for (const Case& c : cases) {
    // The null row has no object to create or tag, so it is answered before the code that needs
    // one.
    if (c.tag == nullptr) {
      EXPECT_EQ(ProjectileGun::CrosshairColour(nullptr), c.expected) << "nothing";
      continue;
    }
    GameObject* object = scene().CreateGameObject(c.tag);
    object->SetTag(c.tag);
    EXPECT_EQ(ProjectileGun::CrosshairColour(object), c.expected) << c.tag;
  }
}

TEST_F(ProjectileGunTest, AShotAtFullSpeedHitsAThinTarget) {
  ProjectileGun* gun = Gun();
  // Gun() never sets the speed, so this pins the default. At 500 units a second a round covers 10
  // units in 0.02 s, enough to jump over a thin target if only its end positions were tested.
  ASSERT_EQ(gun->speed, 500);
  GameObject* target = TaggedTarget("Enemy", 37);
  gun->AimAt({0, 0, 37});
  ASSERT_TRUE(gun->Fire());
  Step(10);
  EXPECT_EQ(DamageOf(target), std::vector<float>{GunProjectile::kDamage});
}

// The button is held for 20 steps each time, so a gun that kept firing while held would record
// more than two hits. The step after the release lets it be seen before the second press.
TEST_F(ProjectileGunTest, FiresOncePerPressOfItsButton) {
  ProjectileGun* gun = Gun();
  GameObject* target = TaggedTarget("Enemy", 30);
  gun->AimAt({0, 0, 30});
  Step();
  TouchInput::SetButtonDown("Gun");
  Step(20);
  TouchInput::SetButtonUp("Gun");
  Step();
  TouchInput::SetButtonDown("Gun");
  Step(20);
  EXPECT_EQ(DamageOf(target).size(), 2u);
}

TEST_F(ProjectileGunTest, AShotgunListensToItsOwnButtonOnly) {
  ProjectileGun* gun = Gun();
  gun->gameObject()->SetTag("Shotgun");
  GameObject* target = TaggedTarget("Enemy", 30);
  gun->AimAt({0, 0, 30});
  Step();
  TouchInput::SetButtonDown("Gun");
  Step(20);
  EXPECT_TRUE(DamageOf(target).empty());
  // "Gun" is still held here, so the single hit must come from this button alone.
  TouchInput::SetButtonDown("Shootgun");
  Step(20);
  EXPECT_EQ(DamageOf(target).size(), 1u);
}

TEST_F(ProjectileGunTest, AHitHurtsShipsAndEnemiesOnTheMaskOnly) {
  struct Case {
    const char* tag;
    bool onMask;
    bool hurt;
  };
  // The third row has the right tag but no mask bit, and the last two have the bit but the wrong
  // tag, so neither condition is enough by itself.
  const Case cases[] = {
      {"Enemy", true, true},   {"SpaceShip", true, true}, {"Enemy", false, false},
      {"Player", true, false}, {"Props", true, false},
  };
  for (const Case& c : cases) {
    ProjectileGun* gun = Gun(c.onMask ? 1 << kEnemyLayer : 0);
    GameObject* target = TaggedTarget(c.tag, 20);
    gun->AimAt({0, 0, 20});
    // Asserted for the harmless rows too, otherwise a shot that never left would look like a hit
    // that did no damage.
    ASSERT_TRUE(gun->Fire());
    Step(10);
    EXPECT_EQ(!DamageOf(target).empty(), c.hurt) << c.tag << (c.onMask ? " on" : " off");
    // The next row puts its target in the same place, so this one has to be gone before that shot.
    Destroy(gun->gameObject());
    Destroy(target);
    Step();
  }
}

TEST_F(ProjectileGunTest, AHitCrashesATrafficCar) {
  ProjectileGun* gun = Gun();
  GameObject* car = TaggedTarget("TrafficCar", 25);
  auto* traffic = car->AddComponent<TrafficCar>();
  gun->AimAt({0, 0, 25});
  ASSERT_TRUE(gun->Fire());
  Step(10);
  EXPECT_TRUE(traffic->crashed);
  EXPECT_TRUE(DamageOf(car).empty());
}

}  // namespace
}  // namespace iron::testing

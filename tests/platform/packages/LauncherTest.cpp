// The launcher's rate, ammunition, muzzles, aiming and pool, with its bad settings; the turret
// aiming component; the weapon switcher.
#include <gtest/gtest.h>

#include "WeaponsFixture.h"
#include "platform/packages/Launcher.h"
#include "platform/packages/TurretAim.h"
#include "platform/packages/WeaponSwitcher.h"
#include "support/VectorExpect.h"

namespace iron::testing {
namespace {

// Writes down where each shot left, through the hook a game's launcher extends.
class RecordingLauncher final : public Launcher {
 public:
  // In firing order, and added to until the test clears it, so shots from several triggers can
  // pile up here.
  std::vector<float> muzzleX;

 protected:
  // Called once per shot, so a volley from two muzzles leaves two entries. The position is read at
  // launch, while it is still that of the muzzle.
  void OnFired(GameObject& shot) override { muzzleX.push_back(shot.transform()->Position().x); }
};

class LauncherTest : public WeaponsTest {
 protected:
  // The launcher type is a parameter so that a test can put in RecordingLauncher and still get the
  // same settings. With no muzzles asked for, the list stays empty and the launcher has to fire
  // without one.
  template <class L = Launcher>
  L* MakeLauncher(int muzzleCount = 0) {
    GameObject* gun = scene().CreateGameObject("Gun");
    L* launcher = gun->AddComponent<L>();
    launcher->projectile = ShotTemplate(false);
    launcher->speed = 200;
    launcher->rate = 5;
    for (int i = 0; i < muzzleCount; ++i) {
      GameObject* muzzle = scene().CreateGameObject("Muzzle", gun->transform());
      // Muzzle i sits at x = i, so the x of a shot tells which muzzle it left.
      muzzle->transform()->SetLocalPosition({i * 1.0f, 0, 1});
      launcher->muzzles.emplace_back(muzzle->transform());
    }
    return launcher;
  }
  // Presses the trigger on every frame for `frames` frames; returns the shots fired.
  int Hold(Launcher* launcher, int frames) {
    int fired = 0;
    for (int i = 0; i < frames; ++i) {
      // Fires before stepping, so the first shot goes on frame 0. What is counted is successful
      // triggers: a volley would add one, however many shots it sent.
      fired += launcher->Fire() ? 1 : 0;
      Step();
    }
    return fired;
  }
};

struct RateCase {
  float rate;
  int framesHeld;  // of 0.02 s
  int expectedShots;
};

class LauncherRateTest : public LauncherTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(LauncherRateTest, FiresAtMostRateShotsASecond) {
  Launcher* launcher = MakeLauncher();
  launcher->rate = GetParam().rate;
  EXPECT_EQ(Hold(launcher, GetParam().framesHeld), GetParam().expectedShots);
}

// At 0.02 s a frame, a rate of 5 allows a shot every 10 frames: 0, 10, 20, 30 and 40, so five in
// 50 frames. A rate of 0.5 needs 100 frames between shots, so 150 frames give two, at 0 and 100.
INSTANTIATE_TEST_SUITE_P(Cases, LauncherRateTest,
                         ::testing::Values(RateCase{5, 50, 5}, RateCase{2, 50, 2},
                                           RateCase{50, 10, 10}, RateCase{0.5f, 150, 2}));

TEST_F(LauncherTest, StopsWhenTheAmmunitionRunsOut) {
  Launcher* launcher = MakeLauncher();
  launcher->ammo = 3;
  // 100 frames at a rate of 5 would allow ten shots, so it is the ammunition that stops it at
  // three.
  EXPECT_EQ(Hold(launcher, 100), 3);
  EXPECT_EQ(launcher->ammo, 0);
  EXPECT_FALSE(launcher->CanFire());
}

struct MuzzleCase {
  const char* name;
  bool volley;
  // Chosen so that the second trigger uses up the last round. A volley of two from three rounds
  // leaves one, which goes out of the first muzzle alone.
  int ammo;
  std::vector<float> firstTrigger, secondTrigger;  // muzzle x of each shot
};

class LauncherMuzzleTest : public LauncherTest, public ::testing::WithParamInterface<MuzzleCase> {};

TEST_P(LauncherMuzzleTest, MuzzlesTakeTurnsOrFireTogether) {
  const MuzzleCase& c = GetParam();
  RecordingLauncher* launcher = MakeLauncher<RecordingLauncher>(2);
  launcher->volley = c.volley;
  launcher->ammo = c.ammo;
  launcher->Fire();
  // Exact comparison of floats works here because the gun stands at the origin and the muzzles are
  // at whole numbers.
  EXPECT_EQ(launcher->muzzleX, c.firstTrigger) << c.name;
  launcher->muzzleX.clear();
  // 0.4 s, twice the 0.2 s wait at a rate of 5, so the second trigger is not refused for coming
  // too soon.
  Step(20);
  launcher->Fire();
  EXPECT_EQ(launcher->muzzleX, c.secondTrigger) << c.name;
  EXPECT_EQ(launcher->ammo, 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, LauncherMuzzleTest,
                         ::testing::Values(MuzzleCase{"in turn", false, 2, {0}, {1}},
                                           MuzzleCase{
                                               "volley, last round short", true, 3, {0, 1}, {0}}));

TEST_F(LauncherTest, ShotsCarryItsDamageAndHitWhatItAimsAt) {
  Launcher* launcher = MakeLauncher();
  launcher->damage = 40;
  launcher->speed = 1000;
  launcher->targetMask = 1 << kEnemyLayer;
  // Off to the side, about 42 m away, so a shot sent straight ahead would miss. At 1000 m/s a shot
  // covers 20 m a step, so five steps are enough.
  GameObject* target = Target({30, 0, 30});
  launcher->AimAt({30, 0, 30});
  ASSERT_TRUE(launcher->Fire());
  Step(5);
  // Comparing the whole list also checks that the target was hit once and not again on a later
  // step.
  EXPECT_EQ(DamageOf(target), std::vector<float>{40.0f});
}

TEST_F(LauncherTest, AimsAlongARayAtWhatItMeetsOrItsFarEnd) {
  Launcher* launcher = MakeLauncher();
  launcher->transform()->SetPosition({0, 0, -2});
  Crate("Box", {0, 0, 10}, false);
  launcher->AimByRay(Ray({0, 0, -2}, {0, 0, 1}), 100);
  // The box is centred at z = 10 and 1 m deep, so the ray meets its front face at 9.5.
  ExpectNear(launcher->AimPoint(), {0, 0, 9.5f}, 1e-3f);
  // Five metres up, the ray passes over the box and meets nothing. The aim point is then its far
  // end: -2 + 50 = 48.
  launcher->AimByRay(Ray({0, 5, -2}, {0, 0, 1}), 50);
  ExpectNear(launcher->AimPoint(), {0, 5, 48}, 1e-3f);
  ExpectNear(launcher->transform()->Forward(), Vector3(0, 5, 50).Normalized(), 1e-3f);
}

TEST_F(LauncherTest, AnAimingRayLooksPastTheLaunchersOwnVehicle) {
  GameObject* car = Crate("Car", {0, 0, 0}, false, {2, 1, 4});
  Launcher* launcher = MakeLauncher();
  // Being a child of the car is what makes the car the launcher's own. The ray starts at z = -6
  // and crosses the car, which spans -2 to 2, before it can reach the box.
  launcher->transform()->SetParent(car->transform());
  Crate("Box", {0, 0, 20}, false);
  launcher->AimByRay(Ray({0, 0, -6}, {0, 0, 1}), 100);
  ExpectNear(launcher->AimPoint(), {0, 0, 19.5f}, 1e-3f);
}

TEST_F(LauncherTest, FiresThroughItsPoolAndReusesShots) {
  Launcher* launcher = MakeLauncher();
  launcher->poolName = "Rockets";
  launcher->speed = 1000;
  GameObject* target = Target({0, 0, 40});
  Step();
  ASSERT_TRUE(launcher->Fire());
  // Long enough for two things: the shot reaches the target at 40 m and goes back to the pool, and
  // the ten frames between shots at a rate of 5 go by.
  Step(12);
  EXPECT_EQ(ObjectPool::IdleCount("Rockets"), 1);
  ASSERT_TRUE(launcher->Fire());
  Step(3);
  // A second shot created from the template would leave two idle here once both had come back.
  EXPECT_EQ(ObjectPool::IdleCount("Rockets"), 1) << "the same shot, reused";
  EXPECT_EQ(DamageOf(target).size(), 2u);
}

struct BadSettingCase {
  const char* name;
  float rate;
  bool withTemplate;
  // The beginning of the expected message. The space after the number keeps "rate 0 " from
  // matching a rate such as 0.5.
  const char* line;
};

class LauncherBadSettingTest : public LauncherTest,
                               public ::testing::WithParamInterface<BadSettingCase> {};

TEST_P(LauncherBadSettingTest, FiresNothingAndLogsOnce) {
  const BadSettingCase& c = GetParam();
  Launcher* launcher = MakeLauncher();
  launcher->rate = c.rate;
  if (!c.withTemplate) launcher->projectile = nullptr;
  // Holding the trigger for 20 frames asks many times over, so the single log line shows that the
  // message is not repeated.
  EXPECT_EQ(Hold(launcher, 20), 0) << c.name;
  EXPECT_EQ(log.Count(c.line), 1u) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherBadSettingTest,
    ::testing::Values(BadSettingCase{"zero rate", 0, true, "Launcher on 'Gun': rate 0 "},
                      BadSettingCase{"NaN rate", NAN, true, "Launcher on 'Gun': rate nan "},
                      BadSettingCase{"no template", 5, false,
                                     "Launcher on 'Gun' has no projectile template"}));

TEST_F(LauncherTest, ANaNAimIsRefusedAndTheLastAimKept) {
  Launcher* launcher = MakeLauncher();
  launcher->AimAt({10, 0, 0});
  launcher->AimAt({NAN, 0, 1});
  // Still the direction of the first, valid aim: the z of 1 in the refused point has no effect.
  ExpectNear(launcher->transform()->Forward(), {1, 0, 0}, 1e-4f);
  EXPECT_EQ(log.Count("Launcher on 'Gun': aim point (nan"), 1u);
}

// The barrel hangs on the turret and the turret on the base. The aiming component sits on the
// turret and also lifts the barrel, so the barrel's world direction combines all three.
class TurretTest : public WeaponsTest {
 protected:
  TurretTest() {
    base = scene().CreateGameObject("Tank");
    turret = scene().CreateGameObject("Turret", base->transform());
    barrel = scene().CreateGameObject("Barrel", turret->transform());
    // The barrel pivots 1 m up, and elevation is measured from there: a target at y = 11 is 10 m
    // above it, not 11.
    barrel->transform()->SetLocalPosition({0, 1, 0});
    aim = turret->AddComponent<TurretAim>();
    aim->barrel = barrel->transform();
    target = scene().CreateGameObject("Target");
    aim->target = target->transform();
  }
  GameObject* base;
  GameObject* turret;
  GameObject* barrel;
  GameObject* target;
  TurretAim* aim;
};

TEST_F(TurretTest, SwingsAtItsTurnSpeedAndLiftsTheBarrel) {
  target->transform()->SetPosition({10, 11, 0});  // right, 45 degrees up from the barrel
  aim->turnSpeed = 90;
  Step(25);  // 0.5 s at 90 degrees a second
  EXPECT_NEAR(aim->Yaw(), 45, 1.0f);
  EXPECT_FALSE(aim->IsOnTarget());
  // One more second allows another 90 degrees, twice the 45 that are left.
  Step(50);
  EXPECT_TRUE(aim->IsOnTarget());
  ExpectNear(barrel->transform()->Forward(), Vector3(1, 1, 0).Normalized(), 1e-3f);
}

TEST_F(TurretTest, PitchStaysWithinItsLimitsAndFollowsAMovingBase) {
  // Zero acts as no speed limit: two steps are enough here to reach any angle.
  aim->turnSpeed = 0;
  aim->maxPitch = 30;
  // Almost straight overhead, at about 89 degrees from the barrel's pivot, so the pitch is held at
  // its limit of 30.
  target->transform()->SetPosition({0, 100, 1});
  Step(2);
  EXPECT_FLOAT_EQ(aim->Pitch(), 30);
  base->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  // Level with the barrel's pivot and along the base's new forward direction, so both angles
  // should come back to zero. Yaw is counted from the base, not from the world.
  target->transform()->SetPosition({10, 1, 0});
  Step(2);
  EXPECT_NEAR(aim->Yaw(), 0, 1e-3f) << "the target is straight ahead of the turned base";
  ExpectNear(barrel->transform()->Forward(), {1, 0, 0}, 1e-3f);
}

TEST_F(WeaponsTest, WeaponSwitcherKeepsOneWeaponActive) {
  GameObject* holder = scene().CreateGameObject("Hands");
  WeaponSwitcher* switcher = holder->AddComponent<WeaponSwitcher>();
  for (const char* name : {"Pistol", "Rifle", "Rocket"}) {
    switcher->weapons.emplace_back(scene().CreateGameObject(name, holder->transform()));
  }
  // Set before the first step, so the switcher has to pick up a starting weapon other than the
  // first.
  switcher->current = 1;
  Step();
  // Gives one digit per weapon in list order, so a single comparison shows both which one is
  // active and that the others are not.
  auto active = [&] {
    std::string out;
    for (const auto& w : switcher->weapons) out += w->ActiveSelf() ? "1" : "0";
    return out;
  };
  EXPECT_EQ(active(), "010");
  switcher->Next();
  switcher->Next();
  EXPECT_EQ(switcher->current, 0) << "wraps past the last";
  EXPECT_EQ(active(), "100");
  // From 0 this wraps back to the last weapon, the opposite way to the wrap above.
  switcher->Previous();
  EXPECT_EQ(active(), "001");
  switcher->Switch(7);
  EXPECT_EQ(active(), "001");
  EXPECT_EQ(log.Count("WeaponSwitcher on 'Hands': no weapon 7 among 3"), 1u);
}

}  // namespace
}  // namespace iron::testing

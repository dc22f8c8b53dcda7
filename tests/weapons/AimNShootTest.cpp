// The aim-and-shoot mode: "Zoom" in and out of the aim view, the pitch and gun limits, the
// rounds kept in the stored setting "Bullets" (never below nothing), shots on a fixed step that
// hurt only what is on the target layers, and bullets handed out and taken back by pool
// "VBullet" with their velocity cleared.
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/packages/FollowCamera.h"
#include "platform/packages/ObjectPool.h"
#include "platform/packages/TouchInput.h"
#include "platform/packages/WeaponsFixture.h"
#include "platform/render/Camera.h"
#include "platform/services/StoredSettings.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiBuilder.h"
#include "weapons/Bullet.h"
#include "weapons/aimNshoot.h"
#include "weapons/aimNshootInput.h"

namespace iron::testing {
namespace {

// Each test gets a scene with a tagged main camera and a canvas, then calls Shooter() for the
// robot itself, so it can write the stored rounds or place targets before the shooter first reads
// them.
class AimNShootTest : public WeaponsTest {
 protected:
  static constexpr int kTargetLayer = kEnemyLayer;

  AimNShootTest() {
    GameObject* view = scene().CreateGameObject("Main Camera");
    view->SetTag(Camera::kMainCameraTag);
    view->AddComponent<Camera>();
    follow = view->AddComponent<FollowCamera>();
    canvas = UiBuilder::CreateCanvas(scene(), "HUD");
  }
  // Button state is static and outlives the scene, so a button left down here would still be down
  // when the next test starts.
  ~AimNShootTest() override {
    TouchInput::SetButtonUp("Zoom");
    TouchInput::SetButtonUp("Fire");
  }

  // A shooter at the origin facing +z, its aiming ray and muzzle a little ahead.
  aimNshoot* Shooter(bool infinite = false) {
    GameObject* bullet = scene().CreateTemplate("Bullet");
    bullet->SetLayer(14);
    auto* ball = bullet->AddComponent<SphereCollider>();
    ball->SetRadius(0.05f);
    ball->SetIsTrigger(true);
    auto* body = bullet->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetMass(0.4f);
    bullet->AddComponent<Bullet>()->ImpactEffect = scene().CreateTemplate("Impact");

    GameObject* robot = scene().CreateGameObject("Robot");
    GameObject* mount = scene().CreateGameObject("Aim Camera", robot->transform());
    mount->transform()->SetLocalPosition({0, 0, 0.5f});
    GameObject* muzzle = scene().CreateGameObject("Muzzle", robot->transform());
    muzzle->transform()->SetLocalPosition({0, 0, 1});
    GameObject* gun = scene().CreateGameObject("Gun", robot->transform());
    Image* mark = UiBuilder::CreatePanel(canvas->transform(), "Crosshair",
                                         UiLayout::At(UiLayout::Center, {0, 0}, {10, 10}), Color::white());
    change = scene().CreateGameObject("Change");

    // The input first, as the scene has it: a press reaches the shooter in the same frame.
    robot->AddComponent<aimNshootInput>();
    auto* aim = robot->AddComponent<aimNshoot>();
    aim->_shoot.InfiniteBullets = infinite;
    // The mask has one bit for each layer, so this shooter may hurt that single layer and nothing
    // on layer 0.
    aim->_shoot.Mask = 1 << kTargetLayer;
    aim->_shoot.Bullet = bullet;
    aim->_shoot.DamageAmount = 30;
    aim->_shoot.RaycastPoint = mount->transform();
    aim->_shoot.SpawnPosition = muzzle->transform();
    aim->_shoot.Crosshair = mark->transform();
    aim->_aim.CameraPosition = mount->transform();
    aim->totalGuns = {gun};
    aim->Change_button = change;
    aim->_cam = follow;
    aim->_updownLook._axisCam = aimNshoot::RotationAxis::X;
    aim->_updownLook.CameraOffset = Vector3::zero();
    aim->_updownLook.LerpSpeed = 50;  // the smoothed pad follows the input within a frame
    aim->_sidewayLook.LerpSpeed = 50;
    // Enabled again so the rounds are read with the settings of each test.
    aim->SetEnabled(false);
    aim->SetEnabled(true);
    return aim;
  }
  // Holds the button for one frame and leaves it up for the next, so two calls in a row are two
  // separate presses and "Zoom" can toggle. A call takes two frames, 0.04 s, which the flight
  // times below have to allow for.
  void Press(const char* button) {
    TouchInput::SetButtonDown(button);
    Step();
    TouchInput::SetButtonUp(button);
    Step();
  }
  void Shoot(int shots) {
    for (int i = 0; i < shots; ++i) Press("Fire");
  }

  FollowCamera* follow = nullptr;
  Canvas* canvas = nullptr;
  GameObject* change = nullptr;
};

TEST_F(AimNShootTest, ZoomSwitchesTheViewInAndOutAndHidesTheChangeButtonMeanwhile) {
  aimNshoot* aim = Shooter(true);
  Step();
  EXPECT_FALSE(aimNshoot::Aiming());
  Press("Zoom");
  EXPECT_TRUE(aimNshoot::Aiming());
  EXPECT_FALSE(change->ActiveSelf());
  EXPECT_EQ(follow->transform()->Parent(), aim->_aim.CameraPosition.get());
  EXPECT_FALSE(follow->follow);
  EXPECT_TRUE(aim->_shoot.Crosshair->gameObject()->ActiveSelf());
  Press("Zoom");
  EXPECT_FALSE(aimNshoot::Aiming());
  EXPECT_TRUE(change->ActiveSelf());
  EXPECT_EQ(follow->transform()->Parent(), nullptr);
  EXPECT_TRUE(follow->follow);
  EXPECT_FALSE(aim->_shoot.Crosshair->gameObject()->ActiveSelf());
}

// Aiming() is static and can be asked before a shooter exists, so it must have an answer without
// one.
TEST_F(AimNShootTest, AimingReadsFalseWithoutAShooter) { EXPECT_FALSE(aimNshoot::Aiming()); }

TEST_F(AimNShootTest, PitchAndGunStayWithinTheirLimits) {
  // The pitch and gun pairs are inclusive ranges for the values left after the 60 frames; a pair
  // of equal numbers demands that exact value, as when a limit has been reached.
  struct Case {
    float pad;       // "Mouse Y" held for the frames
    float gunAngle;  // the gun's x angle before
    float pitchMin, pitchMax;
    float gunMin, gunMax;
  };
  const Case cases[] = {
      {+50, 0, 30, 30, 0, 0},    // up a long way: pitch stops at 30, gun at 0
      {-50, 5, 0, 0, 15, 15},    // down a long way: pitch stops at 0, gun at 15
      {0, 350, 0, 0, 15, 15},    // a gun read as 350 degrees comes back to 15
      {+0.5f, 10, 0.1f, 29.9f, 0, 15},
  };
  // Each case builds its own shooter and destroys it at the end, with a frame to let it go, so
  // that no angle carries over and two shooters do not answer the same input.
  for (const Case& c : cases) {
    aimNshoot* aim = Shooter(true);
    Step();
    Press("Zoom");
    aim->totalGuns[0]->transform()->SetLocalEulerAngles({c.gunAngle, 0, 0});
    for (int i = 0; i < 60; ++i) {
      TouchInput::SetAxis("Mouse Y", c.pad);
      Step();
      ASSERT_GE(aim->Y, 0);
      ASSERT_LE(aim->Y, 30);
      const float x = aim->totalGuns[0]->transform()->LocalEulerAngles().x;
      // The angle is read back as 0 to 360 degrees, so one a hair below 0 shows up as just under
      // 360. Both ends get 0.001 of slack for rounding: 359.9995 passes, 350 does not.
      ASSERT_TRUE(x <= 15.001f || x >= 359.999f) << x;
    }
    // The pad goes back to 0 first, since the two frames of the press could otherwise still feed
    // it into the angles checked below.
    TouchInput::SetAxis("Mouse Y", 0);
    Press("Zoom");  // the view leaves the robot before it goes
    const float x = aim->UpDownRotationAngle.x;
    EXPECT_GE(aim->Y, c.pitchMin) << c.pad;
    EXPECT_LE(aim->Y, c.pitchMax) << c.pad;
    EXPECT_GE(x, c.gunMin) << c.pad << " from " << c.gunAngle;
    EXPECT_LE(x, c.gunMax) << c.pad << " from " << c.gunAngle;
    Destroy(aim->gameObject());
    Step();
  }
}

// Runs a full aim, shoot and count for each stored value. With 2 rounds and 4 presses, the first
// two presses hit and use up the rounds, and the other two fire nothing, so the count ends at 0
// and not at -2.
TEST_F(AimNShootTest, RoundsAreKeptInTheStoredSettingAndNeverGoBelowNothing) {
  struct Case {
    const char* what;
    int stored;  // -1000: none stored
    int shots;
    int left;
    int hits;
  };
  const Case cases[] = {
      {"none stored", -1000, 2, 0, 0},
      {"three stored", 3, 2, 1, 2},
      {"spent to the last", 2, 4, 0, 2},
      {"a damaged count", -5, 2, 0, 0},
  };
  for (const Case& c : cases) {
    StoredSettings::DeleteKey(aimNshoot::kBulletsKey);
    // -1000 leaves the key deleted, which is a different case from -5: that one is really stored,
    // and has to be read and corrected.
    if (c.stored != -1000) StoredSettings::SetInt(aimNshoot::kBulletsKey, c.stored);
    GameObject* target = Target({0, 0, 8}, kTargetLayer);
    aimNshoot* aim = Shooter();
    Step();
    Press("Zoom");
    Shoot(c.shots);
    // Twenty frames are 0.4 s, time for the last bullet to cross the 7 units from the muzzle at z
    // = 1 to the target at z = 8.
    Step(20);
    EXPECT_EQ(aimNshoot::CurrentBullets(), c.left) << c.what;
    EXPECT_EQ(DamageOf(target).size(), static_cast<std::size_t>(c.hits)) << c.what;
    // The stored number is compared only where a round was spent. The looser check below covers
    // the other cases too, and its default of 0 lets a missing key pass.
    if (c.hits > 0) {
      EXPECT_EQ(StoredSettings::GetInt(aimNshoot::kBulletsKey, -1), c.left) << c.what;
    }
    EXPECT_GE(StoredSettings::GetInt(aimNshoot::kBulletsKey, 0), 0) << c.what;
    Press("Zoom");
    Destroy(aim->gameObject());
    Destroy(target);
    Step();
  }
  // The log is not cleared between cases, so this count covers the whole loop: one line for the -5
  // case and none for the other three.
  EXPECT_EQ(log.Count("holds -5 rounds; taken as 0"), 1u);
}

// The key is deleted first, so finding it afterwards would mean that the shooter had written it.
// Three hits of 30 show that the shots were real although the count stayed at 100.
TEST_F(AimNShootTest, WithEndlessRoundsTheCountStaysAndNothingIsStored) {
  StoredSettings::DeleteKey(aimNshoot::kBulletsKey);
  GameObject* target = Target({0, 0, 8}, kTargetLayer);
  Shooter(true);
  Step();
  Press("Zoom");
  Shoot(3);
  Step(20);
  EXPECT_EQ(aimNshoot::CurrentBullets(), 100);
  EXPECT_FALSE(StoredSettings::HasKey(aimNshoot::kBulletsKey));
  EXPECT_EQ(DamageOf(target), (std::vector<float>{30, 30, 30}));
}

TEST_F(AimNShootTest, ABulletHurtsOnlyWhatIsOnTheTargetLayers) {
  GameObject* off = Target({0, 0, 8}, 0);
  aimNshoot* aim = Shooter(true);
  Step();
  Press("Zoom");
  Shoot(1);
  Step(20);
  EXPECT_TRUE(DamageOf(off).empty());
  EXPECT_EQ(aim->Crosshair->color, Color::white()) << "nothing on the layers under the crosshair";
  // Placed at z = 4, in front of the first target at z = 8, so the aiming ray and the bullet meet
  // this one first. The two frames let the crosshair pick it up before its colour is read.
  GameObject* on = Target({0, 0, 4}, kTargetLayer);
  Step(2);
  EXPECT_EQ(aim->Crosshair->color, Color::red());
  Shoot(1);
  Step(20);
  EXPECT_EQ(DamageOf(on).size(), 1u);
}

TEST_F(AimNShootTest, AMissGoesBackToThePoolStillAndIsHandedOutAgain) {
  aimNshoot* aim = Shooter(true);
  Step();
  Press("Zoom");
  Shoot(1);
  ASSERT_TRUE(ObjectPool::HasPool(aimNshoot::kPool));
  EXPECT_EQ(ObjectPool::IdleCount(aimNshoot::kPool), 0);
  // Looked up while it is in flight and held as a Ref, so that the same object can be checked
  // again once the pool has taken it back.
  const Ref<GameObject> flying(GameObject::Find("Bullet"));
  ASSERT_TRUE(flying);
  ASSERT_GT(flying->GetComponent<Rigidbody>()->Velocity().Magnitude(), 10);
  // 200 frames are 4 s, and with the frame after the shot the bullet is still short of its 5 s.
  // The 55 frames that follow add 1.1 s and carry it past them.
  Step(4 * 50);
  EXPECT_EQ(ObjectPool::IdleCount(aimNshoot::kPool), 0) << "still in flight before 5 s";
  Step(55);
  ASSERT_EQ(ObjectPool::IdleCount(aimNshoot::kPool), 1);
  EXPECT_EQ(flying->GetComponent<Rigidbody>()->Velocity(), Vector3::zero());
  Shoot(1);
  EXPECT_EQ(ObjectPool::IdleCount(aimNshoot::kPool), 0) << "the same bullet flies again";
  // 255 frames are 5.1 s, enough for the second flight to end. One idle bullet, and not two, shows
  // that the pool handed the old one out again.
  Step(5 * 50 + 5);
  EXPECT_EQ(ObjectPool::IdleCount(aimNshoot::kPool), 1) << "and no second one was made";
  (void)aim;
}

TEST_F(AimNShootTest, AnInputWithoutItsShooterSaysSoAndStaysIdle) {
  GameObject* lone = scene().CreateGameObject("Lone");
  lone->AddComponent<aimNshootInput>();
  Step();
  // The line carries the object's own name, so a scene with several such objects tells which one
  // lacks its shooter.
  EXPECT_TRUE(log.Contains("GameObject Lone doesn't contain aimNshoot script while aimNshootInput has a requirement"));
}

}  // namespace
}  // namespace iron::testing

// The forms' launcher: which button fires a launcher by its tag, a press that falls in a frame
// without a physics step still firing in the next one, and a rocket that blows up where it
// strikes, hurting what stands near.
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/packages/TouchInput.h"
#include "platform/packages/WeaponsFixture.h"
#include "weapons/PlayerLauncher.h"
#include "weapons/RocketProjectile.h"
#include "weapons/VirtualInput.h"

namespace iron::testing {
namespace {

class PlayerLauncherTest : public WeaponsTest {
 protected:
  PlayerLauncherTest() { VirtualInput::Clear(); }
  ~PlayerLauncherTest() override { VirtualInput::Clear(); }

  PlayerLauncher* Launcher(const char* tag) {
    GameObject* pod = scene().CreateGameObject("Pod");
    pod->SetTag(tag);
    auto* launcher = pod->AddComponent<PlayerLauncher>();
    launcher->projectile = ShotTemplate(false);
    launcher->speed = 200;
    launcher->rate = 50;
    launcher->IsPlayer = false;
    return launcher;
  }
  void Tap(const char* button) {
    TouchInput::SetButtonDown(button);
    Step(3);
    TouchInput::SetButtonUp(button);
    Step(3);
  }
};

TEST_F(PlayerLauncherTest, EachTagFiresOnItsOwnButton) {
  struct Case {
    const char* tag;
    const char* button;
    bool fires;
  };
  const Case cases[] = {
      {"Rocket", "Rocket", true},     {"Rocket", "Shootgun", false}, {"Shotgun", "Shootgun", true},
      {"Shotgun", "Rocket", false},   {"Untagged", "Rocket", false}, {"Untagged", "Shootgun", false},
  };
  for (const Case& c : cases) {
    PlayerLauncher* launcher = Launcher(c.tag);
    GameObject* target = Target({0, 0, 15});
    Step();
    Tap(c.button);
    Step(10);
    EXPECT_EQ(DamageOf(target).size(), c.fires ? 1u : 0u) << c.tag << " on " << c.button;
    Destroy(launcher->gameObject());
    Destroy(target);
    Step();
  }
}

TEST_F(PlayerLauncherTest, APressInAFrameWithoutAPhysicsStepStillFires) {
  PlayerLauncher* launcher = Launcher("Rocket");
  GameObject* target = Target({0, 0, 15});
  Step();
  // Frames shorter than the physics step: the press lands in one that runs none.
  TouchInput::SetButtonDown("Rocket");
  Step(1, 0.004f);
  TouchInput::SetButtonUp("Rocket");
  Step(1, 0.004f);
  Step(20);
  EXPECT_EQ(DamageOf(target).size(), 1u);
  EXPECT_TRUE(launcher->ReloadLeft() == 0);
}

TEST_F(PlayerLauncherTest, ARocketBlowsUpWhereItStrikesAndHurtsWhatStandsNear) {
  PlayerLauncher* launcher = Launcher("Rocket");
  GameObject* rocket = scene().CreateTemplate("Rocket");
  auto* flight = rocket->AddComponent<RocketProjectile>();
  flight->radius = 0.1f;
  flight->blastRadius = 6;
  launcher->projectile = rocket;
  launcher->targetMask = 0;
  Wall(20, 0.5f);
  GameObject* near = Target({2, 0, 18});
  GameObject* far = Target({2, 0, 40});
  Step();
  Tap("Rocket");
  Step(10);
  EXPECT_EQ(DamageOf(near).size(), 1u);
  EXPECT_TRUE(DamageOf(far).empty());
}

}  // namespace
}  // namespace iron::testing

// The test walk as a player meets it: the stick walks the robot away from the camera, the kick
// key plays the three kicks in turn, blows knock a sentry down (bar emptied, off the radar)
// until it stands up again, and the radar shows the yard's threats and objective.
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/core/Scene.h"
#include "platform/packages/MiniMap.h"
#include "platform/packages/ThirdPersonCharacter.h"
#include "platform/packages/TouchInput.h"
#include "platform/packages/WorldSpaceBar.h"
#include "platform/render/Camera.h"
#include "scenes/kit/ModelPoser.h"
#include "scenes/walk/Sentry.h"
#include "scenes/walk/TestWalkScene.h"
#include "support/EngineFixture.h"

namespace iron {
namespace {

using Kind = MiniMapItem::Kind;

class TestWalkTest : public testing::EngineTest {
 protected:
  TestWalkTest() {
    BuildTestWalk(scene());
    walker = GameObject::Find("Walker");
    Step(10);
  }
  void Press(KeyCode key) {
    TouchInput::SetKeyDown(key);
    Step();
    TouchInput::SetKeyUp(key);
  }
  int BlipsOf(Kind kind) const {
    int n = 0;
    for (const MiniMap::Blip& b : MiniMap::Instance->Blips()) n += b.kind == kind;
    return n;
  }
  // Each kick's state as it plays, a second apart.
  std::vector<std::string> Kicks(int count) {
    std::vector<std::string> seen;
    for (int i = 0; i < count; ++i) {
      Press(KeyCode::F);
      Step(5);
      seen.push_back(walker->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).name.str());
      Step(55);
    }
    return seen;
  }
  GameObject* walker = nullptr;
};

TEST_F(TestWalkTest, TheStickWalksTheRobotAwayFromTheCamera) {
  ASSERT_NE(walker, nullptr);
  ASSERT_TRUE(walker->GetComponent<ThirdPersonCharacter>()->IsGrounded());
  Vector3 ahead = Camera::main()->transform()->Forward();
  ahead.y = 0;
  ahead = Vector3::Normalize(ahead);
  const Vector3 start = walker->transform()->Position();
  TouchInput::SetAxis("Joystick Move Y", 1);
  Step(50);
  EXPECT_EQ(walker->GetComponent<ModelPoser>()->CurrentMotion(), ModelPoser::Motion::Locomotion);
  TouchInput::SetAxis("Joystick Move Y", 0);
  const float walked = Vector3::Dot(walker->transform()->Position() - start, ahead);
  // Without the run button the stick walks: half the running speed.
  EXPECT_GT(walked, 1.5f);
  EXPECT_LT(walked, 3.5f);
}

TEST_F(TestWalkTest, TheKickKeyPlaysTheThreeKicksInTurn) {
  EXPECT_EQ(Kicks(4),
            (std::vector<std::string>{"SmallKick", "MediumKick", "BigKick", "SmallKick"}));
}

TEST_F(TestWalkTest, BlowsKnockASentryDownAndItStandsUpAgain) {
  GameObject* sentry = GameObject::Find("Sentry A");
  ASSERT_NE(sentry, nullptr);
  EXPECT_EQ(BlipsOf(Kind::Enemy), 2);
  EXPECT_EQ(BlipsOf(Kind::Ship), 1);
  EXPECT_EQ(BlipsOf(Kind::Objective), 1);
  // Face the sentry from a step away.
  walker->transform()->SetPositionAndRotation(sentry->transform()->Position() + Vector3{0, 0, 1.5f},
                                              Quaternion::Euler(0, 180, 0));
  Step(5);
  auto* bar = sentry->GetComponent<WorldSpaceBar>();
  const float full = bar->fill;
  Kicks(1);
  EXPECT_NEAR(bar->fill, full - 0.25f, 1e-4f);
  Kicks(3);
  EXPECT_TRUE(sentry->GetComponent<Sentry>()->Down());
  EXPECT_EQ(BlipsOf(Kind::Enemy), 1);
  EXPECT_FALSE(bar->Drawn());
  EXPECT_EQ(sentry->GetComponent<ModelPoser>()->CurrentMotion(), ModelPoser::Motion::Dying);
  Step(250);
  EXPECT_FALSE(sentry->GetComponent<Sentry>()->Down());
  EXPECT_EQ(BlipsOf(Kind::Enemy), 2);
  EXPECT_EQ(bar->fill, 1);
}

}  // namespace
}  // namespace iron

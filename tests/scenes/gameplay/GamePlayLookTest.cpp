// The player's look settings in play: the mouse speed scales how far the robot's camera turns
// and tilts for a drag (or the right stick), and inverted look turns the tilt over, for the
// mouse and the pad alike.
#include <gtest/gtest.h>

#include <cmath>

#include "core/GameManager.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "menus/GameSettings.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/packages/FollowCamera.h"
#include "player/Handler.h"
#include "scenes/gameplay/GamePlayPlayer.h"
#include "scenes/gameplay/GamePlayScene.h"
#include "support/EngineFixture.h"

namespace iron {
namespace {

class GamePlayLookTest : public testing::EngineTest {
 protected:
  GamePlayLookTest() {
    GameManager::ResetForTests();
    engine().Scenes().Register(kGamePlaySceneName, kGamePlayBuildIndex, BuildGamePlay);
  }
  ~GamePlayLookTest() override {
    GameManager::ResetForTests();
    GameSettings::Reload();
  }
  FollowCamera& Play() {
    GameManager& session = GameManager::Instance();
    session.StartSession();
    session.CurrentLevel = 1;
    SaveLoad::SaveProgress();
    engine().Scenes().LoadNow(kGamePlaySceneName);
    Step(25);
    return *Handler::Instance->RobotCamera->GetComponent<FollowCamera>();
  }
  static void Send(const InputEvent& e) { Input::Queue().Push(e); }
  // A drag with the right button held, by `by` pixels (up and right positive).
  void Drag(Vector2 by) {
    const Vector2 from{640, 360};
    Send(InputEvent::MouseMove(from));
    Step();
    Send(InputEvent::MouseButton(1, true, from));
    Step();
    Send(InputEvent::MouseMove(from + by));
    Step();
    Send(InputEvent::MouseButton(1, false, from + by));
    Step();
  }
  void Stick(float y) {
    Send(InputEvent::Pad(PadAxis::RightY, y));
    Step();
    Send(InputEvent::Pad(PadAxis::RightY, 0));
    Step();
  }
};

TEST_F(GamePlayLookTest, MouseSpeedAndInvertedLookReachTheCamera) {
  FollowCamera& camera = Play();
  // A tenth of a unit per pixel, at the mouse speed, by the cameras' sensitivity.
  const float perPixel = 0.1f * kGamePlayLookSensitivity;
  const struct {
    float speed;
    bool invert;
  } cases[] = {{1, false}, {2, false}, {1, true}, {2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "speed " << c.speed << (c.invert ? " inverted" : ""));
    GameSettings& settings = GameSettings::Current();
    settings.mouseSpeed = c.speed;
    settings.invertLook = c.invert;
    settings.Apply();
    const float pitch = camera.LookPitch();
    const float yaw = camera.LookYaw();
    Drag({40, 50});
    const float up = c.invert ? -1.0f : 1.0f;
    // Dragging up looks up: the camera sinks; inverted, it rises.
    EXPECT_NEAR(camera.LookPitch() - pitch, -up * 50 * perPixel * c.speed, 0.01f);
    EXPECT_NEAR(camera.LookYaw() - yaw, 40 * perPixel * c.speed, 0.01f) << "sideways is never inverted";

    const float before = camera.LookPitch();
    Stick(0.5f);
    EXPECT_LT((camera.LookPitch() - before) * up, 0) << "the stick tilts the same way as the mouse";
    EXPECT_NEAR(std::abs(camera.LookPitch() - before), 0.5f * kGamePlayLookSensitivity * c.speed, 0.01f);
  }
}

}  // namespace
}  // namespace iron

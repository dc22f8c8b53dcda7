// The tank and the drone of the gameplay city as built for play: where they stand, boarding
// one near it on the key with its camera and controls taking over, driving, flying and firing,
// leaving it with the form put back on the ground beside it, and the level still ending while
// the player is aboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "menus/GameSettings.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/packages/MiniMapItem.h"
#include "platform/packages/TankController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/Handler.h"
#include "scenes/GameLayers.h"
#include "scenes/gameplay/GamePlayLevels.h"
#include "scenes/gameplay/GamePlayFixture.h"
#include "scenes/gameplay/GamePlayScene.h"
#include "world/VehicleBoarding.h"

namespace iron {
namespace {

// Something on the enemies' layer that counts the damage it takes (named apart from the
// other scene tests' targets: they share one program).
class ShellTarget : public Script {
 public:
  float taken = 0;
  void RecieveDamage(float amount) { taken += amount; }
  const MethodTable& Methods() const override {
    static const MethodTable table{{Method<&ShellTarget::RecieveDamage>("RecieveDamage")}, &Script::Methods()};
    return table;
  }
};

class GamePlayVehiclesTest : public testing::GamePlayTest {
 protected:
  static VehicleBoarding& Boarding() {
    return *GameObject::Find("Vehicles")->GetComponent<VehicleBoarding>();
  }
  static GameObject* Vehicle(const char* name) { return GameObject::Find(name); }
  static GameObject* MainCamera() {
    GameObject* found = nullptr;
    int count = 0;
    for (Camera* camera : Camera::allCameras()) {
      if (!camera->IsActiveAndEnabled() || !camera->CompareTag(Camera::kMainCameraTag)) continue;
      ++count;
      found = camera->gameObject();
    }
    return count == 1 ? found : nullptr;
  }
  static bool Shown(const Ref<GameObject>& object) { return object && object->ActiveInHierarchy(); }
  static std::string Prompt() {
    const VehicleBoarding& b = Boarding();
    if (!Shown(Ref<GameObject>(b.prompt ? b.prompt->gameObject() : nullptr))) return "";
    return b.promptText->text;
  }
  // The robot stands beside the vehicle, clear of it, and settles there.
  void WalkUpTo(Handler& h, GameObject& vehicle) {
    Transform* robot = h.Robot_Player->transform();
    const Vector3 at = vehicle.transform()->Position();
    robot->SetPosition(Vector3(at.x, 0.15f, at.z) + vehicle.transform()->Right() * 3.5f);
    h.Robot_Player->GetComponent<Rigidbody>()->SetVelocity(Vector3::zero());
    StepSeconds(0.3f);
  }
  static float Flat(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }
};

TEST_F(GamePlayVehiclesTest, TheTankAndTheDroneWaitOnThePlazaByTheStart) {
  Play(1);
  StepSeconds(2);
  GameObject* tank = Vehicle("Tank");
  GameObject* drone = Vehicle("Drone");
  ASSERT_NE(tank, nullptr);
  ASSERT_NE(drone, nullptr);
  for (GameObject* v : {tank, drone}) {
    EXPECT_LT(Flat(v->transform()->Position(), Vector3::zero()), 40) << v->name << " is near the start";
  }
  auto* tracks = tank->GetComponent<TankController>();
  int grounded = 0;
  for (int i = 0; i < tracks->WheelCount(); ++i) grounded += tracks->WheelGrounded(i) ? 1 : 0;
  EXPECT_EQ(grounded, 10) << "every road wheel on the plaza";
  EXPECT_NEAR(tank->transform()->Position().y, 0.15f, 0.3f);
  EXPECT_LT(tank->GetComponent<Rigidbody>()->Velocity().Magnitude(), 0.1f) << "parked";
  const float hover = drone->transform()->Position().y;
  EXPECT_GT(hover, 0.5f) << "the drone hovers";
  EXPECT_LT(hover, 3.0f) << "low, waiting";
  EXPECT_EQ(Prompt(), "") << "nothing offered from the start";
  EXPECT_FALSE(log.Contains("inspector"));
}

// Each vehicle: offered when the robot is near, boarded on B with its camera and controls in
// place of the robot's, moved on the keys, and left on B with the robot on the ground beside it.
TEST_F(GamePlayVehiclesTest, BoardingMovingAndLeavingEachVehicle) {
  const struct {
    const char* name;
    const char* prompt;
    const char* controls;
    KeyCode move;
    float metres;  // at least this far in 2 s
    KeyCode lift;  // held before leaving, to leave in the air
  } cases[] = {
      {"Tank", "[B]  BOARD THE TANK", "TankControls", KeyCode::W, 3, KeyCode::None},
      {"Drone", "[B]  BOARD THE DRONE", "DroneControls", KeyCode::W, 2, KeyCode::Space},
  };
  Handler& h = Play(1);
  StepSeconds(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* vehicle = Vehicle(c.name);
    WalkUpTo(h, *vehicle);
    EXPECT_EQ(Prompt(), c.prompt);

    Tap(KeyCode::B);
    EXPECT_EQ(Boarding().Boarded(), vehicle);
    EXPECT_FALSE(h.Robot_Player->ActiveSelf()) << "the robot is hidden aboard";
    EXPECT_NE(MainCamera(), nullptr) << "one camera in play";
    EXPECT_NE(MainCamera(), h.RobotCamera.get());
    EXPECT_TRUE(Shown(Ref<GameObject>(GameObject::Find(c.controls))));
    EXPECT_FALSE(Shown(h.RobotControls));
    EXPECT_FALSE(Shown(h.RobotPlayerTransformButtons));
    EXPECT_TRUE(vehicle->CompareTag("Player"));
    EXPECT_EQ(vehicle->Layer(), GameLayers::kPlayer);
    EXPECT_NE(Prompt().find("LEAVE THE"), std::string::npos);
    EXPECT_FALSE(vehicle->GetComponent<MiniMapItem>()->IsShown()) << "the radar's middle is the player";

    const Vector3 before = vehicle->transform()->Position();
    Hold(c.move, 2);
    EXPECT_GT(Flat(vehicle->transform()->Position(), before), c.metres);
    if (c.lift != KeyCode::None) {
      Hold(c.lift, 1.5f);
      EXPECT_GT(vehicle->transform()->Position().y, 3) << "up in the air";
    }

    Tap(KeyCode::B);
    StepSeconds(1);
    EXPECT_EQ(Boarding().Boarded(), nullptr);
    GameObject* robot = h.Robot_Player.get();
    ASSERT_TRUE(robot->ActiveSelf());
    const Vector3 stood = robot->transform()->Position();
    EXPECT_LT(Flat(stood, vehicle->transform()->Position()), 6) << "beside it";
    EXPECT_GT(Flat(stood, vehicle->transform()->Position()), 1.5f) << "not inside it";
    EXPECT_NEAR(stood.y, 0.15f, 0.3f) << "on the ground";
    EXPECT_EQ(MainCamera(), h.RobotCamera.get());
    EXPECT_TRUE(Shown(h.RobotControls));
    EXPECT_TRUE(Shown(h.RobotPlayerTransformButtons));
    EXPECT_FALSE(Shown(Ref<GameObject>(GameObject::Find(c.controls))));
    EXPECT_FALSE(vehicle->CompareTag("Player"));
    EXPECT_TRUE(vehicle->GetComponent<MiniMapItem>()->IsShown()) << "on the radar to be found again";
    EXPECT_EQ(h.ActiveForm(), robot);
  }
}

TEST_F(GamePlayVehiclesTest, OutOfReachOrPausedTheKeyBoardsNothing) {
  Handler& h = Play(1);
  StepSeconds(1);
  Tap(KeyCode::B);
  EXPECT_EQ(Boarding().Boarded(), nullptr);
  WalkUpTo(h, *Vehicle("Tank"));
  Time::SetTimeScale(0);
  Tap(KeyCode::B);
  EXPECT_EQ(Boarding().Boarded(), nullptr) << "not while the game is paused";
  Time::SetTimeScale(1);
  Tap(KeyCode::B);
  EXPECT_NE(Boarding().Boarded(), nullptr);
  EXPECT_FALSE(h.Robot_Player->ActiveSelf());
}

TEST_F(GamePlayVehiclesTest, TheTanksGunShellsWhatIsBeforeIt) {
  Handler& h = Play(1);
  StepSeconds(1);
  GameObject* tank = Vehicle("Tank");
  WalkUpTo(h, *tank);
  Tap(KeyCode::B);
  const Transform* muzzle = tank->transform()->Find("Turret")->Find("Muzzle");
  GameObject* target = scene().CreateGameObject("Target");
  target->SetLayer(GameLayers::kEnemy);
  target->transform()->SetPosition(muzzle->Position() + muzzle->Forward() * 15);
  target->AddComponent<BoxCollider>()->SetSize({4, 4, 1});
  Ref<ShellTarget> hurt(target->AddComponent<ShellTarget>());
  Hold(KeyCode::LeftControl, 1.5f);
  StepSeconds(0.5f);
  EXPECT_GE(hurt->taken, 100) << "a shell's hit and its blast";
}

// Aboard, the shared health still runs down and loses the level; parked, a hit on a vehicle
// is not the player's.
TEST_F(GamePlayVehiclesTest, TheLevelIsLostOnHealthWhileAboard) {
  Handler& h = Play(1);
  StepSeconds(1);
  GameObject* tank = Vehicle("Tank");
  const float full = h.CurrentHealth;
  tank->SendMessage(Name("RecieveDamage"), 40.0f);
  EXPECT_EQ(h.CurrentHealth, full);
  WalkUpTo(h, *tank);
  Tap(KeyCode::B);
  tank->SendMessage(Name("RecieveDamage"), 40.0f);
  EXPECT_EQ(h.CurrentHealth, full - 40);
  tank->SendMessage(Name("RecieveDamage"), 500.0f);
  StepSeconds(3);
  EXPECT_EQ(GameManager::Instance().GameStatus, GameManager::kLooseStatus);
}

TEST_F(GamePlayVehiclesTest, TheClockRunsOutWhileAboard) {
  // The level with the shortest clock.
  const std::vector<LevelPlan>& plans = GamePlayLevelPlans();
  int level = 0;
  int shortest = 0;
  for (std::size_t i = 0; i < plans.size(); ++i) {
    const int limit = plans[i].minutes * 60 + plans[i].seconds;
    if (limit > 0 && (level == 0 || limit < shortest)) {
      level = static_cast<int>(i) + 1;
      shortest = limit;
    }
  }
  ASSERT_GT(level, 0);
  Handler& h = Play(level);
  // Out of reach of the score, which the tornado's catches would otherwise win meanwhile.
  SaveData::Instance->TargetInLevel = 1e6f;
  StepSeconds(1);
  WalkUpTo(h, *Vehicle("Drone"));
  Tap(KeyCode::B);
  ASSERT_NE(Boarding().Boarded(), nullptr);
  StepSeconds(static_cast<float>(shortest) + 2);
  EXPECT_EQ(GameManager::Instance().GameStatus, GameManager::kLooseStatus);
}

// The prompt names the key the settings bind to boarding (the front end maps that key).
TEST_F(GamePlayVehiclesTest, ThePromptNamesTheKeyBoundInTheSettings) {
  const std::size_t board = [] {
    const auto& actions = GameSettings::Actions();
    for (std::size_t i = 0; i < actions.size(); ++i) {
      if (std::string(actions[i].key) == "Board") return i;
    }
    return actions.size();
  }();
  ASSERT_LT(board, GameSettings::Actions().size());
  GameSettings& settings = GameSettings::Current();
  settings.BindKey(board, KeyCode::N);
  Handler& h = Play(1);
  StepSeconds(1);
  WalkUpTo(h, *Vehicle("Tank"));
  EXPECT_EQ(Prompt(), "[N]  BOARD THE TANK");
  GameSettings::Reload();
}

}  // namespace
}  // namespace iron

// The player tests' fixture: a fresh engine and session with a save record, a stand-in level
// controller that records the level checks, and a gameplay controller wired to three small
// forms, their transformation models, cameras, control panels and transform-button panels.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/Handler.h"
#include "support/EngineFixture.h"

namespace iron::testing {

// Builds the smallest scene the gameplay controller can run in and records what it reports.
// HandlerTest starts a clean session, registers a RecordingLevelController by tag, then creates
// the forms, cameras, panels and texts and assigns them to the controller. No step is run here, so
// a test can still change settings before the controller's first frame. Tests then advance time
// with Step or StepSeconds and read the objects through the members.
class RecordingLevelController : public Script, public GameManager::LevelController {
 public:
  void OnLevelCheck(int reasonIndex) override {
    checks.push_back(reasonIndex);
    // Taken at the moment of the call, so a test can tell whether the objective was used up before
    // the report: starting from 2, the first entry is 1.
    objectivesAtCheck.push_back(GameManager::Instance().Objectives);
  }
  // Required by the interface; nothing is recorded about the timer.
  void SetTimerPaused(bool) override {}

  std::vector<int> checks;
  // Runs parallel to checks, one entry for each call.
  std::vector<int> objectivesAtCheck;
};

class HandlerTest : public EngineTest {
 protected:
  // The layer pickups accept; a test that moves the robot off it sees the pickup stay.
  static constexpr int kPlayerLayer = 10;

  // The work is done in the constructor and not in SetUp, so that constructors of derived fixtures
  // can already use the forms and run steps. The manager is reset before the session starts, since
  // it outlives a single test.
  HandlerTest() {
    GameManager::ResetForTests();
    GameManager::Instance().StartSession();
    GameObject* holder = scene().CreateGameObject("Level Controller");
    // The tag is how the manager finds the level controller, so it has to be set before any check
    // is reported.
    holder->SetTag(GameManager::kLevelControllerTag);
    levelController = holder->AddComponent<RecordingLevelController>();
    BuildForms();
  }
  ~HandlerTest() override {
    // The instance is static and would otherwise still refer to this test's controller in the next
    // one. This runs before the engine fixture is torn down, as a base class is destroyed last.
    Handler::Instance.Reset();
    GameManager::ResetForTests();
  }

  static std::shared_ptr<const AnimatorController> TransformController() {
    // Built on first use and shared by all models. It has a single state and no transitions: the
    // tests only read which of the two flags was set.
    static const auto controller = AnimatorController::Create({
        .name = "Transform",
        .parameters = {AnimatorController::Parameter::Bool("Forward"),
                       AnimatorController::Parameter::Bool("Backwards")},
        .states = {{.name = "Idle", .length = 1}},
    });
    return controller;
  }

  GameObject* Object(const std::string& name, bool active = true, Transform* parent = nullptr) {
    GameObject* go = scene().CreateGameObject(name, parent);
    // The state is set before the caller adds any component, so scripts added to an inactive
    // object don't start at once.
    go->SetActive(active);
    return go;
  }

  GameObject* Form(const std::string& name, bool active) {
    GameObject* form = Object(name, active);
    form->SetTag("Player");
    form->SetLayer(kPlayerLayer);
    // Without gravity a form stays where a test puts it, though there is no floor below.
    form->AddComponent<Rigidbody>()->SetUseGravity(false);
    form->AddComponent<BoxCollider>()->SetSize({1, 2, 1});
    return form;
  }

  GameObject* Model(const std::string& name) {
    // Hidden until a form change shows it.
    GameObject* model = Object(name, false);
    model->AddComponent<Animator>()->SetController(TransformController());
    return model;
  }

  void BuildForms() {
    GameObject* holder = Object("Handler");
    handler = holder->AddComponent<Handler>();
    Handler& h = *handler;
    robot = Form("Robot_Player", true);
    car = Form("Car_Player", false);
    lizard = Object("Lizard_Player", false);
    // The animal differs from the other forms: tag, layer, rigid body and collider sit on the Body
    // child, which can roll away from the form object. Tests therefore move the body and the form
    // separately.
    lizardHead = Object("Head", true, lizard->transform());
    lizardBody = Object("Body", true, lizard->transform());
    lizardBody->SetTag("Player");
    lizardBody->SetLayer(kPlayerLayer);
    lizardBody->AddComponent<Rigidbody>()->SetUseGravity(false);
    lizardBody->AddComponent<SphereCollider>()->SetRadius(0.8f);
    h.Robot_Player = robot;
    h.Car_Player = car;
    h.Lizard_Player = lizard;
    h.Robot_To_Cow = Model("Robot_To_Cow");
    h.Robot_To_Car = Model("Robot_To_Car");
    h.Lizard_To_car = Model("Lizard_To_car");
    h.RobotCamera = Object("RobotCamera");
    h.LizardCamera = Object("LizardCamera", false);
    h.RccCamera = Object("RccCamera", false);
    h.RobotControls = Object("RobotControls");
    h.LizardControls = Object("LizardControls", false);
    h.RccControls = Object("RccControls", false);
    h.RobotPlayerTransformButtons = Object("RobotPlayerTransformButtons");
    h.LizardPlayerTransformButtons = Object("LizardPlayerTransformButtons", false);
    h.CarPlayerTransformButtons = Object("CarPlayerTransformButtons", false);
    h.RobotShooting = {Object("Robot Gun")};
    h.LizardShooting = {Object("Lizard Gun", false)};
    h.RccShooting = {Object("Car Gun", false)};
    // Tests step 1.3 s to be just past a change; altering these waits means altering those numbers
    // and the table of changes.
    h.ChangeWait = 1.2f;
    h.ChangeWaitForRobotToFox = 1.2f;
    h.ChangeWaitforFoxToCar = 1.2f;
    GameObject* start = Object("Start");
    start->transform()->SetPosition({5, 0, 7});
    // A single entry leaves the controller no choice, so the robot's start point is known.
    h.playerPos = {start};
    h.healthBar = Object("Health Bar")->AddComponent<Image>();
    h.scoreGain = Object("Score")->AddComponent<Text>();
    h.targetScore = Object("Target")->AddComponent<Text>();
    h.coinCollected = Object("Coins")->AddComponent<Text>();
    h.gersmCollected = Object("Gems")->AddComponent<Text>();
    h.RespawnE_Zero = true;  // no waves unless a test asks for them
  }

  // Adding a half before the cut rounds to the nearest step. Plain truncation could lose a step
  // when the division comes out a hair under a whole number.
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f)); }

  // The form objects that are active, by name.
  std::vector<std::string> ActiveForms() const {
    // Always in the order robot, car, lizard, so the result can be compared with a list; it is
    // empty while a change is running.
    std::vector<std::string> names;
    for (GameObject* form : {robot, car, lizard}) {
      if (form->ActiveSelf()) names.push_back(form->name);
    }
    return names;
  }

  // A template tagged "AirItem" for the waves.
  GameObject* ShipTemplate(const std::string& tag) {
    GameObject* ship = scene().CreateTemplate("Ship");
    ship->SetTag(tag);
    return ship;
  }

  // Plain pointers to objects the scene owns, valid while the test runs as long as nothing
  // destroys them.
  Handler* handler = nullptr;
  RecordingLevelController* levelController = nullptr;
  GameObject* robot = nullptr;
  GameObject* car = nullptr;
  GameObject* lizard = nullptr;
  GameObject* lizardHead = nullptr;
  GameObject* lizardBody = nullptr;
};

}  // namespace iron::testing

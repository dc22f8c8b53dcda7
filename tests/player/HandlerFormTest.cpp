// The gameplay controller's form changes: each of the six through its transformation model and
// its wait, where the new form stands, the wave latch, and the changes that must be refused.
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/packages/MiniMap.h"
#include "platform/ui/Button.h"
#include "player/HandlerFixture.h"
#include "support/VectorExpect.h"

namespace iron {
namespace {

using testing::HandlerTest;

// Runs the controller's form changes in real step time and checks the scene before, during and
// after each wait. The table kChanges drives one test through all six changes, and single tests
// follow for placement, refusals, the radar and the shooting buttons. A change hides the old form
// at once and shows the new one only after its wait, so checks sit about 0.1 s to either side of
// that moment. WaveTest switches on the ship waves that the fixture leaves off and checks how they
// overlap with the changes.
enum class Kind { Robot, Car, Lizard };

struct ChangeCase {
  const char* name;
  Kind from;
  const char* operation;  // as the transform button calls it
  const char* model;
  // The animator flag that plays the model in this direction.
  const char* parameter;
  // Seconds from the call; the test probes 0.1 s before and after it.
  float wait;  // until the new form is shown
  Kind to;
  const char* camera;
  const char* controls;
  const char* panel;
};

// Three models serve six changes, each played forward one way and backwards the other. The fixture
// sets its three waits to 1.2 s, yet the animal's change to the robot takes a second more.
const ChangeCase kChanges[] = {
    {"RobotToCow", Kind::Robot, "Transform_Robot_To_Cow", "Robot_To_Cow", "Forward", 1.2f,
     Kind::Lizard, "LizardCamera", "LizardControls", "LizardPlayerTransformButtons"},
    {"CowToRobot", Kind::Lizard, "Transform_Cow_To_Robot", "Robot_To_Cow", "Backwards",
     2.2f, Kind::Robot, "RobotCamera", "RobotControls", "RobotPlayerTransformButtons"},
    {"RobotToCar", Kind::Robot, "Transform_To_Car_From_Robot", "Robot_To_Car", "Forward",
     1.2f, Kind::Car, "RccCamera", "RccControls", "CarPlayerTransformButtons"},
    {"CarToRobot", Kind::Car, "Transform_To_Robot_From_Car", "Robot_To_Car", "Backwards",
     1.2f, Kind::Robot, "RobotCamera", "RobotControls", "RobotPlayerTransformButtons"},
    {"CowToCar", Kind::Lizard, "Tranfrom_To_Car_From_Cow", "Lizard_To_car", "Forward",
     1.2f, Kind::Car, "RccCamera", "RccControls", "CarPlayerTransformButtons"},
    {"CarToCow", Kind::Car, "Tranform_To_Cow_From_car", "Lizard_To_car", "Backwards",
     1.2f, Kind::Lizard, "LizardCamera", "LizardControls", "LizardPlayerTransformButtons"},
};

// Adds to the fixture what the table needs: a form looked up by kind, and a way to start from any
// form without running a change first.
class FormChangeTest : public HandlerTest, public ::testing::WithParamInterface<ChangeCase> {
 protected:
  GameObject* FormObject(Kind form) const {
    return form == Kind::Robot ? robot : form == Kind::Car ? car : lizard;
  }
  // Puts the scene in the state a form is played in: its form, camera, controls and panel.
  void PlayAs(Kind form) {
    Handler& h = *handler;
    const struct {
      Kind form;
      // Form, camera, controls and button panel, in that order; exactly one set is active at a
      // time.
      Ref<GameObject> objects[4];
    } sets[] = {
        {Kind::Robot, {h.Robot_Player, h.RobotCamera, h.RobotControls, h.RobotPlayerTransformButtons}},
        {Kind::Car, {h.Car_Player, h.RccCamera, h.RccControls, h.CarPlayerTransformButtons}},
        {Kind::Lizard,
         {h.Lizard_Player, h.LizardCamera, h.LizardControls, h.LizardPlayerTransformButtons}},
    };
    for (const auto& set : sets) {
      // Visits all three sets, so whatever belonged to the previous form is switched off as well.
      for (const Ref<GameObject>& object : set.objects) object->SetActive(set.form == form);
    }
  }
  static bool Shown(const char* name) {
    // Find passes over inactive objects, so null here means hidden as well as absent.
    GameObject* object = GameObject::Find(name);
    return object != nullptr && object->ActiveSelf();
  }
};

TEST_P(FormChangeTest, HidesTheFormPlaysTheModelAndShowsTheTargetAfterItsWait) {
  const ChangeCase& c = GetParam();
  Step();
  PlayAs(c.from);
  // Gives the controller a frame to notice the form that was switched in behind its back; the wave
  // latch is checked right after.
  Step();
  ASSERT_TRUE(handler->IsSpawn());
  // Fetched before the change, since the form is about to be hidden.
  GameObject* source = FormObject(c.from);

  // Goes through the name, as a button does, so a renamed method fails here even if it still
  // compiles.
  ASSERT_EQ(handler->CallByName(Name::Intern(c.operation)), CallResult::Called);
  GameObject* model = GameObject::Find(c.model);
  ASSERT_NE(model, nullptr) << "the model is shown at once";
  EXPECT_TRUE(model->GetComponent<Animator>()->GetBool(Name::Intern(c.parameter)));
  EXPECT_FALSE(source->ActiveSelf());
  EXPECT_TRUE(ActiveForms().empty()) << "no form is in play during the change";

  // Together with the 0.2 s below this brackets the wait: for 1.2 s the checks fall at 1.1 and
  // 1.3.
  StepSeconds(c.wait - 0.1f);
  EXPECT_TRUE(ActiveForms().empty()) << "the form is shown only after the wait";
  StepSeconds(0.2f);
  EXPECT_EQ(ActiveForms(), std::vector<std::string>{FormObject(c.to)->name});
  EXPECT_FALSE(Shown(c.model));
  EXPECT_TRUE(Shown(c.camera));
  EXPECT_TRUE(Shown(c.controls));
  EXPECT_TRUE(Shown(c.panel));
  int cameras = 0;
  for (const char* camera : {"RobotCamera", "LizardCamera", "RccCamera"}) cameras += Shown(camera);
  // Counts all three, because a camera left on would go unnoticed by the check for the new one
  // alone.
  EXPECT_EQ(cameras, 1);
  EXPECT_FALSE(handler->ChangeRunning());
}

INSTANTIATE_TEST_SUITE_P(Changes, FormChangeTest, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandlerTest, TheFirstFramePlacesTheRobotAtAStartPositionKeepingItsRotation) {
  robot->transform()->SetRotation(Quaternion::Euler(0, 40, 0));
  Step();
  testing::ExpectNear(robot->transform()->Position(), {5, 0, 7});
  EXPECT_NEAR(robot->transform()->EulerAngles().y, 40, 1e-3f);
  EXPECT_EQ(handler->score, 0);
}

// The car is raised by 1, from (3, 0, 4) to (3, 1, 4). The way back adds nothing to the position
// but drops pitch and roll, so a car tilted to (12, 70, 8) gives an upright robot at yaw 70, and
// its camera turns the same way.
TEST_F(HandlerTest, TheCarStandsOneAboveTheModelAndTheRobotKeepsOnlyTheModelsYaw) {
  Step();
  robot->transform()->SetPositionAndRotation({3, 0, 4}, Quaternion::Euler(0, 30, 0));
  handler->Transform_To_Car_From_Robot();
  StepSeconds(1.3f);
  testing::ExpectNear(car->transform()->Position(), {3, 1, 4});

  car->transform()->SetPositionAndRotation({8, 2, 9}, Quaternion::Euler(12, 70, 8));
  handler->Transform_To_Robot_From_Car();
  StepSeconds(1.3f);
  ASSERT_TRUE(robot->ActiveSelf());
  const Vector3 euler = robot->transform()->EulerAngles();
  EXPECT_NEAR(euler.x, 0, 1e-3f);
  EXPECT_NEAR(euler.y, 70, 1e-2f);
  EXPECT_NEAR(euler.z, 0, 1e-3f);
  testing::ExpectNear(robot->transform()->Position(), {8, 2, 9});
  const Vector3 camera = GameObject::Find("RobotCamera")->transform()->EulerAngles();
  EXPECT_NEAR(camera.x, 0, 1e-3f);
  EXPECT_NEAR(camera.y, 70, 1e-2f);
}

// Coming from the car at (20, 0, 20) the form object is set 2 lower and the body 1 above it. The
// body's old offset of 30 must be cleared, or the animal would appear far from where the car
// stood.
TEST_F(HandlerTest, TheAnimalComesBackFromTheCarWithItsBodyAboveTheForm) {
  Step();
  handler->Transform_Robot_To_Cow();
  StepSeconds(1.3f);
  lizardBody->transform()->SetLocalPosition({30, 0, 4});  // the body rolled away
  handler->Tranfrom_To_Car_From_Cow();
  StepSeconds(1.3f);
  car->transform()->SetPosition({20, 0, 20});
  handler->Tranform_To_Cow_From_car();
  StepSeconds(1.3f);
  ASSERT_TRUE(lizard->ActiveSelf());
  testing::ExpectNear(lizard->transform()->Position(), {20, -2, 20});
  testing::ExpectNear(lizardBody->transform()->LocalPosition(), {0, 1, 0});
}

TEST_F(HandlerTest, TheRobotComesBackWhereTheAnimalRolledTo) {
  Step();
  handler->Transform_Robot_To_Cow();
  StepSeconds(1.3f);
  ASSERT_TRUE(lizard->ActiveSelf());
  // The ball rolled away from the form object, and the head rode on it.
  lizardBody->transform()->SetPosition({40, 0.8f, 12});
  // The head is a separate child and doesn't follow the body by itself in this scene, so the test
  // moves both.
  lizardHead->transform()->SetPosition({40, 0.8f, 12});
  handler->Transform_Cow_To_Robot();
  // This change waits 2.2 s, not 1.2.
  StepSeconds(2.3f);
  ASSERT_TRUE(robot->ActiveSelf());
  testing::ExpectNear(robot->transform()->Position(), {40, 0.8f, 12});

  handler->Transform_Robot_To_Cow();
  StepSeconds(1.3f);
  // The second change also has to undo the roll: the form object moves to the robot's place and
  // the body returns to its spot above it.
  testing::ExpectNear(lizardBody->transform()->LocalPosition(), {0, 1, 0});
  testing::ExpectNear(lizard->transform()->Position(), {40, 0.8f, 12}, 0.05f);
}

TEST_F(HandlerTest, AFormShownAgainStartsAtRest) {
  Step();
  // The speed is left on the robot as it is hidden; if it were kept, the robot would shoot off on
  // its return.
  robot->GetComponent<Rigidbody>()->SetVelocity({20, 0, 0});
  handler->Transform_To_Car_From_Robot();
  StepSeconds(1.3f);
  handler->Transform_To_Robot_From_Car();
  StepSeconds(1.3f);
  ASSERT_TRUE(robot->ActiveSelf());
  testing::ExpectNear(robot->GetComponent<Rigidbody>()->Velocity(), Vector3::zero());
}

TEST_F(HandlerTest, AChangeFromAFormNotInPlayOrDuringAChangeIsRefused) {
  Step();
  handler->Transform_Cow_To_Robot();  // the animal is not in play
  handler->Tranform_To_Cow_From_car();  // nor the car
  EXPECT_EQ(ActiveForms(), std::vector<std::string>{"Robot_Player"});
  EXPECT_FALSE(handler->ChangeRunning());

  handler->Transform_To_Car_From_Robot();
  handler->Transform_Robot_To_Cow();  // the robot is hidden: a second change can't start
  // Longer than the longest change, so a second one that had been queued or started would have
  // finished by now.
  StepSeconds(3);
  EXPECT_EQ(ActiveForms(), std::vector<std::string>{"Car_Player"});
  EXPECT_FALSE(GameObject::Find("Robot_To_Cow"));
  EXPECT_TRUE(log.Contains("Transform_Robot_To_Cow ignored"));
}

TEST_F(HandlerTest, TheRadarFollowsTheFormInPlay) {
  // The radar must be assigned before the first step, after which it is expected to follow the
  // robot.
  auto* radar = Object("MiniMap")->AddComponent<MiniMap>();
  handler->MiniMap = radar;
  Step();
  EXPECT_EQ(radar->target.get(), robot->transform());
  // The order matters: each change starts from the form the one before left in play, as any other
  // would be refused. For the animal the body is followed, not the form object, since it is the
  // body that rolls.
  const struct {
    Name change;
    Transform* followed;
  } changes[] = {{"Transform_To_Car_From_Robot", car->transform()},
                 {"Tranform_To_Cow_From_car", lizardBody->transform()},
                 {"Transform_Cow_To_Robot", robot->transform()}};
  for (const auto& c : changes) {
    Transform* before = radar->target.get();
    handler->CallByName(c.change);
    EXPECT_EQ(radar->target.get(), before) << "the radar moves on once the form is shown";
    // One length for all three, past the longest wait of 2.2 s.
    StepSeconds(2.5f);
    EXPECT_EQ(radar->target.get(), c.followed);
  }
}

TEST_F(HandlerTest, TheShootingButtonsOfOneFormAreShown) {
  // The car's set goes by the name RCC, and a name that matches no set shows nothing.
  const struct {
    const char* name;
    bool robot, lizard, car;
  } cases[] = {{"Robot", true, false, false}, {"Lizard", false, true, false},
               {"RCC", false, false, true}, {"Boat", false, false, false}};
  for (const auto& c : cases) {
    for (auto* set : {&handler->RobotShooting, &handler->LizardShooting, &handler->RccShooting}) {
      // Clears what the previous case switched on, so each row is judged alone.
      for (const Ref<GameObject>& b : *set) b->SetActive(false);
    }
    handler->ShootingButtonHandler(c.name);
    EXPECT_EQ(handler->RobotShooting[0]->ActiveSelf(), c.robot) << c.name;
    EXPECT_EQ(handler->LizardShooting[0]->ActiveSelf(), c.lizard) << c.name;
    EXPECT_EQ(handler->RccShooting[0]->ActiveSelf(), c.car) << c.name;
  }
}

// ---- Waves ---------------------------------------------------------------------------------

class WaveTest : public HandlerTest {
 protected:
  // Turns the waves back on and sets every value before the first step starts the loop. The two
  // templates carry different tags, so a count tells which loop made a ship: AirItem for the robot
  // and the car, SpaceShip for the animal.
  WaveTest() {
    handler->RespawnE_Zero = false;
    handler->RespawnTime = 2;
    handler->Spawner_Ship_InSpace = 5;
    handler->SpaceShip_In_Space = 5;
    handler->SpawnerShip = ShipTemplate("AirItem");
    handler->SpaceShip = ShipTemplate("SpaceShip");
    // Each list gets a point, so a ship can be placed whichever form is in play.
    for (auto* points : {&handler->SpawnerPoints_Robots, &handler->SpawnerPoints_RCC,
                         &handler->SpawnerPoints_Space}) {
      points->push_back(Object("Spawn Point"));
    }
  }
  static std::size_t Count(const char* tag) {
    return GameObject::FindGameObjectsWithTag(tag).size();
  }
};

TEST_F(WaveTest, TheLoopCreatesAShipASecondInAndOneEachRespawnTime) {
  Step();
  // The first ship is due at 1 s; this check and the next fall 0.1 s to either side. The second is
  // due at 1 + 2 + 1 = 4 s.
  StepSeconds(0.9f);
  EXPECT_EQ(Count("AirItem"), 0u);
  StepSeconds(0.2f);
  EXPECT_EQ(Count("AirItem"), 1u);
  StepSeconds(3);  // wait 2, wait 1, then the next one
  EXPECT_EQ(Count("AirItem"), 2u);
}

// The count is let through while it is at most the cap: 0 against 0 passes, then 1 against 0
// blocks. Ten seconds would otherwise have brought at least three ships.
TEST_F(WaveTest, ACapOfZeroStillLetsOneShipIn) {
  handler->Spawner_Ship_InSpace = 0;
  Step();
  StepSeconds(10);
  EXPECT_EQ(Count("AirItem"), 1u);
}

TEST_F(WaveTest, TheLoopRunsOnThroughAChangeIntoTheCar) {
  Step();
  StepSeconds(1.1f);
  ASSERT_EQ(Count("AirItem"), 1u);
  handler->Transform_To_Car_From_Robot();
  // Ends at about 4.1 s, just after the second ship of the undisturbed rhythm is due at 4 s.
  StepSeconds(3);  // the loop went on during the change
  EXPECT_EQ(Count("AirItem"), 2u);
  EXPECT_TRUE(handler->IsSpawn());
  EXPECT_EQ(handler->targetPoint(), car);
}

TEST_F(WaveTest, AChangeIntoTheAnimalClearsTheWaveAndStartsTheAnimalsOwn) {
  // A ground enemy beside the ship, to show that the change clears both kinds.
  GameObject* enemy = Object("Enemy Robot");
  enemy->SetTag("Enemy");
  Step();
  StepSeconds(1.1f);
  ASSERT_EQ(Count("AirItem"), 1u);
  handler->Transform_Robot_To_Cow();
  StepSeconds(1.2f);
  // One more frame for the removal to take effect and for the animal's own loop to start.
  Step();
  EXPECT_EQ(Count("AirItem"), 0u);
  EXPECT_EQ(Count("Enemy"), 0u);
  EXPECT_TRUE(handler->IsSpawn()) << "the next frame starts the animal's loop";
  // The new loop also waits a second before its first ship.
  StepSeconds(1.1f);
  EXPECT_EQ(Count("SpaceShip"), 1u);
  EXPECT_EQ(handler->TSS_In_Scene(), 5);
}

TEST_F(WaveTest, BackToTheRobotTheShipsGoASecondAfterItIsShown) {
  Step();
  handler->Transform_Robot_To_Cow();
  StepSeconds(1.3f);
  StepSeconds(1.1f);
  ASSERT_EQ(Count("SpaceShip"), 1u);
  handler->Transform_Cow_To_Robot();
  // The robot is shown at 2.2 s and the ships are to go a second later, at 3.2. The checks at 2.3
  // and 3.3 s fall around that.
  StepSeconds(2.3f);
  ASSERT_TRUE(robot->ActiveSelf());
  EXPECT_EQ(Count("SpaceShip"), 1u);
  StepSeconds(1);
  EXPECT_EQ(Count("SpaceShip"), 0u);
}

TEST_F(WaveTest, AButtonCoolDownSurvivesAChange) {
  GameObject* holder = Object("Fire Button");
  auto* button = holder->AddComponent<Button>();
  button->interactable = false;
  Step();
  // Started before the change, so that stopping the wave loops has a running cool-down it could
  // wrongly take along.
  handler->wait(2, button);
  handler->Transform_Robot_To_Cow();  // stops the waves, not the cool-down
  StepSeconds(2.1f);
  EXPECT_TRUE(button->interactable);
}

}  // namespace
}  // namespace iron

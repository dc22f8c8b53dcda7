// Every character's gameplay scene: the level selection loads each by its name, each builds the
// city's levels with that character's forms (the transforming robot with its car and animal,
// the heavy robot, the dragon; the car-first character starts in its car), each form wears the
// body colour saved for that character on its body materials only, and the dragon flies,
// breathes fire, throws fire balls and reaches a level's finish point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "enemies/BaseBehaviour.h"
#include "enemies/Dragon.h"
#include "level/GameController.h"
#include "menus/LevelSelection.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "player/DragonFlight.h"
#include "player/Handler.h"
#include "scenes/GameScenes.h"
#include "scenes/PlayerCharacters.h"
#include "scenes/gameplay/GamePlayFixture.h"
#include "scenes/gameplay/GamePlayLevels.h"
#include "scenes/kit/KitPalette.h"

namespace iron {
namespace {

// Used both as the saved SelectedColor and as the index into BodyColors() in Worn(), so the saved
// choice and the expected colour change together.
constexpr int kWorn = 2;  // the colour each character is saved wearing

class CharacterScenesTest : public testing::GamePlayTest {
 protected:
  // Passes RegisterGameScenes to the fixture, because these tests load scenes by name, the level
  // selection among them.
  CharacterScenesTest() : GamePlayTest(RegisterGameScenes) {}

  // Hides the fixture's own Play, so tests here name a scene as well as a level. The save is
  // filled before the scene loads, so the colours are already there when the forms are built.
  Handler& Play(const char* scene, int level = 1) {
    GameManager::Instance().StartSession();
    SaveData& save = *SaveData::Instance;
    // A test may call Play twice, as the heavy robot's does; without the clear each character
    // would be listed twice.
    save.players.clear();
    // Each character gets the same entry, so the expected colour is the same whichever scene is
    // played.
    for (const PlayerCharacter& c : kPlayerCharacters) {
      PlayerSaveableAttributes entry;
      entry.Name = c.name;
      entry.colors = {false, false, false, true, true, true};
      entry.SelectedColor = kWorn;
      save.players.push_back(entry);
    }
    return PlayScene(scene, level, level);
  }
  // Skips cameras that are disabled or inactive. Returns null when none is tagged as main, and the
  // last match when several are.
  static GameObject* MainCamera() {
    GameObject* found = nullptr;
    for (Camera* camera : Camera::allCameras()) {
      if (camera->IsActiveAndEnabled() && camera->CompareTag(Camera::kMainCameraTag)) found = camera->gameObject();
    }
    return found;
  }
  // An unset reference counts as not shown, so a character without a given panel compares equal to
  // false.
  static bool Shown(const Ref<GameObject>& object) { return object && object->ActiveInHierarchy(); }

  // The main colour of every material of the form's renderers called `material`.
  static std::vector<Color> Colours(GameObject& form, std::string_view material) {
    // Stays empty when no material matches. Callers assert on that first, since a loop over an
    // empty list would pass without checking a colour.
    std::vector<Color> out;
    for (MeshRenderer* r : form.GetComponentsInChildren<MeshRenderer>(true)) {
      for (const auto& m : r->sharedMaterials()) {
        // Matches by prefix, so a longer name that begins with `material` counts too; empty
        // material slots are skipped.
        if (m && m->name.starts_with(material)) out.push_back(m->GetColor(Material::kMainColor));
      }
    }
    return out;
  }
  static Color Worn() { return PlayerCharacters::BodyColors()[kWorn].color; }
};

TEST_F(CharacterScenesTest, TheLevelSelectionLoadsEachCharactersOwnScene) {
  engine().Scenes().LoadNow("LevelSelection");
  Step();
  const auto* screen = GameObject::Find("LevelSelection")->GetComponent<LevelSelection>();
  // The comparison covers order as well as names: a scene moved to another place in the list
  // fails.
  EXPECT_EQ(screen->GameplayName,
            (std::vector<std::string>{"GamePlay", "GamePlayRoadblaze", "GamePlaySkyreaver", "GamePlayVanguard"}));
}

struct Character {
  const char* scene;
  bool transforms;  // has a car and an animal
  bool startsInCar;
  const char* body;  // the form's body material
  const char* other; // a material of the same form that keeps its colour
};

class EveryCharacterTest : public CharacterScenesTest, public ::testing::WithParamInterface<Character> {};

TEST_P(EveryCharacterTest, ItsSceneBuildsTheLevelsWithItsFormsInItsColour) {
  const Character& c = GetParam();
  Handler& h = Play(c.scene);
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), c.scene);
  auto* controller = GameObject::FindWithTag(GameController::kTag)->GetComponent<GameController>();
  EXPECT_EQ(controller->Levels.size(), GamePlayLevelPlans().size());
  // Play's default is level 1, whose plan is at index 0.
  EXPECT_EQ(GameManager::Instance().Objectives, static_cast<int>(GamePlayLevelPlans()[0].goals.size()));

  // These hold both ways: a character that does not transform must have all three references null,
  // not merely hidden.
  EXPECT_EQ(h.Car_Player != nullptr, c.transforms);
  EXPECT_EQ(h.Lizard_Player != nullptr, c.transforms);
  EXPECT_EQ(h.Robot_To_Car != nullptr, c.transforms);
  GameObject* playing = h.ActiveForm();
  ASSERT_NE(playing, nullptr);
  // Robot_Player holds the starting form of whichever character does not start in a car, the
  // dragon included.
  EXPECT_EQ(playing, c.startsInCar ? h.Car_Player.get() : h.Robot_Player.get());
  const GameObject* camera = c.startsInCar ? h.RccCamera.get() : h.RobotCamera.get();
  ASSERT_NE(MainCamera(), nullptr);
  // The main camera may be the rig object itself or a child somewhere below it.
  EXPECT_TRUE(MainCamera() == camera || MainCamera()->transform()->IsChildOf(*camera->transform()));
  // At most one change panel is up: GamePlay shows the robot's, GamePlayRoadblaze the car's and
  // GamePlaySkyreaver neither.
  EXPECT_EQ(Shown(h.RobotPlayerTransformButtons), c.transforms && !c.startsInCar);
  EXPECT_EQ(Shown(h.CarPlayerTransformButtons), c.startsInCar);

  const std::vector<Color> body = Colours(*playing, c.body);
  ASSERT_FALSE(body.empty()) << c.body;
  for (const Color& colour : body) EXPECT_EQ(colour, Worn()) << c.body;
  const std::vector<Color> other = Colours(*playing, c.other);
  ASSERT_FALSE(other.empty()) << c.other;
  // Still having the palette's default shows that the saved colour did not spill onto the form's
  // other materials.
  for (const Color& colour : other) EXPECT_EQ(colour, KitPalette::DefaultColor(c.other)) << c.other;
}

// The two materials must belong to the form the character starts in, hence CarPaint and Glass for
// GamePlayRoadblaze. The scene name also becomes the test's name suffix, so it must be unique and
// hold only characters gtest accepts.
INSTANTIATE_TEST_SUITE_P(
    Characters, EveryCharacterTest,
    ::testing::Values(Character{"GamePlay", true, false, "RobotBody", "RobotJoint"},
                      Character{"GamePlayRoadblaze", true, true, "CarPaint", "Glass"},
                      Character{"GamePlaySkyreaver", false, false, "DragonScale", "DragonWing"},
                      Character{"GamePlayVanguard", true, false, "VanguardBody", "RobotTrim"}),
    [](const auto& info) { return std::string(info.param.scene); });

TEST_F(CharacterScenesTest, TheHeavyRobotIsBiggerAndHeavier) {
  // Kept as a plain number, because the next Play loads another scene and the first robot should
  // not be used after it.
  const float light = Play("GamePlay").Robot_Player->GetComponent<Rigidbody>()->Mass();
  Handler& heavy = Play("GamePlayVanguard");
  EXPECT_GT(heavy.Robot_Player->GetComponent<Rigidbody>()->Mass(), light);
  EXPECT_GT(heavy.Robot_Player->transform()->LocalScale().y, 1.0f);
  EXPECT_TRUE(Colours(*heavy.Robot_Player, "RobotBody").empty()) << "its plates are its own";
}

TEST_F(CharacterScenesTest, TheDragonLiftsOffFliesBreathesFireAndThrowsFireBalls) {
  Handler& h = Play("GamePlaySkyreaver");
  GameObject* dragon = h.Robot_Player.get();
  auto* attacks = dragon->GetComponentInChildren<Dragon>();
  ASSERT_NE(attacks, nullptr);
  const Vector3 start = dragon->transform()->Position();
  StepSeconds(1.5f);
  // No key has been pressed yet, so the climb of more than 4 units is the dragon's own.
  EXPECT_GT(dragon->transform()->Position().y, start.y + 4) << "it takes to the air";

  const Vector3 before = dragon->transform()->Position();
  Hold(KeyCode::W, 1.5f);
  const Vector3 heading = dragon->transform()->Forward();
  // Only movement along the heading counts, not climb or drift: over 10 units in 1.5 s, an average
  // above 6.7 units a second.
  EXPECT_GT(Vector3::Dot(dragon->transform()->Position() - before, heading), 10);

  // The key is held for exactly one step, so the flame seen 0.6 s later and gone after 3.1 s does
  // not depend on holding it.
  Key(KeyCode::F, true);
  Step();
  Key(KeyCode::F, false);
  StepSeconds(0.6f);
  EXPECT_TRUE(attacks->particle->ActiveInHierarchy()) << "the flame is lit";
  StepSeconds(2.5f);
  EXPECT_FALSE(attacks->particle->ActiveInHierarchy());

  Key(KeyCode::E, true);
  Step();
  Key(KeyCode::E, false);
  StepSeconds(0.5f);
  GameObject* ball = GameObject::Find("Dragon Fire Ball");
  ASSERT_NE(ball, nullptr);
  const Vector3 thrownAt = ball->transform()->Position();
  StepSeconds(0.2f);
  // Looked up again before `ball` is used: had the ball been destroyed meanwhile, the raw pointer
  // would dangle.
  ASSERT_NE(GameObject::Find("Dragon Fire Ball"), nullptr) << "it flies on over the street";
  const Vector3 flown = ball->transform()->Position() - thrownAt;
  // More than 5 units in 0.2 s, so an average above 25 units a second.
  EXPECT_GT(Vector3::Dot(flown, dragon->transform()->Forward()), 5) << "it flies ahead";
  EXPECT_LT(flown.y, 0) << "and down toward the street";
}

TEST_F(CharacterScenesTest, TheDragonsFireBallsKillRobotsAndWreckCars) {
  Handler& h = Play("GamePlaySkyreaver");
  StepSeconds(0.5f);
  // The dragon's own fire ball serves as the template, and copies are placed right on the targets
  // so that aiming plays no part.
  const GameObject* ball = h.Robot_Player->GetComponentInChildren<Dragon>()->fireBall.get();
  ASSERT_NE(ball, nullptr);
  const std::vector<GameObject*>& robots = GameObject::FindGameObjectsWithTag("Enemy");
  ASSERT_FALSE(robots.empty());
  auto* robot = robots.front()->GetComponent<BaseBehaviour>();
  ASSERT_NE(robot, nullptr);
  Instantiate(ball, robot->transform()->Position() + Vector3(0, 1, 0), Quaternion::identity());
  Step(3);
  EXPECT_TRUE(robot->isDead) << "one fire ball is enough for any robot";
  // An exact match, so a kill rewarded twice would fail too.
  EXPECT_EQ(h.score, Handler::kRewardPoints);

  const std::vector<GameObject*>& cars = GameObject::FindGameObjectsWithTag("TrafficCar");
  ASSERT_FALSE(cars.empty());
  GameObject* car = cars.front();
  // The Ref reads as null once the car is destroyed, which the raw pointer cannot show.
  Ref<GameObject> wreck(car);
  // Low enough to touch the street as well.
  Instantiate(ball, car->transform()->Position() + Vector3(0, 0.8f, 0), Quaternion::identity());
  Step(3);
  EXPECT_EQ(wreck.get(), nullptr) << "the car shattered";
  // The total includes the robot's reward from above, so the car must add exactly one more.
  EXPECT_EQ(h.score, 2 * Handler::kRewardPoints) << "the wreck pays too";
}

TEST_F(CharacterScenesTest, TheDragonReachesALevelsFinishPointByFlying) {
  Handler& h = Play("GamePlaySkyreaver");
  StepSeconds(0.5f);
  const int before = GameManager::Instance().Objectives;
  const Vector3 goal = GamePlayLevelPlans()[0].goals[0].position;
  // Moves the body straight to just above the goal instead of steering there, so only the arrival
  // is tested.
  h.Robot_Player->GetComponent<Rigidbody>()->MovePosition(goal + Vector3(0, 0.5f, 0));
  StepSeconds(0.2f);
  // Exactly one objective is used up, however many steps the dragon spends at the point.
  EXPECT_EQ(GameManager::Instance().Objectives, before - 1);
}

}  // namespace
}  // namespace iron

/*
 * Turns a fixed table of level plans into scene objects and the records the level controller
 * holds. BuildGamePlayLevels walks the table in order and hands each plan to BuildLevel, which
 * makes an inactive root and hangs the spawn point, objectives and crates under it. A goal becomes
 * a marker to reach or a fight point depending on its kill count, and the names of the bound keys
 * are written into its text on the way. Pickup placement reads the same table, so moving a goal or
 * a crate can move pickups too.
 */
#include "scenes/gameplay/GamePlayLevels.h"

#include "level/FinishPoint.h"
#include "level/KillObjective.h"
#include "menus/GameSettings.h"
#include "platform/core/Scene.h"
#include "platform/packages/MiniMapItem.h"
#include "platform/physics/BoxCollider.h"
#include "scenes/gameplay/Shapes.h"

namespace iron {

namespace {

// The two beacon colours carry an alpha below one, while the pad and the crates are fully opaque.
constexpr Color kPadColor{0.15f, 0.85f, 0.35f, 1};
constexpr Color kBeaconColor{0.3f, 1.0f, 0.5f, 0.45f};
constexpr Color kFightColor{1.0f, 0.3f, 0.2f, 0.4f};
constexpr Color kCrateColor{0.55f, 0.38f, 0.2f, 1};
// Tall enough that the dragon flying over the beacon reaches it too.
constexpr Vector3 kTriggerSize{4, 14, 4};

// The faster a timed level is won, the richer the tier: thirds of the time limit left.
std::vector<GameController::Reward_Data> TimedTiers() {
  using Coins = GameController::Reward_Info;
  constexpr auto kCoins = GameController::RewardTypes::Coins;
  // The bands join without overlapping and cover 0 to 100, so a whole number falls in exactly one:
  // 65 is in the 100 coin tier and 66 in the 200 coin tier. Keep the edges joined when changing
  // them, or some results match no band.
  return {{0, 32, {Coins{kCoins, 50}}},
          {33, 65, {Coins{kCoins, 100}}},
          {66, 100, {Coins{kCoins, 200}}}};
}

GameObject* BuildFinishPoint(Scene& scene, Transform* levelRoot, int index, Vector3 position) {
  GameObject* point = scene.CreateGameObject("Finish Point " + std::to_string(index), levelRoot);
  point->transform()->SetPosition(position);
  auto* trigger = point->AddComponent<BoxCollider>();
  trigger->SetSize(kTriggerSize);
  // Half the height up, 7 for a box 14 tall, so the trigger starts at ground level instead of
  // reaching 7 below it.
  trigger->SetCenter({0, kTriggerSize.y / 2, 0});
  trigger->SetIsTrigger(true);
  point->AddComponent<FinishPoint>();
  // On the radar while it is the objective in play, at its rim while it is far away.
  point->AddComponent<MiniMapItem>()->kind = MiniMapItem::Kind::Objective;
  AddShape(scene, "Pad", point->transform(), PrimitiveType::Cylinder, {0, 0.05f, 0},
           {kTriggerSize.x, 0.05f, kTriggerSize.z}, kPadColor);
  AddShape(scene, "Beacon", point->transform(), PrimitiveType::Cylinder, {0, 6, 0}, {1.2f, 6, 1.2f},
           kBeaconColor);
  return point;
}

// "{Car}" becomes the key bound now to the action kept as "Car" in the settings.
std::string WithBoundKeys(std::string text) {
  // Bindings are read here, while the levels are built, and become plain text: a finished
  // instruction keeps the keys that were bound at that moment.
  const GameSettings& settings = GameSettings::Current();
  for (const GameSettings::Action& action : GameSettings::Actions()) {
    const std::string token = std::string("{") + action.key + "}";
    const std::string label = settings.BoundKeyLabel(action.key);
    // The search resumes behind the label just put in, so a label that itself held the token could
    // not be replaced for ever. Repeated tokens are handled too, and a token that matches no
    // action stays in the text as written.
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at)) {
      text.replace(at, token.size(), label);
      at += label.size();
    }
  }
  return text;
}

// A fight's objective: a red beacon over the spot its guards hold, and the tally of them.
GameObject* BuildFightPoint(Scene& scene, Transform* levelRoot, int index, Vector3 position,
                            const std::string& instruction) {
  // There is no trigger box or FinishPoint here, since standing on the spot does not end a fight.
  // The kill count is not passed in either; in BuildLevel it decides only that this builder is
  // used.
  GameObject* point = scene.CreateGameObject("Fight Point " + std::to_string(index), levelRoot);
  point->transform()->SetPosition(position);
  point->AddComponent<KillObjective>()->Instruction = instruction;
  point->AddComponent<MiniMapItem>()->kind = MiniMapItem::Kind::Objective;
  AddShape(scene, "Beacon", point->transform(), PrimitiveType::Cylinder, {0, 10, 0}, {0.8f, 10, 0.8f},
           kFightColor);
  return point;
}

GameController::Level_Data BuildLevel(Scene& scene, int number, const LevelPlan& plan, bool flyer) {
  GameObject* root = scene.CreateGameObject("Level " + std::to_string(number));
  // Switched off before anything is hung under it, so the parts of a level are not live in the
  // scene while it is being put together.
  root->SetActive(false);
  GameController::Level_Data level;
  level.LevelObject = root;

  // Its position is left unset, so it stays with the root at the origin. BuildGamePlayPlayer later
  // reads this point back from the level record to place the player.
  GameObject* spawn = scene.CreateGameObject("Player Spawn Point", root->transform());
  level.playerSpawnPoint = spawn->transform();
  // The player starts facing the first thing to do.
  const Vector3 ahead = plan.goals.empty() ? Vector3::forward() : plan.goals.front().position;
  // The first goal's position serves as a direction because the spawn point is at the origin.
  // Height is dropped so the player stays upright, and a goal within 0.1 of the origin gives no
  // usable direction, so the rotation is left alone. A first goal at {27, 0, 0} turns the player
  // along +X.
  if (Vector3(ahead.x, 0, ahead.z).SqrMagnitude() > 0.01f) {
    spawn->transform()->SetRotation(Quaternion::LookRotation({ahead.x, 0, ahead.z}));
  }

  for (std::size_t i = 0; i < plan.goals.size(); ++i) {
    const LevelPlan::Goal& goal = plan.goals[i];
    const int index = static_cast<int>(i) + 1;
    // A flyer gets the plain instruction wherever a goal has no words for the dragon, as in the
    // whole second level.
    const bool ownWords = flyer && !goal.flyerInstruction.empty();
    const std::string instruction = WithBoundKeys(ownWords ? goal.flyerInstruction : goal.instruction);
    GameObject* point =
        goal.kills > 0 ? BuildFightPoint(scene, root->transform(), index, goal.position, instruction)
                       : BuildFinishPoint(scene, root->transform(), index, goal.position);
    // Objectives keep the order of the plan. A fight's text is held twice, here and in its
    // KillObjective, and both come from the same string.
    level.Objectives.push_back({point, instruction});
  }
  for (std::size_t i = 0; i < plan.crates.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    // The crate is made at the root, and its place in the street is a separate spot object. Both
    // go into the record as a pair, so the crate can be moved there when the level starts.
    GameObject* crate = AddShape(scene, "Crate " + n, root->transform(), PrimitiveType::Cube, {},
                                 {1.5f, 1.5f, 1.5f}, kCrateColor);
    crate->AddComponent<BoxCollider>();
    GameObject* spot = scene.CreateGameObject("Crate Spot " + n, root->transform());
    // Raised by half of its 1.5 edge so that it rests on the ground. Each further crate is turned
    // 30 degrees more: the first stands straight, the second at 30.
    spot->transform()->SetPositionAndRotation(
        plan.crates[i] + Vector3(0, 0.75f, 0),
        Quaternion::Euler(0, 30.0f * static_cast<float>(i), 0));
    level.Items.push_back({crate, spot->transform()});
  }
  // The limit is counted in seconds: 2:30 gives 150 and a countdown, 0:00 gives none.
  level.isTimeBased = plan.minutes * 60 + plan.seconds > 0;
  level.Minutes = plan.minutes;
  level.Seconds = plan.seconds;
  level.GiveReward = plan.giveReward;
  if (plan.giveReward) level.RewardLevels = TimedTiers();
  return level;
}

}  // namespace

// Levels start at the middle crossing of the city, where the streets along X and Z meet at
// the origin; streets run every 54 m, so every marker, fight and crate below stands on a
// street. The first level teaches the controls; each after it asks for more fighting, and the
// timed ones pay more the sooner they are won. "{Car}" and the like name the key bound now.
const std::vector<LevelPlan>& GamePlayLevelPlans() {
  using Foes = LevelPlan::Foes;
  // Built on the first call and kept, so the returned reference stays valid. Designated fields
  // must follow the order of LevelPlan. The number after an instruction is the kill count and has
  // to be written, even as 0, when dragon words follow it. Goal order matters: the first sets the
  // starting direction, and pickups are laid from one goal to the next.
  static const std::vector<LevelPlan> plans{
      {.goals = {{{0, 0, 30}, "Walk to the green marker: {Forward} {Left} {Back} {Right} move, {Sprint} runs", 0,
                  "Fly to the green marker: {Forward} {Left} {Back} {Right} steer, {Jump} climbs, C dives"},
                 {{0, 0, 81}, "Press {Car} to change into the car and drive to the next marker", 0,
                  "Fly on to the next marker; {Sprint} flies faster"},
                 {{27, 0, 108}, "Press {Robot} for the robot and knock out the robots: K kicks, L punches", 2,
                  "Dive on the robots and knock them out: F breathes fire, E throws a fire ball"},
                 {{54, 0, 81}, "Press {Animal} to roll as the animal to the last marker", 0,
                  "Fly to the last marker"}},
       .crates = {{4, 0, 14}},
       .foes = Foes{}},
      {.goals = {{{0, 0, 54}, "Reach the marker by the crossroads"},
                 {{-27, 0, 54}, "Knock out the robots on the street to the west", 3},
                 {{-54, 0, 81}, "Now head to the marker on the far side"}},
       .crates = {{3, 0, 30}, {-30, 0, 54}},
       .foes = Foes{.robots = 2, .agents = 2, .ships = 1}},
      {.goals = {{{27, 0, 0}, "Beat the clock: reach the first marker"},
                 {{54, 0, 27}, "Clear the robots from the street", 3},
                 {{54, 0, 54}, "Keep going to the next marker"},
                 {{0, 0, 108}, "Reach the last marker before time runs out"}},
       .minutes = 2,
       .seconds = 30,
       .giveReward = true,
       .crates = {{40, 0, 2}, {54, 0, 80}},
       .foes = Foes{.robots = 3, .agents = 3, .companions = 1, .ships = 1, .spawners = 1}},
      {.goals = {{{-54, 0, 27}, "Reach the marker to the west"},
                 {{-81, 0, 54}, "Break the robots' hold on the street: P throws a heavy punch", 4,
                  "Break the robots' hold on the street"},
                 {{-108, 0, 108}, "Make it to the far marker in time"}},
       .minutes = 3,
       .giveReward = true,
       .crates = {{-54, 0, 60}},
       .foes = Foes{.robots = 4, .agents = 4, .companions = 1, .ships = 2, .spawners = 1}},
      {.goals = {{{54, 0, 0}, "Find the marker to the east"},
                 {{108, 0, -27}, "Destroy the robots holding the east road", 4},
                 {{81, 0, -54}, "More robots wait to the south: knock them out", 3},
                 {{54, 0, -54}, "Reach the last marker"}},
       .crates = {{80, 0, 0}, {108, 0, -50}},
       .foes = Foes{.robots = 4, .agents = 5, .companions = 2, .ships = 2, .spawners = 1}},
      {.goals = {{{0, 0, 40}, "Final run: reach the first marker"},
                 {{27, 0, 54}, "Fight through the robots at the crossing", 4},
                 {{54, 0, 108}, "Destroy the last of the robot army", 5},
                 {{54, 0, 135}, "Reach the last marker to finish"}},
       .minutes = 3,
       .giveReward = true,
       .crates = {{20, 0, 54}, {54, 0, 80}},
       .foes = Foes{.robots = 6, .agents = 6, .companions = 2, .ships = 3, .spawners = 2}},
  };
  return plans;
}

std::vector<GameController::Level_Data> BuildGamePlayLevels(Scene& scene, bool flyer) {
  std::vector<GameController::Level_Data> levels;
  const std::vector<LevelPlan>& plans = GamePlayLevelPlans();
  for (std::size_t i = 0; i < plans.size(); ++i) {
    // Level numbers start at 1 while the list starts at 0. StartPoint and PlaceLevelPickups rely
    // on that same offset, so the list must stay in the order of the plans.
    levels.push_back(BuildLevel(scene, static_cast<int>(i) + 1, plans[i], flyer));
  }
  return levels;
}

}  // namespace iron

/*
 * Keeps the player's three forms and what depends on the one shown: enemy waves, score, pickups,
 * health and the changes between forms. Each Update picks the lists, spawn points and cap of the
 * active form, and the wave loop spawns from those fields. A change runs from BeginChange through
 * posing and playing a transformation model to a timed coroutine that ends in ShowArrived, with
 * changing_ held all the way. Clearing IsSpawn_ is how a finished change asks Update for a new
 * wave loop.
 */
#include "player/Handler.h"

#include <charconv>
#include <climits>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/Progress.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "core/Tags.h"
#include "enemies/FlyingAIPathfinding.h"
#include "level/GameController.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/packages/CarController.h"
#include "platform/packages/MiniMap.h"
#include "platform/packages/MiniMapItem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Debug.h"
#include "platform/services/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace iron {

namespace {

constexpr const char* kEnemyTag = "Enemy";
constexpr const char* kAirItemTag = "AirItem";
constexpr const char* kSpaceShipTag = "SpaceShip";
// Seconds between the robot's arrival and the clearing of the space ships.
constexpr float kAfterRobotShown = 1.0f;
constexpr float kExtraWaitFromAnimal = 1.0f;
constexpr float kBoolCheckSeconds = 1.5f;
constexpr Vector3 kCarAboveModel{0, 1, 0};
constexpr Vector3 kAnimalBodyRest{0, 1, 0};

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* go = object.get()) go->SetActive(shown);
}

// A missing object counts as hidden, so callers that get true may use the object without a null
// check.
bool IsShown(const Ref<GameObject>& object) {
  const GameObject* go = object.get();
  return go != nullptr && go->ActiveSelf();
}

// Into a list the controller keeps, so a steady frame reuses its storage.
void FindAll(const char* tag, std::vector<Ref<GameObject>>& into) {
  const std::vector<GameObject*>& found = GameObject::FindGameObjectsWithTag(tag);
  into.assign(found.begin(), found.end());
}

const GameObject* CurrentLevelRoot() {
  const GameObject* holder = GameObject::FindWithTag(GameController::kTag);
  const GameController* controller = holder != nullptr ? holder->GetComponent<GameController>() : nullptr;
  if (controller == nullptr) return nullptr;
  const int level = controller->currentLevel();
  // Levels count from 1 and the list from 0: level 1 is entry 0, and a level past the end has no
  // root.
  if (level < 1 || level > static_cast<int>(controller->Levels.size())) return nullptr;
  return controller->Levels[static_cast<std::size_t>(level - 1)].LevelObject.get();
}

// The robots the waves brought. The level's own guards hold their posts whatever form the
// player takes, so a fight the level asks for is never won by changing form.
void FindWaveRobots(std::vector<Ref<GameObject>>& into) {
  FindAll(kEnemyTag, into);
  const GameObject* level = CurrentLevelRoot();
  // Without a level root there is nothing to tell guards by, so the whole tagged list stands.
  if (level == nullptr) return;
  // An empty Ref has no transform to test and stays in the list; HideMiniMapItemAndDestroy skips
  // it later.
  std::erase_if(into, [level](const Ref<GameObject>& robot) {
    return robot && robot->transform()->IsChildOf(*level->transform());
  });
}

// The float in its shortest decimal form: 1100 shows as "1100", 1100.5 as "1100.5".
std::string FloatText(float value) {
  char text[32];
  // The shortest form of any float fits in 32 characters. to_chars writes no terminator, so the
  // string is cut at the returned end.
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

void SetText(const Ref<Text>& text, const std::string& value) {
  // The score labels are set every frame; comparing first means a label is written only when its
  // value changes.
  if (Text* t = text.get(); t != nullptr && t->text != value) t->text = value;
}

int SaturatingMultiply(int a, int b) {
  // The product of two ints always fits in 64 bits, so it can be compared with the limits before
  // narrowing: 50000 * 50000 gives 2147483647 instead of wrapping.
  const long long product = static_cast<long long>(a) * b;
  if (product > INT_MAX) return INT_MAX;
  if (product < INT_MIN) return INT_MIN;
  return static_cast<int>(product);
}

float TargetInLevel() {
  const SaveData* record = SaveData::Instance.get();
  return record != nullptr ? record->TargetInLevel : SaveData::kDefaultTargetInLevel;
}

// A form shown again starts at rest, wherever it was moving when it was hidden.
void StopBodies(GameObject& form) {
  if (CarController* car = form.GetComponent<CarController>()) {
    // A car is reset by teleporting it to where it already stands, so its transform has to be
    // placed before this call.
    car->Teleport(form.transform()->Position(), form.transform()->Rotation());
    return;
  }
  // Forms are placed while still hidden, so the search has to take in inactive children.
  for (Rigidbody* body : form.GetComponentsInChildren<Rigidbody>(true)) {
    body->SetVelocity(Vector3::zero());
    body->SetAngularVelocity(Vector3::zero());
  }
}

void HideMiniMapItemAndDestroy(const Ref<GameObject>& object) {
  GameObject* go = object.get();
  if (go == nullptr) return;
  // The map item is reached through the object, so it is hidden before the object goes.
  if (MiniMapItem* item = go->GetComponent<MiniMapItem>()) item->Hide();
  Destroy(go);
}

}  // namespace

Handler::Handler() = default;

Handler::~Handler() = default;

// ---- First frame and the frame update ------------------------------------------------------

void Handler::Awake() { Instance = this; }

void Handler::Start() {
  score = 0;
  collectedCoins_ = 0;
  collectedGerms_ = 0;
  SetMiniMapTarget(Robot_Player);
  PlaceRobotAtStart();
}

void Handler::PlaceRobotAtStart() {
  if (playerPos.empty()) {
    LogMissing("playerPos (no start position)");
    return;
  }
  // Range has to leave out its upper bound here, since size() itself would index past the end.
  const Ref<GameObject>& chosen =
      playerPos[static_cast<std::size_t>(Random::Range(0, static_cast<int>(playerPos.size())))];
  if (!chosen || !Robot_Player) {
    LogMissing(!chosen ? "a playerPos entry" : "Robot_Player");
    return;
  }
  // The null rotation keeps the way the robot already faces.
  PlaceForm(Robot_Player, chosen->transform()->Position(), nullptr);
}

void Handler::Update() {
  // During a change neither the old nor the new form is shown, so the wave fields keep their last
  // values and no new loop starts.
  if (ActiveForm() != nullptr) {
    FindWaveObjects();
    if (!IsSpawn_) {
      IsSpawn_ = true;
      // The previous loop may still be running when IsSpawn_ is cleared; without this stop two
      // loops would spawn side by side.
      StopWaveLoop();
      waveLoop_ = StartCoroutine(SpawnEnemy());
    }
  }
  UpdateScoreAndCoinsGerms();
  // Null while no active object has the player tag, as can happen during a change.
  _APlayer = GameObject::FindWithTag(Tags::playerTag);
}

GameObject* Handler::ActiveForm() const {
  // The order decides if more than one form is shown: robot, then car, then animal.
  for (const Ref<GameObject>* form : {&Robot_Player, &Car_Player, &Lizard_Player}) {
    if (IsShown(*form)) return form->get();
  }
  return nullptr;
}

void Handler::FindWaveObjects() {
  GameObject* form = ActiveForm();
  // Robot and car share the same ships, count and cap and differ only in their spawn points, so a
  // wave loop can run on when one becomes the other.
  if (form == Robot_Player.get() || form == Car_Player.get()) {
    FindWaveRobots(robots_);
    FindAll(kAirItemTag, spawningSpaceShip_);
    targetPoint_ = form;
    totalObj_In_Scene_ = spawningSpaceShip_;
    SpawnPoints_ = form == Robot_Player.get() ? SpawnerPoints_Robots : SpawnerPoints_RCC;
    SpawningObj_ = SpawnerShip;
    TSS_In_Scene_ = Spawner_Ship_InSpace;
    return;
  }
  // TornadoMode alters only what is listed and counted; the template, the spawn points and the cap
  // below are the same either way.
  if (TornadoMode) {
    FindWaveRobots(robots_);
    FindAll(kAirItemTag, spawningSpaceShip_);
    totalObj_In_Scene_ = spawningSpaceShip_;
  } else {
    FindAll(kSpaceShipTag, spaceShips_);
    totalObj_In_Scene_ = spaceShips_;
  }
  targetPoint_ = form;
  SpawnPoints_ = SpawnerPoints_Space;
  SpawningObj_ = SpaceShip;
  TSS_In_Scene_ = SpaceShip_In_Space;
}

float Handler::TargetScore() const {
  // With TargetInLevel at 600, level 2 needs 600 * 2 + 500 = 1700 points.
  return TargetInLevel() * static_cast<float>(GameManager::Instance().CurrentLevel) + 500.0f;
}

void Handler::UpdateScoreAndCoinsGerms() {
  // 100 plus 4 percent of the level target: 600 gives 124. It is worked out again every frame, and
  // CurrentHealth is left as it is.
  MaxHealth = TargetInLevel() / 100.0f * 4.0f + 100.0f;
  SetText(gersmCollected, std::to_string(collectedGerms_));
  SetText(coinCollected, std::to_string(collectedCoins_));
  const float target = TargetScore();
  SetText(targetScore, FloatText(target));
  SetText(scoreGain, std::to_string(score));

  // Reaching the target completes what is left of the level, one objective a frame; once the
  // level is won or lost the report stops, so no outcome runs twice and a loss never pays.
  GameManager& session = GameManager::Instance();
  const bool levelOpen = session.Objectives >= 1 && session.GameStatus != GameManager::kLooseStatus;
  if (levelOpen && target <= static_cast<float>(score)) session.TaskComplete();

  if (totalGerms.size() < totalCoins.size()) {
    LogMissing("totalGerms entries for every totalCoins entry");
  }
  for (std::size_t i = 0; i < totalCoins.size(); ++i) {
    SetText(totalCoins[i], std::to_string(collectedCoins_));
    // The two lists may differ in length; coin labels without a partner still get their count.
    if (i < totalGerms.size()) SetText(totalGerms[i], std::to_string(collectedGerms_));
  }
}

// ---- Enemy waves ---------------------------------------------------------------------------

Coroutine Handler::SpawnEnemy() {
  for (;;) {
    // This wait belongs to every round, not just the first, so with a RespawnTime of 5 a ship is
    // tried every 6 seconds.
    co_await WaitForSeconds{1.0f};
    SpawnOne();
    co_await WaitForSeconds{RespawnTime};
  }
}

void Handler::SpawnOne() {
  if (RespawnE_Zero) return;
  // The count comes from the last Update. A full cap still lets one more in: with a cap of 3,
  // three ships allow a fourth, and four stop the spawning.
  if (static_cast<int>(totalObj_In_Scene_.size()) > TSS_In_Scene_) return;
  if (SpawnPoints_.empty() || !SpawningObj_) {
    // Until the scene gives this form its ships and their spawn points, its waves are empty.
    if (!warnedNoWave_) LogMissing("the ship template or spawn points of the active form");
    // The loop comes back here every round, so the warning is given once.
    warnedNoWave_ = true;
    return;
  }
  const Ref<GameObject>& point =
      SpawnPoints_[static_cast<std::size_t>(Random::Range(0, static_cast<int>(SpawnPoints_.size())))];
  if (!point) {
    LogMissing("a spawn point entry");
    return;
  }
  Transform* at = point->transform();
  GameObject* ship = Instantiate(SpawningObj_.get(), at->Position(), at->Rotation());
  // A carrier guards its spawn point; a fighting ship hunts the form being played.
  auto* flight = ship != nullptr ? ship->GetComponent<FlyingAIPathfinding>() : nullptr;
  // A ship without this component stays in the scene but is given no target.
  if (flight == nullptr) return;
  if (ship->CompareTag(kAirItemTag)) {
    flight->target = at;
  } else if (GameObject* form = targetPoint_.get()) {
    flight->target = form->transform();
  }
}

void Handler::StopWaveLoop() {
  if (waveLoop_) StopCoroutine(waveLoop_);
  // An empty handle makes a second stop do nothing.
  waveLoop_ = {};
}

// What a change into a fresh wave stops: the wave loop and what is left of the last change.
// The buttons' cool-downs run on, so a change never leaves a button disabled for good.
void Handler::StopPlaySequences() {
  StopWaveLoop();
  // The changes call this after BeginChange has let them through, so a sequence stopped here has
  // already finished its change and changing_ cannot stay set. What it cuts is the tail that
  // clears ships and resets IsSpawn_, which would otherwise strike in the middle of the new
  // change.
  if (changeSequence_) StopCoroutine(changeSequence_);
  changeSequence_ = {};
}

void Handler::DestroyRobots() {
  // The list is the one from the last Update that gathered robots, with the level's guards already
  // taken out. Robots destroyed since then are empty Refs and are passed over.
  for (const Ref<GameObject>& robot : robots_) HideMiniMapItemAndDestroy(robot);
  for (const Ref<GameObject>& ship : spawningSpaceShip_) HideMiniMapItemAndDestroy(ship);
}

void Handler::DestroySpaceShips() {
  for (const Ref<GameObject>& ship : spaceShips_) HideMiniMapItemAndDestroy(ship);
}

void Handler::OnLevelCompleteCondition() {
  // The kill counts even when the level has no entry in LevelKills.
  ++Kills;
  const int level = GameManager::Instance().CurrentLevel;
  if (level < 1 || level > static_cast<int>(LevelKills.size())) {
    LogMissing("LevelKills entry for level " + std::to_string(level));
    return;
  }
  // An entry of 10 pays on the tenth kill.
  if (Kills < LevelKills[static_cast<std::size_t>(level - 1)] || levelRewardPaid_) return;
  // The kill reward is paid once: later kills neither pay again nor compound it.
  levelRewardPaid_ = true;
  // The product replaces the base reward: 200 on level 3 becomes 600, and that is what is paid.
  LevelReward = SaturatingMultiply(LevelReward, level);
  AddCoins(LevelReward);
  GameManager::Instance().TaskComplete();
}

// ---- Rewards and pickups -------------------------------------------------------------------

void Handler::RestartPopUp(const Ref<GameObject>& popUp) {
  GameObject* go = popUp.get();
  if (go == nullptr) return;
  // Switching it off first makes a pop-up that is still showing start over for the new reward.
  if (go->ActiveSelf()) go->SetActive(false);
  go->SetActive(true);
}

// TrafficReward, EnemyReward and AirCash pay the same points and differ only in the pop-up. The
// points count towards the level target at the next UpdateScoreAndCoinsGerms.
void Handler::TrafficReward() {
  RestartPopUp(trafficCrashCash);
  score = Progress::Saturated(score, kRewardPoints);
}

void Handler::EnemyReward() {
  RestartPopUp(enemyKillCash);
  score = Progress::Saturated(score, kRewardPoints);
}

void Handler::AirCash() {
  RestartPopUp(airItemKillCrash);
  score = Progress::Saturated(score, kRewardPoints);
}

// Goes to Progress only. collectedCoins_, which the labels show, is raised by the pickups
// themselves, so a kill reward does not appear there.
void Handler::AddCoins(int amount) { Progress::AddCoins(amount, "Handler"); }

void Handler::AddGerms(int amount) { Progress::AddGems(amount, "Handler"); }

void Handler::ShowPopUpAbovePlayer(const Ref<GameObject>& popUp) {
  GameObject* go = popUp.get();
  // A pop-up still showing is left where it is, not moved or restarted.
  if (go == nullptr || go->ActiveSelf()) return;
  // The form being played, found without the "Player" search that misses during a change.
  GameObject* player = targetPoint_ ? targetPoint_.get() : _APlayer.get();
  // Last resort when both the wave target and the tagged player are empty; if no form is shown
  // either, the pop-up is skipped.
  if (player == nullptr) player = ActiveForm();
  if (player == nullptr) return;
  go->transform()->SetPosition(player->transform()->Position() + kPopUpAbovePlayer);
  go->SetActive(true);
}

void Handler::IncreaseCoin() {
  if (OncoinPick && !OncoinPick->ActiveSelf()) OncoinPick->SetActive(true);
  collectedCoins_ = Progress::Saturated(collectedCoins_, kCoinPickup);
  AddCoins(kCoinPickup);
}

// Cash is paid and counted as coins, in the same amount as IncreaseCoin; only the effects differ.
void Handler::IncreaseCash() {
  ShowPopUpAbovePlayer(onDollarPick);
  if (OncashPick && !OncashPick->ActiveSelf()) OncashPick->SetActive(true);
  collectedCoins_ = Progress::Saturated(collectedCoins_, kCoinPickup);
  AddCoins(kCoinPickup);
}

void Handler::IncreaseGerms() {
  if (OngermsPick && !OngermsPick->ActiveSelf()) OngermsPick->SetActive(true);
  collectedGerms_ = Progress::Saturated(collectedGerms_, kGermsPickup);
  AddGerms(kGermsPickup);
}

void Handler::IncreaseHealth() {
  ShowPopUpAbovePlayer(OnhealthPick);
  // Health is full at once and the bar catches up, so a hit during the refill is taken from full
  // health.
  CurrentHealth = MaxHealth;
  if (Image* bar = healthBar.get()) {
    // Two refills at once would both write the bar, so the old one ends first.
    healthTween_.Kill();
    healthTween_ = Tween::FillAmount(*bar, 1.0f, kHealthBarRefillSeconds);
  }
}

void Handler::PickSound() {
  if (AudioSource* source = audios.get(); source != nullptr && pickSound) {
    source->PlayOneShot(pickSound);
  }
}

void Handler::SetHealthBar(float fill) {
  // A refill still running would draw over the hit.
  healthTween_.Kill();
  if (Image* bar = healthBar.get()) bar->SetFillAmount(fill);
}

void Handler::TakeDamage(float damage) {
  CurrentHealth -= damage;
  // With a maximum of 104, a hit of 26 from full health leaves 78 / 104 = 0.75. A maximum of 0
  // gives an empty bar instead of a division by zero, and that counts as a loss.
  const float fill = MaxHealth > 0 ? CurrentHealth / MaxHealth : 0.0f;
  SetHealthBar(fill);
  if (CurrentHealth <= 0 || fill <= 0) GameManager::Instance().GameLoose(0);
}

// ---- Form changes --------------------------------------------------------------------------

bool Handler::BeginChange(const char* operation, const Ref<GameObject>& from) {
  // Keys and bots reach the changes without their panel: only the form on screen changes, and
  // only one change runs at a time, so two forms are never shown together.
  if (changing_ || !IsShown(from)) {
    Debug::LogWarning(std::string("Handler: ") + operation + " ignored: " +
                      (changing_ ? "a change is under way" : "that form is not the one in play"));
    return false;
  }
  // Only FinishChange clears this, so each path that gets true here has to reach ShowArrived, or
  // no form could change again.
  changing_ = true;
  return true;
}

// The old form's camera is left on purpose: it keeps the transformation model in view until
// ShowArrived switches cameras.
void Handler::HideSource(const Ref<GameObject>& panel, const Ref<GameObject>& controls,
                         const Ref<GameObject>& form) {
  SetShown(panel, false);
  SetShown(controls, false);
  SetShown(form, false);
}

void Handler::PlayModel(const Ref<GameObject>& model, Name parameter,
                        const std::shared_ptr<AudioClip>& clip) {
  if (GameObject* go = model.get()) {
    // The model is shown before its animator is told which way to play.
    go->SetActive(true);
    if (Animator* animator = go->GetComponent<Animator>()) {
      animator->SetBool(parameter, true);
    } else {
      LogMissing(go->name + "'s animator");
    }
  } else {
    // A missing model does not stop the change: the coroutine still waits and brings in the new
    // form.
    LogMissing("a transformation model");
  }
  if (AudioSource* source = Source.get()) {
    source->clip = clip;
    source->Play();
  }
}

// Called once the new form is shown; from here on another change may begin, even while this one's
// coroutine still has clearing up to do.
void Handler::FinishChange(const Ref<GameObject>& form) {
  SetMiniMapTarget(form);
  changing_ = false;
}

void Handler::PlaceForm(const Ref<GameObject>& form, Vector3 position, const Quaternion* rotation) {
  GameObject* go = form.get();
  if (go == nullptr) return;
  if (rotation != nullptr) {
    go->transform()->SetPositionAndRotation(position, *rotation);
  } else {
    go->transform()->SetPosition(position);
  }
  // This follows the move because a car is teleported to its transform's position, which has to be
  // the new one by then.
  StopBodies(*go);
}

// The robot and its camera stand upright, turned only as the model is.
void Handler::PlaceUpright(const Ref<GameObject>& object, const Ref<GameObject>& model) {
  if (!object || !model) return;
  Transform* from = model->transform();
  object->transform()->SetPosition(from->Position());
  // Only the turn is kept: a model tilted 10 degrees and turned 90 gives {0, 90, 0}.
  object->transform()->SetLocalEulerAngles({0, from->LocalEulerAngles().y, 0});
  StopBodies(*object);
}

// The end of every change: the transformation model and the last form's camera give way to
// the new form with its camera, buttons and controls.
void Handler::ShowArrived(const Ref<GameObject>& model, const Ref<GameObject>& fromCamera,
                          const Arrival& to) {
  // The old view goes before the new one comes, and FinishChange is last, so changing_ is not
  // released until the form, camera and controls are all in place.
  SetShown(model, false);
  SetShown(fromCamera, false);
  SetShown(*to.form, true);
  SetShown(*to.camera, true);
  SetShown(*to.buttons, true);
  SetShown(*to.controls, true);
  // The names passed in `to` have to match the ones ShootingButtonHandler compares with.
  ShootingButtonHandler(to.shooting);
  FinishChange(*to.form);
}

void Handler::ShowRobot(const Ref<GameObject>& model, const Ref<GameObject>& fromCamera) {
  // Both are placed while the model is still shown, ahead of ShowArrived; without a model they
  // stay where they last were.
  PlaceUpright(Robot_Player, model);
  PlaceUpright(RobotCamera, model);
  ShowArrived(model, fromCamera,
              {&Robot_Player, &RobotCamera, &RobotPlayerTransformButtons, &RobotControls, "Robot"});
}

void Handler::ShowCar(const Ref<GameObject>& model, const Ref<GameObject>& fromCamera) {
  if (model) {
    Transform* at = model->transform();
    const Quaternion rotation = at->Rotation();
    // The car is put one unit above the model, while its camera takes the model's exact position.
    PlaceForm(Car_Player, at->Position() + kCarAboveModel, &rotation);
    if (RccCamera) RccCamera->transform()->SetPositionAndRotation(at->Position(), rotation);
  }
  ShowArrived(model, fromCamera,
              {&Car_Player, &RccCamera, &CarPlayerTransformButtons, &RccControls, "RCC"});
}

// The animal's arrival also clears the robots the waves brought in.
void Handler::ShowAnimal(const Ref<GameObject>& model, const Ref<GameObject>& fromCamera) {
  // The form object has been placed by now, so resting the body on it brings the body to the new
  // spot as well.
  RestAnimalBody();
  ShowArrived(model, fromCamera, {&Lizard_Player, &LizardCamera, &LizardPlayerTransformButtons,
                                  &LizardControls, "Lizard"});
  DestroyRobots();
  // The next Update then starts a loop with the animal's own ships and spawn points.
  IsSpawn_ = false;
}

void Handler::Transform_Robot_To_Cow() {
  if (!BeginChange("Transform_Robot_To_Cow", Robot_Player)) return;
  StopPlaySequences();
  if (Robot_To_Cow) {
    // BeginChange has found the robot shown, so it is there to read; only the model needs its own
    // check.
    Transform* robot = Robot_Player->transform();
    Robot_To_Cow->transform()->SetPositionAndRotation(robot->Position(), robot->Rotation());
  }
  // The source is hidden once the model stands in its place, so the swap happens within one call.
  HideSource(RobotPlayerTransformButtons, RobotControls, Robot_Player);
  PlayModel(Robot_To_Cow, "Forward", ForLizard);
  changeSequence_ = StartCoroutine(Wait_Transform_To_Cow_From_Robot());
}

Coroutine Handler::Wait_Transform_To_Cow_From_Robot() {
  co_await WaitForSeconds{ChangeWaitForRobotToFox};
  // Looked up again because the model may have gone during the wait. The animal is placed with its
  // old facing and its offset from the model.
  if (Robot_To_Cow) {
    PlaceForm(Lizard_Player, Robot_To_Cow->transform()->Position() + OffSet_Robot_Drone, nullptr);
  }
  ShowAnimal(Robot_To_Cow, RobotCamera);
}

void Handler::Transform_Cow_To_Robot() {
  if (!BeginChange("Transform_Cow_To_Robot", Lizard_Player)) return;
  StopPlaySequences();
  if (Robot_To_Cow) {
    // Taken from the riding child rather than the form object, so the model appears where the
    // animal is seen.
    Transform* animal = AnimalPose();
    Robot_To_Cow->transform()->SetPositionAndRotation(animal->Position(), animal->Rotation());
  }
  HideSource(LizardPlayerTransformButtons, LizardControls, Lizard_Player);
  PlayModel(Robot_To_Cow, "Backwards", ForLizard);
  changeSequence_ = StartCoroutine(Wait_Transform_To_Robot_From_Cow());
}

Coroutine Handler::Wait_Transform_To_Robot_From_Cow() {
  co_await WaitForSeconds{ChangeWaitForRobotToFox};
  // Coming back from the animal takes longer than going there: a ChangeWaitForRobotToFox of 2
  // makes 3 seconds in all.
  co_await WaitForSeconds{kExtraWaitFromAnimal};
  ShowRobot(Robot_To_Cow, LizardCamera);
  // The robot is already playable in this second. A change to the animal started now stops this
  // coroutine, so the ships stay for the form that fights them.
  co_await WaitForSeconds{kAfterRobotShown};
  DestroySpaceShips();
  // Cleared after the ships are gone; Update then restarts the waves for the robot.
  IsSpawn_ = false;
}

void Handler::Transform_To_Car_From_Robot() {
  // StopPlaySequences is not called here: the robot's wave loop serves the car too, and if the
  // robot has only just arrived, its pending clearing of space ships still runs.
  if (!BeginChange("Transform_To_Car_From_Robot", Robot_Player)) return;
  if (Robot_To_Car) {
    Transform* robot = Robot_Player->transform();
    Robot_To_Car->transform()->SetPositionAndRotation(robot->Position() + OffSet_Robot_Car,
                                                      robot->Rotation());
  }
  HideSource(RobotPlayerTransformButtons, RobotControls, Robot_Player);
  PlayModel(Robot_To_Car, "Forward", ForRobot);
  changeSequence_ = StartCoroutine(Wait_Transform_To_Car_From_Robot());
}

Coroutine Handler::Wait_Transform_To_Car_From_Robot() {
  co_await WaitForSeconds{ChangeWait};
  // Nothing follows the arrival: IsSpawn_ stays set and the running loop picks up the car's spawn
  // points from the next Update.
  ShowCar(Robot_To_Car, RobotCamera);
}

void Handler::Transform_To_Robot_From_Car() {
  if (!BeginChange("Transform_To_Robot_From_Car", Car_Player)) return;
  StopPlaySequences();
  if (Robot_To_Car) {
    Transform* car = Car_Player->transform();
    // The same offset as on the way out is added, so the model stands in the same relation to the
    // car as to the robot.
    Robot_To_Car->transform()->SetPositionAndRotation(car->Position() + OffSet_Robot_Car,
                                                      car->Rotation());
  }
  HideSource(CarPlayerTransformButtons, RccControls, Car_Player);
  PlayModel(Robot_To_Car, "Backwards", ForRobot);
  changeSequence_ = StartCoroutine(wait_Transform_To_Robot_From_Car());
}

Coroutine Handler::wait_Transform_To_Robot_From_Car() {
  co_await WaitForSeconds{ChangeWait};
  ShowRobot(Robot_To_Car, RccCamera);
  // The same tail as the return from the animal: the robot is in play first, then old space ships
  // go and the waves restart.
  co_await WaitForSeconds{kAfterRobotShown};
  DestroySpaceShips();
  IsSpawn_ = false;
}

void Handler::Tranfrom_To_Car_From_Cow() {
  // The wave loop is not stopped; once the car is shown, FindWaveObjects turns it over to the
  // car's ships and spawn points.
  if (!BeginChange("Tranfrom_To_Car_From_Cow", Lizard_Player)) return;
  if (Lizard_To_car) {
    Transform* pose = AnimalPose();
    Lizard_To_car->transform()->SetPositionAndRotation(pose->Position(), pose->Rotation());
  }
  HideSource(LizardPlayerTransformButtons, LizardControls, Lizard_Player);
  PlayModel(Lizard_To_car, "Forward", ForLizard);
  changeSequence_ = StartCoroutine(Wait_Tranfrom_To_Car_From_Cow());
}

Coroutine Handler::Wait_Tranfrom_To_Car_From_Cow() {
  // Both directions between animal and car wait this long, and both use the Lizard_To_car model.
  co_await WaitForSeconds{ChangeWaitforFoxToCar};
  ShowCar(Lizard_To_car, LizardCamera);
}

void Handler::Tranform_To_Cow_From_car() {
  if (!BeginChange("Tranform_To_Cow_From_car", Car_Player)) return;
  StopPlaySequences();
  if (Lizard_To_car) {
    Transform* car = Car_Player->transform();
    // This pairing has an offset of its own, added only on the way from the car.
    Lizard_To_car->transform()->SetPositionAndRotation(car->Position() + offset, car->Rotation());
  }
  HideSource(CarPlayerTransformButtons, RccControls, Car_Player);
  PlayModel(Lizard_To_car, "Backwards", ForLizard);
  changeSequence_ = StartCoroutine(Wait_Tranform_To_Cow_From_car());
}

Coroutine Handler::Wait_Tranform_To_Cow_From_car() {
  co_await WaitForSeconds{ChangeWaitforFoxToCar};
  // Without a model the animal appears where its form object last stood, and ShowAnimal still
  // completes the change.
  if (Lizard_To_car) PlaceForm(Lizard_Player, Lizard_To_car->transform()->Position(), nullptr);
  ShowAnimal(Lizard_To_car, RccCamera);
}

// Where the animal is: its first child rides on the rolling body, which may have rolled far
// from the form object, so a change away from the animal starts where the player sees it.
Transform* Handler::AnimalPose() const {
  Transform* form = Lizard_Player->transform();
  // Lizard_Player is used unchecked, so a caller needs BeginChange's check first. With no child
  // the form object's own place has to do.
  if (Transform* pose = form->GetChild(0)) return pose;
  LogMissing("Lizard_Player's child 0 (its pose)");
  return form;
}

// The rolling body goes back onto the form object each time the animal is shown.
void Handler::RestAnimalBody() {
  if (!Lizard_Player) return;
  if (Transform* body = Lizard_Player->transform()->GetChild(1)) {
    // A local position, so it follows wherever the form object has just been put.
    body->SetLocalPosition(kAnimalBodyRest);
    // Stopped after the move, or the speed from its last roll would carry it off again.
    StopBodies(*body->gameObject());
  } else {
    LogMissing("Lizard_Player's child 1 (its body)");
  }
}

void Handler::ShootingButtonHandler(std::string_view name) {
  for (const Ref<GameObject>& button : RobotShooting) SetShown(button, false);
  const std::vector<Ref<GameObject>>* shown = name == "Robot"    ? &RobotShooting
                                              : name == "Lizard" ? &LizardShooting
                                              : name == "RCC"    ? &RccShooting
                                                                 : nullptr;
  // An unknown name leaves the robot's buttons hidden and shows no other set.
  if (shown == nullptr) return;
  for (const Ref<GameObject>& button : *shown) SetShown(button, true);
}

void Handler::SetMiniMapTarget(const Ref<GameObject>& form) {
  iron::MiniMap* radar = MiniMap.get();
  if (radar == nullptr || !form) return;
  // The animal's form object stays put while its ball rolls: the radar follows the ball.
  Transform* target = form->transform();
  // The count is checked first, so an animal without a second child is tracked by its form object.
  if (form == Lizard_Player && target->ChildCount() > 1) target = target->GetChild(1);
  radar->target = target;
}

// ---- Cool-down helpers ---------------------------------------------------------------------

void Handler::ActivateButton(float AnimWait, Ref<GameObject> templ, Ref<GameObject> point,
                             float ButtonActivateTime, Ref<Button> FireAttack) {
  StartCoroutine(ActivateButtonSequence(AnimWait, std::move(templ), std::move(point),
                                        ButtonActivateTime, std::move(FireAttack)));
}

// The Refs are taken by value because the coroutine outlives the call that started it; references
// to the caller's arguments would dangle after the first wait.
Coroutine Handler::ActivateButtonSequence(float AnimWait, Ref<GameObject> templ,
                                          Ref<GameObject> point, float ButtonActivateTime,
                                          Ref<Button> FireAttack) {
  co_await WaitForSeconds{AnimWait};
  if (templ && point) {
    Transform* at = point->transform();
    Instantiate(templ.get(), at->Position(), at->Rotation());
  }
  // Counted from the spawn, not from the press: waits of 0.5 and 3 give the button back after 3.5
  // seconds. Disabling it is left to the caller.
  co_await WaitForSeconds{ButtonActivateTime};
  // The button comes back even when the template or the point was missing, so a gap in the scene
  // does not lock it.
  if (Button* button = FireAttack.get()) button->interactable = true;
}

void Handler::ActivateClawsButton(float ClawsAnimWait, Ref<Collider> Col, float ButtonActivateTime,
                                  Ref<Button> ClawsAttackButton) {
  StartCoroutine(ActivateClawsSequence(ClawsAnimWait, std::move(Col), ButtonActivateTime,
                                       std::move(ClawsAttackButton)));
}

Coroutine Handler::ActivateClawsSequence(float ClawsAnimWait, Ref<Collider> Col,
                                         float ButtonActivateTime, Ref<Button> ClawsAttackButton) {
  co_await WaitForSeconds{ClawsAnimWait};
  // The collider is on for the whole of ButtonActivateTime, starting when the claws' animation
  // wait is over.
  if (Collider* collider = Col.get()) collider->SetEnabled(true);
  co_await WaitForSeconds{ButtonActivateTime};
  // Switched off just before the button returns, so a new swipe cannot begin while the last one's
  // collider is still on.
  if (Collider* collider = Col.get()) collider->SetEnabled(false);
  if (Button* button = ClawsAttackButton.get()) button->interactable = true;
}

void Handler::wait(float TimeToActivateButtons, Ref<Button> ActiaveButton) {
  StartCoroutine(WaitSequence(TimeToActivateButtons, std::move(ActiaveButton)));
}

Coroutine Handler::WaitSequence(float TimeToActivateButtons, Ref<Button> ActiaveButton) {
  co_await WaitForSeconds{TimeToActivateButtons};
  // Checked after the wait, since the button may have been destroyed by then.
  if (Button* button = ActiaveButton.get()) button->interactable = true;
}

void Handler::BoolCheck() { StartCoroutine(BoolCheckSequence()); }

Coroutine Handler::BoolCheckSequence() { co_await WaitForSeconds{kBoolCheckSeconds}; }

// Buttons bound to these are inert: the form weapons fire from their own buttons.
void Handler::ChangeWeapon(int /*WeaponNo*/) {}
void Handler::RobootLunchWeapon() {}
void Handler::CarLounchWeapon() {}

void Handler::LogMissing(std::string_view what) const {
  // `what` has to read as the subject of this sentence. Callers carry on after the warning,
  // leaving out only the step concerned.
  Debug::LogWarning("Handler on " + gameObject()->name + ": " + std::string(what) +
                    " is not set in the scene; that step is skipped");
}

const MethodTable& Handler::Methods() const {
  // Built once, on first use. Callers find these methods by string, so the spellings have to stay
  // as they are, "Tranfrom" and "Tranform" included; names not listed here are looked up in
  // Script's table.
  static const MethodTable table{
      {Method<&Handler::Transform_Robot_To_Cow>("Transform_Robot_To_Cow"),
       Method<&Handler::Transform_Cow_To_Robot>("Transform_Cow_To_Robot"),
       Method<&Handler::Transform_To_Car_From_Robot>("Transform_To_Car_From_Robot"),
       Method<&Handler::Transform_To_Robot_From_Car>("Transform_To_Robot_From_Car"),
       Method<&Handler::Tranfrom_To_Car_From_Cow>("Tranfrom_To_Car_From_Cow"),
       Method<&Handler::Tranform_To_Cow_From_car>("Tranform_To_Cow_From_car"),
       Method<&Handler::TrafficReward>("TrafficReward"),
       Method<&Handler::EnemyReward>("EnemyReward"),
       Method<&Handler::AirCash>("AirCash"),
       Method<&Handler::IncreaseCoin>("IncreaseCoin"),
       Method<&Handler::IncreaseCash>("IncreaseCash"),
       Method<&Handler::IncreaseGerms>("IncreaseGerms"),
       Method<&Handler::IncreaseHealth>("IncreaseHealth"),
       Method<&Handler::PickSound>("PickSound"),
       Method<&Handler::DestroyRobots>("DestroyRobots"),
       Method<&Handler::DestroySpaceShips>("DestroySpaceShips"),
       Method<&Handler::OnLevelCompleteCondition>("OnLevelCompleteCondition"),
       Method<&Handler::BoolCheck>("BoolCheck"),
       Method<&Handler::ChangeWeapon>("ChangeWeapon"),
       Method<&Handler::RobootLunchWeapon>("RobootLunchWeapon"),
       Method<&Handler::CarLounchWeapon>("CarLounchWeapon")},
      &Script::Methods()};
  return table;
}

}  // namespace iron

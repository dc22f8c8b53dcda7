/*
 * Builds a small gameplay scene from a list of level specs and gives tests the means to drive and
 * inspect it. The constructor registers a builder; Play stores the specs and loads the scene,
 * which runs Build to make the controller, its panels, sounds and levels. Build makes its objects
 * through Make, which files them by name, and Named, Shown and FinishPoint read that same map.
 * States and props are read while building, so they must be set before Play.
 */
#include "LevelTestScene.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace iron::testing {

// The session is reset first so that nothing from an earlier test carries over. The builder
// captures the fixture, so a later load of the scene rebuilds it from whatever specs are held
// then. The menu is registered because Build names it as the controller's previous scene.
LevelTest::LevelTest() {
  GameManager::ResetForTests();
  engine().Scenes().Register(kSceneName, 4, [this](Scene& scene) { Build(scene); });
  engine().Scenes().Register("MainMenu", 1, [](Scene& scene) { scene.CreateGameObject("Menu"); });
}

LevelTest::~LevelTest() { GameManager::ResetForTests(); }

// Specs, level limit and current level are all set before the load, because the builder runs
// during it and reads the first two.
void LevelTest::Play(std::vector<LevelSpec> levels, int level, int playableLevels) {
  specs_ = std::move(levels);
  playableLevels_ = playableLevels;
  session().CurrentLevel = level;
  engine().Scenes().LoadNow(kSceneName);
  Step();
}

// The session is started before the level is set, so that the change lands in the live save data,
// which is then written out.
void LevelTest::SaveHighestLevel(int level) {
  session().StartSession();
  SaveData::Instance->Level = level;
  SaveLoad::SaveProgress();
}

// Calls the timer directly without running frames: Tick(65) stands for 65 seconds of countdown
// while game time stands still.
void LevelTest::Tick(int count) {
  for (int i = 0; i < count; ++i) controller().GameTimer();
}

// Adding 0.5 before the cut rounds to the nearest frame, so a quotient of 99.99 gives 100 and not
// 99. With frames of 0.02 s, 2 seconds make 100 frames, plus one for whatever falls due on the
// last of them.
void LevelTest::StepSeconds(float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f) + 1); }

// Looked up by tag on each call, so the reference is to the controller in the scene now loaded;
// don't keep it over a reload.
GameController& LevelTest::controller() {
  GameObject* holder = GameObject::FindWithTag(GameController::kTag);
  if (holder == nullptr || holder->GetComponent<GameController>() == nullptr) {
    throw std::logic_error("the test scene has no level controller");
  }
  return *holder->GetComponent<GameController>();
}

// A name that was never built gives null, so callers that go on to use the object must be sure of
// the name.
GameObject* LevelTest::Named(const std::string& name) const {
  auto found = objects_.find(name);
  return found != objects_.end() ? found->second.get() : nullptr;
}

// An object counts as shown only while its parents are active too: "Timer Text" is hidden whenever
// "Timer" is off. An unknown name reads as not shown.
bool LevelTest::Shown(const std::string& name) const {
  GameObject* object = Named(name);
  return object != nullptr && object->ActiveInHierarchy();
}

// Both numbers count from 1 and must match the names BuildLevel gives: FinishPoint(1, 2) finds
// "Finish 1.2".
GameObject* LevelTest::FinishPoint(int level, int objective) const {
  return Named("Finish " + std::to_string(level) + "." + std::to_string(objective));
}

// Fresh save data replaces the live one before loading, so the answer comes from what was stored.
// Unsaved changes are lost, and pointers into the old data are no longer valid.
int LevelTest::SavedLevel() {
  SaveData::Instance = std::make_unique<SaveData>();
  SaveLoad::LoadProgress();
  return SaveData::Instance->Level;
}

std::size_t LevelTest::SoundStarts(const std::string& clip) {
  const auto& started = AudioMixer::Get().Headless()->Started();
  return static_cast<std::size_t>(std::count(started.begin(), started.end(), clip));
}

bool LevelTest::Sounding(const std::string& clip) {
  const auto& voices = AudioMixer::Get().Headless()->Current();
  return std::any_of(voices.begin(), voices.end(),
                     [&](const AudioVoice& v) { return v.clip && v.clip->name() == clip; });
}

namespace {

// One channel at 1000 samples a second, so a 2 second tone holds 2000 samples.
std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds) {
  return AudioClip::Create(
      name, std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.25f), 1, 1000);
}

AudioSource* AddSound(GameObject* object, const std::string& clip, bool loop) {
  auto* source = object->AddComponent<AudioSource>();
  source->clip = Tone(clip, 1);
  source->loop = loop;
  return source;
}

}  // namespace

// A second object of the same name takes the first one's place in the map, so names have to be
// unique within a scene.
GameObject* LevelTest::Make(Scene& scene, const std::string& name, Transform* parent) {
  GameObject* object = scene.CreateGameObject(name, parent);
  objects_[name] = object;
  return object;
}

void LevelTest::Build(Scene& scene) {
  // Drops the references from an earlier load, so lookups can't return objects of the previous
  // scene.
  objects_.clear();
  Make(scene, "SFXController")->transform()->SetPosition({0, 2, 0});
  GameObject* holder = Make(scene, "Level Controller");
  holder->SetTag(GameController::kTag);
  auto* gc = holder->AddComponent<GameController>();
  gc->PlayableLevels = playableLevels_;
  gc->GameLooseDelay = kLooseDelay;
  gc->GameWinDelay = kWinDelay;
  gc->PreviousScene = Scenes::MainMenu;
  gc->States = states;

  GameController::Game_Dialogues& ui = gc->Game_Elements;
  // The first entry spells out the pair to fix the list's element type and the others convert to
  // it, so these fields must all share one type. The strings are the names tests pass to Shown.
  for (auto [ref, name] : {std::pair{&ui.LevelComplete, "LevelComplete"},
                           {&ui.FinalComplete, "FinalComplete"},
                           {&ui.LevelFailed, "LevelFailed"},
                           {&ui.ReasonObject, "ReasonObject"},
                           {&ui.GameExit, "GameExit"},
                           {&ui.PauseMenu, "PauseMenu"},
                           {&ui.HelpScreen, "HelpScreen"},
                           {&ui.LoadingScreen, "LoadingScreen"},
                           {&ui.Timer, "Timer"}}) {
    *ref = Make(scene, name);
  }
  // The only panel switched off here. The game-over text and logo are its children, so they stay
  // hidden with it.
  ui.ReasonObject->SetActive(false);
  ui.Timer_txt = Make(scene, "Timer Text", ui.Timer->transform())->AddComponent<Text>();
  ui.InstructionText = Make(scene, "Instruction Text")->AddComponent<Text>();
  ui.coinsCollected =
      Make(scene, "Coins Text", ui.LevelComplete->transform())->AddComponent<Text>();
  ui.GameOverText =
      Make(scene, "Game Over Text", ui.ReasonObject->transform())->AddComponent<Text>();
  ui.GameOverLogo =
      Make(scene, "Game Over Logo", ui.ReasonObject->transform())->AddComponent<Image>();

  GameController::SFX_Objects& sfx = gc->SFX_Elements;
  // Only the first music object gets a sound; the second is a bare object that just fills its
  // slot.
  sfx.BGMusicLoops = {Make(scene, "Music 1"), Make(scene, "Music 2")};
  AddSound(sfx.BGMusicLoops[0].get(), "Music", true);
  sfx.CountDown = Make(scene, "CountDown");
  AddSound(sfx.CountDown.get(), "Countdown", true);
  sfx.CountDown->SetActive(false);
  sfx.LevelCompleteSFX = Tone("Level Complete", 2);
  sfx.LevelFailedSFX = Tone("Level Failed", 2);

  for (std::size_t i = 0; i < specs_.size(); ++i) {
    gc->Levels.push_back(BuildLevel(scene, static_cast<int>(i) + 1, specs_[i]));
  }
}

GameController::Level_Data LevelTest::BuildLevel(Scene& scene, int number, const LevelSpec& setup) {
  const std::string n = std::to_string(number);
  GameController::Level_Data level;
  GameObject* root = Make(scene, "Level " + n);
  // The root is off before its children are made, so the finish points and the prop are inactive
  // until the level is switched on.
  root->SetActive(false);
  level.LevelObject = root;
  // Zero minutes and zero seconds make an untimed level; 1 minute 5 seconds gives 65 and a timed
  // one.
  level.isTimeBased = setup.minutes * 60 + setup.seconds > 0;
  level.Minutes = setup.minutes;
  level.Seconds = setup.seconds;
  level.GiveReward = setup.giveReward;
  level.RewardLevels = setup.tiers;
  for (int k = 1; k <= setup.objectives; ++k) {
    const std::size_t index = static_cast<std::size_t>(k - 1);
    GameObject* point = Make(scene, "Finish " + n + "." + std::to_string(k), root->transform());
    // Instructions may be fewer than objectives: with one given for two objectives, the second
    // reads "Reach point 2".
    level.Objectives.push_back({point, index < setup.instructions.size()
                                           ? setup.instructions[index]
                                           : "Reach point " + std::to_string(k)});
  }
  // The spot is made outside the level root, so it doesn't depend on the level being active. Its
  // place differs by level, (2, 0, 4) for level 2, and it is turned, so a prop moved there can be
  // told from one left where it was made.
  if (withProps) {
    GameObject* prop = Make(scene, "Prop " + n, root->transform());
    GameObject* spot = Make(scene, "Prop Spot " + n);
    spot->transform()->SetPositionAndRotation(Vector3(number, 0, 2.0f * number),
                                              Quaternion::Euler(0, 90, 0));
    level.Items.push_back({prop, spot->transform()});
  }
  return level;
}

}  // namespace iron::testing

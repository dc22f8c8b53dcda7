// A small gameplay scene for the level controller's tests: a controller tagged
// "GameController" with its panels, texts and sounds, and levels made to each test's measure.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "level/GameController.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

namespace iron::testing {

// What one level of the test scene holds.
struct LevelSpec {
  int objectives = 1;
  int minutes = 0;
  int seconds = 0;
  bool giveReward = false;
  std::vector<GameController::Reward_Data> tiers;
  std::vector<std::string> instructions;  // empty: "Reach point k"
};

class LevelTest : public EngineTest {
 protected:
  static constexpr const char* kSceneName = "LevelTestScene";
  static constexpr float kLooseDelay = 2.0f;
  static constexpr float kWinDelay = 1.0f;

  LevelTest();
  ~LevelTest() override;

  // Builds the scene with these levels, plays level `level` and runs its first frame.
  void Play(std::vector<LevelSpec> levels, int level = 1, int playableLevels = 6);
  // Starts the session with this highest unlocked level already saved.
  void SaveHighestLevel(int level);
  // The countdown's once-a-second call, `count` times.
  void Tick(int count = 1);
  // Frames enough for `seconds` of game time and one more.
  void StepSeconds(float seconds);

  GameController& controller();
  GameObject* Named(const std::string& name) const;
  bool Shown(const std::string& name) const;
  GameObject* FinishPoint(int level, int objective) const;

  // Starts of the clip heard so far, and whether it sounds at the end of the last frame.
  static std::size_t SoundStarts(const std::string& clip);
  static bool Sounding(const std::string& clip);

  static GameManager& session() { return GameManager::Instance(); }
  static int SavedLevel();

  // Set before Play to change what the builder makes.
  std::vector<GameController::GameOver> states;
  bool withProps = false;

 private:
  void Build(Scene& scene);
  GameController::Level_Data BuildLevel(Scene& scene, int number, const LevelSpec& setup);
  GameObject* Make(Scene& scene, const std::string& name, Transform* parent = nullptr);

  std::vector<LevelSpec> specs_;
  int playableLevels_ = 6;
  std::map<std::string, Ref<GameObject>> objects_;
};

}  // namespace iron::testing

// The session: which level and character were chosen, whether the running level is lost, how
// many of its objectives are open, and whether the save has been loaded in this process. One
// instance for the whole process, made on first access; it outlives every scene.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace iron {

class GameManager {
 public:
  // What the session asks of a gameplay scene's level controller, the component on the object
  // tagged "GameController".
  class LevelController {
   public:
    virtual ~LevelController() = default;
    // The level check: the next objective, or the outcome once none is open or the level is lost.
    virtual void OnLevelCheck(int reasonIndex) = 0;
    // Freezes or releases the level countdown (the controller's TimerPaused).
    virtual void SetTimerPaused(bool paused) = 0;
  };

  static constexpr const char* kLooseStatus = "Loose";
  static constexpr const char* kLevelControllerTag = "GameController";
  static constexpr int kDefaultTotalLevelsCount = 150;

  static GameManager& Instance();

  // The number of levels that count as all levels; the level selection sets its own count.
  static inline int totalLevelsCount = kDefaultTotalLevelsCount;

  bool Initialized = false;
  int CurrentLevel = 1;  // 1-based
  int CurrentPlayer = 1;
  std::optional<std::string> GameStatus;  // none while the level runs; "Loose" once it is lost
  int Objectives = 0;                     // objectives of the running level still open
  bool SessionAd = false;

  // One objective done (never below 0), then the level check.
  void TaskComplete();
  // The level is lost: the first report marks it and runs the level check; later ones are
  // only logged. The reason is passed on to the level check.
  void GameLoose(int reasonIndex);
  void PauseTimer();
  void ResumeTimer();

  // What every screen does when it starts: the first one in the process makes a default
  // record, fills it from the save file (or writes a new file) and marks the session started.
  void StartSession();

  // A fresh session and no save record, as at process start.
  static void ResetForTests();

 private:
  GameManager() = default;
  // The controller of the active scene; logged and null when there is none.
  static LevelController* FindLevelController(const char* caller);

  static inline std::unique_ptr<GameManager> instance;
};

}  // namespace iron

// Whole runs of the game as the command line starts them: the same seed and level give the
// same run, and a recorded run replays to the same end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/HeadlessRunner.h"
#include "app/InputRecording.h"
#include "app/RunOptions.h"
#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Application.h"
#include "platform/services/Debug.h"
#include "platform/services/Random.h"
#include "platform/services/StoredSettings.h"
#include "player/Handler.h"

namespace iron {
namespace {

// What a run leaves behind that any difference in its course would show.
struct EndState {
  std::uint64_t frames = 0;
  std::size_t objects = 0;
  Vector3 player;  // the robot, the car and the animal, added up (one of them is in play)
  std::size_t enemies = 0;
  Vector3 enemyCentre;  // the mean position of the live enemies
  int score = 0;
  std::uint32_t nextRandom = 0;  // how far the run drew from the generator

  bool operator==(const EndState&) const = default;
};

std::ostream& operator<<(std::ostream& os, const EndState& s) {
  return os << "frames " << s.frames << ", objects " << s.objects << ", player (" << s.player.x << ", " << s.player.y << ", "
            << s.player.z << "), enemies " << s.enemies << " about (" << s.enemyCentre.x << ", "
            << s.enemyCentre.z << "), score " << s.score << ", next random " << s.nextRandom;
}

EndState Read(Engine& engine) {
  EndState s;
  s.frames = engine.TimeData().frameCount;
  s.objects = engine.ActiveScene().ObjectCount();
  if (Handler* h = Handler::Instance.get()) {
    for (const Ref<GameObject>* form : {&h->Robot_Player, &h->Car_Player, &h->Lizard_Player}) {
      if (GameObject* go = form->get()) s.player += go->transform()->Position();
    }
    s.score = h->score;
  }
  const std::vector<GameObject*> enemies = GameObject::FindGameObjectsWithTag("Enemy");
  s.enemies = enemies.size();
  for (GameObject* e : enemies) s.enemyCentre += e->transform()->Position() / static_cast<float>(enemies.size());
  s.nextRandom = Random::NextUInt();
  return s;
}

class ReproducibleRunTest : public ::testing::Test {
 protected:
  ReproducibleRunTest() {
    Debug::SetStderrLevel(LogLevel::Error);
    root_ = std::filesystem::temp_directory_path() / ("ironshift-runs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_);
  }
  ~ReproducibleRunTest() override {
    GameManager::ResetForTests();
    Application::ResetForTests();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  // A run of the game from a fresh data directory, as `ironshift --headless ...` makes it.
  EndState Run(RunOptions options, int* status = nullptr) {
    const std::filesystem::path data = root_ / ("data" + std::to_string(runs_++));
    std::filesystem::create_directories(data);
    GameManager::ResetForTests();
    Application::ResetForTests();
    Application::SetDataPathOverride(data.string());
    StoredSettings::ReloadForTests();
    options.headless = true;
    options.dataDir = data.string();
    EndState state;
    const int code = RunHeadless(options, [&](Engine& engine) { state = Read(engine); });
    if (status != nullptr) *status = code;
    return state;
  }

  static RunOptions Level(int level, std::uint32_t seed, int frames) {
    RunOptions o;
    o.scene = "GamePlay";
    o.level = level;
    o.seed = seed;
    o.frames = frames;
    o.autoplay = true;
    return o;
  }

  std::string File(const std::string& name) const { return (root_ / name).string(); }

 private:
  std::filesystem::path root_;
  int runs_ = 0;
};

// 240 frames: the bot has driven and walked, and the level's robots are still out (its change
// into the animal, later, sends them away).
TEST_F(ReproducibleRunTest, TheSameSeedAndLevelGiveTheSameRun) {
  const EndState first = Run(Level(3, 77, 240));
  const EndState second = Run(Level(3, 77, 240));
  EXPECT_EQ(first.frames, 240u);
  EXPECT_GT(first.enemies, 0u) << first;
  EXPECT_EQ(first, second);
  // The seed reaches the generator the game draws from: another seed draws another sequence.
  const EndState other = Run(Level(3, 78, 240));
  EXPECT_EQ(other.frames, 240u);
  EXPECT_NE(other.nextRandom, first.nextRandom);
}

TEST_F(ReproducibleRunTest, ARecordedRunReplaysToTheSameEnd) {
  RunOptions recording = Level(1, 5, 360);
  recording.record = File("run.json");
  const EndState played = Run(recording);
  ASSERT_TRUE(std::filesystem::exists(recording.record));

  // The replay has no bot: only the recorded keys and clicks play, under the recorded seed.
  RunOptions replay;
  replay.replay = recording.record;
  int status = -1;
  const EndState replayed = Run(replay, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(replayed, played);

  // What the recorded keys did: the same run without them ends elsewhere.
  RunOptions still = Level(1, 5, 360);
  still.autoplay = false;
  EXPECT_NE(Run(still).player, played.player);
}

TEST_F(ReproducibleRunTest, AnUnusableReplayFileEndsTheRunWithStatusOne) {
  InputRecording beyond;
  beyond.scene = "GamePlay";
  beyond.level = 7;
  std::string error;
  ASSERT_TRUE(beyond.Write(File("level7.json"), error)) << error;
  for (const std::string& path : {File("missing.json"), File("level7.json")}) {
    SCOPED_TRACE(path);
    RunOptions replay;
    replay.replay = path;
    int status = -1;
    ::testing::internal::CaptureStderr();
    Run(replay, &status);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err.rfind("ironshift: ", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

}  // namespace
}  // namespace iron

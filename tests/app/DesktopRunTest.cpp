// The desktop game from its entry point: a screenshot of a known scene written at a frame and
// checked pixel by pixel (off screen, and once more in a real X window under Xvfb), and what
// a player gets without a display, with no scenes, with a bad scene or screenshot path.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PictureSupport.h"
#include "ShotScene.h"
#include "ads/CrossPromotion.h"
#include "app/DesktopRunner.h"
#include "app/InputRecording.h"
#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Script.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/services/StoredSettings.h"
#include "scenes/GameScenes.h"

namespace iron {
namespace {

class DesktopRunTest : public ::testing::Test {
 protected:
  DesktopRunTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ironshift-run-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    options.dataDir = (dir_ / "data").string();
    options.width = 640;
    options.height = 360;
  }
  ~DesktopRunTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  static void RegisterShotScene(SceneManager& scenes) { scenes.Register(shot::kSceneName, 0, shot::Build); }

  std::string Path(const char* name) const { return (dir_ / name).string(); }

  static PixelImage LoadPng(const std::string& path) {
    PixelImage image;
    int channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (pixels == nullptr) return image;
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(image.width) * image.height * 4);
    stbi_image_free(pixels);
    return image;
  }

  RunOptions options;
  std::filesystem::path dir_;
};

TEST_F(DesktopRunTest, ScreenshotAtAFrameShowsTheSceneAndItsInterface) {
  options.screenshot = Path("shots/picture.png");
  options.atFrame = 3;
  ::testing::internal::CaptureStdout();
  const int status = RunDesktop(options, RegisterShotScene);
  const std::string out = ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("wrote " + options.screenshot + " at frame 3"), std::string::npos) << out;
  const PixelImage image = LoadPng(options.screenshot);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 360);
  testing::ExpectShotScene(image);
}

// A level of the game caught at a frame where its fade-in is still under way: the same
// command writes the same picture, whatever the speed of the machine.
TEST_F(DesktopRunTest, TheSameScreenshotCommandWritesTheSamePicture) {
  options.scene = "GamePlay";
  options.level = 1;
  options.atFrame = 20;
  std::vector<std::string> pictures;
  for (const char* run : {"first", "second"}) {
    GameManager::ResetForTests();
    CrossPromotion::ResetForTests();
    options.dataDir = Path(run);
    options.screenshot = Path(run) + ".png";
    ::testing::internal::CaptureStdout();
    const int status = RunDesktop(options, RegisterGameScenes);
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0) << out;
    std::ifstream file(options.screenshot, std::ios::binary);
    pictures.emplace_back((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(pictures.back().empty()) << run;
  }
  GameManager::ResetForTests();
  CrossPromotion::ResetForTests();
  EXPECT_TRUE(pictures[0] == pictures[1]) << "two runs of one screenshot command differ";
}

// The same runs in a real X window: the pictures a player gets on a desktop. One Xvfb for
// both, since two started at once may race for a display; it must not reset when the first
// run's window closes, or the second may find no display while it does (seen under load).
TEST_F(DesktopRunTest, ScreenshotsInARealXWindowUnderXvfb) {
  if (std::getenv("IRONSHIFT_UNDER_XVFB") != nullptr) GTEST_SKIP() << "already under Xvfb";
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string command =
      "xvfb-run -a -s '-screen 0 1280x720x24 -noreset' env SDL_VIDEODRIVER=x11 IRONSHIFT_UNDER_XVFB=1 '" + self +
      "' --gtest_filter=DesktopRunTest.ScreenshotAtAFrameShowsTheSceneAndItsInterface:"
      "DesktopRunTest.TheSameScreenshotCommandWritesTheSamePicture > '" + Path("xvfb.log") + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream log(Path("xvfb.log"));
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(WIFEXITED(status)) << text;
  EXPECT_EQ(WEXITSTATUS(status), 0) << text;
  EXPECT_NE(text.find("[  PASSED  ] 2 tests"), std::string::npos) << text;
}

// Sets or clears an environment variable for one test, and puts it back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    value != nullptr ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

TEST_F(DesktopRunTest, WithoutADisplayItSaysSoAndSuggestsHeadless) {
  const ScopedEnv driver("SDL_VIDEODRIVER", "x11");
  const ScopedEnv display("DISPLAY", nullptr);
  const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  ::testing::internal::CaptureStderr();
  const int status = RunDesktop(options, RegisterShotScene);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(status, 0);
  EXPECT_NE(err.find("ironshift: no display"), std::string::npos) << err;
  EXPECT_NE(err.find("--headless"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// No display and no driver asked for: SDL would settle for one that shows nothing, and a
// player would wait for a window that never comes.
TEST_F(DesktopRunTest, AnInvisibleFallbackDriverIsRefused) {
  const ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
  const ScopedEnv display("DISPLAY", nullptr);
  const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  ::testing::internal::CaptureStderr();
  const int status = RunDesktop(options, RegisterShotScene);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_NE(err.find("ironshift: no display"), std::string::npos) << err;
  EXPECT_NE(err.find("--headless"), std::string::npos) << err;
}

TEST_F(DesktopRunTest, WithNoScenesTheWindowStillRunsAndSaysWhy) {
  options.frames = 3;
  ::testing::internal::CaptureStdout();
  const int status = RunDesktop(options, [](SceneManager&) {});
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0);
  EXPECT_NE(out.find("no scenes are registered yet"), std::string::npos) << out;
}

TEST_F(DesktopRunTest, AnUnknownSceneEndsTheRunWithItsName) {
  options.scene = "Nowhere";
  ::testing::internal::CaptureStderr();
  const int status = RunDesktop(options, RegisterShotScene);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 2);
  EXPECT_NE(err.find("unknown scene 'Nowhere' (scenes: PictureTest)"), std::string::npos) << err;
}

TEST_F(DesktopRunTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
  std::ofstream(Path("blocker")) << "a file where a folder should be";
  options.screenshot = Path("blocker/picture.png");
  options.atFrame = 1;
  ::testing::internal::CaptureStderr();
  const int status = RunDesktop(options, RegisterShotScene);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_NE(err.find("could not write the screenshot"), std::string::npos) << err;
}

struct SettingWriter : Script {
  void Start() override { StoredSettings::SetInt("WindowRunSetting", 7); }
};

TEST_F(DesktopRunTest, SettingsChangedDuringPlayAreKeptAtExit) {
  options.frames = 3;
  ::testing::internal::CaptureStdout();
  const int status = RunDesktop(options, [](SceneManager& scenes) {
    scenes.Register("Writer", 0, [](Scene& s) { s.CreateGameObject("w")->AddComponent<SettingWriter>(); });
  });
  ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(status, 0);
  std::ifstream file(std::filesystem::path(options.dataDir) / "settings.json");
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("WindowRunSetting"), std::string::npos) << text;
}

// Presses Space through the window system on frames 2, 4 and 6 (as a keyboard would), and
// counts the presses the game sees.
struct SpacePresser : Script {
  bool press = true;
  int seen = 0;
  void Update() override {
    if (Input::GetKeyDown(KeyCode::Space)) StoredSettings::SetInt("SpacePresses", ++seen);
    const auto frame = Time::FrameCount();
    if (!press || frame > 6) return;
    SDL_Event e{};
    e.type = frame % 2 == 0 ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.type = e.type;
    e.key.state = frame % 2 == 0 ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = SDL_SCANCODE_SPACE;
    SDL_PushEvent(&e);
  }
};

TEST_F(DesktopRunTest, KeysPressedInTheWindowAreRecordedAndReplayedThere) {
  static bool pressing = true;
  const SceneRegistration scenes = [](SceneManager& s) {
    s.Register("Presser", 0, [](Scene& scene) {
      scene.CreateGameObject("p")->AddComponent<SpacePresser>()->press = pressing;
    });
  };
  const std::filesystem::path settings = std::filesystem::path(options.dataDir) / "settings.json";
  options.frames = 10;
  options.record = Path("run.json");
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(RunDesktop(options, scenes), 0);
  ::testing::internal::GetCapturedStdout();
  std::string error;
  const std::optional<InputRecording> recording = InputRecording::Read(options.record, error);
  ASSERT_TRUE(recording.has_value()) << error;
  EXPECT_EQ(recording->scene, "Presser");
  EXPECT_EQ(recording->frames, 10u);
  EXPECT_EQ(recording->width, 640);
  int downs = 0;
  for (const InputRecording::Entry& entry : recording->events) {
    downs += entry.event.type == InputEvent::Type::KeyDown && entry.event.key == KeyCode::Space ? 1 : 0;
  }
  EXPECT_EQ(downs, 3);
  std::filesystem::remove(settings);

  // Played again with nobody pressing: the game sees the same three presses.
  pressing = false;
  RunOptions replay;
  replay.dataDir = options.dataDir;
  replay.replay = options.record;
  ::testing::internal::CaptureStdout();
  const int status = RunDesktop(replay, scenes);
  const std::string out = ::testing::internal::GetCapturedStdout();
  pressing = true;
  ASSERT_EQ(status, 0);
  EXPECT_NE(out.find("replay: played 10 of 10 recorded frames"), std::string::npos) << out;
  std::ifstream file(settings);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("\"SpacePresses\": 3"), std::string::npos) << text;
}

}  // namespace
}  // namespace iron

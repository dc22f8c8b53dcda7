/*
 * Runs the game in a window, from reading the options to the exit status. Start loads any replay,
 * opens the window and renderer, builds the engine, attaches the input tape and loads the first
 * scene; the order matters because later steps use what earlier ones set up. Run then loops: SDL
 * events become queued input, a time step is chosen, and the engine gets a callback that draws, so
 * rendering happens inside the engine's frame and the buffer swap after it. Ending is cooperative:
 * key steps set quit_, the loop notices, and Finish flushes settings, closes the tape and settles
 * the status.
 */
#include "app/DesktopRunner.h"

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AudioDevice.h"
#include "app/AutoPlayer.h"
#include "app/DesktopWindow.h"
#include "app/DriverAllocations.h"
#include "app/EventTranslator.h"
#include "app/FirstScene.h"
#include "app/FrameRenderer.h"
#include "app/FrameStats.h"
#include "app/FrameTimes.h"
#include "app/InputTape.h"
#include "app/PauseAction.h"
#include "app/Screenshot.h"
#include "menus/GameSettings.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/services/Application.h"
#include "platform/services/Debug.h"
#include "platform/services/StoredSettings.h"
#include "scenes/GameScenes.h"

namespace iron {

namespace {

// While minimised nothing is drawn and vsync no longer paces the loop.
constexpr Uint32 kHiddenFrameDelayMs = 16;
// A bot's run in the window stays on the level's outcome panel this long before it closes.
constexpr double kAutoplayLingerSeconds = 3;

// Counter ticks have no fixed unit, so they are divided by the counter's frequency: 5,000 ticks at
// 1,000,000 per second give 0.005. `to` must not be earlier than `from`, or the unsigned
// subtraction wraps to a huge number.
double Seconds(Uint64 from, Uint64 to) {
  return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Owns the parts of one run. Start must have returned 0 before Run is called, since Run uses the
// window, translator, engine and tape without null checks; audio_ may stay null.
class DesktopRunner {
 public:
  explicit DesktopRunner(const RunOptions& options) : options_(options) {}
  ~DesktopRunner() {
    const DriverAllocations untracked;
    // The engine lets go of the sound output and scenes first; GL and the window go last.
    engine_.reset();
    audio_.reset();
    renderer_.reset();
    // The translator closes its game controllers as it goes, which has to happen before SDL_Quit.
    translator_.reset();
    window_.reset();
    SDL_Quit();
  }

  // 0 when the game is ready to run, else the exit status.
  int Start(const SceneRegistration& registerScenes);
  int Run();

 private:
  bool OpenWindow();
  void OpenSound();
  int LoadFirstScene(const SceneRegistration& registerScenes);
  void PollEvents();
  void HandleKey(const SDL_KeyboardEvent& key);
  void HandleWindow(const SDL_WindowEvent& window);
  void FollowSettings();
  void UpdateSurface();
  void Draw(int& drawCalls, double& renderSeconds);
  bool ScreenshotDue() const;
  bool WriteScreenshot(const std::string& path);
  int Finish(int status);
  bool AutoplayDone(double delta);

  RunOptions options_;
  std::unique_ptr<DesktopWindow> window_;
  std::unique_ptr<EventTranslator> translator_;
  std::unique_ptr<FrameRenderer> renderer_;
  std::shared_ptr<AudioDevice> audio_;
  std::unique_ptr<Engine> engine_;
  // Where the game's input comes from (the devices, or a --replay file) and what --record keeps.
  std::shared_ptr<InputTape> tape_;
  std::optional<int> frames_;
  FrameStats stats_;
  FrameTimes times_;
  std::vector<InputEvent> events_;
  // Size of the drawable in pixels, not in window units.
  int width_ = 1, height_ = 1;
  // Raised before each engine frame, so the first frame is number 1.
  long long frame_ = 0;
  bool quit_ = false;
  bool showReadout_ = false;
  // Set by F12 and served by the next Draw; while the window is hidden the request waits.
  bool screenshotAsked_ = false;
  std::string screenshotError_;
  bool screenshotWritten_ = false;
  int settingsSeen_ = -1;
  // The last value of the saved setting, not the window's real state. When the options force
  // fullscreen and the setting is off, this stays false, so changing some other setting doesn't
  // drop the window out of fullscreen.
  bool fullscreenSetting_ = false;
  // --autoplay in the window: the scripted player plays while a person watches.
  std::unique_ptr<AutoPlayer> autoplay_;
  // 0 means the level has not ended, which is free as a marker because frames count from 1.
  long long autoplayEndFrame_ = 0;
  double autoplayLinger_ = 0;
};

bool DesktopRunner::OpenWindow() {
  std::string error;
  WindowSettings settings;
  settings.width = options_.width;
  settings.height = options_.height;
  fullscreenSetting_ = GameSettings::Current().fullscreen;
  settings.fullscreen = options_.fullscreen || fullscreenSetting_;
  settings.gles = options_.gles;
  window_ = DesktopWindow::Open(settings, error);
  if (window_ == nullptr) {
    std::fprintf(stderr, "ironshift: %s\n", error.c_str());
    return false;
  }
  // Comes after the window, whose opening leaves a GL context current on this thread.
  renderer_ = std::make_unique<FrameRenderer>();
  if (!renderer_->Init(error)) {
    std::fprintf(stderr, "ironshift: the renderer can't start (%s); run with --headless\n",
                 error.c_str());
    return false;
  }
  translator_ = std::make_unique<EventTranslator>();
  const DriverAllocations untracked;
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  return true;
}

// Sound is optional: with no device the mixer gets no output and the run goes on. The mixer is
// fetched from the engine, so engine_ must exist by now.
void DesktopRunner::OpenSound() {
  std::string note;
  audio_ = AudioDevice::Open(note);
  if (!note.empty()) Debug::LogWarning(note);
  if (audio_ != nullptr) engine_->GetSystem<AudioMixer>().SetOutput(audio_->MakeOutput());
}

// Returns 0 to go on. With no scenes registered an empty window is acceptable, unless the options
// named a scene; then the status is 2, the same as for an unknown name.
int DesktopRunner::LoadFirstScene(const SceneRegistration& registerScenes) {
  if (registerScenes) registerScenes(engine_->Scenes());
  // Qualified because this method's own name hides the free function.
  switch (iron::LoadFirstScene(engine_->Scenes(), options_)) {
    case FirstScene::NoneRegistered:
      std::printf("ironshift: no scenes are registered yet, so the window shows an empty frame\n");
      std::fflush(stdout);
      return options_.scene.empty() ? 0 : 2;
    case FirstScene::Unknown: return 2;
    case FirstScene::Loaded: break;
  }
  tape_->SceneLoaded();
  return 0;
}

int DesktopRunner::Start(const SceneRegistration& registerScenes) {
  std::optional<InputRecording> replay;
  std::string error;
  // Read before anything opens, so an unusable replay ends the run without a window flashing up.
  if (!InputTape::LoadReplay(options_, replay, error)) {
    std::fprintf(stderr, "ironshift: %s\n", error.c_str());
    return 1;
  }
  Application::SetHeadless(false);
  if (!options_.dataDir.empty()) Application::SetDataPathOverride(options_.dataDir);
  // Sits between the data path override and OpenWindow, which takes the fullscreen setting from
  // what is loaded here.
  GameSettings::Reload();
  if (!OpenWindow()) return 1;
  engine_ = std::make_unique<Engine>(EngineOptions{options_.seed, false});
  engine_->SetProfiling(options_.fpsReport);
  tape_ = std::make_shared<InputTape>(options_, std::move(replay));
  // Holds a plain `this` and uses engine_, so the tape may deliver events only while the engine
  // exists.
  tape_->onEvent = [this](const InputEvent& e) { PauseAction::PressOn(engine_->ActiveScene(), e); };
  tape_->Attach();
  frames_ = tape_->Frames(options_.frames);
  OpenSound();
  // Done before the first scene loads, so code run by the load finds the real screen size.
  UpdateSurface();
  return LoadFirstScene(registerScenes);
}

// Passes both sizes to the translator because mouse events come in window units while the game
// works in pixels: a 1280x720 window may have a 2560x1440 drawable.
void DesktopRunner::UpdateSurface() {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_->Handle(), &ww, &wh);
  window_->DrawableSize(width_, height_);
  translator_->SetSurface(ww, wh, width_, height_);
  Screen::SetResolution(width_, height_);
}

void DesktopRunner::HandleKey(const SDL_KeyboardEvent& key) {
  // Repeats are ignored, or holding F3 would flicker the readout.
  if (key.type != SDL_KEYDOWN || key.repeat != 0) return;
  switch (key.keysym.scancode) {
    case SDL_SCANCODE_F3: showReadout_ = !showReadout_; break;
    case SDL_SCANCODE_F12: screenshotAsked_ = true; break;
    default: break;
  }
}

void DesktopRunner::HandleWindow(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (audio_ != nullptr) audio_->SetSuspended(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (audio_ != nullptr) audio_->SetSuspended(false);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateSurface(); break;
    default: break;
  }
}

// The window and the key map follow the settings panel as it changes them.
void DesktopRunner::FollowSettings() {
  // Set on each call, ahead of the early return, so that a key being captured for the settings
  // panel arrives unmapped without waiting for a new revision.
  translator_->SetKeyMapEnabled(!GameSettings::Capturing());
  if (settingsSeen_ == GameSettings::Revision()) return;
  settingsSeen_ = GameSettings::Revision();
  const GameSettings& settings = GameSettings::Current();
  translator_->SetKeyMap(settings.GameKeyMap());
  if (settings.fullscreen != fullscreenSetting_) {
    fullscreenSetting_ = settings.fullscreen;
    window_->SetFullscreen(settings.fullscreen);
  }
}

// Settings are followed first, so this frame's keys go through the current map. Events handled
// here, F3 and F12 included, are still translated and queued for the game.
void DesktopRunner::PollEvents() {
  FollowSettings();
  SDL_Event e;
  InputQueue& queue = Input::Queue();
  while (SDL_PollEvent(&e) != 0) {
    if (e.type == SDL_QUIT) quit_ = true;
    if (e.type == SDL_KEYDOWN) HandleKey(e.key);
    if (e.type == SDL_WINDOWEVENT) HandleWindow(e.window);
    events_.clear();
    translator_->Translate(e, events_);
    for (const InputEvent& event : events_) queue.Push(event);
  }
}

bool DesktopRunner::ScreenshotDue() const {
  if (options_.screenshot.empty()) return false;
  // A frame of 0 or less means the first. The test is >= because hidden frames aren't drawn: asked
  // for frame 10 while minimised until 12, the picture is taken at 13.
  const long long at = options_.atFrame > 0 ? options_.atFrame : 1;
  return frame_ >= at;
}

bool DesktopRunner::WriteScreenshot(const std::string& path) {
  const PixelImage image = ReadBackBuffer(width_, height_);
  return WritePng(image, path, screenshotError_);
}

// Called from inside the engine's frame. The time handed back covers the renderer alone, not
// screenshots, and the readout shows figures up to the previous frame, as this one is added
// afterwards.
void DesktopRunner::Draw(int& drawCalls, double& renderSeconds) {
  const Uint64 begin = SDL_GetPerformanceCounter();
  const std::string readout = showReadout_ ? stats_.Readout() : std::string();
  drawCalls = renderer_->Draw(engine_->ActiveScene(), width_, height_, readout);
  renderSeconds = Seconds(begin, SDL_GetPerformanceCounter());
  // Read before the swap: the back buffer still holds this frame.
  if (ScreenshotDue()) {
    screenshotWritten_ = WriteScreenshot(options_.screenshot);
    quit_ = true;
  }
  if (screenshotAsked_) {
    // Cleared before the attempt, so a failed write is reported once rather than retried each
    // frame.
    screenshotAsked_ = false;
    const std::string path = ScreenshotPath(Application::persistentDataPath());
    if (WriteScreenshot(path)) {
      Debug::Log("Screenshot written to " + path);
    } else {
      Debug::LogWarning(screenshotError_);
    }
  }
}

int DesktopRunner::Run() {
  if (options_.autoplay) autoplay_ = std::make_unique<AutoPlayer>(AutoPlayer::LevelPolicy());
  Uint64 last = SDL_GetPerformanceCounter();
  while (!quit_ && !Application::IsQuitRequested()) {
    PollEvents();
    // Leaves before another frame is counted or stepped.
    if (quit_) break;
    const Uint64 now = SDL_GetPerformanceCounter();
    // A screenshot, a bot's run, a recording and a replay are of frames of game time, not of
    // how fast this machine got there.
    const double delta = options_.FixedStep() ? kFixedFrameStep : Seconds(last, now);
    last = now;
    UpdateSurface();
    // A hidden game still steps; only drawing and the swap are skipped.
    const bool hidden = window_->Minimized() || width_ < 1 || height_ < 1;
    int drawCalls = 0;
    double renderSeconds = 0;
    ++frame_;
    if (autoplay_) autoplay_->BeforeFrame(static_cast<float>(delta));
    engine_->Frame(static_cast<float>(delta), [&] {
      if (!hidden) Draw(drawCalls, renderSeconds);
    });
    // Taken before the swap, so waiting for vsync isn't counted as work. A 6 ms frame with 4 ms of
    // rendering is recorded as 2 ms of game and 4 ms of drawing.
    const double frameSeconds = Seconds(now, SDL_GetPerformanceCounter());
    stats_.Add(delta, frameSeconds - renderSeconds, renderSeconds, drawCalls);
    if (options_.fpsReport) times_.Add(frameSeconds, engine_->LastFrameProfile());
    if (hidden) {
      SDL_Delay(kHiddenFrameDelayMs);
    } else if (!quit_) {
      window_->Present();
    }
    if (frames_ && frame_ >= *frames_) quit_ = true;
    if (AutoplayDone(delta)) quit_ = true;
  }
  if (!options_.screenshot.empty()) {
    // A requested screenshot that was not written makes the run fail with 1, ahead of any bot's
    // result.
    if (!screenshotWritten_) {
      std::fprintf(stderr, "ironshift: %s\n",
                   screenshotError_.empty() ? "the run ended before the screenshot frame"
                                            : screenshotError_.c_str());
      return Finish(1);
    }
    std::printf("ironshift: wrote %s at frame %lld\n", options_.screenshot.c_str(), frame_);
  }
  if (autoplay_) {
    // Reports the frame on which the level ended, leaving out the lingering: ended at 900 and
    // closed at 1080, it says 900.
    std::printf("%s\n", autoplay_->Report(autoplayEndFrame_ ? autoplayEndFrame_ : frame_,
                                          engine_->ActiveScene().Name()).c_str());
    return Finish(autoplay_->ExitStatus());
  }
  return Finish(0);
}

// Needs the engine still alive for the tape. A tape that fails to finish turns the status into 1,
// whatever was passed in.
int DesktopRunner::Finish(int status) {
  StoredSettings::Flush();
  if (!tape_->Finish(*engine_)) status = 1;
  if (options_.fpsReport) {
    std::printf("%s\n", stats_.Report().c_str());
    std::printf("ironshift: %s\n", times_.Report().c_str());
  }
  std::fflush(stdout);
  return status;
}

// Once the bot's level has ended the panel shows for a moment, then the run closes with the
// bot's line and status, as it does headless.
bool DesktopRunner::AutoplayDone(double delta) {
  if (!autoplay_ || !autoplay_->Outcome()) return false;
  if (autoplayEndFrame_ == 0) autoplayEndFrame_ = frame_;
  // Adds game time, not wall time: at a step of 0.02 the panel stays for about 150 frames.
  autoplayLinger_ += delta;
  return autoplayLinger_ >= kAutoplayLingerSeconds;
}

}  // namespace

int RunDesktop(const RunOptions& options, const SceneRegistration& registerScenes) {
  DesktopRunner runner(options);
  if (const int status = runner.Start(registerScenes); status != 0) {
    // A failed start never reaches Finish, so settings are flushed here; the runner's destructor
    // then closes whatever was opened.
    StoredSettings::Flush();
    return status;
  }
  return runner.Run();
}

int RunDesktop(const RunOptions& options) { return RunDesktop(options, RegisterGameScenes); }

}  // namespace iron

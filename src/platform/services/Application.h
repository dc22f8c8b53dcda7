// The application service: where the game keeps its data, opening web and store links, quitting,
// and the platform and display settings the game asks about.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace iron {

enum class RuntimePlatform { LinuxPlayer, Android, WindowsPlayer, OSXPlayer };

struct SleepTimeout {
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
};

class Application {
 public:
  // The directory for save data and settings: the override (the runner's --data-dir), else
  // $IRONSHIFT_DATA_DIR, else $XDG_DATA_HOME/ironshift, else $HOME/.local/share/ironshift.
  // Resolved and created on first use, and again after the override changes.
  static std::string persistentDataPath();
  // An empty path removes the override.
  static void SetDataPathOverride(std::string path);

  // Opens an http, https or market:// address with the desktop's opener (xdg-open), as a child
  // process given the address as its one argument. Anything else, or an address holding spaces,
  // control or non-ASCII characters, is refused with a warning. Headless, the address is only
  // logged. Returns whether the address was accepted and the opener started.
  static bool OpenURL(std::string_view url);
  // Addresses whose opener started but ended in failure (no browser or handler for it) since
  // the last call, oldest first; empty (and allocation-free) when there are none.
  static std::vector<std::string> TakeFailedOpens();
  // The last accepted addresses, oldest first (at most 16).
  static const std::vector<std::string>& OpenedUrls();
  static void SetHeadless(bool headless);
  static bool IsHeadless();
  // The program OpenURL starts (default "xdg-open", looked up in PATH).
  static void SetUrlOpenerForTests(std::string program);

  static void Quit();
  static bool IsQuitRequested();

  static RuntimePlatform platform();
  static bool isMobilePlatform();
  // Frames per second the front end aims for; -1 means the platform default.
  static int targetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);
  // Seconds of inactivity before the screen may dim, or a SleepTimeout value.
  static int sleepTimeout();
  static void SetSleepTimeout(int timeout);

  // Back to the start-up state: no override, not headless, no quit, no recorded addresses.
  static void ResetForTests();
};

}  // namespace iron

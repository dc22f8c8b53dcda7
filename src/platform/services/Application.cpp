#include "platform/services/Application.h"

#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/services/Debug.h"

extern char** environ;

namespace iron {

namespace {

constexpr size_t kMaxRecordedUrls = 16;

struct ApplicationState {
  std::string dataPathOverride;
  // Resolved on first use: the settings ask for it on every read, so it must be cheap.
  std::optional<std::string> dataPath;
  bool headless = false;
  bool quitRequested = false;
  int targetFrameRate = -1;
  int sleepTimeout = SleepTimeout::SystemSetting;
  std::string urlOpener = "xdg-open";
  std::vector<std::string> openedUrls;
};

ApplicationState& State() {
  static ApplicationState state;
  return state;
}

// Addresses whose opener ran and failed (no browser, no handler); written by the threads that
// wait for the openers, read by the game's frame.
struct FailedOpens {
  std::mutex mutex;
  std::vector<std::string> urls;
  std::atomic<bool> any{false};
};

FailedOpens& Failed() {
  static FailedOpens failed;
  return failed;
}

// An empty variable counts as unset, as the XDG rules say.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string HomeDirectory() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return ".";
}

std::string ResolveDataPath() {
  const ApplicationState& state = State();
  if (!state.dataPathOverride.empty()) return state.dataPathOverride;
  if (std::string dir = Env("IRONSHIFT_DATA_DIR"); !dir.empty()) return dir;
  // A relative XDG_DATA_HOME is invalid and must be ignored.
  if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') {
    return (std::filesystem::path(xdg) / "ironshift").string();
  }
  return (std::filesystem::path(HomeDirectory()) / ".local" / "share" / "ironshift").string();
}

void EnsureDirectory(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) {
    Debug::LogWarning("Application: can't create the data directory '" + path +
                      "': " + ec.message());
  }
}

bool HasAllowedScheme(std::string_view url) {
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos || url.substr(colon, 3) != "://") return false;
  if (url.size() == colon + 3) return false;
  std::string scheme(url.substr(0, colon));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme == "http" || scheme == "https" || scheme == "market";
}

// Whitespace and control characters could split or disguise the address for the opener;
// non-ASCII bytes are refused because a valid address carries them percent-encoded.
bool HasOnlyPlainCharacters(std::string_view url) {
  for (const char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7f) return false;
  }
  return true;
}

void Record(std::string url) {
  auto& urls = State().openedUrls;
  if (urls.size() == kMaxRecordedUrls) urls.erase(urls.begin());
  urls.push_back(std::move(url));
}

bool StartOpener(const std::string& program, const std::string& url) {
  // posix_spawnp runs the program directly: the address is one argv entry, no shell parses it.
  std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()),
                             nullptr};
  pid_t pid = 0;
  const int err = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (err != 0) {
    Debug::LogWarning("OpenURL: can't start " + program + ": " + std::strerror(err));
    return false;
  }
  // The game does not wait for the browser, but the child must be reaped so it leaves no zombie.
  std::thread([pid, url] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    FailedOpens& failed = Failed();
    const std::lock_guard lock(failed.mutex);
    failed.urls.push_back(url);
    failed.any = true;
  }).detach();
  return true;
}

}  // namespace

std::string Application::persistentDataPath() {
  ApplicationState& state = State();
  if (!state.dataPath) {
    state.dataPath = ResolveDataPath();
    EnsureDirectory(*state.dataPath);
  }
  return *state.dataPath;
}

void Application::SetDataPathOverride(std::string path) {
  ApplicationState& state = State();
  state.dataPathOverride = std::move(path);
  state.dataPath.reset();
}

bool Application::OpenURL(std::string_view url) {
  const std::string text(url);
  if (!HasOnlyPlainCharacters(url)) {
    Debug::LogWarning("OpenURL: refused an address with spaces, control or non-ASCII characters");
    return false;
  }
  if (!HasAllowedScheme(url)) {
    Debug::LogWarning("OpenURL: refused '" + text + "': only http, https and market links open");
    return false;
  }
  Record(text);
  if (State().headless) {
    Debug::Log("OpenURL: " + text);
    return true;
  }
  return StartOpener(State().urlOpener, text);
}

std::vector<std::string> Application::TakeFailedOpens() {
  FailedOpens& failed = Failed();
  if (!failed.any) return {};
  const std::lock_guard lock(failed.mutex);
  failed.any = false;
  return std::exchange(failed.urls, {});
}

const std::vector<std::string>& Application::OpenedUrls() { return State().openedUrls; }
void Application::SetHeadless(bool headless) { State().headless = headless; }
bool Application::IsHeadless() { return State().headless; }
void Application::SetUrlOpenerForTests(std::string program) {
  State().urlOpener = program.empty() ? "xdg-open" : std::move(program);
}

void Application::Quit() { State().quitRequested = true; }
bool Application::IsQuitRequested() { return State().quitRequested; }

RuntimePlatform Application::platform() { return RuntimePlatform::LinuxPlayer; }
bool Application::isMobilePlatform() { return false; }
int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) {
  State().targetFrameRate = framesPerSecond;
}
int Application::sleepTimeout() { return State().sleepTimeout; }
void Application::SetSleepTimeout(int timeout) { State().sleepTimeout = timeout; }

void Application::ResetForTests() { State() = ApplicationState{}; }

}  // namespace iron

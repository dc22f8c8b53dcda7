/*
 * Drives the static Application service from outside: where it keeps data, which addresses it
 * opens, and its quit flag and settings. That state belongs to the whole process, so the fixture
 * resets it around each test and the tests set what they need before the call they check. Address
 * tests take one of two routes. In headless mode they read accepted addresses back from
 * OpenedUrls, and otherwise they start a small shell script or a missing program as the opener and
 * watch what the child process leaves behind. Environment variables, files and log lines go
 * through the helpers of ServicesTestSupport.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "ServicesTestSupport.h"
#include "platform/services/Application.h"
#include "platform/services/AtomicFile.h"

namespace iron {
namespace {

using testing::CapturedLog;
using testing::HasLine;
using testing::ScopedEnv;
using testing::TempDir;

class ApplicationTest : public ::testing::Test {
 protected:
  // Reset on both sides, so a test neither sees what an earlier one left nor passes on its own
  // override, opener or quit request.
  void SetUp() override { Application::ResetForTests(); }
  void TearDown() override { Application::ResetForTests(); }
};

// Each variable is a path below the test's directory, or unset (nullopt), or set but empty ("").
struct DataPathCase {
  const char* name;
  // Goes to SetDataPathOverride and not into the environment; nullopt means that the call isn't
  // made at all.
  std::optional<std::string> override_;
  std::optional<std::string> dataDir;
  std::optional<std::string> xdgDataHome;
  std::optional<std::string> home;
  // Appended to the test's directory, so it starts with a slash.
  std::string expected;
};

// GoogleTest finds this by argument lookup and prints the case name in place of raw bytes.
void PrintTo(const DataPathCase& c, std::ostream* os) { *os << c.name; }

class DataPathResolution : public ApplicationTest,
                           public ::testing::WithParamInterface<DataPathCase> {};

TEST_P(DataPathResolution, PicksTheFirstSettingThatIsGivenAndCreatesIt) {
  const DataPathCase& c = GetParam();
  TempDir dir;
  // Only absolute values get the test's directory in front: "/env" becomes a path inside it.
  // Unset, empty and relative values pass unchanged, because those are the very conditions some
  // cases test.
  const auto under = [&](const std::optional<std::string>& v) -> std::optional<std::string> {
    if (!v || v->empty() || v->front() != '/') return v;
    return (dir.path().string() + *v);
  };
  // All three variables are handled in every case, even those left unset, or a value from the
  // machine running the test could decide the result.
  ScopedEnv dataDir("IRONSHIFT_DATA_DIR", under(c.dataDir));
  ScopedEnv xdg("XDG_DATA_HOME", under(c.xdgDataHome));
  ScopedEnv home("HOME", under(c.home));
  if (c.override_) Application::SetDataPathOverride(*under(c.override_));

  const std::string path = Application::persistentDataPath();
  EXPECT_EQ(path, dir.path().string() + c.expected);
  // The test makes none of these directories itself. For HomeLast this means that home, .local and
  // share had to be created on the way to ironshift.
  EXPECT_TRUE(std::filesystem::is_directory(path));
}

// The first four rows take away the winning setting one at a time, which fixes the order of
// precedence. In the last two a variable is present but doesn't count, so the choice falls through
// to HOME. Only the XDG and HOME results get a subdirectory; an override or IRONSHIFT_DATA_DIR is
// used as it is.
INSTANTIATE_TEST_SUITE_P(
    Table, DataPathResolution,
    ::testing::Values(
        DataPathCase{"OverrideFirst", "/cli", "/env", "/xdg", "/home", "/cli"},
        DataPathCase{"EnvironmentSecond", std::nullopt, "/env", "/xdg", "/home", "/env"},
        DataPathCase{"XdgThird", std::nullopt, std::nullopt, "/xdg", "/home", "/xdg/ironshift"},
        DataPathCase{"HomeLast", std::nullopt, std::nullopt, std::nullopt, "/home",
                     "/home/.local/share/ironshift"},
        DataPathCase{"EmptyVariablesCountAsUnset", std::nullopt, "", "", "/home",
                     "/home/.local/share/ironshift"},
        DataPathCase{"RelativeXdgIsIgnored", std::nullopt, std::nullopt, "relative/dir", "/home",
                     "/home/.local/share/ironshift"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApplicationTest, DataDirectoryThatCannotBeCreatedIsLogged) {
  TempDir dir;
  testing::WriteText(dir / "file", "not a directory");
  CapturedLog log;
  // The parent of the requested directory is a regular file, so creating it fails even for root,
  // which a permission bit wouldn't ensure.
  Application::SetDataPathOverride((dir / "file" / "data").string());
  Application::persistentDataPath();
  EXPECT_TRUE(HasLine(log.Lines(LogLevel::Warning), "can't create the data directory"))
      << log.Lines().size();
}

struct UrlCase {
  const char* name;
  std::string url;
  // Both the expected return value and whether the address must appear in OpenedUrls.
  bool accepted;
};

// PrintToString escapes control characters, so the newline, tab and zero byte cases stay readable
// in a failure message.
void PrintTo(const UrlCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.url); }

class OpenUrlScheme : public ApplicationTest, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(OpenUrlScheme, OpensOnlyWebAndStoreLinks) {
  const UrlCase& c = GetParam();
  Application::SetHeadless(true);
  CapturedLog log;
  EXPECT_EQ(Application::OpenURL(c.url), c.accepted);
  if (c.accepted) {
    EXPECT_EQ(Application::OpenedUrls(), std::vector<std::string>{c.url});
    // The total is checked as well as the Info line, so an accepted address can't also cause a
    // warning.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines(LogLevel::Info), std::vector<std::string>{"OpenURL: " + c.url});
  } else {
    EXPECT_TRUE(Application::OpenedUrls().empty());
    EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 1u);
  }
}

// Schemes match in any letter case, and something must follow the "://". A space, control
// character, DEL or byte above 0x7f spoils an address wherever it stands. The Nul case passes a
// length because a plain literal would end at the zero byte and leave an acceptable address: 20
// characters and the zero make 21.
INSTANTIATE_TEST_SUITE_P(
    Table, OpenUrlScheme,
    ::testing::Values(UrlCase{"Https", "https://example.com/path?q=1#top", true},
                      UrlCase{"Http", "http://example.com", true},
                      UrlCase{"UpperCaseScheme", "HTTPS://EXAMPLE.COM", true},
                      UrlCase{"PlayStorePage",
                              "https://store.example.com/apps/details?id=com.iron.shift", true},
                      UrlCase{"MarketLink", "market://details?id=com.iron.shift", true},
                      UrlCase{"File", "file:///etc/passwd", false},
                      UrlCase{"Javascript", "javascript:alert(1)", false},
                      UrlCase{"Ftp", "ftp://example.com/file", false},
                      UrlCase{"Mailto", "mailto:someone@example.com", false},
                      UrlCase{"Intent", "intent://scan/#Intent;scheme=zxing;end", false},
                      UrlCase{"NoScheme", "example.com", false},
                      UrlCase{"OptionLike", "--help", false}, UrlCase{"Empty", "", false},
                      UrlCase{"SchemeOnly", "https://", false},
                      UrlCase{"NoSlashes", "https:example.com", false},
                      UrlCase{"Space", "https://example.com/a b", false},
                      UrlCase{"LeadingSpace", " https://example.com", false},
                      UrlCase{"Newline", "https://example.com/\nfile:///etc/passwd", false},
                      UrlCase{"Tab", "https://example.com/\tx", false},
                      UrlCase{"Nul", std::string("https://example.com/\0x", 21), false},
                      UrlCase{"Delete", "https://example.com/\x7f", false},
                      UrlCase{"NonAscii", "https://example.com/\xc3\xa9", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApplicationTest, ShellCharactersReachTheRecordVerbatim) {
  Application::SetHeadless(true);
  // These hold shell syntax but only printable ASCII without spaces, with ${IFS} where a shell
  // would put white space. So they pass the character check and must be recorded unchanged.
  const std::vector<std::string> urls = {
      "https://example.com/?q=;rm${IFS}-rf${IFS}~",
      "https://example.com/$(touch${IFS}pwned)",
      "https://example.com/`id`|cat&&echo'\"",
  };
  for (const std::string& url : urls) EXPECT_TRUE(Application::OpenURL(url)) << url;
  EXPECT_EQ(Application::OpenedUrls(), urls);
}

TEST_F(ApplicationTest, KeepsOnlyTheLastSixteenAddresses) {
  Application::SetHeadless(true);
  for (int i = 0; i < 20; ++i) Application::OpenURL("https://example.com/" + std::to_string(i));
  // Of the addresses 0 to 19 the first four fall out, leaving 4 at the front and 19 at the back.
  // This is an ASSERT because front() and back() on an empty vector are undefined.
  ASSERT_EQ(Application::OpenedUrls().size(), 16u);
  EXPECT_EQ(Application::OpenedUrls().front(), "https://example.com/4");
  EXPECT_EQ(Application::OpenedUrls().back(), "https://example.com/19");
}

// Children of this process that have exited but not been reaped.
int ZombieChildren() {
  int zombies = 0;
  const std::string parent = std::to_string(::getpid());
  // Each process has a directory here with a stat file. Other entries, and processes that end
  // during the walk, give no line to read and are skipped.
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // Fields after the parenthesised command name: state, ppid.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    // The command name may hold spaces and parentheses itself, so only the last ")" ends it. From
    // "7 (a) b) Z 3" this reads state Z and parent 3.
    std::istringstream rest(line.substr(close + 1));
    std::string state, ppid;
    rest >> state >> ppid;
    zombies += ppid == parent && state == "Z";
  }
  return zombies;
}

// Polls for about ten seconds at most, 1000 sleeps of 10 ms, and returns as soon as the condition
// holds. The predicate runs once more after the loop, even when it has just returned true, so it
// must keep giving true once it has done so.
template <typename Predicate>
bool WaitFor(Predicate done) {
  for (int i = 0; i < 1000 && !done(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

TEST_F(ApplicationTest, StartsTheOpenerWithTheAddressAsItsOnlyArgument) {
  TempDir dir;
  const auto opener = dir / "opener";
  // Writes its argument count and first argument, then renames so the test never reads half.
  testing::WriteText(opener,
                     "#!/bin/sh\n"
                     "out=\"$(dirname \"$0\")/args\"\n"
                     "printf '%s\\n' \"$#\" \"$1\" > \"$out.part\" && mv \"$out.part\" \"$out\"\n");
  ::chmod(opener.c_str(), 0755);
  Application::SetUrlOpenerForTests(opener.string());
  // A shell that interpreted the address would create its files in the current directory, so the
  // test moves to a place where it can look for them.
  const auto oldCwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());

  const std::string url = "https://example.com/$(touch${IFS}pwned);touch${IFS}pwned2&&`touch`";
  EXPECT_TRUE(Application::OpenURL(url));
  const bool finished = WaitFor([&] { return std::filesystem::exists(dir / "args"); });
  // Put back before the ASSERT below, which leaves the test on failure and would strand later
  // tests in this directory.
  std::filesystem::current_path(oldCwd);

  ASSERT_TRUE(finished);
  // A count of 1 and the unchanged text show that the address was neither split into words nor
  // expanded.
  EXPECT_EQ(ReadWholeFile(dir / "args"), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned2"));
  // The script may still be running just after its rename, so reaping is waited for. The count
  // covers all children of the test process, including those of earlier tests.
  EXPECT_TRUE(WaitFor([] { return ZombieChildren() == 0; }));
}

TEST_F(ApplicationTest, MissingOpenerIsLogged) {
  TempDir dir;
  Application::SetUrlOpenerForTests((dir / "no-such-opener").string());
  CapturedLog log;
  // A program that can't be started is known at once and gives false, unlike one that starts and
  // fails later.
  EXPECT_FALSE(Application::OpenURL("https://example.com"));
  EXPECT_TRUE(HasLine(log.Lines(LogLevel::Warning), "can't start"));
}

TEST_F(ApplicationTest, AnOpenerThatFailsIsReportedOnce) {
  TempDir dir;
  const auto opener = dir / "failing-opener";
  testing::WriteText(opener, "#!/bin/sh\nexit 3\n");
  ::chmod(opener.c_str(), 0755);
  Application::SetUrlOpenerForTests(opener.string());
  // True means only that the opener started. Its exit status of 3 comes afterwards and is reported
  // through TakeFailedOpens.
  EXPECT_TRUE(Application::OpenURL("https://example.com/a"));
  // Taking the failures empties the list, and WaitFor calls the predicate again after success.
  // Gathering them outside the lambda keeps that second call true.
  std::vector<std::string> failed;
  ASSERT_TRUE(WaitFor([&] {
    for (std::string& url : Application::TakeFailedOpens()) failed.push_back(std::move(url));
    return !failed.empty();
  }));
  EXPECT_EQ(failed, std::vector<std::string>{"https://example.com/a"});
  EXPECT_TRUE(Application::TakeFailedOpens().empty());
}

TEST_F(ApplicationTest, QuitIsARequestUntilReset) {
  EXPECT_FALSE(Application::IsQuitRequested());
  // Only the flag changes: the process runs on, and the caller has to ask for it.
  Application::Quit();
  EXPECT_TRUE(Application::IsQuitRequested());
  Application::ResetForTests();
  EXPECT_FALSE(Application::IsQuitRequested());
}

TEST_F(ApplicationTest, DesktopDefaults) {
  // The values before the setters are defaults only because SetUp has just reset the state.
  EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
  EXPECT_FALSE(Application::isMobilePlatform());
  EXPECT_EQ(Application::targetFrameRate(), -1);
  EXPECT_EQ(Application::sleepTimeout(), SleepTimeout::SystemSetting);
  Application::SetSleepTimeout(SleepTimeout::NeverSleep);
  Application::SetTargetFrameRate(60);
  EXPECT_EQ(Application::sleepTimeout(), SleepTimeout::NeverSleep);
  EXPECT_EQ(Application::targetFrameRate(), 60);
}

}  // namespace
}  // namespace iron

// The command line: window options, the frame report, and the one-line refusals.
#include <gtest/gtest.h>

#include "app/RunOptions.h"

namespace iron {
namespace {

// Feeds argument lists to ParseRunOptions and checks the result it returns: the options, the error
// line or the warnings. No window or scene is opened, and the lists hold the arguments alone,
// without a program name. Tables cover refusals, the choice of the fixed step and warnings, while
// single tests cover defaults, accepted values and the usage text. Tests of accepted lines first
// require an empty error, so that a refused line is not judged by its options.
TEST(RunOptionsTest, DefaultsOpenAWindowOfSixteenByNine) {
  const ParseResult r = ParseRunOptions({});
  ASSERT_EQ(r.error, "");
  EXPECT_FALSE(r.options.headless);
  EXPECT_FALSE(r.options.fullscreen);
  EXPECT_EQ(r.options.width, 1280);
  EXPECT_EQ(r.options.height, 720);
  EXPECT_EQ(r.options.atFrame, 60);
  EXPECT_FALSE(r.options.fpsReport);
  EXPECT_FALSE(r.options.frames.has_value());
}

// Plain flags and options with values are mixed on one line, so each value has to be consumed with
// its own option for the next one to be recognised.
TEST(RunOptionsTest, WindowOptionsAreTaken) {
  const ParseResult r =
      ParseRunOptions({"--fullscreen", "--width", "800", "--height", "600", "--screenshot",
                       "out/shot.png", "--at-frame", "5", "--frames", "90", "--fps-report"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.fullscreen);
  EXPECT_EQ(r.options.width, 800);
  EXPECT_EQ(r.options.height, 600);
  EXPECT_EQ(r.options.screenshot, "out/shot.png");
  EXPECT_EQ(r.options.atFrame, 5);
  // frames is optional, and comparing it with 90 fails as well when it was left unset.
  EXPECT_EQ(r.options.frames, 90);
  EXPECT_TRUE(r.options.fpsReport);
}

struct Refusal {
  std::vector<std::string> args;
  std::string error;
};

class RunOptionsRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(RunOptionsRefusalTest, SaysWhatIsWrongInOneLine) {
  const ParseResult r = ParseRunOptions(GetParam().args);
  // The whole text is compared, so any change of wording in the parser has to be repeated in the
  // table.
  EXPECT_EQ(r.error, GetParam().error);
  EXPECT_EQ(r.error.find('\n'), std::string::npos);
}

// A missing value and an empty one are told apart: --width at the end needs a value, while an
// empty --screenshot has a bad one. Numbers must be plain, so 1e3 is refused, and levels 0 and 7
// lie just outside the range at both ends. Conflicts with --replay are listed with it both first
// and last, since the order of the options must not matter.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunOptionsRefusalTest,
    ::testing::Values(Refusal{{"--windowed"}, "unknown option '--windowed' (see --help)"},
                      Refusal{{"--width"}, "option --width needs a value"},
                      Refusal{{"--width", "0"}, "bad value '0' for --width"},
                      Refusal{{"--height", "1e3"}, "bad value '1e3' for --height"},
                      Refusal{{"--width", "99999"}, "bad value '99999' for --width"},
                      Refusal{{"--at-frame", "-1"}, "bad value '-1' for --at-frame"},
                      Refusal{{"--screenshot", ""}, "bad value '' for --screenshot"},
                      Refusal{{"--level", "0"}, "bad value '0' for --level (the levels are 1 to 6)"},
                      Refusal{{"--level", "7"}, "bad value '7' for --level (the levels are 1 to 6)"},
                      Refusal{{"--scene", "GamePlay", "--level", "-2"},
                              "bad value '-2' for --level (the levels are 1 to 6)"},
                      Refusal{{"--headless", "--screenshot", "a.png"},
                              "--screenshot needs the window; it can't be taken with --headless"},
                      Refusal{{"--record", ""}, "bad value '' for --record"},
                      Refusal{{"--replay", "run.json", "--record", "again.json"},
                              "--replay plays a recorded run as it was; it can't be taken with --record or --autoplay"},
                      Refusal{{"--autoplay", "--replay", "run.json"},
                              "--replay plays a recorded run as it was; it can't be taken with --record or --autoplay"},
                      Refusal{{"--replay", "run.json", "--seed", "3"},
                              "--replay takes the scene, level and seed from its file; leave out --scene, --level and --seed"},
                      Refusal{{"--scene", "GamePlay", "--replay", "run.json"},
                              "--replay takes the scene, level and seed from its file; leave out --scene, --level and --seed"}));

struct Stepping {
  std::vector<std::string> args;
  bool fixed;
};

class RunOptionsStepTest : public ::testing::TestWithParam<Stepping> {};

// Runs that must come out the same every time step by the fixed frame, whatever the clock says.
TEST_P(RunOptionsStepTest, ReproducibleRunsUseTheFixedStep) {
  const ParseResult r = ParseRunOptions(GetParam().args);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.FixedStep(), GetParam().fixed);
}

// A seed alone leaves the run on the clock. Headless, autoplay, record, replay and screenshot each
// switch to the fixed step on their own, the last even though it needs the window.
INSTANTIATE_TEST_SUITE_P(Cases, RunOptionsStepTest,
                         ::testing::Values(Stepping{{}, false}, Stepping{{"--seed", "9"}, false},
                                           Stepping{{"--headless"}, true}, Stepping{{"--autoplay"}, true},
                                           Stepping{{"--record", "run.json"}, true},
                                           Stepping{{"--replay", "run.json"}, true},
                                           Stepping{{"--screenshot", "a.png"}, true}));

struct Warning {
  std::vector<std::string> args;
  std::string warning;  // empty: none
};

class RunOptionsWarningTest : public ::testing::TestWithParam<Warning> {};

TEST_P(RunOptionsWarningTest, AnOptionThatWillNotActIsPointedOut) {
  const ParseResult r = ParseRunOptions(GetParam().args);
  // A warning is not a refusal: the line is still accepted, and the message comes beside the
  // options.
  ASSERT_EQ(r.error, "");
  if (GetParam().warning.empty()) {
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
  } else {
    // Has to stop the test on a mismatch, because front() on an empty vector is undefined.
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings.front(), GetParam().warning);
  }
}

// The level may come before or after the scene, so the check must wait until the whole line is
// read. With no --scene the message speaks of the first scene instead of a name.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunOptionsWarningTest,
    ::testing::Values(
        Warning{{"--scene", "GamePlay", "--level", "6"}, ""},
        Warning{{"--level", "1", "--scene", "GamePlay", "--headless"}, ""},
        Warning{{"--scene", "GamePlaySkyreaver", "--level", "4"}, ""},
        Warning{{"--scene", "MainMenu", "--level", "2"},
                "--level 2 is only used when the run starts in a gameplay scene (GamePlay, GamePlayRoadblaze, "
                "GamePlaySkyreaver, GamePlayVanguard), not in scene 'MainMenu'"},
        Warning{{"--level", "3"},
                "--level 3 is only used when the run starts in a gameplay scene (GamePlay, GamePlayRoadblaze, "
                "GamePlaySkyreaver, GamePlayVanguard), not in the first scene"}));

// The tools stay off unless the flag is given, so both sides are checked.
TEST(RunOptionsTest, TheDeveloperToolsAreAskedFor) {
  EXPECT_FALSE(ParseRunOptions({}).options.developer);
  EXPECT_TRUE(ParseRunOptions({"--developer"}).options.developer);
}

TEST(RunOptionsTest, HelpNamesTheScenesAndTheLevels) {
  const std::string usage = RunUsage();
  // The list is matched as one string, so the order of the scenes counts too: adding, renaming or
  // moving one means changing this text.
  EXPECT_NE(usage.find("scenes: GamePlay, SplashScreen, MainMenu, LevelSelection, PlayerSelection, GamePlayRoadblaze, "
                       "GamePlaySkyreaver, GamePlayVanguard, City, ReferenceLevel, TestDrive, TestWalk"),
            std::string::npos)
      << usage;
  // The same range that the refusals of --level quote, so the help and the parser have to agree.
  EXPECT_NE(usage.find("(1 to 6)"), std::string::npos) << usage;
  EXPECT_NE(usage.find("--developer"), std::string::npos) << usage;
}

}  // namespace
}  // namespace iron

// The command line: window options, the frame report, and the one-line refusals.
#include <gtest/gtest.h>

#include "app/RunOptions.h"

namespace iron {
namespace {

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
  EXPECT_EQ(r.error, GetParam().error);
  EXPECT_EQ(r.error.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunOptionsRefusalTest,
    ::testing::Values(Refusal{{"--windowed"}, "unknown option '--windowed' (see --help)"},
                      Refusal{{"--width"}, "option --width needs a value"},
                      Refusal{{"--width", "0"}, "bad value '0' for --width"},
                      Refusal{{"--height", "1e3"}, "bad value '1e3' for --height"},
                      Refusal{{"--width", "99999"}, "bad value '99999' for --width"},
                      Refusal{{"--at-frame", "-1"}, "bad value '-1' for --at-frame"},
                      Refusal{{"--screenshot", ""}, "bad value '' for --screenshot"}));

}  // namespace
}  // namespace iron

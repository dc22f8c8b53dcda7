/*
 * Checks how KeepBadCopy moves a damaged file aside as the copy of age 0 and first shifts older
 * copies up by one age. Names, contents and the limit on copies are read back from the directory.
 */
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/BadCopies.h"

namespace iron {
namespace {

using testing::Entries;
using testing::TempDir;
using testing::WriteText;

TEST(BadCopies, EachNewCopyMovesTheOlderOnesAlongAndTheOldestIsDropped) {
  TempDir dir;
  const auto file = dir / "save.json";
  // Seven runs with five copies kept: runs 1 and 2 drop out, age 0 holds run 7 and age 4 holds run
  // 3. The file itself is moved, so save.json is absent from the listing.
  for (int run = 1; run <= kKeptBadCopies + 2; ++run) {
    WriteText(file, "damaged file " + std::to_string(run));
    ASSERT_TRUE(KeepBadCopy(file));
  }
  EXPECT_EQ(Entries(dir.path()),
            (std::vector<std::string>{"save.json.bad", "save.json.bad.1", "save.json.bad.2",
                                      "save.json.bad.3", "save.json.bad.4"}));
  for (int age = 0; age < kKeptBadCopies; ++age) {
    EXPECT_EQ(ReadWholeFile(BadCopyPath(file, age)),
              "damaged file " + std::to_string(kKeptBadCopies + 2 - age));
  }
}

TEST(BadCopies, AGapStopsTheMoveSoOnlyTheCopiesBeforeItShift) {
  TempDir dir;
  const auto file = dir / "save.json";
  // Age 1 is free, so moving age 0 there overwrites nothing and age 2 can stay.
  WriteText(BadCopyPath(file, 0), "newer");
  WriteText(BadCopyPath(file, 2), "older, past a gap");
  WriteText(file, "damaged");
  ASSERT_TRUE(KeepBadCopy(file));
  EXPECT_EQ(ReadWholeFile(BadCopyPath(file, 0)), "damaged");
  EXPECT_EQ(ReadWholeFile(BadCopyPath(file, 1)), "newer");
  EXPECT_EQ(ReadWholeFile(BadCopyPath(file, 2)), "older, past a gap");
}

TEST(BadCopies, AMissingFileIsNoCopyAndSaysWhy) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(KeepBadCopy(dir / "save.json", &error));
  // The reason names the copy's path, not just the missing file.
  EXPECT_NE(error.find("save.json.bad"), std::string::npos) << error;
  EXPECT_TRUE(Entries(dir.path()).empty());
}

}  // namespace
}  // namespace iron

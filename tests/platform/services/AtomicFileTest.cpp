/*
 * Checks that WriteFileAtomically either replaces a file completely or leaves the old one
 * untouched, with no temporary file beside it. The failures come from real file system conditions:
 * a directory in the target's place, a missing parent, a file size limit and a read-only
 * directory. ReadWholeFile gives an optional, so a missing file never compares equal to an empty
 * one.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "ServicesTestSupport.h"
#include "platform/services/AtomicFile.h"

namespace iron {
namespace {

using testing::Entries;
using testing::TempDir;
using testing::WriteText;

TEST(AtomicFile, CreatesAMissingFile) {
  TempDir dir;
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(dir / "save.json", "{\"level\":3}", &error)) << error;
  EXPECT_EQ(ReadWholeFile(dir / "save.json"), "{\"level\":3}");
}

TEST(AtomicFile, ReplacesTheOldFileAndLeavesNoTemporaryFile) {
  TempDir dir;
  WriteText(dir / "save.json", "old content that is longer than the new");
  ASSERT_TRUE(WriteFileAtomically(dir / "save.json", "new"));
  EXPECT_EQ(ReadWholeFile(dir / "save.json"), "new");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"save.json"});
}

TEST(AtomicFile, KeepsBinaryContentExactly) {
  TempDir dir;
  std::string data(300000, '\0');
  // Since 7 and 256 share no factor, every byte value occurs, including zero and line ends.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 % 256);
  ASSERT_TRUE(WriteFileAtomically(dir / "blob", data));
  EXPECT_EQ(ReadWholeFile(dir / "blob"), data);
  ASSERT_TRUE(WriteFileAtomically(dir / "blob", ""));
  EXPECT_EQ(ReadWholeFile(dir / "blob"), "");
}

TEST(AtomicFile, TargetThatIsADirectoryIsKeptAndTheTemporaryFileRemoved) {
  TempDir dir;
  // Makes save.json a directory, which a rename can't replace with a file.
  WriteText(dir / "save.json" / "inside", "kept");
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(dir / "save.json", "new", &error));
  EXPECT_NE(error.find("save.json"), std::string::npos) << error;
  EXPECT_EQ(ReadWholeFile(dir / "save.json" / "inside"), "kept");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"save.json"});
}

TEST(AtomicFile, MissingDirectoryFailsWithAReason) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(dir / "no" / "such" / "save.json", "x", &error));
  EXPECT_FALSE(error.empty());
  // Missing parent directories aren't created, not even the first of them.
  EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

// A file size limit makes write() fail part-way, as a full disk would, even for root.
TEST(AtomicFile, FailedWriteKeepsTheOldFile) {
  TempDir dir;
  WriteText(dir / "save.json", "old save");
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // Only the soft limit is lowered, so an ordinary user can raise it again afterwards.
  small.rlim_cur = 64;
  // Writing past the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
  // write() returns an error instead.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  // Limit and handler apply to the whole process, so both are restored before any check can write
  // output.
  const bool written = WriteFileAtomically(dir / "save.json", std::string(4096, 'n'), &error);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_NE(error.find("write"), std::string::npos) << error;
  EXPECT_EQ(ReadWholeFile(dir / "save.json"), "old save");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"save.json"});
}

TEST(AtomicFile, UnwritableDirectoryKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
  TempDir dir;
  WriteText(dir / "save.json", "old save");
  ::chmod(dir.path().c_str(), 0500);
  // Mode 0500 allows listing and entering the directory but no new or renamed entries. The mode is
  // widened again before the checks so that the directory can be cleaned up.
  const bool written = WriteFileAtomically(dir / "save.json", "new");
  ::chmod(dir.path().c_str(), 0700);
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadWholeFile(dir / "save.json"), "old save");
}

TEST(AtomicFile, ReadingMissingFileOrDirectoryGivesNothing) {
  TempDir dir;
  EXPECT_EQ(ReadWholeFile(dir / "missing"), std::nullopt);
  // A directory counts as unreadable and not as an empty file.
  EXPECT_EQ(ReadWholeFile(dir.path()), std::nullopt);
}

}  // namespace
}  // namespace iron

/*
 * Checks how Resources turns a name into text or a sprite, using real files in a temporary folder.
 * Resources keeps its root and its registered sprites in static state, so the fixture resets it
 * before and after each test and points it at a folder whose parent belongs to the test too. A
 * test writes or registers what it needs, loads by name and compares the result. The tests for
 * refused names also read the captured warnings.
 */
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "platform/services/Resources.h"

namespace iron {
namespace {

using testing::CapturedLog;
using testing::HasLine;
using testing::ScopedEnv;
using testing::TempDir;
using testing::WriteText;

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::ResetForTests();
    // A lookup test may write no file at all, as the "Nothing" row does, so the root has to exist
    // without help from WriteText.
    std::filesystem::create_directories(root());
    Resources::SetRootForTests(root());
  }
  void TearDown() override { Resources::ResetForTests(); }

  // The resources folder, inside a directory of the test's own so there is an outside to it.
  std::filesystem::path root() const { return base_ / "resources"; }
  std::filesystem::path outside() const { return base_.path(); }

  // Built with the fixture and deleted after TearDown, so Resources has already let go of the root
  // when the folder disappears.
  TempDir base_;
};

struct LookupCase {
  const char* name;
  std::vector<std::string> files;  // each file holds its own name
  std::optional<std::string> found;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LookupCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class ResourcesTextLookup : public ResourcesTest,
                            public ::testing::WithParamInterface<LookupCase> {};

// Since the text read is a file's name, it tells which candidate won. In "ThenXml" there is no
// .txt, so the answer is "Promotions/List.xml" although .json and the bare name exist too.
TEST_P(ResourcesTextLookup, TriesTxtXmlJsonThenTheExactName) {
  for (const std::string& file : GetParam().files) WriteText(root() / file, file);
  EXPECT_EQ(Resources::LoadText("Promotions/List"), GetParam().found);
}

// Each of the first four rows drops the winner of the row before, which proves the order one step
// at a time.
INSTANTIATE_TEST_SUITE_P(
    Table, ResourcesTextLookup,
    ::testing::Values(
        LookupCase{"TxtFirst",
                   {"Promotions/List.txt", "Promotions/List.xml", "Promotions/List.json",
                    "Promotions/List"},
                   "Promotions/List.txt"},
        LookupCase{"ThenXml",
                   {"Promotions/List.xml", "Promotions/List.json", "Promotions/List"},
                   "Promotions/List.xml"},
        LookupCase{"ThenJson", {"Promotions/List.json", "Promotions/List"}, "Promotions/List.json"},
        LookupCase{"ThenExact", {"Promotions/List"}, "Promotions/List"},
        LookupCase{"OtherExtensionsAreNotTried", {"Promotions/List.csv"}, std::nullopt},
        LookupCase{"Nothing", {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The exact name is the last candidate and here it exists, but as a directory, which must count as
// not found.
TEST_F(ResourcesTest, DirectoryWithTheNameIsNotText) {
  std::filesystem::create_directories(root() / "Levels");
  EXPECT_EQ(Resources::LoadText("Levels"), std::nullopt);
}

class ResourcesRefusedPath : public ResourcesTest,
                             public ::testing::WithParamInterface<std::string> {};

// The files outside exist, so a path that escaped would return content instead of failing for want
// of a file. The two warnings are one from LoadText and one from LoadSprite.
TEST_P(ResourcesRefusedPath, IsLoggedAndNothingIsRead) {
  WriteText(outside() / "secret.txt", "secret");
  WriteText(outside() / "secret.png", "png");
  CapturedLog log;
  EXPECT_EQ(Resources::LoadText(GetParam()), std::nullopt);
  EXPECT_EQ(Resources::LoadSprite(GetParam()), nullptr);
  EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 2u);
}

// "Icons/.." is refused although it leads no higher than the root. The last value needs its length
// of 8, because a plain C string would end at the zero byte and test just "Icons".
INSTANTIATE_TEST_SUITE_P(Table, ResourcesRefusedPath,
                         ::testing::Values("../secret", "Icons/../../secret", "..", "Icons/..",
                                           "/etc/passwd", "/", "", std::string("Icons\0/x", 8)));

// Joining an absolute path to a root with std::filesystem discards the root, so such a name needs
// its own check. The extension is left off because .txt is the first one tried.
TEST_F(ResourcesTest, AbsolutePathToAnExistingFileIsRefused) {
  WriteText(outside() / "secret.txt", "secret");
  CapturedLog log;
  EXPECT_EQ(Resources::LoadText((outside() / "secret").string()), std::nullopt);
  EXPECT_TRUE(HasLine(log.Lines(LogLevel::Warning), "refused the path"));
}

TEST_F(ResourcesTest, RegisteredSpriteComesBeforeTheFile) {
  WriteText(root() / "Icons/Coin.png", "not really a png");
  Resources::RegisterSprite("Icons/Coin", Sprite{"Coin", Color::yellow(), "", 64, 64});
  const auto sprite = Resources::LoadSprite("Icons/Coin");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->color, Color::yellow());
  EXPECT_TRUE(sprite->imagePath.empty());
  // Registering a name again replaces the earlier sprite.
  Resources::RegisterSprite("Icons/Coin", Sprite{"Coin", Color::red(), "", 32, 32});
  EXPECT_EQ(Resources::LoadSprite("Icons/Coin")->color, Color::red());
}

TEST_F(ResourcesTest, SpriteFilesAreNamedPngFirstWithThePngSize) {
  // Signature, IHDR length and type, width 300, height 2 (big-endian).
  const std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x2c\0\0\0\x02", 24);
  // The header is 8 + 4 + 4 + 4 + 4 = 24 bytes, given explicitly because it contains zero bytes.
  // The width bytes 01 2c are 256 + 44 = 300.
  WriteText(root() / "Icons/Gem.png", png);
  WriteText(root() / "Icons/Gem.jpg", "jpeg");
  WriteText(root() / "Icons/Star.jpg", "jpeg");

  const auto gem = Resources::LoadSprite("Icons/Gem");
  ASSERT_NE(gem, nullptr);
  EXPECT_EQ(gem->name, "Gem");
  EXPECT_EQ(gem->imagePath, (root() / "Icons/Gem.png").string());
  EXPECT_EQ(gem->width, 300);
  EXPECT_EQ(gem->height, 2);
  EXPECT_EQ(gem->color, Color::white());

  // With no .png the .jpg is used, and its size is reported as 0 by 0.
  const auto star = Resources::LoadSprite("Icons/Star");
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->imagePath, (root() / "Icons/Star.jpg").string());
  EXPECT_EQ(star->width, 0);
  EXPECT_EQ(star->height, 0);

  EXPECT_EQ(Resources::LoadSprite("Icons/Missing"), nullptr);
}

TEST_F(ResourcesTest, RootIsTheTestRootThenTheEnvironmentThenTheRepository) {
  TempDir fromEnv;
  Resources::SetRootForTests("");
  {
    // Hides any value set in the shell that runs the tests. The inner scope ends before the next
    // ScopedEnv starts, so the two restore in the right order.
    ScopedEnv unset("IRONSHIFT_RESOURCES", std::nullopt);
    EXPECT_EQ(Resources::Root(), std::filesystem::path(IRONSHIFT_RESOURCE_DIR));
    // The repository's folder describes itself.
    EXPECT_TRUE(Resources::LoadText("README.md").has_value());
  }
  ScopedEnv env("IRONSHIFT_RESOURCES", fromEnv.path().string());
  EXPECT_EQ(Resources::Root(), fromEnv.path());
  // The variable is still set here, so this shows that the test root wins over it.
  Resources::SetRootForTests(root());
  EXPECT_EQ(Resources::Root(), root());
}

}  // namespace
}  // namespace iron

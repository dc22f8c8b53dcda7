// Links the menus open: what the player is told when a link is not set up, when the desktop
// has no opener, and when the opener starts but gives up.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "MenusTestSupport.h"
#include "menus/MenuLinks.h"
#include "menus/MenuNotice.h"
#include "platform/services/Application.h"

namespace iron {
namespace {

class MenuLinksTest : public testing::MenusTest {
 protected:
  MenuLinksTest() {
    Application::ResetForTests();
    Application::SetDataPathOverride(DataDir().string());
    GameObject* band = scene().CreateGameObject("Band");
    auto* notice = scene().CreateGameObject("Notice")->AddComponent<MenuNotice>();
    notice->line = AddText("Line", band);
    notice->shown = band;
    notice_ = notice;
    Step();
  }
  ~MenuLinksTest() override { Application::ResetForTests(); }

  bool NoticeShown() const { return notice_->shown->ActiveSelf(); }
  std::string NoticeText() const { return notice_->line->text; }
  std::filesystem::path Opener(const char* script) const {
    const auto path = DataDir() / "opener";
    // The temporary stream closes at the end of this statement, so the script is complete and no
    // longer open for writing when it is run. A later call replaces the earlier script.
    std::ofstream(path) << script;
    ::chmod(path.c_str(), 0755);
    return path;
  }

  MenuNotice* notice_ = nullptr;
};

TEST_F(MenuLinksTest, ALinkThatCannotBeOpenedIsToldToThePlayer) {
  struct Case {
    const char* url;
    const char* opener;  // null: none at that path
    bool opened;
    const char* told;    // empty: nothing
  };
  for (const Case c : {Case{"", nullptr, false, "No address is set for the rating link"},
                       Case{"https://example.com", nullptr, false,
                            "The rating link could not be opened: this computer has no web browser opener (xdg-open)"},
                       Case{"https://example.com", "#!/bin/sh\nexit 0\n", true, ""}}) {
    // Nothing creates "no-opener", so that path stands for a desktop without an opener.
    Application::SetUrlOpenerForTests(c.opener != nullptr ? Opener(c.opener).string()
                                                           : (DataDir() / "no-opener").string());
    // Hidden again for each case, so a line left from the case before cannot pass for a new one.
    notice_->shown->SetActive(false);
    EXPECT_EQ(MenuLinks::Open(c.url, "rating"), c.opened) << c.url;
    EXPECT_EQ(NoticeShown(), *c.told != '\0') << c.url;
    if (*c.told != '\0') {
      EXPECT_EQ(NoticeText(), c.told);
    }
  }
}

TEST_F(MenuLinksTest, AnOpenerThatGivesUpIsToldAfterTheClickAndTheLineGoes) {
  Application::SetUrlOpenerForTests(Opener("#!/bin/sh\nexit 3\n").string());
  // The script does start, so Open reports success; its exit code 3 can only become known later.
  ASSERT_TRUE(MenuLinks::Open("https://example.com", "developer page"));
  // The script is a real process and needs real time: up to 500 waits of 10 ms, about 5 seconds,
  // with a frame after each wait for the notice to appear.
  for (int i = 0; i < 500 && !NoticeShown(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Step();
  }
  ASSERT_TRUE(NoticeShown());
  EXPECT_EQ(NoticeText(), "The link could not be opened: no web browser on this computer took it");
  // The division is cut to whole steps, so two more are added to get past the end of the display
  // time.
  Step(static_cast<int>(MenuNotice::kShownSeconds / kStep) + 2);
  EXPECT_FALSE(NoticeShown());
}

}  // namespace
}  // namespace iron

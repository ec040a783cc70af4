// The contact sheet of build/screens: every picture the tests saved, grouped
// by the screen it shows, with the test that took it and the drawn-text
// check's report beside it, in one page (build/screens/index.html).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/contact_sheet.h"
#include "support/temp_dir.h"

namespace {

// Every screen test of this binary notes its pictures and the run ends by
// writing the sheet.
const bool kListening = [] {
  lbtest::InstallContactSheetListener();
  return true;
}();

TEST(ContactSheet, ListsEveryPictureUnderItsTest) {
  ASSERT_TRUE(kListening);
  lbtest::TempDir dir;
  // Names made here, so only the test that saves the picture names it.
  const std::string traced = std::string("share_") + "card.png";
  const std::string made = "made_at_run_time_" + std::to_string(7) + ".png";
  dir.Write(traced, "png");
  dir.Write(made, "png");
  dir.Write(made + ".test", "Suite.MadeAtRunTime");
  dir.Write("unnamed_<odd>.png", "png");
  // Checked, though the screen showed the stage's drawing alone.
  dir.Write("stage_only.png", "png");
  dir.Write("stage_only.png.check", "windows:\nclean\nnot checked: ink contrast and type sizes: no picture\n");
  dir.Write("notes.txt", "not a picture");
  // The check's reports: the windows shown, back to front, then its lines.
  dir.Write(traced + ".check", "windows: SummarizeShare ShareBoard\nclean\n");
  dir.Write(made + ".check", "windows: MainPage TopBar SdkBanner\n"
                             "MainPage/BtnMore: \"Play\" lies under the picture SdkBanner/(Label) <here>\n");
  // A name that is also the end of a longer one is the test's that names
  // it whole; a current note of the test that wrote a picture wins over
  // the sources, a note older than its picture does not.
  dir.Write("game_over.png", "png");
  dir.Write("summary.png.test", "Suite.AnOldRun");
  dir.Write("summary.png", "png");
  std::filesystem::last_write_time(dir.path() + "/summary.png.test",
                                   std::filesystem::last_write_time(dir.path() + "/summary.png") - std::chrono::hours(1));
  dir.Write("share_board.png", "png");
  dir.Write("share_board.png.test", "Suite.WroteItJustNow");
  ASSERT_TRUE(lbtest::WriteContactSheet(dir.path()));
  std::ifstream in(dir.path() + "/index.html");
  std::stringstream page;
  page << in.rdbuf();
  const std::string html = page.str();
  // Traced through the test sources that name the picture.
  EXPECT_NE(html.find("share_cards_test.cpp"), std::string::npos) << html;
  EXPECT_NE(html.find("<img src=\"" + traced + "\""), std::string::npos);
  EXPECT_NE(html.find("Suite.MadeAtRunTime"), std::string::npos);
  EXPECT_NE(html.find("unnamed_&lt;odd&gt;.png"), std::string::npos) << "names are escaped";
  EXPECT_EQ(html.find("notes.txt"), std::string::npos);
  // Grouped by the screen under the others, each picture with its report.
  const size_t mainPage = html.find("<h2>MainPage</h2>"), card = html.find("<h2>SummarizeShare</h2>");
  const size_t unchecked = html.find("<h2>(not checked)</h2>");
  ASSERT_NE(mainPage, std::string::npos) << html;
  ASSERT_NE(card, std::string::npos) << html;
  ASSERT_NE(unchecked, std::string::npos) << html;
  EXPECT_LT(mainPage, html.find(made)) << "under its screen";
  EXPECT_NE(html.find("lies under the picture SdkBanner/(Label) &lt;here&gt;"), std::string::npos) << "reports are escaped";
  EXPECT_GT(html.find(traced), card);
  EXPECT_NE(html.find("class=\"clean\">clean"), std::string::npos);
  EXPECT_NE(html.find("1 pictures with findings"), std::string::npos);
  // A checked picture is never filed as unchecked, and what its check
  // could not weigh is said beside it.
  const size_t noWindow = html.find("<h2>(no window)</h2>");
  ASSERT_NE(noWindow, std::string::npos) << html;
  EXPECT_GT(html.find("stage_only.png"), noWindow);
  EXPECT_LT(html.find("stage_only.png"), unchecked) << "only the unchecked one is under (not checked)";
  EXPECT_GT(html.find("unnamed_&lt;odd&gt;.png"), unchecked);
  EXPECT_NE(html.find("not checked: ink contrast and type sizes: no picture"), std::string::npos);
  auto creditOf = [&html](const std::string& picture) {
    const size_t at = html.find("<b>" + picture + "</b><br>");
    return at == std::string::npos ? std::string() : html.substr(at, html.find("</figcaption>", at) - at);
  };
  EXPECT_NE(creditOf("game_over.png").find("PlayPopups.GameOverCommentsByAccuracy"), std::string::npos)
      << creditOf("game_over.png");
  EXPECT_NE(creditOf("summary.png").find("PlayPopups.SummarizeLayoutBindsByNameAndClass"), std::string::npos)
      << creditOf("summary.png");
  EXPECT_NE(creditOf("share_board.png").find("Suite.WroteItJustNow"), std::string::npos) << creditOf("share_board.png");
}

}  // namespace

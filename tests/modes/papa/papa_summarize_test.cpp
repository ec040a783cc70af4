// The PaPa result screen's layout class against the shipped layout: the 72
// controls bind by name and class, a control of the wrong class stays null,
// and the layout drawn with sample values in the key-mode result's look.
#include <gtest/gtest.h>

#include <string>

#include "modes/papa/papa_summarize_stage.h"
#include "modes/papa/papa_summarize_ui.h"
#include "support/rolled_score.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

// An empty fixture over ScreenTest: the tests below make their own screen with Create, and take
// data_, the frame stepping and the pixel reads from the base.
class PaPaSummarizeLayout : public lbtest::ScreenTest {};

TEST_F(PaPaSummarizeLayout, TheSeventyTwoControlsBindInTheirOrder) {
  auto* w = static_cast<PaPaSummarizeUI*>(PaPaSummarizeUI::Create());
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->Visible) << "made hidden";
  // The size is asserted before front() and back() are read, because both are undefined on an
  // empty table. The count and the two end names together pin the table's length and its two ends.
  ASSERT_EQ(PaPaSummarizeUI::Bindings().size(), 72u);
  // UnboundNames gives the names whose member stayed null, so an empty list means the whole table
  // found its controls. A failure prints the names themselves.
  EXPECT_EQ(MYUI::UnboundNames<PaPaSummarizeUI>(*w, PaPaSummarizeUI::Bindings()), std::vector<std::string>{});
  EXPECT_EQ(std::string(PaPaSummarizeUI::Bindings().front().name), "RankUpSfx");
  EXPECT_EQ(std::string(PaPaSummarizeUI::Bindings().back().name), "picBGEffect");
  // The parent is read through the pointer, so null has to stop the test first. A parent shows
  // that the bound control hangs in the tree.
  ASSERT_NE(w->ListBoxAdvProperty, nullptr);
  EXPECT_NE(w->ListBoxAdvProperty->Parent, nullptr);
}

TEST_F(PaPaSummarizeLayout, AControlOfAnotherClassStaysNull) {
  std::string layout = lbtest::ReadFile(std::string(LANEBEAT_BUNDLE_DIR) + "/ui/Tap/PaPaSummarize.uilayout");
  const std::string open = "<MultiPicture Name=\"picIcon\">";
  const size_t at = layout.find(open);
  ASSERT_NE(at, std::string::npos);
  layout.replace(at, open.size(), "<Picture Name=\"picIcon\">");
  // The search starts at the opening tag, so it takes the first closing tag after it. That is the
  // right one only while picIcon holds no MultiPicture of its own. Both tags must change together
  // or the layout is no longer well formed.
  const size_t close = layout.find("</MultiPicture>", at);
  ASSERT_NE(close, std::string::npos);
  layout.replace(close, std::string("</MultiPicture>").size(), "</Picture>");
  // The changed copy has to be written before Create, which is expected to read it in place of the
  // bundled layout. If it read the bundled one, picIcon would bind and the null check below would
  // fail.
  data_.Write("Documents/Upgrade/ui/Tap/PaPaSummarize.uilayout", layout);
  auto* w = static_cast<PaPaSummarizeUI*>(PaPaSummarizeUI::Create());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->picIcon, nullptr) << "a Picture is no MultiPicture";
  // The control is in the tree under its name, so the null member comes from its class and not
  // from a failed lookup.
  EXPECT_NE(w->FindControlByName("picIcon"), nullptr);
  EXPECT_EQ(MYUI::UnboundNames<PaPaSummarizeUI>(*w, PaPaSummarizeUI::Bindings()), std::vector<std::string>{"picIcon"});
}

TEST_F(PaPaSummarizeLayout, TheLayoutDrawnWithSampleValues) {
  auto* w = static_cast<PaPaSummarizeUI*>(PaPaSummarizeUI::Create());
  ASSERT_NE(w, nullptr);
  w->LoadSpriteSets();
  // Create leaves the screen hidden, so without this the draw below would show none of it.
  w->SetVisible(true);
  const struct {
    MYUI::Label* label;
    const wchar_t* text;
  } texts[] = {{w->Label15, L"Song cleared"}, {w->Label14, L"NORMAL"},      {w->Label12, L"road-tester"},
               {w->Label1, L"First Light"},   {w->Label2, L"lanebeat"},     {w->Label13, L"186"},
               {w->Label6, L"180"},           {w->Label3, L"24"},           {w->Label4, L"3"},
               {w->Label5, L"0"},             {w->Label9, L"655000"},       {w->Label10, L"17"},
               {w->PaPaComboTxt, L"+1200"},   {w->PaPaLuckyTxt, L"+300"},   {w->PaPaPerfectTxt, L"+900"},
               {w->Label11, L"Back to songs"}, {w->Label8, L"Play again"}, {w->Label7, L"Share"},
               {w->Label16, L"Ranks"},        {w->btnLevel, L"Lv 6"},       {w->btnExp, L"+45"}};
  for (const auto& t : texts) t.label->SetText(t.text);
  // The casts give the braced list one element type; pointers to different control classes would
  // not let the loop deduce it.
  for (MYUI::Control* shown : {static_cast<MYUI::Control*>(w->PaPaStar1), static_cast<MYUI::Control*>(w->PaPaStar2),
                               static_cast<MYUI::Control*>(w->PaPaStar3), static_cast<MYUI::Control*>(w->Picture82),
                               static_cast<MYUI::Control*>(w->RankRise), static_cast<MYUI::Control*>(w->picEnergyIcon)})
    shown->SetVisible(true);
  // The score the stage rolls onto the band; the longest run beside has
  // its own count.
  const lbtest::RolledScore score(412000, GamePlay::PaPaSummarizeStage::kScoreX, GamePlay::PaPaSummarizeStage::kScoreY);
  // The rolled score is a named local, so it lives until the test ends and is still there for
  // these frames and the draw.
  Frames(3);
  DrawWithBoards();
  SaveScreen("papa_summarize_layout");
  const int x = static_cast<int>(GamePlay::PaPaSummarizeStage::kScoreX);
  const int y = static_cast<int>(GamePlay::PaPaSummarizeStage::kScoreY);
  // The box is 300 by 40 pixels around the stage's own score point, so it follows kScoreX and
  // kScoreY when they change. More than 200 bright pixels tell drawn digits from an empty band.
  EXPECT_GT(BrightPixels(x - 150, y - 20, x + 150, y + 20), 200) << "the score's digits on their band";
  // The stars are lit pictures: their middle carries a highlight, so each
  // is read on an arm (the gained one's lower right, the socket's top).
  EXPECT_TRUE(lbtest::Near(PixelAt(w->PaPaStar1->Position.x + 27, w->PaPaStar1->Position.y + 30), 0xf0c419, 60))
      << "a gained star in gold";
  EXPECT_TRUE(lbtest::Near(PixelAt(w->Picture77->Position.x + 20, w->Picture77->Position.y + 10), 0x4a5563, 40))
      << "a star not gained, its slot only";
  // This point is fixed on the screen and not taken from a control, so moving the back button in
  // the layout means changing it here too.
  EXPECT_TRUE(lbtest::Near(PixelAt(30, 575), 0x2a3340, 30)) << "the back button";
}

}  // namespace

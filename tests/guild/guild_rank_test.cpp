// The guild rank (stage 62) through the shipped layout: the area asked on
// entry, pages pulled in past the list's end, another area and the same
// one again, the rank pictures, picking a guild, and the picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "guild/guild_data_manager.h"
#include "guild/guild_rank_stage.h"
#include "guild/guild_rank_ui.h"
#include "net/protocol/subs_526_562.h"
#include "platform/captions.h"
#include "platform/utf8.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/list_box.h"

namespace {

using GamePlay::GuildDataManager;
using GamePlay::GuildRankStage;
namespace StageId = GamePlay::StageId;

// Looks at the item's direct children and no deeper, and returns the first with that name. Null
// means there is none, so a caller that dereferences the result needs the part to exist.
template <class T = MYUI::Control>
T* Part(MYUI::Control* item, const char* name) {
  for (MYUI::Control* c : item->Children)
    if (c->name == name) return MYUI::ControlAs<T>(c);
  return nullptr;
}

// What a row's rank pictures show: the medal's state, or the three digits.
std::vector<int> RankPictures(MYUI::Control* row) {
  // A visible medal gives a single number, its state. Otherwise there are three, with -1 for a
  // digit that is missing or hidden, so {2} and {0, 0, 4} cannot be mixed up.
  auto* medal = Part<MYUI::MultiPicture>(row, "MPTop3");
  if (medal && medal->Visible) return {static_cast<int>(medal->State)};
  std::vector<int> digits;
  for (const char* name : {"MPRank0", "MPRank1", "MPRank2"}) {
    auto* d = Part<MYUI::MultiPicture>(row, name);
    digits.push_back(d && d->Visible ? static_cast<int>(d->State) : -1);
  }
  return digits;
}

// Guilds are numbered by place, one more than their index: Page(0, 20, 35) runs from "Guild 1 %s"
// to "Guild 20 %s", the last with activity 5000 - 19 = 4981. The percent signs in name and notice
// are literal text.
FetchGuildRankResponse Page(uint16_t first, int n, uint16_t total, uint16_t result = 0) {
  FetchGuildRankResponse a;
  a.result = result;
  a.first = first;
  a.total = total;
  for (int i = 0; i < n; ++i) {
    GuildInfo g;
    g.guildId = LongId{0, static_cast<uint32_t>(first + i + 1)};
    std::snprintf(g.guildName, sizeof g.guildName, "Guild %d %%s", first + i + 1);
    g.level = 3;
    g.activity = static_cast<uint32_t>(5000 - first - i);
    g.memberCount = 7;
    g.memberLimit = 30;
    std::snprintf(g.leaderName, sizeof g.leaderName, "Captain %d", first + i + 1);
    std::snprintf(g.announcement, sizeof g.announcement, "Notice %d %%d", first + i + 1);
    a.guilds.push_back(g);
  }
  a.guildCount = static_cast<uint16_t>(n);
  return a;
}

// One request for a rank page, compared field by field: which area, from which row and how many.
struct Ask {
  int32_t area, first, count;
  bool operator==(const Ask&) const = default;
};

class GuildRankTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    GuildDataManager::GetInstance()->Reset();
    ScreenTest::SetUp();
    if (IsSkipped()) return;
    GamePlay::MessageManager::GetInstance()->m_bConnected = true;
    GamePlay::MessageManager::GetInstance()->SetSendObserver([this](const MessageRecord& r) {
      // Requests other than the rank's are left out, so asked can be compared as a whole.
      if (const auto* b = r.Body<FetchGuildRankRequest>(); b && r.subId == 532) asked.push_back({b->area, b->first, b->count});
    });
    for (int id : {StageId::kMainPage, StageId::kMyGuild}) AddStage(id);
    stage = new GuildRankStage(game.get());
    game->AddStage(stage);
  }
  void TearDown() override {
    // A skipped set-up never made the stage. Otherwise the rank is left first and its handler
    // taken off the dispatcher, which would else keep a pointer to the stage past this test.
    if (!IsSkipped()) {
      game->ChangeStage(StageId::kMainPage);
      GamePlay::MessageDispatcher::GetInstance()->UnregisterHandler(stage);
    }
    // Drops the guild that the entry test writes into the singleton, so later tests start without
    // one.
    GuildDataManager::GetInstance()->Reset();
    ScreenTest::TearDown();
  }
  void Enter() {
    game->ChangeStage(GuildRankStage::kStageId);
    Frames(2);
  }
  GuildRankUIImpl* Screen() { return stage->GetScreen(); }
  void Answer(const FetchGuildRankResponse& body) {
    Deliver(SubMessage(533, body));
    Frames(1);
  }
  MYUI::Control* Row(size_t i) { return Screen()->ListBoxGuild->Items.at(i); }
  // The guild list dragged to `offset` (past its end when above the
  // maximum), as the list reports a finger's drag.
  void PullTo(int32_t offset) {
    // Sets the offset and calls the handler itself, with no frame in between, so two pulls in a
    // row are seen exactly as given.
    MYUI::ListBoxAdv* list = Screen()->ListBoxGuild;
    list->ScrollY = offset;
    MYUI::UIEventArgs args;
    args.Sender = list;
    args.Value = 1;
    Screen()->OnScrollY(&args);
  }
  // Read anew for each pull, because the maximum grows as pages add rows.
  int32_t Max() { return Screen()->ListBoxGuild->MaxScrollY; }
  void TapControl(MYUI::Control* c) {
    const MYUI::Point at = MYUI::ScreenCentreOf(c);
    Tap(at.x, at.y);
  }
  // A finger's drag in four equal steps with a frame after each: -120 passes through -30, -60, -90
  // and -120 before the release. Without the steps in between, it would look like a tap that
  // jumped.
  void Drag(MYUI::Control* c, int dy) {
    const MYUI::Point at = MYUI::ScreenCentreOf(c);
    screen_.HandleTouch(at.x, at.y, 0, 1);
    GameFrame();
    for (int step = 1; step <= 4; ++step) {
      screen_.HandleTouch(at.x, at.y + dy * step / 4, 4, 1);
      GameFrame();
    }
    screen_.HandleTouch(at.x, at.y + dy, 2, 1);
    GameFrame();
  }

  GuildRankStage* stage = nullptr;
  std::vector<Ask> asked;
};

TEST_F(GuildRankTest, TheFirstEntryAsksARealAreaOrTheGuildsOwn) {
  // Area 7 stands before area 2, so the expected choice is the first real area in table order, not
  // the lowest number. Row 0 stands for all areas and is passed over.
  SetTableRows("vireo.area_client", {{"0", "All areas", "0"}, {"7", "Seven %s", "0"}, {"2", "East", "0"}});
  Enter();
  EXPECT_EQ(asked, (std::vector<Ask>{{7, 0, 20}})) << "no guild: the first table area, not all areas";
  std::vector<std::wstring> names;
  // The entry for area 0 takes its name from the caption, not from the table's own text, while the
  // others keep theirs, percent sign included.
  for (MYUI::Control* item : Screen()->ListBoxAdvArea->Items)
    names.push_back(Part<MYUI::Label>(item, "LabelArea")->Text);
  EXPECT_EQ(names, (std::vector<std::wstring>{Utf8ToWString(lb::CaptionText(lb::Caption::kAllAreas)), L"Seven %s", L"East"}));
  EXPECT_EQ(Screen()->ButtonArea->Text, L"Seven %s");

  // The stage is left before the guild is set, so that the next Enter is a true entry and chooses
  // the area afresh.
  game->ChangeStage(StageId::kMyGuild);
  GuildDataManager::GetInstance()->details.guildId = GamePlay::GuildKey{{0, 5}};
  GuildDataManager::GetInstance()->details.area = 2;
  asked.clear();
  Enter();
  EXPECT_EQ(asked, (std::vector<Ask>{{2, 0, 20}})) << "a member sees the area of the guild";
  EXPECT_EQ(Screen()->ButtonArea->Text, L"East");
}

TEST_F(GuildRankTest, PagesArePulledInPastTheEndOncePerPull) {
  Enter();
  asked.clear();
  Answer(Page(0, 20, 35));
  ASSERT_EQ(Screen()->GetGuildRowCount(), 20);
  EXPECT_EQ(Part<MYUI::Label>(Row(0), "LabelName")->Text, L"Guild 1 %s");
  EXPECT_EQ(Part<MYUI::Label>(Row(0), "LabelLevel")->Text, L"LV3");
  EXPECT_EQ(Part<MYUI::Label>(Row(0), "LabelNum")->Text, L"7/30");
  EXPECT_EQ(Part<MYUI::Label>(Row(19), "LabelActive")->Text, L"4981");

  // Ten short of the end is still inside the list and asks for nothing. The next two pulls go 30
  // and then 60 past it and share one request.
  PullTo(Max() - 10);
  EXPECT_TRUE(asked.empty()) << "within the list";
  PullTo(Max() + 30);
  PullTo(Max() + 60);
  EXPECT_EQ(asked, (std::vector<Ask>{{GamePlay::GuildRankStage::GetInstance()->GetScreen()->GetArea(), 20, 20}}))
      << "one request for the pull, however far it goes";
  // The offset falls from 60 to 20 past the end. No answer has come yet, so the new request starts
  // at row 20 again.
  PullTo(Max() + 20);
  EXPECT_EQ(asked.size(), 2u) << "back towards the end while still past it asks again";
  EXPECT_EQ(asked.back().first, 20) << "from the rows shown at that moment";

  Answer(Page(20, 15, 35));
  EXPECT_EQ(Screen()->GetGuildRowCount(), 35);
  asked.clear();
  // Starting inside the list and then pulling past its end would ask for a page, but 20 + 15 rows
  // already make up the total of 35.
  PullTo(Max() - 5);
  PullTo(Max() + 50);
  EXPECT_TRUE(asked.empty()) << "all 35 shown: nothing more to ask";
}

TEST_F(GuildRankTest, RankPicturesShowMedalsOrThreeDigits) {
  Enter();
  Answer(Page(0, 20, 200));
  // This page starts at 96 although just 20 rows are shown, which separates place from row index:
  // row 23 is the page's fourth guild, place 96 + 3 + 1 = 100, and shows 1, 0, 0 instead of 24.
  Answer(Page(96, 8, 200));
  const struct {
    size_t row;
    std::vector<int> shown;
  } cases[] = {{0, {0}}, {2, {2}}, {3, {0, 0, 4}}, {6, {0, 0, 7}}, {14, {0, 1, 5}}, {23, {1, 0, 0}}};
  for (const auto& c : cases) EXPECT_EQ(RankPictures(Row(c.row)), c.shown) << "row " << c.row;
}

TEST_F(GuildRankTest, AnotherAreaKeepsTheRowsUntilItsFirstPage) {
  SetTableRows("vireo.area_client", {{"0", "All areas", "0"}, {"1", "North", "0"}, {"2", "East", "0"}});
  Enter();
  Answer(Page(0, 20, 35));
  asked.clear();
  ClearRecords();
  ASSERT_TRUE(Press("ButtonArea"));
  Frames(1);
  ASSERT_TRUE(Screen()->PanelArea->Visible);
  // Item 0 is the entry for all areas, so the request carries area 0, here a valid choice.
  TapControl(Screen()->ListBoxAdvArea->Items[0]);
  EXPECT_EQ(asked, (std::vector<Ask>{{0, 0, 20}})) << "all areas";
  EXPECT_EQ(Screen()->ButtonArea->Text, Utf8ToWString(lb::CaptionText(lb::Caption::kAllAreas)));
  EXPECT_FALSE(Screen()->PanelArea->Visible);
  EXPECT_EQ(Screen()->GetGuildRowCount(), 20) << "the old rows until the answer";
  // One sound for opening the panel and one for the pick. Choosing the area already shown gives
  // the same two, though it sends nothing.
  EXPECT_EQ(Sounds(), (std::vector<int>{3, 3}));
  Answer(Page(0, 4, 4));
  EXPECT_EQ(Screen()->GetGuildRowCount(), 4) << "the first page replaces them";

  asked.clear();
  ClearRecords();
  ASSERT_TRUE(Press("ButtonArea"));
  Frames(1);
  TapControl(Screen()->ListBoxAdvArea->Items[0]);
  EXPECT_TRUE(asked.empty()) << "the area shown already";
  EXPECT_FALSE(Screen()->PanelArea->Visible);
  EXPECT_EQ(Sounds(), (std::vector<int>{3, 3}));

  // A refused page changes nothing and says why.
  Answer(Page(0, 2, 2, 5024));
  // The refused page carries two rows and a total of 2; the four rows from before must stay.
  EXPECT_EQ(Screen()->GetGuildRowCount(), 4);
  EXPECT_FALSE(alerts.shown.empty());
}

TEST_F(GuildRankTest, PickingAGuildShowsItsCaptainAndADragPicksNothing) {
  Enter();
  Answer(Page(0, 20, 20));
  EXPECT_FALSE(Screen()->FindControlByName("picCrown")->Visible) << "no captain before a pick";
  EXPECT_FALSE(Screen()->LabelAnnoucementDesc->Visible);
  EXPECT_TRUE(Screen()->FindControlByName("lblPickHint")->Visible) << "the empty panel says how to fill it";
  ClearRecords();
  TapControl(Row(1));
  EXPECT_TRUE(Screen()->FindControlByName("picCrown")->Visible);
  EXPECT_TRUE(Screen()->LabelAnnoucementDesc->Visible);
  EXPECT_FALSE(Screen()->FindControlByName("lblPickHint")->Visible);
  // The mark belongs to the picked row alone, so the first row is checked as well.
  EXPECT_TRUE(Part(Row(1), "PictureBG1")->Visible);
  EXPECT_FALSE(Part(Row(0), "PictureBG1")->Visible);
  EXPECT_EQ(Screen()->LabelCaptainName->Text, L"Captain 2");
  EXPECT_EQ(Screen()->LabelAnnoucement->Text, L"Notice 2 %d") << "a notice is never a format";
  EXPECT_EQ(Sounds(), (std::vector<int>{3}));
  SaveScreen("guild_rank");
  EXPECT_TRUE(DrawnApart(Screen(), {"ButtonBack", "PictureHomeIcon", "lblScreenTitle", "ButtonArea"}))
      << "the header names the screen beside the way back";
  // The header band is even from the title to the area button's right end.
  EXPECT_LE(RowSpread(8, 130, 940), 12);

  ClearRecords();
  // The finger goes down on row 2 and is released 120 higher. Row 1 keeps its mark, and no pick
  // sound is played.
  Drag(Row(2), -120);
  EXPECT_TRUE(Part(Row(1), "PictureBG1")->Visible) << "a drag picks nothing";
  EXPECT_TRUE(Sounds().empty());

  // Leaving and entering again must clear both the captain's texts and the remembered pick, or one
  // of the new rows would come up marked.
  game->ChangeStage(StageId::kMyGuild);
  Enter();
  EXPECT_EQ(Screen()->LabelCaptainName->Text, L"");
  EXPECT_EQ(Screen()->LabelAnnoucement->Text, L"");
  Answer(Page(0, 3, 3));
  for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(Part(Row(i), "PictureBG1")->Visible) << "a new entry picks nothing";
}

TEST_F(GuildRankTest, BackAndGuildInfoReturnToTheGuild) {
  for (const char* button : {"ButtonBack", "ButtonGuildInfo"}) {
    // Entered anew on each pass, as the button before has already led back to the guild.
    Enter();
    ClearRecords();
    ASSERT_TRUE(Press(button)) << button;
    EXPECT_EQ(game->GetCurrentStageId(), StageId::kMyGuild) << button;
    EXPECT_EQ(Sounds(), (std::vector<int>{3})) << button;
  }
}

TEST_F(GuildRankTest, AnAnswerOnAnotherStageOnlyLowersTheIndicator) {
  Enter();
  Answer(Page(0, 5, 5));
  // The stage is left before its answer arrives. The indicator must still go down, or it would
  // stay up over the other stage, but the late page with its total of 40 is not taken.
  game->ChangeStage(StageId::kMyGuild);
  ShowLoading();
  Answer(Page(0, 20, 40));
  EXPECT_FALSE(IsLoadingShown());
  EXPECT_EQ(stage->GetTotal(), 5) << "the list and total are untouched";
}

}  // namespace

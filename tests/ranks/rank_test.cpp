// The song ranks (stage 9) through the shipped layout: paging by kind, the
// tabs, the rows and the own rank, the two detail views, the challenge,
// the replay, the retry on becoming active and the answers it refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/native_alert.h"
#include "core/stage_id.h"
#include "gameplay/play/play_start.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/rank_open_context.h"
#include "modes/papa/select_song_info.h"
#include "net/protocol/bodies_116_160.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_391_417.h"
#include "platform/utf8.h"
#include "ranks/rank_stage.h"
#include "ranks/rank_ui.h"
#include "screens/dialog/dialog.h"
#include "screens/dialog/dialog_stage.h"
#include "screens/kit/player_data_helper.h"
#include "support/song_screens.h"
#include "ui/button.h"
#include "ui/list_box.h"

namespace {

using GamePlay::RankStage;
namespace StageId = GamePlay::StageId;

// A request as sent: id, kind (or flag), first position, count, player id.
struct Asked {
  // What the numbers mean depends on the id. For 111 they are kind, first position and count. For
  // 407 and 361 they are flag or kind, song id and difficulty. 118 carries its chart key in kind,
  // 417 its value, and 140 only the first player's id.
  int32_t id, kind, first, count;
  std::string player;
  // Whole vectors of requests are compared, so a test also catches a wrong order or one request
  // too many.
  bool operator==(const Asked&) const = default;
};

class RankTest : public lbtest::SongScreensTest {
 protected:
  void SetUp() override {
    GamePlay::SongCatalog::GetInstance();
    lbtest::SongScreensTest::SetUp();
    // A skip in the base set-up returns only from that function, so it has to be tested again here
    // before any stage is touched.
    if (IsSkipped()) return;
    for (int id : {StageId::kMusicInfo, StageId::kMsgBox, StageId::kPaPaMsgBox, StageId::kPaPaMusicInfo,
                   StageId::kSummarize, StageId::kLoading, StageId::kPaPaLoading})
      AddStage(id);
    stage = AddRealStage<RankStage>();
    // Page() writes this same id into one entry to make it the player's own row.
    std::snprintf(game->openId, sizeof game->openId, "%s", "me");
    GamePlay::SetSongSelectionView(Selection());
    Selection()->source = 1;
    GamePlay::ShareChosenSong(1);
    GamePlay::SongChart::GetInstance()->keyMode = 0;
    // Key mode 0 with difficulty 1 gives chart key 2, which the 118 requests below are expected to
    // carry.
    GamePlay::SongChart::GetInstance()->difficulty = 1;
    links.selectedSongId = 1;
    links.selectedDifficulty = 2;
    links.selectedDifficultyText = "4 keys Normal";
    links.selectedShortName = "First Light";
    // The context is shared by the whole program, so it is emptied first; otherwise the player key
    // or tab of an earlier test would steer this one. The song id has to follow the reset.
    GamePlay::CurrentRankOpen() = GamePlay::RankOpenContext{};
    GamePlay::CurrentRankOpen().songId = 1;  // as the song information hands it over
    // Records the six request types the tests look at, in sending order. Other messages pass
    // unrecorded, so an empty list means none of these six was sent. Body is tested before use
    // because it yields null for a record of another type.
    GamePlay::MessageManager::GetInstance()->SetSendObserver([this](const MessageRecord& r) {
      if (const auto* b = r.Body<FetchRankRequest>(); b && r.head.msgId == 111)
        asked.push_back({111, b->rankKind, b->firstIndex, b->count, ""});
      if (const auto* b = r.Body<FetchSongRankDetailRequest>(); b && r.head.msgId == 118)
        asked.push_back({118, b->modeKey, 0, 0, b->openId});
      if (const auto* b = r.Body<FetchHeadUrlRequest>(); b && r.head.msgId == 140)
        asked.push_back({140, 0, 0, 0, b->players.empty() ? "" : b->players[0].openId});
      if (const auto* b = r.Body<FetchRankDetailRequest>(); b && r.subId == 407)
        asked.push_back({407, b->kind, b->songId, b->value1, b->openId});
      if (const auto* b = r.Body<FriendNoticeRequest>(); b && r.subId == 361) {
        asked.push_back({361, b->kind, b->songId, b->difficulty, b->friendOpenId});
        challengeText = b->text;
      }
      if (const auto* b = r.Body<RankFlagRequest>(); b && r.subId == 417) asked.push_back({417, b->value, 0, 0, ""});
    });
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // The ranks are left while the selection view and the open context are still set; both are
      // cleared only afterwards.
      game->ChangeStage(StageId::kMusicInfo);
      GamePlay::SetSongSelectionView(nullptr);
      GamePlay::ShareChosenSong(-1);
      GamePlay::CurrentRankOpen() = GamePlay::RankOpenContext{};
    }
    lbtest::SongScreensTest::TearDown();
  }

  static GamePlay::PaPaGaming::SelectSongInfo* Selection() {
    return GamePlay::PaPaGaming::SelectSongInfo::GetInstance();
  }
  RankUIImpl* Screen() { return stage->GetWindow(); }
  // Opens the ranks as `caller` does (its context filled first).
  void OpenFrom(int caller) {
    // The caller becomes the current stage first, so that it is the stage before the ranks. The
    // context must be filled before the second change, because entering the ranks already sends
    // the first request.
    game->ChangeStage(caller);
    GamePlay::CurrentRankOpen().callerStage = caller;
    game->ChangeStage(RankStage::kStageId);
    Frames(1);
  }
  void OpenPaPa(int caller) {
    Selection()->SelectPaPaSong(1, 1, GamePlay::PaPaGaming::SelectSongInfo::kSourcePaPa);
    OpenFrom(caller);
  }
  // A page of `n` players from `first`; "me" at `selfAt` when given.
  static MessageRecord Page(int kind, int first, int n, uint32_t own, int selfAt = -1, int result = 0) {
    // Builds answer 112. Positions count from 0 over the whole list and not within the page, while
    // `own` is the rank counted from 1, as it is displayed. At most 25 entries are asked for per
    // page, and the callers keep `n` within that.
    FetchRankResponse a;
    a.result = static_cast<uint16_t>(result);
    a.rankKind = static_cast<uint8_t>(kind);
    a.value9 = static_cast<uint16_t>(first);
    a.wM_ushNumber = static_cast<uint16_t>(n);
    for (int i = 0; i < n; ++i) {
      RankPlayerInfo& e = a.entries[i];
      // `selfAt` is a list position: Page(2, 25, 5, 27, 26) puts "me" in the second entry of that
      // page. The default of -1 matches no position.
      const std::string id = first + i == selfAt ? "me" : "p-" + std::to_string(first + i);
      std::snprintf(e.openId, sizeof e.openId, "%s", id.c_str());
      std::snprintf(e.nickName, sizeof e.nickName, "Name %d", first + i);
      // Scores fall by one per position, so the entries arrive in rank order: position 26 gets
      // 99974.
      e.score = 100000u - static_cast<uint32_t>(first + i);
    }
    a.value12 = own;
    return Message(112, a);
  }
  size_t Rows() { return Screen()->ListBoxAdv1->Items.size(); }
  MYUI::Control* RowPart(size_t row, const char* name) {
    // `at` throws for a row that does not exist, so a short list fails the test instead of reading
    // past the end.
    return Screen()->ListBoxAdv1->Items.at(row)->FindControlByName(name);
  }
  // The states of four digit pictures, or -1 for each hidden one.
  static std::vector<int> Digits(MYUI::MultiPicture* const (&d)[4]) {
    // Rank 27 reads as {0, 0, 2, 7}. A missing picture counts as hidden and gives -1 too. The
    // parameter is a reference to an array of exactly four, so another length does not compile.
    std::vector<int> out;
    for (MYUI::MultiPicture* p : d) out.push_back(p && p->Visible ? static_cast<int>(p->State) : -1);
    return out;
  }
  std::vector<int> OwnDigits() {
    RankUIImpl* w = Screen();
    MYUI::MultiPicture* const d[4] = {w->MultiPicture1, w->MultiPicture2, w->MultiPicture3, w->MultiPicture4};
    return Digits(d);
  }
  std::vector<int> RowDigits(size_t row) {
    MYUI::MultiPicture* const d[4] = {MYUI::ControlAs<MYUI::MultiPicture>(RowPart(row, "MultiPicture1")),
                                      MYUI::ControlAs<MYUI::MultiPicture>(RowPart(row, "MultiPicture2")),
                                      MYUI::ControlAs<MYUI::MultiPicture>(RowPart(row, "MultiPicture3")),
                                      MYUI::ControlAs<MYUI::MultiPicture>(RowPart(row, "MultiPicture4"))};
    return Digits(d);
  }
  static std::wstring Text(int32_t id) { return GamePlay::GameConfig::GetInstance()->GetTableTextW(id); }
  // The narrow form is for alerts, which are recorded as std::string; labels hold wide text and
  // are compared with Text().
  static std::string TextA(int32_t id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }
  // A click on a row's back, as the list hands it on.
  void ClickRow(size_t row) {
    // The handler is called directly, without a press on the screen, so the click arrives even at
    // a row whose CanPress is false.
    MYUI::UIEventArgs args;
    args.Sender = RowPart(row, "bgImg4");
    Screen()->OnClick(&args);
  }
  void ScrollTo(int32_t y) {
    MYUI::ListBoxAdv* list = Screen()->ListBoxAdv1;
    // Setting the position by hand does not rely on a frame to report it; the handler is called at
    // once with the list as sender.
    list->ScrollY = y;
    MYUI::UIEventArgs args;
    args.Sender = list;
    Screen()->OnScrollY(&args);
  }
  // The first record is the player's own and the second the other player's. Scores of 61000 and
  // 99000 and different counts show at once if the two sides are swapped. A result other than 0
  // makes it a failed answer.
  static MessageRecord Detail(uint8_t ownGrade, uint8_t otherGrade, uint32_t time, int result = 0) {
    FetchSongRankDetailResponse a;
    a.value1 = static_cast<uint16_t>(result);
    a.record1 = {1, ownGrade, 61000, 0, time, 300, 20, 5, 1, 0};
    a.record2 = {1, otherGrade, 99000, 0, time, 400, 10, 2, 0, 0};
    return Message(119, a);
  }
  static MessageRecord PaPaDetail(uint8_t flag, uint8_t ownStars, uint8_t otherStars, uint32_t own = 70000,
                                  uint32_t other = 80000) {
    // Each side carries two result sets, and both get the same stars, score and count. The screen
    // therefore shows the same numbers whichever set `flag` picks, and only the caption tells the
    // sets apart. The counts 11 and 22 tell the two sides apart.
    FetchRankDetailResponse a;
    a.flag2 = flag;
    a.detail1.flag3 = a.detail1.flag12 = ownStars;
    a.detail2.flag3 = a.detail2.flag12 = otherStars;
    a.detail1.value4 = a.detail1.value13 = own;
    a.detail2.value4 = a.detail2.value13 = other;
    a.detail1.count6 = a.detail1.count15 = 11;
    a.detail2.count6 = a.detail2.count15 = 22;
    return SubMessage(408, a);
  }
  // Counts the visible pictures only, not whether they are the leftmost ones. The pointers are not
  // checked, so the window must have found all its controls.
  static int Stars(std::initializer_list<MYUI::Picture*> stars) {
    int n = 0;
    for (MYUI::Picture* p : stars) n += p->Visible ? 1 : 0;
    return n;
  }

  // Stays null when the base set-up skips the test.
  RankStage* stage = nullptr;
  // Tests clear this just before the step they check, so that the requests of opening and of
  // earlier clicks do not count.
  std::vector<Asked> asked;
  // The text of the last 361 request, kept apart because Asked has no field for it.
  std::string challengeText;
};

// [SECTION] paging

TEST_F(RankTest, PagesOfTwentyFiveUntilAShortPageThenTheOwnRank) {
  OpenFrom(StageId::kMusicInfo);
  EXPECT_EQ(asked, (std::vector<Asked>{{111, 2, 0, 25, ""}})) << "the first tab of a key-mode song";
  // The own rank of 27 lies beyond this page, so it can only come from the answer's own field.
  Deliver(Page(2, 0, 25, 27));
  ASSERT_EQ(Rows(), 25u);
  asked.clear();
  // 25 held is a full page, so more may follow; the next request starts at the number held.
  stage->RequestNextPage();
  EXPECT_EQ(asked, (std::vector<Asked>{{111, 2, 25, 25, ""}}));
  Deliver(Page(2, 25, 5, 27, 26));
  ASSERT_EQ(Rows(), 30u);
  // Row 25 is the first of the second page, and its position counted from 0 is drawn plus one: 25
  // + 1 = 26.
  EXPECT_EQ(RowDigits(25), (std::vector<int>{0, 0, 2, 6})) << "a page at 25 starts at 0026";
  asked.clear();
  stage->RequestNextPage();
  EXPECT_TRUE(asked.empty()) << "30 held: remembered, nothing asked";
  EXPECT_EQ(stage->RequestMark(2), 30);
  // Blanks the rank first, so that the 0027 below can only have been drawn by the following call.
  // That call finds the mark already equal to the 30 held and has nothing left to ask.
  Screen()->ShowOwnRank(0);
  stage->RequestNextPage();
  EXPECT_EQ(OwnDigits(), (std::vector<int>{0, 0, 2, 7})) << "then the own rank drawn again";
}

TEST_F(RankTest, NoFifthPageAndScrollingAsksNearTheEnd) {
  OpenFrom(StageId::kMusicInfo);
  Deliver(Page(2, 0, 25, 3));
  MYUI::ListBoxAdv* list = Screen()->ListBoxAdv1;
  Frames(1);
  asked.clear();
  ScrollTo(0);
  EXPECT_TRUE(asked.empty()) << "at the top: nothing, however short the list";
  // The limit is 100 from the end, inclusive: 101 away asks nothing, 100 away asks for the next
  // page.
  ScrollTo(list->MaxScrollY - 101);
  EXPECT_TRUE(asked.empty());
  ScrollTo(list->MaxScrollY - 100);
  EXPECT_EQ(asked, (std::vector<Asked>{{111, 2, 25, 25, ""}}));
  // The scroll above has already asked for the page at 25, so only those at 50 and 75 are asked
  // for here. The list grows from 25 to 100.
  for (int first : {25, 50, 75}) {
    if (first > 25) stage->RequestNextPage();
    Deliver(Page(2, first, 25, 3));
  }
  ASSERT_EQ(stage->Entries(2).size(), 100u);
  asked.clear();
  stage->RequestNextPage();
  EXPECT_TRUE(asked.empty()) << "100 held: no fifth page";
  EXPECT_EQ(OwnDigits(), (std::vector<int>{0, 0, 0, 3}));
}

TEST_F(RankTest, PagesThatDoNotContinueTheListAreDropped) {
  OpenFrom(StageId::kMusicInfo);
  Deliver(Page(2, 0, 25, 4));
  // A page is added only when its first position equals the number held. Here 0 meets 25, so the
  // repeat is dropped.
  Deliver(Page(2, 0, 25, 4));
  EXPECT_EQ(stage->Entries(2).size(), 25u) << "the first page answered twice";
  stage->RequestNextPage();
  Deliver(Page(2, 25, 25, 4));
  stage->RequestNextPage();
  Deliver(Page(2, 50, 25, 4));
  Deliver(Page(2, 25, 25, 4));
  EXPECT_EQ(stage->Entries(2).size(), 75u) << "a later page answered twice, with more than 25 held";
  EXPECT_EQ(Rows(), 75u);
  // 75 are held and this page starts at 100; adding it would leave positions 75 to 99 missing and
  // number every later row wrongly.
  Deliver(Page(2, 100, 25, 4));
  EXPECT_EQ(stage->Entries(2).size(), 75u) << "a page after one that never came";

  // A page of another kind is kept but not drawn; its own rank is.
  Deliver(Page(0, 0, 10, 9));
  // Kind 0 held nothing, so a page from 0 continues its list, although tab 2 is the one shown.
  EXPECT_EQ(stage->Entries(0).size(), 10u);
  EXPECT_EQ(Rows(), 75u);
  EXPECT_EQ(OwnDigits(), (std::vector<int>{0, 0, 0, 9}));
  // Kinds past the 23 lists, and failed pages, add nothing.
  Deliver(Page(23, 0, 5, 1));
  Deliver(Page(200, 0, 5, 1));
  // The first position of 10 would continue the list exactly, so the result of 1191 is the only
  // ground for refusing it.
  Deliver(Page(0, 10, 5, 1, -1, 1191));
  EXPECT_EQ(stage->Entries(0).size(), 10u);
  EXPECT_EQ(OwnDigits(), (std::vector<int>{0, 0, 0, 4})) << "a failed page redraws the shown tab's rank";
}

TEST_F(RankTest, RetryAsksAgainForAPageThatNeverCame) {
  OpenFrom(StageId::kMusicInfo);
  Deliver(Page(2, 0, 25, 4));
  stage->RequestNextPage();
  asked.clear();
  stage->RetryRequest();
  // The mark is the number held when the last request went out. While the two are equal, that
  // request is unanswered and may be repeated.
  EXPECT_EQ(asked, (std::vector<Asked>{{111, 2, 25, 25, ""}})) << "held 25 = mark";
  Deliver(Page(2, 25, 25, 4));
  stage->RequestNextPage();
  // The request was sent with 50 held and 5 more came. 55 no longer equals the mark of 50, so a
  // retry has nothing to repeat.
  Deliver(Page(2, 50, 5, 4));
  asked.clear();
  stage->RetryRequest();
  EXPECT_TRUE(asked.empty()) << "the last page came and ended the list: nothing is due";
  ClickRow(3);
  Deliver(Detail(5, 6, 1780315200u));
  asked.clear();
  stage->RetryRequest();
  EXPECT_TRUE(asked.empty()) << "not while the detail view shows";
}

// [SECTION] tabs and the own rank

TEST_F(RankTest, TabsAskOnceAndShowWhatTheyHold) {
  OpenFrom(StageId::kMusicInfo);
  EXPECT_EQ(Screen()->Button7->Text, Text(TextId::kSongRankFirstTab));
  EXPECT_EQ(Screen()->ButtonGlobalRank->Text, Text(TextId::kSongRankGlobalTab));
  Deliver(Page(2, 0, 25, 4));
  // The button of the shown tab is disabled, so it cannot be pressed again; choosing the other tab
  // swaps the two.
  EXPECT_FALSE(Screen()->Button7->Enable);
  asked.clear();
  ClearRecords();
  Frames(1);
  ASSERT_TRUE(Press("ButtonGlobalRank"));
  EXPECT_EQ(Sounds(), std::vector<int>{7});
  EXPECT_EQ(asked, (std::vector<Asked>{{111, 0, 0, 25, ""}}));
  EXPECT_FALSE(Screen()->ButtonGlobalRank->Enable);
  EXPECT_TRUE(Screen()->Button7->Enable);
  // The rows of the first tab leave the screen at once, before the answer for the new tab arrives.
  EXPECT_EQ(Rows(), 0u);
  Deliver(Page(0, 0, 12, 40));
  asked.clear();
  Frames(1);
  ASSERT_TRUE(Press("Button7"));
  EXPECT_EQ(Rows(), 25u) << "the held rows at once";
  EXPECT_EQ(RowDigits(0), (std::vector<int>{0, 0, 0, 1}));
  // The mark of kind 2 is still 0 from opening, while 25 are held. Coming back to the tab
  // therefore acts like a request for the next page.
  EXPECT_EQ(asked, (std::vector<Asked>{{111, 2, 25, 25, ""}})) << "25 held above the mark: the next page is due";
  asked.clear();
  Frames(1);
  ASSERT_TRUE(Press("ButtonGlobalRank"));
  EXPECT_TRUE(asked.empty()) << "12 held: the list has ended";
  // Each kind keeps its own rank: 40 came with the page of kind 0 and returns with that tab, after
  // the other tab had shown 4.
  EXPECT_EQ(OwnDigits(), (std::vector<int>{0, 0, 4, 0}));
}

TEST_F(RankTest, ThePaPaTabsUseTheirOwnKindsAndCaptions) {
  OpenPaPa(StageId::kPaPaMusicInfo);
  // Opened this way, the first tab is kind 15 and the global tab kind 14, where a key-mode song
  // uses 2 and 0.
  EXPECT_EQ(asked, (std::vector<Asked>{{111, 15, 0, 25, ""}}));
  EXPECT_EQ(Screen()->Button7->Text, Text(TextId::kPaPaSongRankFirstTab));
  EXPECT_EQ(Screen()->ButtonGlobalRank->Text, Text(TextId::kPaPaSongRankGlobalTab));
  EXPECT_TRUE(Screen()->Picture19->Visible);
  EXPECT_FALSE(Screen()->ModeLogo->Visible);
  asked.clear();
  ASSERT_TRUE(Press("ButtonGlobalRank"));
  EXPECT_EQ(asked, (std::vector<Asked>{{111, 14, 0, 25, ""}}));
}

TEST_F(RankTest, TheOwnRankInFourDigitsOrNotRanked) {
  // Ranks of 0 and below count as not ranked. Above 9999 the kind decides: 10000 in kinds 0 and 14
  // is not ranked, while 12345 in kind 2 is drawn as 9999.
  const struct {
    int kind;
    int32_t rank;
    std::vector<int> digits;  // empty: text 903
  } cases[] = {
      {2, 0, {}},  {0, 10000, {}}, {14, 10000, {}}, {0, 9999, {9, 9, 9, 9}}, {2, 7, {0, 0, 0, 7}},
      {2, 12345, {9, 9, 9, 9}},  {0, -3, {}},
  };
  OpenFrom(StageId::kMusicInfo);
  for (const auto& c : cases) {
    // ShowOwnRank takes only the number and judges it by the selected tab, so the tab must be
    // chosen first.
    stage->SelectTab(c.kind);
    Screen()->ShowOwnRank(c.rank);
    RankUIImpl* w = Screen();
    if (c.digits.empty()) {
      EXPECT_TRUE(w->Label12->Visible) << c.kind << "/" << c.rank;
      EXPECT_EQ(w->Label12->Text, Text(TextId::kNotRanked));
      EXPECT_EQ(OwnDigits(), (std::vector<int>{-1, -1, -1, -1}));
    } else {
      EXPECT_FALSE(w->Label12->Visible) << c.kind << "/" << c.rank;
      EXPECT_EQ(OwnDigits(), c.digits) << c.kind << "/" << c.rank;
      EXPECT_TRUE(w->Label10->Visible && w->Label15->Visible);
    }
  }
}

// [SECTION] rows

TEST_F(RankTest, RowsPressableOnlyWhereTheyOpenADetail) {
  // The first two kinds belong to key-mode songs and the last two to the other opening, so each
  // pair is entered through its own caller.
  for (int kind : {0, 2, 14, 15}) {
    if (kind >= 14) OpenPaPa(StageId::kPaPaMusicInfo);
    else OpenFrom(StageId::kMusicInfo);
    // Opening lands on kind 2 or 15; kinds 0 and 14 are reached only by this call.
    stage->SelectTab(kind);
    Deliver(Page(kind, 0, 3, 2, 1));
    ASSERT_EQ(Rows(), 3u) << kind;
    EXPECT_EQ(RowPart(0, "bgImg4")->CanPress, RankStage::RowsOpenDetail(kind)) << kind;
    asked.clear();
    ClickRow(0);
    ClickRow(1);  // the player's own row
    const bool opens = kind != 0;
    // Two clicks give one request at most, because the own row asks for nothing. In kind 0 no row
    // opens a detail, so neither click asks.
    EXPECT_EQ(asked.size(), opens ? 1u : 0u) << kind;
    game->ChangeStage(StageId::kMusicInfo);
  }
}

TEST_F(RankTest, TheJumpScrollsToTheOwnEntry) {
  OpenFrom(StageId::kMusicInfo);
  Deliver(Page(2, 0, 25, 9, 8));
  Frames(2);
  ASSERT_TRUE(Press("Button5"));
  EXPECT_EQ(stage->FindOwnEntry(), 8);
  // The list gets many frames to move, since its position is checked only after the jump has had
  // time to run.
  Frames(30);
  EXPECT_GT(Screen()->ListBoxAdv1->ScrollY, 0);
  // Leaving and entering again empties the lists. Without that, the next page from 0 would be
  // dropped as a repeat of the first.
  game->ChangeStage(StageId::kMusicInfo);
  OpenFrom(StageId::kMusicInfo);
  Deliver(Page(2, 0, 25, 1, 0));
  Frames(2);
  ASSERT_TRUE(Press("Button5"));
  Frames(30);
  EXPECT_EQ(Screen()->ListBoxAdv1->ScrollY, 0) << "the own entry is the first row";
}

// [SECTION] the detail views

TEST_F(RankTest, AKeyModeDetailFromARowAndBack) {
  OpenFrom(StageId::kMusicInfo);
  Deliver(Page(2, 0, 25, 9));
  asked.clear();
  ClickRow(4);
  EXPECT_EQ(asked, (std::vector<Asked>{{118, 2, 0, 0, "p-4"}})) << "the chart key of 4 keys, normal";
  asked.clear();
  // Grade 5 lights Picture255 on the own side. Each side has seven grade pictures, so grade 9 on
  // the other side lights none.
  Deliver(Detail(5, 9, 1780315200u));
  // A detail answer is followed by one request for the address of a head picture.
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked.at(0).id, 140);
  RankUIImpl* w = Screen();
  EXPECT_TRUE(w->Panel1->Visible);
  EXPECT_TRUE(w->IsDetailShown());
  EXPECT_FALSE(w->ListBoxAdv1->Visible);
  EXPECT_EQ(w->Label21->Text, L"Name 4");
  const std::wstring date = w->Label8->Text;
  // rfind with position 0 finds a match only at the very start, so this asks whether the date
  // begins with the caption.
  EXPECT_EQ(date.rfind(Text(TextId::kSongRankPlayedOn), 0), 0u);
  // 1780315200 is noon UTC on 1 June 2026. The local day may be the 1st or the 2nd depending on
  // the time zone, so only year and month are compared.
  EXPECT_NE(date.find(L"2026-6-"), std::wstring::npos) << "year-month-day, local";
  EXPECT_TRUE(w->Picture255->Visible);
  for (MYUI::Picture* p : {w->Picture261, w->Picture262, w->Picture263, w->Picture264, w->Picture265, w->Picture266,
                           w->Picture267})
    EXPECT_FALSE(p->Visible) << "grade 9 has no picture";
  EXPECT_EQ(w->Label14->Text, L"61000");
  EXPECT_EQ(w->Label22->Text, L"99000");
  EXPECT_EQ(w->Label16->Text, L"300");
  EXPECT_EQ(w->Label31->Text, L"0");
  Frames(2);
  SaveScreen("rank_detail");

  ClearRecords();
  // The same button has two steps: with the detail open it returns to the list, and from the list
  // it leaves for the caller.
  ASSERT_TRUE(Press("Button4"));
  EXPECT_EQ(game->GetCurrentStageId(), RankStage::kStageId);
  EXPECT_FALSE(w->Panel1->Visible);
  EXPECT_EQ(Rows(), 25u) << "the rows stay";
  Frames(1);
  ASSERT_TRUE(Press("Button4"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMusicInfo) << "back from the list: the stage before";
}

// The player's own side of a chart it never finished: no grade, no date.
TEST_F(RankTest, AnOwnRecordNeverPlayedShowsNoDateAndNoGrade) {
  OpenFrom(StageId::kMusicInfo);
  Deliver(Page(2, 0, 25, 9));
  ClickRow(4);
  MessageRecord detail = Detail(0, 5, 1780315200u);
  // Body points into the record, so the own side is replaced in place before delivery. A time of 0
  // would otherwise be formatted as a day in 1970.
  detail.Body<FetchSongRankDetailResponse>()->record1 = ChartRecordInfo{2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Deliver(detail);
  RankUIImpl* w = Screen();
  EXPECT_TRUE(w->Label8->Text.empty()) << "no 1970 date";
  EXPECT_NE(w->Label29->Text.find(L"2026-6-"), std::wstring::npos) << "the other's date stays";
  for (MYUI::Picture* p : {w->Picture251, w->Picture252, w->Picture253, w->Picture254, w->Picture255, w->Picture256,
                           w->Picture257})
    EXPECT_FALSE(p->Visible);
  EXPECT_EQ(w->Label14->Text, L"0");
}

TEST_F(RankTest, AFailedDetailAnswerKeepsTheList) {
  OpenFrom(StageId::kMusicInfo);
  Deliver(Page(2, 0, 25, 9));
  ClickRow(4);
  // Drops the 118 request of the click, so the check below shows that a failed answer does not
  // lead to the head picture request.
  asked.clear();
  Deliver(Detail(5, 5, 1780315200u, 1191));
  EXPECT_FALSE(Screen()->Panel1->Visible);
  EXPECT_TRUE(Screen()->ListBoxAdv1->Visible);
  EXPECT_TRUE(asked.empty());
  EXPECT_NE(LastAlert().find(GamePlay::GameConfig::GetInstance()->GetErrorText(1191)), std::string::npos);
}

TEST_F(RankTest, TheMessageStageOpensTheDetailOfItsPlayer) {
  GamePlay::RankOpenContext& context = GamePlay::CurrentRankOpen();
  context.tab = 2;
  std::snprintf(context.playerKey, sizeof context.playerKey, "%s", "sender-1");
  std::snprintf(context.entry.senderName, sizeof context.entry.senderName, "%s", "Sender");
  OpenFrom(StageId::kMsgBox);
  EXPECT_EQ(asked, (std::vector<Asked>{{118, 2, 0, 0, "sender-1"}}));
  // The detail counts as shown from the moment of opening, before any answer has come, and no list
  // page is requested.
  EXPECT_TRUE(Screen()->IsDetailShown());
  Deliver(Detail(3, 4, 1780315200u));
  // There is no list row to take the name from here, so it comes from the entry in the open
  // context.
  EXPECT_EQ(Screen()->Label21->Text, L"Sender");
  Frames(1);
  ASSERT_TRUE(Press("Button4"));
  // One press leads straight back to the message stage, since no list was open underneath.
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kMsgBox);

  // The player's own message: nothing is asked, and no indicator waits.
  asked.clear();
  std::snprintf(context.playerKey, sizeof context.playerKey, "%s", "me");
  // Taken before opening and compared afterwards: with no request sent, no answer would come to
  // end a waiting indicator.
  const int spinners = alerts.spinnerShown;
  OpenFrom(StageId::kMsgBox);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(alerts.spinnerShown, spinners);
}

TEST_F(RankTest, APaPaDetailPicksItsResultSet) {
  OpenPaPa(StageId::kPaPaMusicInfo);
  stage->SelectTab(14);
  Deliver(Page(14, 0, 5, 2));
  asked.clear();
  ClickRow(2);
  EXPECT_EQ(asked, (std::vector<Asked>{{407, 0, 1, 2, "p-2"}})) << "flag 0 in kind 14, song and difficulty";
  stage->SelectTab(15);
  Deliver(Page(15, 0, 5, 2));
  asked.clear();
  ClickRow(2);
  EXPECT_EQ(asked.at(0).kind, 1) << "flag 1 in kind 15";
  // Flag 1 in the answer selects the second set. The 9 stars of the other side exceed the five
  // pictures and light all five.
  Deliver(PaPaDetail(1, 3, 9));
  RankUIImpl* w = Screen();
  EXPECT_TRUE(w->Panel1->Visible);
  EXPECT_EQ(w->Label8->Text, Text(TextId::kSongRankSecondSet));
  EXPECT_EQ(Stars({w->PicPapaStar1, w->PicPapaStar2, w->PicPapaStar3, w->PicPapaStar4, w->PicPapaStar5}), 3);
  EXPECT_EQ(Stars({w->PicPapaStar12, w->PicPapaStar22, w->PicPapaStar32, w->PicPapaStar42, w->PicPapaStar52}), 5)
      << "more than five stars show five";
  EXPECT_TRUE(w->PicPapaAmazing1->Visible);
  EXPECT_FALSE(w->Picture10->Visible);
  EXPECT_EQ(w->Label16->Text, L"11");
  EXPECT_EQ(w->Label24->Text, L"22");
  Frames(1);
  ASSERT_TRUE(Press("Button4"));
  // No row is clicked in between; the flag of 0 in this answer is enough to turn the caption to
  // the first set.
  Deliver(PaPaDetail(0, 1, 2));
  EXPECT_EQ(w->Label29->Text, Text(TextId::kSongRankFirstSet));
}

TEST_F(RankTest, ThePaPaMessageChallengeIsJudged) {
  // An own score above the sender's tells that the challenge is beaten, and a lower one says
  // nothing. An own score of 0 means no result and returns to the message stage. The flag does not
  // change the verdict.
  const struct {
    uint8_t flag;
    uint32_t own, other;
    int32_t text;  // 0: none
    int stage;
  } cases[] = {
      {1, 90000, 80000, TextId::kChallengeBeaten, RankStage::kStageId},
      {1, 0, 80000, TextId::kChallengeNoResult, StageId::kPaPaMsgBox},
      {0, 90000, 80000, TextId::kChallengeBeaten, RankStage::kStageId},
      {0, 70000, 80000, 0, RankStage::kStageId},
  };
  for (const auto& c : cases) {
    std::snprintf(GamePlay::CurrentRankOpen().playerKey, 64, "%s", "papa-sender");
    asked.clear();
    // Both alert records are emptied each round; otherwise the text of the case before could
    // satisfy this one, or break the case that expects none.
    NativeAlert::ResetForTesting();
    alerts.shown.clear();
    OpenPaPa(StageId::kPaPaMsgBox);
    // The request carries flag 1 in every case; the flag in the table belongs to the answer alone.
    EXPECT_EQ(asked, (std::vector<Asked>{{407, 1, 1, 2, "papa-sender"}}));
    Deliver(PaPaDetail(c.flag, 2, 2, c.own, c.other));
    EXPECT_EQ(game->GetCurrentStageId(), c.stage) << int(c.flag) << " " << c.own;
    if (c.text) EXPECT_NE(LastAlert().find(TextA(c.text)), std::string::npos) << c.own;
    else EXPECT_TRUE(alerts.shown.empty());
    game->ChangeStage(StageId::kMusicInfo);
  }
}

// [SECTION] the challenge and the replay

TEST_F(RankTest, AChallengeAsksFirstThenSends) {
  GamePlay::GameConfig::GetInstance()->info.ShareIconRank = 0;  // rank sharing off: challenges on
  OpenFrom(StageId::kMusicInfo);
  Deliver(Page(2, 0, 25, 9));
  ClickRow(6);
  Deliver(Detail(5, 6, 1780315200u));
  Frames(1);
  ASSERT_TRUE(Screen()->Button6->Visible);
  asked.clear();
  ASSERT_TRUE(Press("Button6"));
  MessageBoxUIImpl* box = GamePlay::MessageBoxStage::GetInstance()->GetWindow();
  ASSERT_TRUE(box != nullptr && box->Visible);
  EXPECT_EQ(box->lblTitle->Text, Text(TextId::kChallengeTitle) + L"Name 6");
  // The sentence is put together from the difficulty text and short name set in SetUp.
  const std::string expected = "I challenge you to 4 keys Normal of First Light on lanebeat. Can you beat me?";
  EXPECT_EQ(WStringToUtf8(box->lblContent->Text), expected);
  // The press only opens the box; the request leaves after btnOK.
  EXPECT_TRUE(asked.empty());
  Frames(1);
  ASSERT_TRUE(Press("btnOK"));
  // Song 1 and difficulty 2 are the chosen ones, and "p-6" is the player of the clicked row.
  EXPECT_EQ(asked, (std::vector<Asked>{{361, 3, 1, 2, "p-6"}}));
  EXPECT_EQ(challengeText, expected);
  // Both buttons go away once the challenge is sent, so it cannot be sent twice from the same
  // view.
  EXPECT_FALSE(Screen()->Button6->Visible);
  EXPECT_FALSE(Screen()->btnShareKarvaneBrume->Visible);
  FriendNoticeResponse answer;
  // A result other than 0 is told to the player as not sent.
  answer.result = 5;
  Deliver(SubMessage(362, answer));
  EXPECT_NE(LastAlert().find(TextA(TextId::kFriendNoticeNotSent)), std::string::npos);
}

TEST_F(RankTest, AReplayNeedsAnEnergyUnitWhenPlaysCostOne) {
  OpenPaPa(StageId::kPaPaMusicInfo);
  Deliver(Page(15, 0, 5, 2));
  ClickRow(1);
  Deliver(PaPaDetail(1, 2, 3));
  // With plays charged and no energy left, the press offers to buy some. It spends nothing and
  // leaves no replay pending.
  links.energyCharged = true;
  links.energy = 0;
  links.energySpent = false;
  Frames(1);
  ASSERT_TRUE(Press("btnOnceMore"));
  EXPECT_EQ(links.buyEnergyShown, 1);
  EXPECT_FALSE(links.energySpent);
  EXPECT_FALSE(stage->IsReplayPending());

  links.energy = 3;
  ASSERT_TRUE(Press("btnOnceMore"));
  // The unit is taken at the press, 3 to 2, before the loading stage has been entered.
  EXPECT_EQ(links.energy, 2);
  EXPECT_TRUE(links.energySpent);
  EXPECT_TRUE(stage->IsReplayPending());
  links.papaLoadingTries = 0;
  // Song 3 differs from song 1 chosen at opening, so the pair checked at the end shows which song
  // the replay really used.
  links.selectedSongId = 3;
  links.selectedDifficulty = 2;
  for (int i = 0; i < 3; ++i) stage->Update(16);
  EXPECT_EQ(links.papaLoadingTries, 3) << "tried every frame while the cover is missing";
  EXPECT_TRUE(stage->IsReplayPending());
  // Once loading accepts the song, the next update clears the pending replay, so it is not entered
  // a second time.
  links.papaLoadingEnters = true;
  stage->Update(16);
  EXPECT_FALSE(stage->IsReplayPending());
  EXPECT_EQ(links.papaLoadingSong, std::make_pair(3, 2)) << "the replay is of the song the page shows";
}

TEST_F(RankTest, AReplayFromThePaPaMessageMarksIt) {
  std::snprintf(GamePlay::CurrentRankOpen().playerKey, 64, "%s", "papa-sender");
  OpenPaPa(StageId::kPaPaMsgBox);
  // An own score of 1 against 2 is neither zero nor a win, so no alert appears and the detail
  // stays open for the press.
  Deliver(PaPaDetail(0, 2, 3, 1, 2));
  links.energyCharged = false;
  asked.clear();
  Frames(1);
  ASSERT_TRUE(Press("btnOnceMore"));
  EXPECT_EQ(asked, (std::vector<Asked>{{417, 0, 0, 0, ""}}));
}

TEST_F(RankTest, ReportAnswersAreTold) {
  OpenFrom(StageId::kMusicInfo);
  for (auto [result, text] : {std::pair{0, TextId::kReportReceived}, std::pair{3, TextId::kReportFailed}}) {
    // Clears the alert of the first round, so that the second has to raise its own.
    NativeAlert::ResetForTesting();
    RankNoticeResponse a;
    a.result = static_cast<uint16_t>(result);
    Deliver(SubMessage(350, a));
    EXPECT_NE(LastAlert().find(TextA(text)), std::string::npos) << result;
  }
}

// [SECTION] the picture

TEST_F(RankTest, TheListAsAPlayerSeesIt) {
  OpenFrom(StageId::kMusicInfo);
  // "me" stands at position 2, yet the rank drawn below is 27: it is taken from the answer's own
  // field and not from the entry found in the list.
  Deliver(Page(2, 0, 25, 27, 2));
  Frames(3);
  RankUIImpl* w = Screen();
  EXPECT_TRUE(w->Label4->Visible);
  EXPECT_EQ(w->Label5->Text, L"4Key");
  EXPECT_EQ(w->Label9->Text, Text(TextId::kNormalTab));
  EXPECT_EQ(w->Label3->Text, Text(TextId::kBack));
  EXPECT_EQ(OwnDigits(), (std::vector<int>{0, 0, 2, 7}));
  EXPECT_TRUE(DrawnApart(w, {"Label4", "Label7", "Picture5", "Picture18"}));
  SaveScreen("rank_list");
}

// [SECTION] bad input

TEST_F(RankTest, PicturesAreFetchedUnderTheDigestOfHttpAddressesOnly) {
  OpenFrom(StageId::kMusicInfo);
  // Filled by hand because Page() sets no picture addresses.
  FetchRankResponse a;
  a.rankKind = 2;
  a.wM_ushNumber = 3;
  // The first id would climb out of the picture folder if it became part of a file name; the check
  // for "evil" in the log shows that it does not.
  const char* const ids[] = {"../../evil", "p-1", "p-2"};
  const char* const urls[] = {"http://127.0.0.1:1/a.png", "file:///etc/passwd", "https://127.0.0.1:1/b.png"};
  for (int i = 0; i < 3; ++i) {
    std::snprintf(a.entries[i].openId, 64, "%s", ids[i]);
    std::snprintf(a.entries[i].text4, 512, "%s", urls[i]);
  }
  auto* manager = GamePlay::DownloadManager::GetInstance();
  // The cover's download out of the way.
  GamePlay::PlayerDataHelper::GetInstance()->ClearPending();
  // Queue and log are emptied before the page arrives, so the count of 2 and the logged lines
  // belong to its three entries alone.
  manager->ResetForTesting();
  manager->SetPlatformForTesting(&downloads);
  downloads.log.clear();
  Deliver(Message(112, a));
  manager->Update();
  size_t queued = 0;
  // Summed over every priority, so the test does not depend on which queue the pictures use.
  for (int p = 0; p < GamePlay::DownloadManager::kPriorities; ++p) queued += manager->QueuedCount(p);
  EXPECT_EQ(queued, 2u) << "two addresses of three are http or https";
  std::string all;
  for (const std::string& line : downloads.log) all += line + "\n";
  EXPECT_EQ(all.find("evil"), std::string::npos) << all;
  EXPECT_EQ(all.find("file://"), std::string::npos) << all;
  EXPECT_NE(all.find("http://127.0.0.1:1/a.png"), std::string::npos) << all;
}

TEST_F(RankTest, AWindowWithoutItsControlsIsRefused) {
  RankUIImpl bare;
  // No layout was loaded, so every lookup fails. The window must survive this and name the first
  // control it looked for.
  bare.OnLoaded();
  EXPECT_EQ(bare.MissingControl(), "Button5");
}

}  // namespace

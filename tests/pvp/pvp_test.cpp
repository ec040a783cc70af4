// Versus matches through the shipped layouts: the room list with its
// terms and entry checks, the result-list badge, the wait for an opponent,
// the match found with its song, the play's report, the result with its
// digits, texts, music and outcome sound, and the faults and bad input
// that end a match cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/sound/sound_player.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/text_ids.h"
#include "fakes/play_views.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/game_stage.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_start.h"
#include "gameplay/play/skill_effect_state.h"
#include "modes/papa/select_song_info.h"
#include "net/recon_process.h"
#include "net/protocol/subs_418_450.h"
#include "pvp/pvp_compare_stage.h"
#include "pvp/pvp_level_change_stage.h"
#include "pvp/pvp_level_change_ui.h"
#include "pvp/pvp_main_stage.h"
#include "pvp/pvp_main_ui.h"
#include "pvp/pvp_state_stage.h"
#include "pvp/pvp_state_ui.h"
#include "support/longest_texts.h"
#include "support/scoped_state.h"
#include "support/song_screens.h"
#include "ui/button.h"
#include "ui/tween.h"

namespace {

using GamePlay::PvpMainStage;
using GamePlay::PvpStateStage;
namespace StageId = GamePlay::StageId;

constexpr const char* kCover = "Library/Caches/res/song/first_light/first_light.png";

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

// The first and last columns of a word drawn on a one-colour plate with
// rounded corners: the pixels of its inner rows that stand far from the
// plate's colour, taken just inside its top edge. {-1, -1} when none.
std::pair<int, int> WordColumns(MYUI::Control* plate) {
  constexpr int kInset = 16;  // past the corners' rounding
  const MYUI::Point at = plate->GetScreenPosition();
  const int w = plate->CurrentSize.width, h = plate->CurrentSize.height;
  const uint32_t back = lbtest::ReadPixelTopLeft(at.x + w / 2, at.y + 4);
  const std::vector<uint8_t> rgba = lbtest::ReadRgba(at.x, lbtest::kGlHeight - at.y - h, w, h);
  int left = -1, right = -1;
  for (int row = 8; row < h - 8; ++row)
    for (int col = kInset; col < w - kInset; ++col) {
      const uint8_t* p = &rgba[(static_cast<size_t>(row) * w + col) * 4];
      int d = 0;
      for (int k = 0; k < 3; ++k) d += std::abs(int(p[k]) - int((back >> (24 - 8 * k)) & 0xFF));
      if (d <= 90) continue;
      if (left < 0 || col < left) left = col;
      right = std::max(right, col);
    }
  return {left, right};
}

class Shop : public GamePlay::PlayShopView {
 public:
  int32_t gold = 1000, diamonds = 100;
  bool noble = false;
  int32_t privilege9 = 0;
  int32_t GetGold() const override { return gold; }
  int32_t GetDiamonds() const override { return diamonds; }
  bool HasNobleLevelTwo() const override { return noble; }
  int32_t GetMaxPrivilegeValue(int32_t type) const override { return type == 9 ? privilege9 : 0; }
};

// Judgement records of a finished key-mode play, as many as asked.
class PlaySources : public GamePlay::RequestSources {
 public:
  int32_t judgements = 0;
  int32_t JudgementCount() const override { return judgements; }
  bool Judgement(int32_t n, int32_t& grade, int32_t recorded[3]) const override {
    if (n >= judgements) return false;
    grade = 0;
    recorded[0] = recorded[1] = recorded[2] = 0;
    return true;
  }
};

class PvpTest : public lbtest::SongScreensTest {
 protected:
  void SetUp() override {
    lbtest::SongScreensTest::SetUp();
    if (IsSkipped()) return;
    GamePlay::SongCatalog* catalog = GamePlay::SongCatalog::GetInstance();
    catalog->ResetForTesting();
    ASSERT_TRUE(catalog->Load(std::string(LANEBEAT_BUNDLE_DIR) + "/Table/vireo_song_client.bin", 1));
    for (int id : {StageId::kMainPage, StageId::kLoading, StageId::kPaPaLoading, StageId::kGuildPvp,
                   StageId::kSummarize, StageId::kPaPaSummarize, StageId::kPvpList,
                   StageId::kPvpScore, StageId::kLogin, StageId::kPaPaGameOver})
      AddStage(id);
    levelChange = AddRealStage<GamePlay::PvpLevelChangeStage>();
    main = AddRealStage<PvpMainStage>();
    state = AddRealStage<PvpStateStage>();
    AddRealStage<GamePlay::PvpCompareStage>();
    GamePlay::SetVersusMatchView(state);
    GamePlay::SetPlayShopView(&shop);
    GamePlay::SetPlayRoleView(&role);
    GamePlay::SetSongSelectionView(GamePlay::PaPaGaming::SelectSongInfo::GetInstance());
    links.energy = 5;
    game->playSpeed = 1;
    GamePlay::MessageManager::GetInstance()->SetPvpRankLevel(3);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      game->ChangeStage(StageId::kMainPage);
      GamePlay::SetVersusMatchView(nullptr);
      GamePlay::SetPlayShopView(nullptr);
      GamePlay::SetPlayRoleView(nullptr);
      GamePlay::SetSongSelectionView(nullptr);
      GamePlay::ShareChosenSong(-1);
      GamePlay::SongChart::GetInstance()->keyMode = 0;
      GamePlay::SongChart::GetInstance()->difficulty = 0;
      auto* player = GamePlay::PlayerDataUpdater::GetInstance();
      player->versusFlag1 = false;
      player->versusFlag2 = false;
      game->playMode = GamePlay::kPlayNormal;
    }
    lbtest::SongScreensTest::TearDown();
  }

  // [SECTION] helpers
  void EnterMain() {
    game->ChangeStage(StageId::kMainPage);
    game->ChangeStage(PvpMainStage::kStageId);
    Frames(2);
    ClearRecords();
  }
  PvpMainUIImpl* MainScreen() { return main->Screen(); }
  PvpStateUIImpl* StateScreen() { return state->Screen(); }
  std::vector<int32_t> RoomsListed() {
    std::vector<int32_t> rooms;
    for (MYUI::Control* row : MainScreen()->ListBoxAdv1->Children)
      if (MYUI::ControlAs<MYUI::ListBoxAdvItem>(row)) rooms.push_back(row->UserValue);
    return rooms;
  }
  MYUI::Control* RowOf(int32_t room, const char* child) {
    for (MYUI::Control* row : MainScreen()->ListBoxAdv1->Children)
      if (row->UserValue == room) return row->FindControlByName(child);
    return nullptr;
  }
  std::wstring TextOf(MYUI::Control* c) {
    auto* label = MYUI::ControlAs<MYUI::Label>(c);
    return label ? label->Text : L"(none)";
  }
  // A touch on the room's enter button, through the touch screen.
  void PressEnter(int32_t room) {
    MYUI::Control* button = RowOf(room, "btnEnter");
    ASSERT_NE(button, nullptr) << room;
    const MYUI::Point at = MYUI::ScreenCentreOf(button);
    Tap(at.x, at.y);
  }
  static MessageRecord Entered(uint32_t room, uint16_t result = 0) {
    PvpEnterResponse r;
    r.result = result;
    r.roomType = room;
    return SubMessage(435, r);
  }
  static MessageRecord Found(uint32_t roomType, uint32_t id, uint16_t song = 1, uint8_t difficulty = 1,
                             uint16_t result = 0) {
    PvpMatchFoundNotify n;
    n.result = result;
    n.roomType = roomType;
    n.room.roomId = LongId{id, id + 1};
    n.room.songId = song;
    n.room.levelKey = difficulty;
    std::snprintf(n.player2.openId, sizeof n.player2.openId, "%s", "rival_01");
    std::snprintf(n.player2.nickName, sizeof n.player2.nickName, "%s", "Rival");
    n.player2.value1 = 4;
    return SubMessage(436, n);
  }
  // What a draw gave back rides on the own play: a reward type and a count.
  static MessageRecord Result(uint32_t id, int32_t own, int32_t other, uint16_t result = 0, uint32_t backKind = 0,
                              uint32_t back = 0) {
    PvpMatchResultNotify n;
    n.result = result;
    n.room.roomId = LongId{id, id + 1};
    n.players[0].playResult.value9 = backKind;
    n.players[0].playResult.value11 = back;
    n.players[0].playResult.value2 = static_cast<uint32_t>(own);
    n.players[1].playResult.value2 = static_cast<uint32_t>(other);
    n.players[0].playResult.value10 = 120;
    std::snprintf(n.players[1].openId, sizeof n.players[1].openId, "%s", "rival_01");
    std::snprintf(n.players[1].nickName, sizeof n.players[1].nickName, "%s", "Rival");
    n.players[1].value1 = 4;
    return SubMessage(437, n);
  }
  // Frames of `ms` each through the current stage.
  void Step(int ms, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      game->currentStage->Update(ms);
      TweenManager::GetInstance()->Update(ms);
      GameFrame();
    }
  }
  // Waiting in room `room` on stage 46 (its cover on disk).
  void Wait(uint32_t room = 1) {
    data_.Write(kCover, ServerSongPicture("first_light/first_light.jpg"));
    EnterMain();
    Deliver(Entered(room));
    Frames(1);
  }
  // A match of room `room` played on the key-mode game and back on 46.
  void BackFromSong(uint32_t room = 1, uint32_t id = 77) {
    Wait(room);
    Deliver(Found(room, id));
    state->MatchState = PvpStateStage::kPlaying;
    AddStageOnce(StageId::kGame);
    game->ChangeStage(StageId::kGame);
    state->MarkSongEnded();
    game->ChangeStage(PvpStateStage::kStageId);
    Frames(1);
    ClearRecords();
  }
  void AddStageOnce(int id) {
    if (game->FindStage(id) == nullptr) AddStage(id);
  }
  std::string Music() { return SoundPlayer::Instance()->m_playSongName(); }
  int Count(int sound) { return static_cast<int>(std::count(Sounds().begin(), Sounds().end(), sound)); }

  PvpMainStage* main = nullptr;
  PvpStateStage* state = nullptr;
  GamePlay::PvpLevelChangeStage* levelChange = nullptr;
  Shop shop;
  lbtest::FakeRole role;
};

// [SECTION] the room list

TEST_F(PvpTest, RoomsKeepTableOrderAndShowTheirTerms) {
  // Room type 0, the guild room, an unlisted room and a song kind 3 are
  // left out; costs and stakes of both currencies; a stake kind 5 keeps
  // the template's picture.
  SetTableRows("vireo_room_client", {{"4", "1", "7", "10", "1", "200", "150", "0", "1", "1", "0"},
                                     {"0", "1", "1", "10", "1", "10", "10", "0", "1", "1", "0"},
                                     {"10", "1", "1", "0", "1", "0", "100", "0", "1", "1", "0"},
                                     {"2", "2", "1", "100", "7", "5", "100", "0", "1", "0", "0"},
                                     {"5", "1", "1", "10", "1", "10", "10", "0", "0", "1", "0"},
                                     {"6", "3", "1", "10", "1", "10", "10", "0", "1", "1", "0"},
                                     {"1", "1", "1", "100", "5", "5", "100", "0", "1", "1", "0"}});
  role.properties[14] = 20;
  SetTableRows("vireo_SysParam_client", {{"191", "0"}});
  shop.noble = true;
  shop.privilege9 = 15;
  EnterMain();
  EXPECT_EQ(RoomsListed(), (std::vector<int32_t>{4, 2, 1}));
  EXPECT_EQ(Requests(), (std::vector<lbtest::Request>{})) << "440 went on entry, before the records were cleared";
  auto state = [&](int32_t room, const char* name) {
    return static_cast<int>(MYUI::ControlAs<MYUI::MultiPicture>(RowOf(room, name))->State);
  };
  // Room 2: PaPa, no skills, cost gold (picture 1), stake diamonds (0).
  EXPECT_EQ(state(2, "picMode"), 1);
  EXPECT_TRUE(RowOf(2, "picNoItem")->Visible);
  EXPECT_EQ(state(2, "picTicketType"), 1);
  EXPECT_EQ(state(2, "picRewardType"), 0);
  EXPECT_EQ(state(4, "picTicketType"), 0);
  EXPECT_EQ(state(4, "picRewardType"), 1);
  EXPECT_FALSE(RowOf(4, "picNoItem")->Visible);
  EXPECT_EQ(state(1, "picRewardType"), 0) << "stake kind 5 keeps the template's state";
  // Prize 100 raised by 20 % is 120; the nobles' 15 % of it is 18.
  EXPECT_EQ(TextOf(RowOf(1, "lblScoreNum")), L"120");
  EXPECT_EQ(TextOf(RowOf(1, "lblNobleScore")), L"+18");
  EXPECT_TRUE(RowOf(1, "picNoble")->Visible);
  EXPECT_EQ(TextOf(RowOf(1, "lblTicketNum")), L"100");
  EXPECT_EQ(TextOf(RowOf(4, "lblRewardNum")), L"200");
  EXPECT_TRUE(MainScreen()->pnlNoble->Visible);
  EXPECT_EQ(TextOf(MainScreen()->LblNobleScoreRate), L"+15%");
}

TEST_F(PvpTest, TwoTicketsShowTheirBadgeAndEnterWithoutMoney) {
  links.ticketsByType[1] = 2;
  shop.gold = 0;
  shop.diamonds = 0;
  EnterMain();
  MYUI::Control* badge = RowOf(1, "btnTicketNum");
  ASSERT_NE(badge, nullptr);
  EXPECT_TRUE(badge->Visible);
  EXPECT_EQ(TextOf(badge), L"2");
  EXPECT_EQ(TextOf(RowOf(1, "lblTicketNum")), Config()->GetTableTextW(1414) + L"  ");
  EXPECT_FALSE(RowOf(1, "picTicketType")->Visible);
  EXPECT_FALSE(RowOf(2, "btnTicketNum")->Visible);
  PressEnter(1);
  EXPECT_EQ(RequestIds(), (std::vector<int32_t>{434}));
  EXPECT_EQ(Count(0), 1);
}

TEST_F(PvpTest, EntryChecksEnergyFirstThenTheCurrencyOfTheCost) {
  struct Case {
    int32_t energy, gold, diamonds, room;
    bool dropRows;  // the room table loses the row after the listing
    std::string alert;  // text of the alert, empty: 434 goes
  };
  const std::vector<Case> cases = {
      {0, 1000, 100, 1, true, Config()->GetTableText(157)},
      {5, 1000, 100, 1, true, ""},  // no row: nothing at all
      {5, 1000, 5, 2, false, Config()->GetTableText(791)},
      {5, 50, 100, 1, false, Config()->GetTableText(156)},
      {5, 100, 10, 2, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    links.energy = c.energy;
    shop.gold = c.gold;
    shop.diamonds = c.diamonds;
    SetTableRows("vireo_room_client", {{"1", "1", "1", "100", "7", "5", "100", "0", "1", "1", "0"},
                                       {"2", "1", "7", "10", "1", "200", "150", "0", "1", "1", "0"}});
    EnterMain();
    if (c.dropRows) SetTableRows("vireo_room_client", {{"3", "1", "1", "100", "1", "5", "100", "0", "1", "1", "0"}});
    alerts.shown.clear();
    PressEnter(c.room);
    if (c.alert.empty()) {
      EXPECT_TRUE(alerts.shown.empty()) << LastAlert();
      EXPECT_EQ(RequestIds(), c.dropRows ? std::vector<int32_t>{} : std::vector<int32_t>{434});
      EXPECT_EQ(Count(0), c.dropRows ? 0 : 1);
    } else {
      EXPECT_NE(LastAlert().find(c.alert), std::string::npos) << LastAlert();
      EXPECT_TRUE(RequestIds().empty());
      EXPECT_EQ(Count(0), 0);
    }
  }
}

TEST_F(PvpTest, ConfirmedEntrySendsOnlyOnTheRoomListAndARefusalSendsNothing) {
  auto* player = GamePlay::PlayerDataUpdater::GetInstance();
  player->versusFlag1 = true;
  EnterMain();
  PressEnter(1);
  EXPECT_NE(LastAlert().find(Config()->GetTableText(864)), std::string::npos);
  EXPECT_NE(LastAlert().find("<" + Config()->GetTableText(866) + ">"), std::string::npos);
  EXPECT_EQ(AnswerAlert(1), PvpMainUIImpl::kConfirmAlert);
  EXPECT_EQ(RequestIds(), (std::vector<int32_t>{434}));
  EXPECT_EQ(game->currentAlertId, 0);

  ClearRecords();
  PressEnter(1);
  AnswerAlert(0);  // cancelled
  EXPECT_TRUE(RequestIds().empty());

  ClearRecords();
  PressEnter(1);
  game->ChangeStage(StageId::kMainPage);
  AnswerAlert(1);  // confirmed after leaving the list
  EXPECT_TRUE(RequestIds().empty());

  player->versusFlag1 = false;
  player->versusFlag2 = true;
  EnterMain();
  PressEnter(1);
  EXPECT_NE(LastAlert().find(Config()->GetTableText(872)), std::string::npos);
  EXPECT_TRUE(RequestIds().empty());
}

// An entry is paid: like a purchase it carries a serial, so the server
// takes it once; each entry the player makes is a new one.
TEST_F(PvpTest, AnEntryCarriesItsOwnSerial) {
  const auto lastEntrySerial = [] {
    uint32_t serial = 0;
    for (const MessageRecord& r : GamePlay::MessageManager::GetInstance()->QueuedRequests())
      if (r.KeyId() == SubId::kPvpEnterRequest) serial = r.head.word0;
    return serial;
  };
  auto* player = GamePlay::PlayerDataUpdater::GetInstance();
  player->versusFlag1 = true;
  EnterMain();
  PressEnter(1);
  AnswerAlert(1);
  const uint32_t confirmed = lastEntrySerial();
  EXPECT_NE(confirmed, 0u) << "sent from the confirmed alert";
  player->versusFlag1 = false;
  EnterMain();
  PressEnter(1);
  ASSERT_EQ(RequestIds(), (std::vector<int32_t>{434}));
  EXPECT_NE(lastEntrySerial(), 0u) << "sent from the button";
  EXPECT_NE(lastEntrySerial(), confirmed) << "another entry";
}

TEST_F(PvpTest, NobleFeatureOffHidesBothPanelsAndTheRowMarks) {
  shop.noble = true;
  shop.privilege9 = 15;
  SetTableRows("vireo_SysParam_client", {{"191", "1"}});
  EnterMain();
  EXPECT_FALSE(MainScreen()->pnlNoble->Visible);
  EXPECT_FALSE(MainScreen()->pnlNotNoble->Visible);
  EXPECT_FALSE(RowOf(1, "picNoble")->Visible);
  EXPECT_FALSE(RowOf(1, "lblNobleScore")->Visible);
}

// The shipped noble levels give no versus bonus: neither a noble nor the
// offer to others reads "+0" or "0% more".
TEST_F(PvpTest, NoVersusBonusInTheTablesShowsNoBonusLines) {
  EnterMain();
  ASSERT_TRUE(MainScreen()->pnlNotNoble->Visible);
  EXPECT_TRUE(MainScreen()->lblNotNoble2->Visible);
  EXPECT_FALSE(MainScreen()->lblNotNoble3->Visible);

  shop.noble = true;
  shop.privilege9 = 0;
  EnterMain();
  ASSERT_TRUE(MainScreen()->pnlNoble->Visible);
  EXPECT_FALSE(MainScreen()->LblNobleScoreDesc->Visible);
  EXPECT_FALSE(MainScreen()->LblNobleScoreRate->Visible);
  EXPECT_FALSE(RowOf(1, "lblNobleScore")->Visible);
  EXPECT_FALSE(RowOf(1, "picNoble")->Visible);
}

TEST_F(PvpTest, TheNoblesRateTextIsFilledNeverRunAsAFormat) {
  SetTableRows("vireo_SysParam_client", {{"191", "0"}});
  SetTableRows("vireo_txt_client", {{"1706", "%n%s %d%%"}});
  EnterMain();
  ASSERT_TRUE(MainScreen()->pnlNotNoble->Visible);
  const std::wstring text = MainScreen()->lblNotNoble3->Text;
  EXPECT_EQ(text.rfind(L"%n", 0), 0u) << "written as it stands";
  EXPECT_NE(text.find(L'%', 2), std::wstring::npos);
}

TEST_F(PvpTest, ResultListCountsUnseenEntriesAndErrorsOrGuildListsClearTheCount) {
  EnterMain();
  auto list = [](uint16_t result, uint8_t kind, std::vector<uint8_t> flags) {
    FetchPvpInfoResponse r;
    r.result = result;
    r.flag = kind;
    for (uint8_t f : flags) {
      PvpRecordInfo e;
      e.flag = f;
      r.records.push_back(e);
    }
    r.recordCount = static_cast<uint16_t>(r.records.size());
    return SubMessage(441, r);
  };
  Deliver(list(0, 0, {0, 1, 0, 2}));
  EXPECT_EQ(main->BadgeCount, 2);
  EXPECT_TRUE(MainScreen()->BtnMsgNum->Visible) << "the count stays in sight";
  EXPECT_EQ(TextOf(MainScreen()->BtnMsgNum), L"2");
  Deliver(list(0, 1, {0, 0}));
  EXPECT_EQ(main->BadgeCount, 0);
  Deliver(list(0, 0, {0}));
  Deliver(list(1044, 0, {0}));
  EXPECT_EQ(main->BadgeCount, 0);
  Deliver(list(0, 0, {1}));
  EXPECT_EQ(main->BadgeCount, 0);
  EXPECT_FALSE(MainScreen()->BtnMsgNum->Visible);
  // A reward summary with nothing unseen opens nothing.
  Deliver(SubMessage(446, PvpMainQueryResponse{}));
  EXPECT_EQ(game->GetCurrentStageId(), PvpMainStage::kStageId);
}

// [SECTION] waiting

TEST_F(PvpTest, AcceptedEntryWaitsWithRunningDotsAndARefusalStaysOnTheList) {
  EnterMain();
  Deliver(Entered(1, 1044));
  EXPECT_EQ(game->GetCurrentStageId(), PvpMainStage::kStageId);
  EXPECT_NE(LastAlert().find(Config()->GetErrorText(1044)), std::string::npos);
  EXPECT_NE(LastAlert().find("<" + Config()->GetTableText(87) + ">"), std::string::npos);

  state->SongId = 9;
  state->BackFromGame = 1;
  Deliver(Entered(1));
  EXPECT_EQ(game->GetCurrentStageId(), PvpStateStage::kStageId);
  EXPECT_EQ(state->MatchState, PvpStateStage::kWaiting);
  EXPECT_EQ(state->SongId, 0);
  EXPECT_EQ(state->BackFromGame, 0);
  EXPECT_TRUE(state->IsRoomFlagSet());
  EXPECT_FALSE(state->IsMatchRunning());
  EXPECT_EQ(Music(), "watingplayer");
  EXPECT_TRUE(StateScreen()->EffSearch->Visible);
  const std::wstring waiting = Config()->GetTableTextW(785);
  Step(250, 3);
  EXPECT_EQ(StateScreen()->lblDesc->Text, waiting);
  Step(250, 2);
  EXPECT_EQ(StateScreen()->lblDesc->Text, waiting + L".");
  Step(250, 2);
  EXPECT_EQ(StateScreen()->lblDesc->Text, waiting + L"..");
}

TEST_F(PvpTest, AWaitWithoutOpponentReturnsHomeAndEndsTheSkillBlock) {
  struct Case {
    uint32_t room;
    int home;
  };
  for (const Case& c : {Case{4, StageId::kPvpMain}, Case{10, StageId::kGuildPvp}}) {
    SCOPED_TRACE(c.room);
    Wait(c.room);
    if (c.room == 4) {
      EXPECT_TRUE(GamePlay::IsVersusRoomSkillBlocked()) << "room 4 forbids skills while waiting";
    }
    Step(1000, 20);
    state->OnAppBecomeActive();  // the wait starts again
    Step(1000, 20);
    EXPECT_EQ(game->GetCurrentStageId(), PvpStateStage::kStageId);
    Step(1000, 6);
    EXPECT_EQ(game->GetCurrentStageId(), c.home);
    EXPECT_NE(LastAlert().find(Config()->GetTableText(871)), std::string::npos);
    EXPECT_EQ(state->MatchState, PvpStateStage::kIdle);
    EXPECT_FALSE(GamePlay::IsVersusRoomSkillBlocked());
  }
}

// A match found once the game has said no opponent was found (the server
// found it at 24.95 s of a 25 s wait, the game's frames ran ahead) is not
// taken: the player stays where the box sent it. A later entry's match is.
TEST_F(PvpTest, AMatchFoundAfterTheWaitEndedIsNotTaken) {
  Wait(4);
  Step(1000, 26);
  ASSERT_EQ(game->GetCurrentStageId(), StageId::kPvpMain);
  ASSERT_NE(LastAlert().find(Config()->GetTableText(871)), std::string::npos);
  Deliver(Found(4, 95));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPvpMain);
  EXPECT_EQ(state->MatchState, PvpStateStage::kIdle);
  EXPECT_FALSE(state->IsMatchRunning());

  Deliver(Entered(4));
  Deliver(Found(4, 96));
  EXPECT_EQ(game->GetCurrentStageId(), PvpStateStage::kStageId);
  EXPECT_EQ(state->MatchState, PvpStateStage::kMatched);
}

// [SECTION] the match found

TEST_F(PvpTest, MatchFoundElsewhereWaitsFirstAndARepeatChangesNothing) {
  EnterMain();
  Deliver(Found(1, 40, 1, 7));
  EXPECT_EQ(game->GetCurrentStageId(), PvpStateStage::kStageId);
  EXPECT_EQ(state->MatchState, PvpStateStage::kMatched);
  EXPECT_TRUE(state->IsMatchRunning());
  EXPECT_EQ(GamePlay::SongChart::GetInstance()->keyMode, 1);
  EXPECT_EQ(GamePlay::SongChart::GetInstance()->difficulty, 1);
  EXPECT_EQ(state->GetOpponentIconName(), "rival_01");
  EXPECT_EQ(StateScreen()->Label5->Text, L"Rival");
  EXPECT_TRUE(StateScreen()->MultiPicture24->Visible);
  EXPECT_EQ(StateScreen()->MultiPicture24->State, 3u);
  // The same room again, even with another song: nothing.
  Deliver(Found(1, 40, 2, 15));
  EXPECT_EQ(state->SongId, 1);
  EXPECT_EQ(GamePlay::SongChart::GetInstance()->keyMode, 1);
  // Another room: difficulty 15 is six keys, level 4.
  Deliver(Found(1, 41, 1, 15));
  EXPECT_EQ(GamePlay::SongChart::GetInstance()->keyMode, 2);
  EXPECT_EQ(GamePlay::SongChart::GetInstance()->difficulty, 4);
}

TEST_F(PvpTest, OpponentSlidesInWithItsSoundUnlessTheRoomForbidsSkills) {
  for (uint32_t room : {1u, 4u}) {
    SCOPED_TRACE(room);
    Wait(room);
    ClearRecords();
    Deliver(Found(room, 50 + room));
    const bool slides = room == 1;
    EXPECT_EQ(Count(14), slides ? 1 : 0);
    MYUI::Picture* enemy = StateScreen()->m_pPicRoleEnemy;
    if (slides) {
      EXPECT_GT(enemy->Position.x, 900) << "it starts off the screen's right";
      Step(250, 3);
      EXPECT_EQ(enemy->Position.x, 753);
      EXPECT_EQ(enemy->Position.y, 224);
    }
    EXPECT_EQ(StateScreen()->MultiPicture2->State, slides ? 0u : 2u);
  }
}

TEST_F(PvpTest, LoadingWaitsFiveSecondsAndTheCoverAndGoesByTheRoomsSongKind) {
  // Cover on disk: five seconds still come first.
  Wait(1);
  Deliver(Found(1, 60));
  Step(1000, 4);
  EXPECT_EQ(game->GetCurrentStageId(), PvpStateStage::kStageId);
  Step(1000, 2);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLoading);
  EXPECT_EQ(GamePlay::StartedPlay().songId, 1) << "the match's song";
  EXPECT_EQ(game->playMode, GamePlay::kPlayNormal);
  EXPECT_EQ(state->MatchState, PvpStateStage::kPlaying);
  EXPECT_TRUE(state->IsMatchRunning()) << "the play reads the room";

  // Cover missing: the match waits for its download, a failed one too.
  std::remove((data_.path() + "/" + kCover).c_str());
  EnterMain();
  Deliver(Entered(1));
  Deliver(Found(1, 61));
  Step(1000, 8);
  EXPECT_EQ(game->GetCurrentStageId(), PvpStateStage::kStageId);
  state->OnError("first_light.png");
  Step(100, 2);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLoading);

  // A PaPa room: play mode 5 through the PaPa loading.
  data_.Write(kCover, ServerSongPicture("first_light/first_light.jpg"));
  EnterMain();
  Deliver(Entered(3));
  Deliver(Found(3, 62, 1, 1));
  Step(1000, 6);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaLoading);
  EXPECT_EQ(game->playMode, GamePlay::kPlayPaPa);
}

TEST_F(PvpTest, AMatchThatCannotBePlayedEndsWithABoxAndNoSkillBlock) {
  struct Case {
    const char* what;
    uint32_t room;
    uint16_t song;
    uint8_t difficulty;
  };
  const Case cases[] = {
      {"song not in the catalogue", 4, 999, 1},
      {"PaPa song without its row", 3, 999, 1},
      {"room type without a row", 9, 1, 1},
      {"difficulty 0", 4, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Wait(c.room);
    alerts.shown.clear();
    Deliver(Found(c.room, 70, c.song, c.difficulty));
    EXPECT_EQ(game->GetCurrentStageId(), StageId::kPvpMain);
    EXPECT_NE(LastAlert().find(Config()->GetTableText(871)), std::string::npos);
    EXPECT_EQ(state->MatchState, PvpStateStage::kIdle);
    EXPECT_FALSE(state->IsMatchRunning());
    EXPECT_FALSE(GamePlay::IsVersusRoomSkillBlocked());
  }
}

TEST_F(PvpTest, ASongNameThatIsNoPathComponentFetchesNoCover) {
  GamePlay::SongRecord* song = GamePlay::SongCatalog::GetInstance()->FindSong(2);
  ASSERT_NE(song, nullptr);
  lbtest::ScopedValue<std::string> name(song->resName, "../../Documents");
  Wait(2);
  downloads.log.clear();
  Deliver(Found(2, 75, 2, 1));
  Step(1000, 6);
  for (const std::string& line : downloads.log) EXPECT_EQ(line.find(".."), std::string::npos) << line;
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kLoading) << "the match goes on without its cover";
}

// [SECTION] after the song

TEST_F(PvpTest, BackFromTheSongSendsTheResultOnceAfterLateReportsAgain) {
  auto* play = AddRealStage<GamePlay::GameStage>();
  PlaySources sources;
  sources.judgements = 1200;
  GamePlay::SetRequestSources(&sources);
  Wait(1);
  Deliver(Found(1, 80));
  // The match's song as the stage starts it, without waiting for its cover.
  GamePlay::StartPlay(*game, GamePlay::SelectedPlay(*game, state->SongId));
  state->MatchState = PvpStateStage::kPlaying;
  game->ChangeStage(StageId::kGame);
  play->reportTimedOut = true;
  ClearRecords();
  state->MarkSongEnded();
  game->ChangeStage(PvpStateStage::kStageId);
  EXPECT_EQ(RequestIds(), (std::vector<int32_t>{109, 109, 109, 214}));
  EXPECT_EQ(Music(), "watingplayerfx");
  EXPECT_TRUE(StateScreen()->btnConfirm->Visible);
  EXPECT_TRUE(StateScreen()->btnHome->Visible);
  // Entered again from elsewhere: nothing more.
  ClearRecords();
  game->ChangeStage(StageId::kSummarize);
  game->ChangeStage(PvpStateStage::kStageId);
  EXPECT_TRUE(RequestIds().empty());
  GamePlay::SetRequestSources(nullptr);
}

TEST_F(PvpTest, LeavingKeepsTheRoomOnlyWhilePlaying) {
  for (int s : {1, 2, 3, 4}) {
    SCOPED_TRACE(s);
    Wait(1);
    state->RoomId[0] = 5;
    state->RoomId[1] = 6;
    state->MatchState = s;
    game->ChangeStage(StageId::kSummarize);
    EXPECT_EQ(state->IsMatchRunning(), s == 3);
  }
}

TEST_F(PvpTest, LoginAnswerEndsTheMatchOnlyOnTheLoginStage) {
  Wait(1);
  Deliver(Found(1, 90));
  state->MatchState = PvpStateStage::kPlaying;
  game->ChangeStage(StageId::kSummarize);
  MessageRecord login;
  login.head.msgId = 102;
  login.SetBody<LoginResponse>();
  Deliver(login);
  EXPECT_TRUE(state->IsMatchRunning());
  game->ChangeStage(StageId::kLogin);
  Deliver(login);
  EXPECT_FALSE(state->IsMatchRunning());
  EXPECT_EQ(state->MatchState, PvpStateStage::kIdle);
  EXPECT_EQ(state->RoomType, 0);
}

// [SECTION] the result

TEST_F(PvpTest, ScoreDigitsShowOnesFirstAndAtMostEight) {
  BackFromSong();
  PvpStateUIImpl* s = StateScreen();
  MYUI::MultiPicture* const own[8] = {s->MultiPicture21, s->MultiPicture20, s->MultiPicture22, s->MultiPicture7,
                                      s->MultiPicture9,  s->MultiPicture6,  s->MultiPicture8,  s->MultiPicture11};
  struct Case {
    int32_t value;
    int shown;
    const char* digitsOnesFirst;
  };
  for (const Case& c : {Case{1234567, 7, "7654321"}, Case{123456789, 8, "87654321"}, Case{0, 1, "0"},
                        Case{-5, 1, "0"}, Case{-1, 1, "0"}}) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(s->ShowScoreDigits(own, c.value, s->Panel4, 271), c.shown);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(own[i]->Visible, i < c.shown) << i;
      if (i < c.shown) {
        EXPECT_EQ(own[i]->State, static_cast<uint32_t>(c.digitsOnesFirst[i] - '0')) << i;
      }
    }
  }
}

TEST_F(PvpTest, OutcomeShowsItsTextMusicAndOneSoundTwoSecondsLater) {
  struct Case {
    int32_t own, other;
    int32_t text;  // 0: none
    const char* music;
    int sound;  // 0: none
    int frameMs;
  };
  const Case cases[] = {
      {900, 500, 794, "result_bgm", 31, 20},
      {500, 900, 795, "lostmusic", 30, 25},
      {700, 700, 796, "result_bgm", 0, 20},
      {-1, 700, 0, "result_bgm", 0, 20},  // a missing score decides nothing
  };
  uint32_t id = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.own);
    BackFromSong(1, id);
    Deliver(Result(id, c.own, c.other));
    id += 10;
    EXPECT_EQ(state->MatchState, PvpStateStage::kFinished);
    EXPECT_EQ(Music(), c.music);
    EXPECT_EQ(StateScreen()->LabelSpeaking->Text, c.text ? Config()->GetTableTextW(c.text) : L"");
    EXPECT_EQ(StateScreen()->Picture21->Visible, c.text == 794);
    EXPECT_EQ(StateScreen()->Picture25->Visible, c.text == 795);
    EXPECT_EQ(StateScreen()->Picture22->Visible, c.text == 796);
    ClearRecords();
    Step(c.frameMs, 1900 / c.frameMs);
    EXPECT_EQ(Count(c.sound ? c.sound : 31) + Count(30), 0) << "not before two seconds";
    Step(c.frameMs, 300 / c.frameMs);
    if (c.sound) {
      EXPECT_EQ(Count(c.sound), 1);
    }
    Step(c.frameMs, 50);
    EXPECT_EQ(Count(30) + Count(31), c.sound ? 1 : 0);
  }
}

// A draw shows what came back as the result names it: the room's ticket
// with the ticket's picture, gold and diamonds with theirs; a result that
// names nothing shows the room's cost (room 1: 100 gold).
TEST_F(PvpTest, ADrawShowsWhatCameBackAsItCame) {
  const struct {
    uint32_t backKind, back;
    uint32_t picture;  // 0 diamonds, 1 gold, 2 a ticket
    const wchar_t* number;
  } cases[] = {{5, 1, 2, L"1"}, {1, 150, 1, L"150"}, {7, 4, 0, L"4"}, {0, 0, 1, L"100"}};
  uint32_t id = 600;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.backKind);
    BackFromSong(1, id);
    Deliver(Result(id, 700, 700, 0, c.backKind, c.back));
    id += 10;
    Step(20, 3);
    PvpStateUIImpl* screen = StateScreen();
    EXPECT_EQ(screen->LabelSpeaking->Text, Config()->GetTableTextW(796));
    EXPECT_TRUE(screen->MultiPicture1->Visible);
    EXPECT_EQ(screen->MultiPicture1->State, c.picture);
    EXPECT_TRUE(screen->lblTicketNum->Visible);
    EXPECT_EQ(screen->lblTicketNum->Text, c.number);
    EXPECT_FALSE(screen->Label3->Visible) << "a draw wins no prize";
    if (c.backKind != 5) continue;
    EXPECT_TRUE(DrawnApart(screen, {"MultiPicture1", "lblTicketNum"}));
    SaveScreen("pvp_draw_ticket_screen");
  }
}

TEST_F(PvpTest, ResultElsewhereEndsQuietlyAndARaisedLevelGoesToTheLevelChange) {
  BackFromSong(1, 200);
  game->ChangeStage(StageId::kPaPaGameOver);
  state->RoomId[0] = 200;
  state->RoomId[1] = 201;
  Deliver(Result(200, 900, 500));
  EXPECT_EQ(state->MatchState, PvpStateStage::kFinished);
  EXPECT_FALSE(state->IsMatchRunning());
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPaPaGameOver);

  // During a song the result waits for the screen: the song's music stays.
  BackFromSong(1, 205);
  state->MatchState = PvpStateStage::kPlaying;
  game->ChangeStage(StageId::kGame);
  const std::string song = Music();
  Deliver(Result(205, 900, 500));
  EXPECT_EQ(state->MatchState, PvpStateStage::kFinished);
  EXPECT_EQ(Music(), song);
  game->ChangeStage(PvpStateStage::kStageId);
  EXPECT_EQ(Music(), "result_bgm");
  EXPECT_EQ(StateScreen()->LabelSpeaking->Text, Config()->GetTableTextW(794));

  BackFromSong(1, 210);
  GamePlay::MessageManager::GetInstance()->SetPvpRankLevel(4);
  Deliver(Result(210, 900, 500));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPvpLevelChange);
  EXPECT_EQ(levelChange->LevelDelta, 1);
  ASSERT_NE(levelChange->Popup(), nullptr);
  EXPECT_EQ(levelChange->Popup()->ReturnStage(), PvpStateStage::kStageId);
  EXPECT_EQ(state->StartRankLevel, 4);
}

// After the song the match's result (437) is awaited on stage 46: one of
// another room (garbled, or another match's) is logged and waited past, a
// copy changes nothing more. One that does not come within 25 s brings the
// reconnect prompt, whose Retry sends the play's result again with its
// serial; late a second time on a standing line, the match ends with the
// message that the server is too slow and the room list, and a late result
// then finds no match to end. A line lost while waiting brings the prompt
// at once.
TEST_F(PvpTest, TheResultWaitOutlastsWrongCopiesAndAsksAgainBeforeItEnds) {
  GamePlay::ReconProcess* recon = GamePlay::ReconProcess::GetInstance();
  // Seconds of frames, the reconnect procedure's time-outs counted too.
  const auto run = [&](int seconds) {
    for (int i = 0; i < seconds; ++i) {
      Step(1000);
      recon->Update(1000);
    }
  };
  const auto prompted = [&] { return services.boxShown && services.box.messageText == TextId::kSessionEnded; };
  BackFromSong(1, 500);
  Deliver(Result(999, 900, 500));
  EXPECT_EQ(state->MatchState, PvpStateStage::kPlaying) << "another room's result";
  run(24);
  EXPECT_EQ(game->GetCurrentStageId(), PvpStateStage::kStageId);
  EXPECT_FALSE(prompted());
  run(2);
  ASSERT_TRUE(prompted()) << "late once: the reconnect prompt";
  EXPECT_EQ(game->GetCurrentStageId(), PvpStateStage::kStageId);
  ClearRecords();
  state->OnReconnectResult(GamePlay::kReconnectLoggedIn);
  EXPECT_FALSE(services.boxShown);
  EXPECT_EQ(RequestIds(), std::vector<int32_t>{214}) << "the result again";
  alerts.shown.clear();
  run(26);
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPvpMain);
  EXPECT_NE(LastAlert().find(Config()->GetTableText(1143)), std::string::npos);
  EXPECT_EQ(state->MatchState, PvpStateStage::kIdle);
  EXPECT_FALSE(state->IsMatchRunning());
  Deliver(Result(500, 900, 500));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPvpMain) << "late";
  EXPECT_EQ(state->MatchState, PvpStateStage::kIdle);

  // The line lost while waiting: the prompt at once, the result again
  // after Retry, and the wait starts anew.
  BackFromSong(1, 505);
  run(3);
  SetConnected(false);
  recon->ExpireAnswersOf(state);
  ASSERT_TRUE(prompted());
  SetConnected(true);
  ClearRecords();
  state->OnReconnectResult(GamePlay::kReconnectLoggedIn);
  EXPECT_EQ(RequestIds(), std::vector<int32_t>{214});
  run(24);
  EXPECT_FALSE(prompted()) << "a full wait again";
  Deliver(Result(505, 900, 500));
  EXPECT_EQ(state->MatchState, PvpStateStage::kFinished);

  // Twice: one level change, and the result stays shown.
  BackFromSong(1, 510);
  GamePlay::MessageManager::GetInstance()->SetPvpRankLevel(4);
  Deliver(Result(510, 900, 500));
  ASSERT_EQ(game->GetCurrentStageId(), StageId::kPvpLevelChange);
  game->ChangeStage(PvpStateStage::kStageId);
  Deliver(Result(510, 900, 500));
  EXPECT_EQ(game->GetCurrentStageId(), PvpStateStage::kStageId);
  EXPECT_EQ(state->MatchState, PvpStateStage::kFinished);
  run(30);
  EXPECT_EQ(game->GetCurrentStageId(), PvpStateStage::kStageId) << "no time-out after the result";
  EXPECT_FALSE(prompted());
}

TEST_F(PvpTest, ResultErrorsEndTheMatchButNotAnotherRoomsDuringTheSong) {
  BackFromSong(1, 300);
  state->MatchState = PvpStateStage::kPlaying;
  alerts.shown.clear();
  Deliver(Result(999, 0, 0, 1044));  // another room, mid-song
  EXPECT_EQ(state->MatchState, PvpStateStage::kPlaying);
  EXPECT_TRUE(alerts.shown.empty());
  Deliver(Result(300, 0, 0, 1044));  // this room
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPvpMain);
  EXPECT_NE(LastAlert().find(Config()->GetErrorText(1044)), std::string::npos);
  EXPECT_EQ(state->MatchState, PvpStateStage::kIdle);
  // Another room's error while matched: the match ends without a box.
  Wait(1);
  Deliver(Found(1, 310));
  alerts.shown.clear();
  Deliver(Result(999, 0, 0, 1044));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPvpMain);
  EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(PvpTest, ButtonsLeadOnAndTheSpeedTurnsRound) {
  BackFromSong(1, 400);
  ASSERT_TRUE(Press("btnConfirm"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kSummarize) << "before a result: the mode's summary";
  game->ChangeStage(PvpStateStage::kStageId);
  Deliver(Result(400, 900, 500));
  Frames(1);
  ASSERT_EQ(StateScreen()->Phase, 4);
  ASSERT_TRUE(Press("btnConfirm"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPvpCompare);
  // The comparison's Back leaves the finished match for the versus home,
  // not back to the result it came from (which would only lead here again).
  Frames(1);
  ASSERT_TRUE(Press("Button4"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPvpMain);
  EXPECT_EQ(state->MatchState, PvpStateStage::kIdle);

  Wait(1);
  for (auto [from, to] : {std::pair{3, 4}, std::pair{4, 1}}) {
    game->playSpeed = from;
    ASSERT_TRUE(Press("Button6"));
    EXPECT_EQ(game->playSpeed, to);
  }
  EXPECT_TRUE(StateScreen()->Picture10->Visible);
  EXPECT_FALSE(StateScreen()->Picture13->Visible);

  BackFromSong(1, 410);
  ASSERT_TRUE(Press("btnHome"));
  EXPECT_EQ(game->GetCurrentStageId(), StageId::kPvpMain);
  EXPECT_FALSE(state->IsMatchRunning());
  EXPECT_EQ(state->MatchState, PvpStateStage::kIdle);
}

TEST_F(PvpTest, RankLevelsOutsideTheLadderHideTheBadges) {
  for (int32_t level : {0, 8, -1}) {
    SCOPED_TRACE(level);
    GamePlay::MessageManager::GetInstance()->SetPvpRankLevel(level);
    Wait(1);
    EXPECT_FALSE(StateScreen()->MultiPicture25->Visible);
  }
  GamePlay::MessageManager::GetInstance()->SetPvpRankLevel(3);
  Wait(1);
  EXPECT_TRUE(StateScreen()->MultiPicture25->Visible);
  EXPECT_EQ(StateScreen()->MultiPicture25->State, 2u);
}

TEST_F(PvpTest, OpponentIconNameWithoutAScreenIsEmpty) {
  ASSERT_EQ(state->Screen(), nullptr) << "never entered";
  EXPECT_EQ(state->GetOpponentIconName(), "");
}

// [SECTION] pictures

TEST_F(PvpTest, PicturesOfTheRoomListTheWaitAndTheResult) {
  links.ticketsByType[2] = 2;
  EnterMain();
  Frames(2);
  EXPECT_TRUE(DrawnApart(MainScreen(), {"Label1", "Label2", "btnPvpList", "Button2", "ListBoxAdv1"}));
  // The unseen-results badge is drawn inside its button, whose box clips it,
  // however often the count comes.
  for (int32_t count : {1, 1, 12}) {
    SCOPED_TRACE(count);
    MainScreen()->ShowBadgeCount(count);
    MYUI::Control *badge = MainScreen()->BtnMsgNum, *button = MainScreen()->btnPvpList;
    ASSERT_TRUE(badge->Visible);
    const MYUI::Point b = badge->GetScreenPosition(), p = button->GetScreenPosition();
    EXPECT_GE(b.x, p.x);
    EXPECT_GE(b.y, p.y);
    EXPECT_LE(b.x + badge->CurrentSize.width, p.x + button->CurrentSize.width);
    EXPECT_LE(b.y + badge->CurrentSize.height, p.y + button->CurrentSize.height);
  }
  SaveScreen("pvp_main_screen");

  Wait(1);
  Step(500, 2);
  EXPECT_TRUE(DrawnApart(StateScreen(), {"pnlMe", "pnlEnemy", "lblDesc", "pnlSpeed"}));
  // A key-mode room's pill waits for the match's song: it carries its key
  // count, never a bare "keys".
  EXPECT_FALSE(StateScreen()->MultiPicture2->Visible);
  SaveScreen("pvp_waiting_screen");

  // The result with the own role's picture on disk (role 1 draws picture
  // 101): the song panel, the result panel, the picture, both cards, both
  // scores (eight digits at most, the widest) and the bar under the panel
  // each stand apart; the versus sign's pulse is gone with the sign, and the stars
  // stay inside the result panel, clear of the outcome word.
  role.roleId = 1;
  links.hasRole = true;
  data_.Write("Library/Caches/res/icon/role/101_hd.png", ServerSongPicture("../icon/role/1_hd.png"));
  BackFromSong(1, 500);
  Deliver(Result(500, 12345678, 654321));
  Step(20, 3);
  PvpStateUIImpl* screen = StateScreen();
  EXPECT_TRUE(DrawnApart(screen, {"LabelSpeaking", "btnConfirm", "btnHome", "Panel2"}));
  EXPECT_TRUE(DrawnApart(screen, {"pnlTop", "PictAdNoticeRect", "PicOverRole", "picMeCard", "picEnemyCard", "Panel4",
                                  "Panel5", "Picture27", "Panel2"}));
  EXPECT_TRUE(DrawnApart(screen, {"Picture21", "EffWin1", "EffWin2"}));
  EXPECT_FALSE(screen->Picture2->Visible || screen->Picture1->Visible) << "no versus sign or pulse on the result";
  // WIN stands in the middle of its plate.
  const auto [winLeft, winRight] = WordColumns(screen->Picture21);
  ASSERT_GE(winLeft, 0) << "no word on the plate";
  EXPECT_LE(std::abs(winLeft + winRight + 1 - screen->Picture21->CurrentSize.width), 4) << winLeft << ".." << winRight;
  const MYUI::Point panel = screen->PictAdNoticeRect->GetScreenPosition();
  for (MYUI::Control* star : {screen->EffWin1, screen->EffWin2}) {
    const MYUI::Point at = star->GetScreenPosition();
    EXPECT_TRUE(at.x > panel.x && at.x < panel.x + screen->PictAdNoticeRect->CurrentSize.width) << star->name;
  }
  // The ones digit ends the score at the right of its panel, which hugs it.
  EXPECT_EQ(screen->Panel4->CurrentSize.width, 8 * screen->MultiPicture21->CurrentSize.width);
  EXPECT_EQ(screen->MultiPicture21->Position.x + screen->MultiPicture21->CurrentSize.width,
            screen->Panel4->CurrentSize.width);
  MYUI::Control* mark = screen->FindControlByName("LabelRoomMark");
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(screen->MultiPicture2->Visible && mark->Visible);
  const int32_t keys = GamePlay::SongChart::GetInstance()->keyMode + 4;
  EXPECT_EQ(MYUI::ControlAs<MYUI::Label>(mark)->Text, std::to_wstring(keys) + L" keys");
  SaveScreen("pvp_result_screen");
}

// The longest names the server may send for the two players: each stays in
// its box (cut with an ellipsis), over nothing else, and the font code
// draws the emoji, the right-to-left letters and the combining accent.
TEST_F(PvpTest, TheLongestNamesStayInTheirBoxes) {
  const std::vector<std::string> names = lbtest::LongestNames(sizeof(UserInfoNotify{}.text2) - 1);
  const UserInfoNotify before = GamePlay::MessageManager::GetInstance()->GetUserInfo();
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(i);
    UserInfoNotify own;
    std::snprintf(own.text2, sizeof own.text2, "%s", names[i].c_str());
    GamePlay::MessageManager::GetInstance()->SetUserInfo(own);
    Wait(1);
    MessageRecord found = Found(1, 90 + static_cast<uint32_t>(i));
    PvpMatchFoundNotify* body = found.Body<PvpMatchFoundNotify>();
    ASSERT_NE(body, nullptr);
    std::snprintf(body->player2.nickName, sizeof body->player2.nickName, "%s", names[1 - i].c_str());
    outsideTexts_ = lbtest::AsShown(names);
    Deliver(found);
    Step(500, 2);
    EXPECT_TRUE(DrawnApart(StateScreen(), {"pnlMe", "pnlEnemy"}));
    SaveScreen("long_names_versus_" + std::to_string(i));
  }
  // The tests after this one meet the player as they logged in.
  GamePlay::MessageManager::GetInstance()->SetUserInfo(before);
}

}  // namespace

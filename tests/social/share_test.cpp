// Sharing a result: the share log's decisions and records, its refusals,
// the report to the server, the invitation's key and link, and the share
// board that takes the screenshot and offers the targets, drawn from the
// bundle's layout and art.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/share_handler.h"
#include "core/event_manager.h"
#include "data/game_config.h"
#include "net/message_manager.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_418_450.h"
#include "social/share_board.h"
#include "social/share_log.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/tween.h"

namespace {

using GamePlay::ShareBoardUIImpl;

constexpr int kResult = 101;
constexpr int kSession = ShareLog::kTargetSession, kZone = ShareLog::kTargetZone;

class Handler : public GamePlay::IShareHandler {
 public:
  void OnShareBoardOpen() override { calls.push_back("open"); }
  void OnShareBoardShown() override { calls.push_back("shown"); }
  void OnShareBoardClose() override { calls.push_back("close"); }
  std::vector<std::string> calls;
};

// What went to the server: sub id and the two values of 355 or 433.
struct Sent {
  int32_t sub;
  uint32_t a, b;
  bool operator==(const Sent&) const = default;
};

class ShareTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    if (IsSkipped()) return;
    GamePlay::GameConfig::GetInstance()->LoadAll();
    log_ = ShareLog::GetInstance();
    log_->ResetForTesting();
    SetTableRows("vireo_share_client", {{"101", "0", "1", "0", "1", "My result", "0"},
                                        {"102", "2", "1", "0", "0", "No banner", "0"},
                                        {"114", "0", "0", "0", "1", "Switched off", "0"},
                                        {"122", "1", "1", "0", "0", "Come and play", "0"}});
    OnPlatform(2, true);
    GamePlay::MessageManager::GetInstance()->SetSendObserver([this](const MessageRecord& r) {
      if (const auto* e = r.Body<ActivityEventRequest>()) sent_.push_back({r.subId, e->kind, e->value});
      if (const auto* o = r.Body<OperationReportRequest>()) {
        sent_.push_back({r.subId, o->operationId, o->value});
        EXPECT_EQ(o->count, 1u);
      }
    });
  }
  void TearDown() override {
    if (!IsSkipped()) log_->ResetForTesting();
    lbtest::ScreenTest::TearDown();
  }

  void OnPlatform(int platform, bool installed) {
    services.loginPlatform = platform;
    game->loginPlatform = platform;
    shell.installed.clear();
    if (installed) shell.installed.insert(platform);
  }
  // The log's per-frame tick, then the frame it shows in.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      log_->Update(16);
      GameFrame();
    }
  }
  ShareBoardUIImpl* Board() { return ShareBoardUIImpl::GetInstance(); }
  // Opens the board for the result and runs it up to its target panel.
  ShareBoardUIImpl* OpenedAndShown(int shareId = kResult, int target = -1) {
    EXPECT_TRUE(log_->OpenShareBoard(shareId, &handler_, target));
    Steps(7);
    return Board();
  }
  void Click(MYUI::Control* sender) {
    MYUI::UIEventArgs args;
    args.Sender = sender;
    Board()->OnClick(&args);
  }
  // A successful answer for the running share.
  void Succeeded(int shareId, int target) {
    log_->SetRunningShareForTesting(shareId, target);
    log_->OnShareResult(0);
  }
  int ShellCount(const std::string& call) const {
    int n = 0;
    for (const std::string& c : shell.calls) n += c.rfind(call, 0) == 0;
    return n;
  }
  std::string Alert() const { return alerts.shown.empty() ? std::string() : alerts.shown.back(); }
  static std::string Text(int32_t id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }

  ShareLog* log_ = nullptr;
  Handler handler_;
  std::vector<Sent> sent_;
};

// [SECTION] Whether a share may be offered

TEST_F(ShareTest, CanShareFollowsTheSwitchTheRowAndTheRecords) {
  EXPECT_TRUE(log_->CanShare(kResult)) << "never shared";
  EXPECT_FALSE(log_->CanShare(130)) << "no row";
  EXPECT_FALSE(log_->CanShare(114)) << "row switched off";
  log_->ResetShareState(kResult);  // no record: nothing
  EXPECT_FALSE(log_->IsShared(kResult, kZone));

  Succeeded(kResult, kSession);
  EXPECT_TRUE(log_->CanShare(kResult)) << "the zone is still open";
  Succeeded(kResult, kZone);
  EXPECT_FALSE(log_->CanShare(kResult)) << "shared to both";
  log_->ResetShareState(kResult);
  EXPECT_TRUE(log_->CanShare(kResult)) << "a new result";
  Succeeded(kResult, kSession);
  Succeeded(kResult, kZone);
  log_->Clear();
  EXPECT_TRUE(log_->CanShare(kResult)) << "a new login";

  SetTableRows("vireo_SysParam_client", {{"201", "1"}});
  for (int id : {kResult, 102, 122}) EXPECT_FALSE(log_->CanShare(id)) << "sharing switched off: " << id;
}

// [SECTION] Refusals: guest, then the app, then the row

TEST_F(ShareTest, RefusalsComeInOrderGuestAppRow) {
  enum Entry { kBoard, kPicture, kText };
  struct Case {
    int platform;
    bool installed;
    int shareId;
    Entry entry;
    int32_t text;  // the refusal shown; 0: none
  };
  const Case cases[] = {
      {5, true, kResult, kBoard, 1700},   {5, true, 130, kBoard, 1700},  // guests, with a row or without
      {5, true, kResult, kPicture, 1700}, {5, true, 122, kText, 1700},
      {1, false, kResult, kBoard, 1490},  {2, false, kResult, kBoard, 1489},
      {1, false, kResult, kPicture, 1490}, {2, false, kResult, kPicture, 1489},
      {1, false, 122, kText, 1141},       {2, false, 122, kText, 1142},
      {2, true, 130, kBoard, 0},          {2, true, 114, kBoard, 0},  // no row, row off: silence
      {2, true, 130, kText, 0},
  };
  for (const Case& c : cases) {
    OnPlatform(c.platform, c.installed);
    alerts.shown.clear();
    shell.calls.clear();
    handler_.calls.clear();
    bool opened = false;
    if (c.entry == kBoard) opened = log_->OpenShareBoard(c.shareId, &handler_, -1);
    if (c.entry == kPicture) log_->ProcessShare(kZone);
    if (c.entry == kText) log_->ShareFromMainPage(c.shareId, 0, "Come and play");
    const std::string what = std::to_string(c.platform) + "/" + std::to_string(c.shareId);
    EXPECT_FALSE(opened) << what;
    EXPECT_TRUE(handler_.calls.empty()) << what;
    EXPECT_EQ(ShellCount("Share"), 0) << what;
    ASSERT_EQ(alerts.shown.size(), c.text ? 1u : 0u) << what;
    if (c.text) {
      EXPECT_NE(Alert().find(Text(c.text)), std::string::npos) << what << ": " << Alert();
    }
  }
  EXPECT_EQ(log_->currentShareId(), 0);
}

// [SECTION] The board's screenshot sequence

TEST_F(ShareTest, TheBoardTakesTheShotOnTheSixthStepAndOffersTheTargetsOnTheSeventh) {
  ASSERT_TRUE(log_->OpenShareBoard(kResult, &handler_, -1));
  ShareBoardUIImpl* board = Board();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(handler_.calls, std::vector<std::string>{"open"});
  EXPECT_TRUE(board->Visible);
  EXPECT_TRUE(board->PanelBottom->Visible) << "the banner is on the picture";
  EXPECT_FALSE(board->PanelShare->Visible);
  EXPECT_EQ(board->LabelTitle->Text, L"My result");
  Frames(2);
  // The picture being taken shows the card and the banner alone.
  EXPECT_FALSE(board->ButtonClose->Visible);
  EXPECT_TRUE(DrawnApart(board, {"PicturePlayerIcon", "LabelName", "LabelTitle"}));
  SaveScreen("share_board_banner");

  Steps(4);
  EXPECT_TRUE(Sounds().empty());
  Steps(1);
  EXPECT_EQ(Sounds(), std::vector<int>{38}) << "the fifth step";
  EXPECT_EQ(ShellCount("ShotScreen"), 0);
  Steps(1);
  EXPECT_EQ(ShellCount("ShotScreen"), 1) << "the sixth step";
  EXPECT_EQ(handler_.calls, std::vector<std::string>{"open"});
  Steps(1);
  EXPECT_EQ(handler_.calls, (std::vector<std::string>{"open", "shown"}));
  EXPECT_TRUE(board->PanelShare->Visible);
  EXPECT_FALSE(board->PanelBottom->Visible);
  EXPECT_TRUE(board->ButtonClose->Visible) << "back once the picture is taken";
  EXPECT_TRUE(board->PictureEffect->Visible);
  EXPECT_FALSE(board->PictureEffect->CanPress);
  bool flash = false;
  for (const CCTween& t : TweenManager::GetInstance()->Tweens())
    flash |= t.control == board->PictureEffect && t.duration == ShareBoardUIImpl::kFlashMs;
  EXPECT_TRUE(flash) << "the flash fades out";
  EXPECT_FALSE(board->running());
  Steps(5);
  EXPECT_EQ(ShellCount("ShotScreen"), 1) << "once per opening";
  EXPECT_EQ(ShellCount("ShareWithPhoto"), 0) << "the player picks the target";
  // The flash gone, what the player meets: the two targets and the close.
  for (int i = 0; i < 2; ++i) TweenManager::GetInstance()->Update(ShareBoardUIImpl::kFlashMs);
  Frames(2);
  EXPECT_LT(board->PictureEffect->Alpha, 0.01f);
  EXPECT_TRUE(DrawnApart(board, {"ButtonClose", "LabelSession", "LabelZone", "MultiPictureSessionIcon",
                                 "MultiPictureZoneIcon"}));
  SaveScreen("share_board");
}

TEST_F(ShareTest, APresetTargetSharesAtOnceAndACutSequenceStartsAgain) {
  SetConnected(true);
  ShareBoardUIImpl* board = OpenedAndShown(kResult, kZone);
  EXPECT_EQ(ShellCount("ShareWithPhoto 101 1"), 1);
  EXPECT_FALSE(board->PanelShare->Visible);

  // A stage change closes the board mid-sequence; the log keeps the share
  // and the screen is not told.
  log_->EndShare();
  handler_.calls.clear();
  shell.calls.clear();
  ASSERT_TRUE(log_->OpenShareBoard(kResult, &handler_, -1));
  Steps(3);
  EventManager::GetInstance()->SendEvent(GameEvent::kStageChanging, 6);
  EXPECT_FALSE(board->Visible);
  EXPECT_EQ(handler_.calls, std::vector<std::string>{"open"});
  EXPECT_EQ(log_->currentShareId(), kResult);
  Steps(3);
  EXPECT_EQ(ShellCount("ShotScreen"), 0) << "a closed board takes no picture";
  EventManager::GetInstance()->SendEvent(GameEvent::kStageChanging, 6);  // hidden: nothing

  ASSERT_TRUE(log_->OpenShareBoard(kResult, &handler_, -1));
  EXPECT_EQ(ShareBoardUIImpl::Step(), 0);
  Steps(5);
  EXPECT_EQ(ShellCount("ShotScreen"), 0);
  Steps(1);
  EXPECT_EQ(ShellCount("ShotScreen"), 1) << "the sixth step of the new opening";
}

TEST_F(ShareTest, TheBannerFollowsTheRowAndShowsItsTextAsWritten) {
  struct Case {
    std::string text;
    std::wstring shown;
  };
  const Case cases[] = {
      {"100% sure %s %n %d", L"100% sure %s %n %d"},
      {"Caf\xC3\xA9 \xE2\x99\xAA", L"Caf\u00e9 \u266a"},
  };
  for (const Case& c : cases) {
    SetTableRows("vireo_share_client",
                 {{"101", "0", "1", "0", "1", c.text, "0"}, {"102", "2", "1", "0", "0", "No banner", "0"}});
    ASSERT_TRUE(log_->OpenShareBoard(kResult, &handler_, -1));
    EXPECT_EQ(Board()->LabelTitle->Text, c.shown);
    EXPECT_TRUE(Board()->PanelBottom->Visible);
    log_->EndShare();
    Board()->Close();
  }
  // No banner without the flag, or without a row (a test may open any id).
  ASSERT_TRUE(log_->OpenShareBoard(102, &handler_, -1));
  EXPECT_FALSE(Board()->PanelBottom->Visible);
  log_->SetRunningShareForTesting(0, -1);
  Board()->Open(130, -1);
  EXPECT_FALSE(Board()->PanelBottom->Visible);
}

TEST_F(ShareTest, ABannerTextWithoutItsEndShowsUpToTheColumnOnly) {
  // A damaged table update: the 256-byte text column full, its last bytes
  // the start of a three-byte character, and no terminator.
  const std::string marker(255, 'x');
  std::string bytes, error;
  ASSERT_TRUE(tablepack::PackTable(tablepack::TableIndexOf("vireo_share_client"),
                                   {{"101", "0", "1", "0", "1", marker, "0"}}, bytes, error))
      << error;
  const size_t at = bytes.find(marker);
  ASSERT_NE(at, std::string::npos);
  for (const std::string& tail : {std::string("y"), std::string("\xE2\x82")}) {
    std::string damaged = bytes;
    damaged.replace(at + 256 - tail.size(), tail.size(), tail);
    SetTableBytes("vireo_share_client", damaged);
    ASSERT_TRUE(log_->OpenShareBoard(kResult, &handler_, -1));
    const std::wstring shown = Board()->LabelTitle->Text;
    EXPECT_LE(shown.size(), 256u);
    EXPECT_GE(shown.size(), 254u);
    EXPECT_EQ(shown.substr(0, 254), std::wstring(254, L'x'));
    EXPECT_EQ(shown.find(L'0'), std::wstring::npos) << "nothing of the next column";
    log_->EndShare();
    Board()->Close();
  }
}

// [SECTION] Targets, buttons and answers

TEST_F(ShareTest, TheTargetButtonsFollowThePlatformAndWhatIsShared) {
  struct Case {
    int platform;
    bool zoneShared, sessionShared;
    uint32_t zoneState, sessionState;
    int32_t zoneText, sessionText;
  };
  const Case cases[] = {
      {1, false, false, 0, 0, 1031, 1030}, {1, true, false, 1, 0, 1031, 1030},
      {2, false, true, 2, 3, 1033, 1032},  {2, true, true, 3, 3, 1033, 1032},
  };
  ShareBoardUIImpl* board = OpenedAndShown();
  for (const Case& c : cases) {
    OnPlatform(c.platform, true);
    log_->ResetShareState(kResult);
    if (c.zoneShared) Succeeded(kResult, kZone);
    if (c.sessionShared) Succeeded(kResult, kSession);
    board->RefreshButtons();
    const std::string what = std::to_string(c.platform) + " " + std::to_string(c.zoneShared) +
                             std::to_string(c.sessionShared);
    EXPECT_EQ(board->MultiPictureZoneIcon->State, c.zoneState) << what;
    EXPECT_EQ(board->MultiPictureSessionIcon->State, c.sessionState) << what;
    EXPECT_EQ(board->ButtonZone->Enable, !c.zoneShared) << what;
    EXPECT_EQ(board->ButtonSession->Enable, !c.sessionShared) << what;
    EXPECT_EQ(board->LabelZone->Text, GamePlay::GameConfig::GetInstance()->GetTableTextW(c.zoneText)) << what;
    EXPECT_EQ(board->LabelSession->Text, GamePlay::GameConfig::GetInstance()->GetTableTextW(c.sessionText)) << what;
  }
  // A guest's board (opened by a test) keeps what it shows.
  OnPlatform(5, true);
  log_->ResetShareState(kResult);
  board->RefreshButtons();
  EXPECT_EQ(board->MultiPictureZoneIcon->State, 3u);
  EXPECT_FALSE(board->ButtonZone->Enable);
}

TEST_F(ShareTest, ATargetGoesOutOnceAndItsAnswerIsRecordedOnce) {
  SetConnected(true);
  ShareBoardUIImpl* board = OpenedAndShown();
  Frames(1);
  ClearRecords();
  ASSERT_TRUE(Press("ButtonZone"));
  EXPECT_EQ(Sounds(), std::vector<int>{2});
  EXPECT_EQ(ShellCount("ShareWithPhoto 101 1"), 1);
  EXPECT_EQ(sent_, (std::vector<Sent>{{355, 2, 101}}));
  EXPECT_TRUE(board->Visible) << "the board stays for the other target";

  log_->OnShareResult(0);
  log_->OnShareResult(0);
  EXPECT_TRUE(log_->IsShared(kResult, kZone));
  EXPECT_FALSE(log_->IsShared(kResult, kSession));
  EXPECT_FALSE(board->ButtonZone->Enable) << "refreshed by the answer";

  // The shared target: the click sound and nothing else.
  ClearRecords();
  shell.calls.clear();
  sent_.clear();
  Click(board->ButtonZone);
  log_->ProcessShare(kZone);
  EXPECT_EQ(Sounds(), std::vector<int>{2});
  EXPECT_EQ(ShellCount("ShareWithPhoto"), 0);
  EXPECT_TRUE(sent_.empty());

  // A failed answer for the other target records nothing and stays usable.
  Click(board->ButtonSession);
  EXPECT_EQ(ShellCount("ShareWithPhoto 101 0"), 1);
  log_->OnShareResult(2002);
  EXPECT_FALSE(log_->IsShared(kResult, kSession));
  EXPECT_TRUE(board->ButtonSession->Enable);

  // The report after the next login: one, naming the share.
  sent_.clear();
  log_->SendShareReport();
  log_->SendShareReport();
  EXPECT_EQ(sent_, (std::vector<Sent>{{433, 53, 101}}));
}

TEST_F(ShareTest, CloseEndsTheShareAndALateAnswerStillCounts) {
  SetConnected(true);
  ShareBoardUIImpl* board = OpenedAndShown();
  Frames(1);
  ASSERT_TRUE(Press("ButtonSession"));
  ClearRecords();
  ASSERT_TRUE(Press("ButtonClose"));
  EXPECT_EQ(Sounds(), std::vector<int>{2});
  EXPECT_EQ(handler_.calls.back(), "close");
  EXPECT_FALSE(board->Visible);
  EXPECT_EQ(log_->currentShareId(), 0);

  // The platform answers after the close: the share that went out counts,
  // on the hidden board too, and the report names it rather than "none".
  log_->OnShareResult(0);
  EXPECT_TRUE(log_->IsShared(kResult, kSession));
  EXPECT_FALSE(log_->IsShared(0, kSession));
  sent_.clear();
  log_->SendShareReport();
  EXPECT_EQ(sent_, (std::vector<Sent>{{433, 53, 101}}));

  // A text share's answer on the main page is no picture share's.
  log_->ShareFromMainPage(122, 0, "Come and play");
  log_->OnShareResult(0);
  EXPECT_FALSE(log_->reportPending());

  // Any answer refreshes the buttons of the hidden board.
  board->ButtonZone->SetEnabled(false);
  log_->OnShareResult(2002);
  EXPECT_TRUE(board->ButtonZone->Enable);
  // With the line down the report is dropped and not kept for later.
  SetConnected(false);
  sent_.clear();
  log_->SendShareReport();
  SetConnected(true);
  log_->SendShareReport();
  EXPECT_TRUE(sent_.empty());
  EXPECT_FALSE(log_->reportPending());
}

// [SECTION] The text share's key and link

TEST_F(ShareTest, MessageKeysAndInviteLinksByRowType) {
  SetTableRows("vireo_share_client", {{"200", "0", "1", "0", "0", "a", "0"},
                                      {"201", "1", "1", "0", "0", "a", "0"},
                                      {"202", "2", "1", "0", "0", "a", "0"},
                                      {"203", "3", "1", "0", "0", "a", "0"},
                                      {"204", "4", "1", "0", "0", "a", "0"},
                                      {"205", "5", "1", "0", "0", "a", "0"}});
  std::memcpy(game->openId, "open-7", 7);
  struct Case {
    int shareId;
    const char* key;
    const char* tag;
  };
  const Case cases[] = {
      {199, "MSG_INVITE", "gameobj.msg_invite"},        {200, "MSG_INVITE", "gameobj.msg_invite"},
      {201, "MSG_INVITE", "gameobj.msg_invite"},        {202, "MSG_friend_exceed", "gameobj.msg_show"},
      {203, "MSG_heart_send", "gameobj.msg_heart"},     {204, "MSG_INVITE", "gameobj.msg_ pvp"},
      {205, "MSG_friend_exceed", "gameobj.msg_exceed"},
  };
  const std::string base = Text(1493);
  ASSERT_FALSE(base.empty()) << "the shipped table has a base";
  for (const Case& c : cases) {
    EXPECT_EQ(log_->GetMessageKey(c.shareId), c.key) << c.shareId;
    EXPECT_EQ(log_->BuildInviteLink(c.shareId),
              base + "pf=invite&plat=lumo&appid=lumo-app&from=iphonelumo&senderOpenid=open-7&ADTAG=" + c.tag)
        << c.shareId;
  }
  // Without text 1493 the built-in jump page; a long query is cut at its
  // buffer.
  SetTableRows("vireo_txt_client", {{"1062", "OK"}});
  shell.lumoAppId = std::string(600, 'a');
  const std::string link = log_->BuildInviteLink(200);
  ASSERT_EQ(link.rfind(ShareLog::kDefaultInviteBase, 0), 0u) << link;
  EXPECT_EQ(link.size(), std::string(ShareLog::kDefaultInviteBase).size() + 511);
}

}  // namespace

// The result screens' reach into the features above them, over the shipped
// links: the share log's records and its board's callbacks, the share,
// level-up and rank-change stages the result stage hands over to (and their
// way back), the rank list's return stage, and the role picture loader.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/share_handler.h"
#include "bootstrap/game_wiring.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "fakes/fake_platform_downloader.h"
#include "gameplay/play/play_context.h"
#include "ranks/rank_change_stage.h"
#include "ranks/rank_change_ui.h"
#include "screens/level_up_stage.h"
#include "social/role_data_manager.h"
#include "social/role_detail_info.h"
#include "social/role_picture_loader.h"
#include "social/share_log.h"
#include "social/summarize_share_stage.h"
#include "social/summarize_share_ui.h"
#include "support/screen_test.h"
#include "ui/label.h"
#include "ui/tween.h"

namespace {

namespace StageId = GamePlay::StageId;
using GamePlay::CurrentResultLinks;

constexpr int kResultShare = 101;

class Handler : public GamePlay::IShareHandler {
 public:
  void OnShareBoardOpen() override { calls.push_back("open"); }
  void OnShareBoardShown() override { calls.push_back("shown"); }
  void OnShareBoardClose() override { calls.push_back("close"); }
  std::vector<std::string> calls;
};

class ResultLinksTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    if (IsSkipped()) return;
    GamePlay::InstallResultLinks();
    GamePlay::GameConfig::GetInstance()->LoadAll();
    ShareLog::GetInstance()->Clear();
    SetTableRows("vireo_share_client", {{"101", "1", "1", "0", "1", "My result", "0"},
                                        {"122", "1", "1", "0", "0", "Come and play", "0"}});
    auto* downloads = GamePlay::DownloadManager::GetInstance();
    downloads->ResetForTesting();
    downloads->SetPlatformForTesting(&downloads_);
    AddStage(StageId::kSummarize);
    AddStage(StageId::kGame);
    levelUp_ = new GamePlay::LevelUpStage(game.get());
    game->AddStage(levelUp_);
    rankChange_ = new GamePlay::RankChangeStage(game.get());
    game->AddStage(rankChange_);
    share_ = new GamePlay::SummarizeShareStage(game.get());
    game->AddStage(share_);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      ShareLog::GetInstance()->Clear();
      ShareLog::GetInstance()->EndShare();
      GamePlay::SetResultLinks(nullptr);
      GamePlay::DownloadManager::GetInstance()->ResetForTesting();
      GamePlay::DownloadManager::GetInstance()->SetPlatformForTesting(nullptr);
    }
    lbtest::ScreenTest::TearDown();
  }
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string RolePicturePath(const std::string& name) { return "Library/Caches/res/icon/role/" + name; }
  int Current() const { return game->GetCurrentStageId(); }

  lbtest::FakePlatformDownloader downloads_;
  GamePlay::LevelUpStage* levelUp_ = nullptr;
  GamePlay::RankChangeStage* rankChange_ = nullptr;
  GamePlay::SummarizeShareStage* share_ = nullptr;
};

// [SECTION] The share log

TEST_F(ResultLinksTest, ShareRecordsDecideWhetherTheResultMayBeSharedAgain) {
  ShareLog* log = ShareLog::GetInstance();
  EXPECT_TRUE(CurrentResultLinks().CanShare(kResultShare)) << "never shared";
  EXPECT_FALSE(CurrentResultLinks().CanShare(130)) << "no row";
  EXPECT_FALSE(log->IsShared(kResultShare, 1));
  log->ResetShareState(kResultShare);  // no record: nothing happens
  EXPECT_TRUE(log->CanShare(kResultShare));

  shell.installed.insert(2);
  Handler h;
  EXPECT_TRUE(log->OpenShareBoard(kResultShare, &h, 1));
  EXPECT_EQ(h.calls, std::vector<std::string>{"open"}) << "the board is up";
  EXPECT_EQ(log->currentShareId(), kResultShare);
  log->EndShare();
  EXPECT_EQ(h.calls, (std::vector<std::string>{"open", "close"}));

  struct Case {
    int target;
    int result;
    bool zone, session, canShare;
  };
  // The board keeps a share running while the platform answers; without
  // it the test sets the running share.
  const Case cases[] = {
      {1, 5, false, false, true},  // a failed share records nothing
      {1, 0, true, false, true},   // the zone only: may still go to the session
      {0, 0, true, true, false},   // both: no more until a new result
  };
  for (const Case& c : cases) {
    log->SetRunningShareForTesting(kResultShare, c.target);
    log->OnShareResult(c.result);
    EXPECT_EQ(log->IsShared(kResultShare, 1), c.zone) << c.target << "/" << c.result;
    EXPECT_EQ(log->IsShared(kResultShare, 0), c.session) << c.target << "/" << c.result;
    EXPECT_EQ(CurrentResultLinks().CanShare(kResultShare), c.canShare) << c.target << "/" << c.result;
  }
  EXPECT_TRUE(CurrentResultLinks().CanShare(122)) << "other ids keep their own records";
  CurrentResultLinks().ResetShareState(kResultShare);
  EXPECT_TRUE(CurrentResultLinks().CanShare(kResultShare)) << "a new result may be shared again";

  // Sharing switched off for every id.
  SetTableRows("vireo_SysParam_client", {{"201", "1"}});
  EXPECT_FALSE(CurrentResultLinks().CanShare(kResultShare));
  EXPECT_FALSE(CurrentResultLinks().CanShare(122));
}

TEST_F(ResultLinksTest, ARefusedShareOpensNoBoard) {
  ShareLog* log = ShareLog::GetInstance();
  struct Case {
    int platform;
    bool installed;
    int shareId;
    std::string alert;  // the refusal text's id; empty: none
  };
  const Case cases[] = {
      {5, true, kResultShare, "1700"},  // guests never share
      {2, false, kResultShare, "1489"},
      {1, false, kResultShare, "1490"},
      {2, true, 130, ""},  // no row: nothing at all
  };
  for (const Case& c : cases) {
    services.loginPlatform = c.platform;
    game->loginPlatform = c.platform;
    shell.installed.clear();
    if (c.installed) shell.installed.insert(c.platform);
    alerts.shown.clear();
    Handler h;
    log->OpenShareBoard(c.shareId, &h, -1);
    EXPECT_TRUE(h.calls.empty()) << c.platform;
    ASSERT_EQ(alerts.shown.size(), c.alert.empty() ? 0u : 1u) << c.platform;
    if (c.alert.empty()) continue;
    const std::string text = GamePlay::GameConfig::GetInstance()->GetTableText(std::stoi(c.alert));
    EXPECT_NE(alerts.shown[0].find(text), std::string::npos) << alerts.shown[0];
  }
}

// [SECTION] The stages the result hands over to

TEST_F(ResultLinksTest, TheLevelUpStageTakesTheValuesAndGoesBackToTheResult) {
  AddStage(StageId::kMainPage);
  game->ChangeStage(StageId::kSummarize);
  const uint16_t values[5] = {12, 0xFFFF, 30, 4, 250};
  game->ChangeStage(StageId::kLevelUp);
  CurrentResultLinks().ShowLevelUp(StageId::kSummarize, values);
  ASSERT_EQ(GamePlay::LevelUpStage::GetInstance(), levelUp_);
  EXPECT_EQ(levelUp_->nextStage(), StageId::kSummarize);
  EXPECT_EQ(levelUp_->values().level, 12);
  EXPECT_EQ(levelUp_->values().signedAmount, -1) << "the second value is signed";
  EXPECT_EQ(levelUp_->values().songId, 4);
  EXPECT_EQ(levelUp_->values().rate, 250);
  // The popup waits for its continue button.
  for (int i = 0; i < 5; ++i) levelUp_->Update(16);
  EXPECT_EQ(Current(), StageId::kLevelUp);
  Frames(1);
  ASSERT_TRUE(Press("btnShare"));
  EXPECT_EQ(Current(), StageId::kSummarize);
  EXPECT_EQ(game->GetPreviousStageId(), StageId::kLevelUp);

  // Entered without a caller's word (the next stage is cleared on entry),
  // continue goes on to the main page rather than a stale stage.
  game->ChangeStage(StageId::kLevelUp);
  EXPECT_EQ(levelUp_->nextStage(), 0);
  Frames(1);
  ASSERT_TRUE(Press("btnShare"));
  EXPECT_EQ(Current(), StageId::kMainPage);
}

TEST_F(ResultLinksTest, TheResultLinkFillsTheRankChangePopupOnceItExists) {
  SongRankChangeNotify notice;
  notice.rankPosition = 3;
  notice.flag5 = 1;
  CurrentResultLinks().ShowSongRankChange(&notice, StageId::kSummarize);
  EXPECT_EQ(rankChange_->popup(), nullptr) << "never entered: nothing to fill";
  game->ChangeStage(StageId::kSummarize);
  game->ChangeStage(StageId::kRankChange);
  CurrentResultLinks().ShowSongRankChange(&notice, StageId::kSummarize);
  ASSERT_NE(rankChange_->popup(), nullptr);
  EXPECT_EQ(rankChange_->popup()->kind(), RankChangeImpl::kKindSong);
  EXPECT_EQ(rankChange_->popup()->returnStage(), StageId::kSummarize);
  rankChange_->Update(16);
  EXPECT_EQ(Current(), StageId::kRankChange) << "the popup waits for its close button";
}

TEST_F(ResultLinksTest, TheShareStageTakesTheResultAndComesBackWhenTheBoardCloses) {
  for (bool installed : {true, false}) {
    shell.installed.clear();
    if (installed) shell.installed.insert(2);
    game->ChangeStage(StageId::kSummarize);
    game->ChangeStage(StageId::kSummarizeShare);
    CurrentResultLinks().OpenShare(123456, 6, true);
    ASSERT_NE(share_->screen(), nullptr);
    EXPECT_TRUE(share_->screen()->PictureEvaluation[5]->Visible) << "grade 6";
    EXPECT_TRUE(share_->screen()->PictureNewRecord->Visible);
    EXPECT_EQ(Current(), StageId::kSummarizeShare) << "the way back runs with the next frame";
    share_->Update(16);
    if (installed) {
      EXPECT_EQ(Current(), StageId::kSummarizeShare) << "the board is up";
      // Its close button comes once the picture is taken.
      for (int i = 0; i < 8; ++i) ShareLog::GetInstance()->Update(16);
      Frames(1);
      ASSERT_TRUE(Press("ButtonClose"));
      share_->Update(16);
    }
    EXPECT_EQ(Current(), StageId::kSummarize) << (installed ? "closed board" : "refused share");
  }
}

// [SECTION] Role pictures

TEST_F(ResultLinksTest, RolePicturesByNameFromTheCachesOrDownloaded) {
  auto* manager = GamePlay::DownloadManager::GetInstance();
  const std::string base = GamePlay::GameConfig::GetInstance()->GetSongResUrl();
  MYUI::Picture picture, owner;
  picture.SetVisible(true);

  // Without roles the result's role picture is hidden and nothing fetched.
  CurrentResultLinks().ShowRolePicture(&picture);
  EXPECT_FALSE(picture.Visible);
  manager->Update();
  EXPECT_TRUE(downloads_.log.empty());

  // The current role's large picture, once there is one.
  auto current = std::make_shared<GamePlay::RoleDetailInfo>();
  current->RoleId = 3;
  current->PictureId = 12;
  GamePlay::RoleDataManager::GetInstance()->SetRolesForTesting({current}, 3);
  CurrentResultLinks().ShowRolePicture(&picture);
  GamePlay::RoleDataManager::GetInstance()->ResetForTesting();
  manager->Update();
  ASSERT_EQ(downloads_.log.size(), 1u);
  EXPECT_EQ(downloads_.log[0], "start res/icon/role/12_hd.png " + base + "icon/role/12_hd.png");
  EXPECT_FALSE(picture.Visible) << "hidden until it is here";

  std::unique_ptr<RolePictureLoader> loader(RolePictureLoader::Construct());
  GamePlay::RoleDetailInfo role;
  role.PictureId = 7;
  role.Unopened = true;
  struct Case {
    const char* what;
    bool withOwner;
    std::string file;
  };
  for (const Case& c : {Case{"unopened", false, "7_hd_unopen.png"}, Case{"with owner", true, "7_hd.png"}}) {
    downloads_.log.clear();
    manager->ResetForTesting();
    manager->SetPlatformForTesting(&downloads_);
    picture.SetVisible(true);
    owner.SetVisible(false);
    if (c.withOwner) loader->SetRolePictureWithOwner(&picture, &owner, &role);
    else loader->SetRolePicture(&picture, &role);
    manager->Update();
    ASSERT_EQ(downloads_.log.size(), 1u) << c.what;
    EXPECT_EQ(downloads_.log[0], "start res/icon/role/" + c.file + " " + base + "icon/role/" + c.file) << c.what;
    EXPECT_FALSE(picture.Visible) << c.what;
    EXPECT_EQ(owner.Visible, c.withOwner) << "the owner stands in while the picture is missing";
  }

  // A second picture asked for while the first is on its way: only the
  // second is ever shown, and a file that does not decode shows nothing
  // and fetches nothing more.
  loader->SetPictureById(&picture, 8, "head", "RoleHead");
  data_.Write(RolePicturePath("7_hd.png"), Bytes(std::string(LANEBEAT_BINARY_DIR) +
                                                  "/server/http/res/song/first_light/first_light_title_ipad.jpg"));
  loader->OnFinish("7_hd.png");
  EXPECT_FALSE(picture.Visible) << "an earlier picture's download";
  data_.Write(RolePicturePath("8_head.png"), "not a picture");
  downloads_.log.clear();
  loader->OnFinish("8_head.png");
  manager->Update();
  EXPECT_FALSE(picture.Visible);
  EXPECT_TRUE(downloads_.log.empty()) << "no second download";

  // JPEG bytes under ".png" decode by content.
  data_.Write(RolePicturePath("8_head.png"), Bytes(std::string(LANEBEAT_BINARY_DIR) +
                                                    "/server/http/res/song/first_light/first_light_title_ipad.jpg"));
  loader->OnFinish("8_head.png");
  EXPECT_TRUE(picture.Visible);
  EXPECT_FALSE(picture.BackImageA.IsEmpty());

  // Owner mode: the arrived picture replaces the owner and fades in from
  // 0.01 over 1.5 s.
  picture.SetVisible(false);
  owner.SetVisible(true);
  GamePlay::RoleDetailInfo owned;
  owned.PictureId = 8;
  data_.Write(RolePicturePath("8_hd.png"), Bytes(std::string(LANEBEAT_BINARY_DIR) +
                                                  "/server/http/res/song/first_light/first_light_title_ipad.jpg"));
  std::unique_ptr<RolePictureLoader> fading(RolePictureLoader::Construct());
  fading->SetRolePictureWithOwner(&picture, &owner, &owned);
  fading->OnFinish("8_hd.png");
  EXPECT_TRUE(picture.Visible);
  EXPECT_FALSE(owner.Visible);
  EXPECT_FLOAT_EQ(picture.Alpha, 0.01f);
  for (int ms = 0; ms < 1400; ms += 100) TweenManager::GetInstance()->Update(100);
  EXPECT_LT(picture.Alpha, 1.0f);
  for (int ms = 1400; ms < 1600; ms += 100) TweenManager::GetInstance()->Update(100);
  EXPECT_FLOAT_EQ(picture.Alpha, 1.0f);
  fading->Reset();

  // After a reset a late download reaches no control.
  picture.SetVisible(false);
  loader->Reset();
  loader->OnFinish("8_head.png");
  EXPECT_FALSE(picture.Visible);

  // A folder word that is not one path component names no file.
  downloads_.log.clear();
  picture.SetVisible(true);
  loader->SetPictureById(&picture, 9, "../../x", "RoleHD");
  manager->Update();
  EXPECT_FALSE(picture.Visible);
  EXPECT_TRUE(downloads_.log.empty());
  // A null role hides the control and fetches nothing.
  picture.SetVisible(true);
  loader->SetRolePicture(&picture, nullptr);
  manager->Update();
  EXPECT_FALSE(picture.Visible);
  EXPECT_TRUE(downloads_.log.empty());
}

// A screen closed while its picture downloads: the download's end touches
// no freed control, and a control made later, even at the same address,
// gets a loader of its own.
TEST_F(ResultLinksTest, ARolePictureFreedWhileItsDownloadRunsIsLeftAlone) {
  auto* gone = new MYUI::Picture();
  auto* owner = new MYUI::Picture();
  RolePictureLoader* loader = RolePictureLoader::ForPicture(gone);
  EXPECT_EQ(RolePictureLoader::ForPicture(gone), loader);
  GamePlay::RoleDetailInfo role;
  role.PictureId = 10;
  loader->SetRolePictureWithOwner(gone, owner, &role);
  GamePlay::DownloadManager::GetInstance()->Update();
  delete gone;
  delete owner;
  data_.Write(RolePicturePath("10_hd.png"), Bytes(std::string(LANEBEAT_BINARY_DIR) +
                                                   "/server/http/res/song/first_light/first_light_title_ipad.jpg"));
  loader->OnFinish("10_hd.png");
  EXPECT_EQ(loader->pictureId(), 0) << "the loader lets go of the freed control";

  auto* later = new MYUI::Picture();
  EXPECT_NE(RolePictureLoader::ForPicture(later), loader);
  delete later;
}

}  // namespace

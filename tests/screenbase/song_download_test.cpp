// The song download popup through its real layout, art and touches, the
// download manager on a fake platform downloader: counts, progress, the
// end of the run (failures counted), mobile data, a lost network, stopping
// without touching other screens' downloads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "fakes/fake_platform_downloader.h"
#include "platform/text_format.h"
#include "screenbase/song_download.h"
#include "support/screen_test.h"
#include "ui/button.h"
#include "ui/progress_bar.h"

namespace {

using namespace GamePlay;
using lbtest::Near;

// Ten songs from the PaPa selection (the catalogue left empty).
class TenSongs : public SongDownloadPaPaView {
 public:
  std::vector<std::string> GetPaPaSongResNames() const override {
    std::vector<std::string> names;
    for (int i = 1; i <= 10; ++i) names.push_back("song" + std::to_string(i));
    return names;
  }
};

struct Alert {
  std::string message;
  std::vector<std::string> buttons;
  // Whole lists of alerts are compared with this, so a check fails on an extra or missing alert as
  // well as on a wrong text.
  bool operator==(const Alert&) const = default;
};
class RecordingAlerts : public AlertPresenter {
 public:
  void ShowAlert(const std::string&, const std::string& message, const std::vector<std::string>& buttons) override {
    shown.push_back({message, buttons});
  }
  std::vector<Alert> shown;
};

class SongDownloadTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    // The base SetUp may skip the test; the steps below are then left out, and TearDown undoes
    // them under the same condition while calling the base in either case.
    if (IsSkipped()) return;
    // Addresses: the shipped configuration and the local server's settings.
    config_->LoadAll();
    config_->ReadGameInfo(std::string(LANEBEAT_BINARY_DIR) + "/server/http/config/GameCfg.xml");
    SongCatalog::GetInstance()->ResetForTesting();
    SetSongDownloadPaPaView(&songs_);
    SongDownload::GetInstance()->RebuildForTesting();
    manager_->SetPlatformForTesting(&platform_);
    manager_->ResetForTesting();
    NativeAlert::ResetForTesting();
    SetAlertPresenter(&alerts_);
    config_->info.DownloadNoWifi = false;
    // In these tests 1 is Wi-Fi, 2 is mobile data and 0 is no network.
    services.reachability = 1;
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // The setters were given pointers to songs_, alerts_ and platform_, members that die with
      // this fixture, so each pointer is cleared before the next test.
      SetAlertPresenter(nullptr);
      NativeAlert::ResetForTesting();
      manager_->ResetForTesting();
      manager_->SetPlatformForTesting(nullptr);
      SetSongDownloadPaPaView(nullptr);
      SongDownload::GetInstance()->RebuildForTesting();
      config_->info.DownloadNoWifi = false;
    }
    lbtest::ScreenTest::TearDown();
  }

  // Songs 1..n stored in the caches.
  void Store(int from, int to) {
    for (int i = from; i <= to; ++i) {
      const std::string name = "song" + std::to_string(i);
      data_.Write("Library/Caches/res/song/" + name + "/" + name + ".mp3", "ID3");
    }
  }
  void Show() {
    SongDownloadProp::GetInstance()->ShowProgress();
    Frames(2);
  }
  SongDownloadUIImpl* Popup() { return SongDownloadProp::GetInstance()->GetPopup(); }
  std::string Text(int id) { return config_->GetTableText(id); }
  std::string ExpText() { return Popup()->lblExp->GetTextA(); }
  // The running transfer ends as the platform reports it.
  void EndTransfer(bool ok) {
    // Update comes first, so that a waiting request is running and Running() names it. The name is
    // copied because the transfer it belongs to ends below. On success the file is stored before
    // OnFinished, so a handler that looks for it finds it.
    manager_->Update();
    const std::string name = manager_->Running().fileName;
    if (ok) {
      // Cuts the four characters of ".mp3": song7.mp3 is stored in the folder song7.
      const std::string song = name.substr(0, name.size() - 4);
      data_.Write("Library/Caches/res/song/" + song + "/" + name, "ID3");
      manager_->OnFinished(name.c_str());
    } else {
      manager_->OnFailed(name.c_str());
    }
    manager_->Update();
  }
  size_t Queued() const { return manager_->QueuedCount(0) + manager_->QueuedCount(1) + manager_->QueuedCount(2); }

  TenSongs songs_;
  RecordingAlerts alerts_;
  DownloadManager* manager_ = DownloadManager::GetInstance();
  GameConfig* config_ = GameConfig::GetInstance();
  lbtest::FakePlatformDownloader platform_;
};

constexpr uint32_t kFill = 0x3fc1ff, kTrack = 0x161b22;

TEST_F(SongDownloadTest, CountsProgressAndTheEndOfTheRun) {
  Store(1, 6);
  Show();
  SongDownloadUIImpl* popup = Popup();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->Visible);
  // Six of ten songs are stored: the text at rest gives the four still missing, the bar the stored
  // share, 6 / 10 = 0.6.
  EXPECT_EQ(ExpText(), lb::FormatText(Text(752), {4}));
  EXPECT_FLOAT_EQ(popup->ProgressBar1->Progress, 0.6f);
  EXPECT_EQ(popup->lblTitle->GetTextA(), Text(749));
  EXPECT_EQ(popup->Label1->GetTextA(), Text(754));
  EXPECT_EQ(popup->Label2->GetTextA(), Text(755));
  EXPECT_EQ(popup->Button1->GetTextA(), Text(750));
  EXPECT_TRUE(popup->Button1->Enable);
  Frames(2);
  SaveScreen("song_download_idle");
  // The bar: filled to 60 % of its 514 pixels, the track after it.
  const MYUI::Point bar = popup->ProgressBar1->GetScreenPosition();
  // 60 % of 514 is about 308, so 150 lies in the filled part and 450 in the track, both well away
  // from the edge between them.
  EXPECT_TRUE(Near(PixelAt(bar.x + 150, bar.y + 10), kFill, 12));
  EXPECT_TRUE(Near(PixelAt(bar.x + 450, bar.y + 10), kTrack, 12));

  ASSERT_TRUE(Press("Button1"));
  EXPECT_EQ(Sounds(), (std::vector<int>{2}));
  EXPECT_TRUE(popup->IsDownloading());
  EXPECT_TRUE(SongDownloadProp::GetInstance()->IsProgressShown());
  EXPECT_EQ(ExpText(), "6/10");
  EXPECT_EQ(popup->Button1->GetTextA(), Text(751));
  EXPECT_EQ(manager_->QueuedCount(0), 4u) << "the four missing songs, at priority 0";

  manager_->Update();
  EXPECT_EQ(platform_.log.back(), "start res/song/song7/song7.mp3 http://127.0.0.1:39102/res/song/song7/song7.mp3");
  // The response announces 1000 and 300 have arrived, which gives the 30% of the current song; the
  // count stays at 6 until that song is finished.
  manager_->OnResponse(1000);
  manager_->OnProgress(300);
  EXPECT_EQ(ExpText(), "6/10 songs, this song 30%") << "stored songs and the current song's share, told apart";
  Frames(2);
  SaveScreen("song_download_running");

  // song7 is already running, so its end is reported directly; the loop below then ends song8,
  // song9 and song10.
  manager_->OnFinished("song7.mp3");
  manager_->Update();
  EXPECT_EQ(ExpText(), "7/10");
  EXPECT_FLOAT_EQ(popup->ProgressBar1->Progress, 0.7f);
  for (int i = 0; i < 3; ++i) EndTransfer(true);
  EXPECT_FALSE(popup->IsDownloading());
  EXPECT_EQ(alerts_.shown, (std::vector<Alert>{{Text(757), {Text(1062)}}}));
  // Back at rest with everything stored.
  EXPECT_EQ(ExpText(), "10/10");
  EXPECT_FALSE(popup->Button1->Enable);
}

TEST_F(SongDownloadTest, EverySongStoredLeavesNothingToStart) {
  Store(1, 10);
  Show();
  SongDownloadUIImpl* popup = Popup();
  EXPECT_EQ(ExpText(), "10/10");
  EXPECT_FLOAT_EQ(popup->ProgressBar1->Progress, 1.0f);
  EXPECT_EQ(popup->Label1->GetTextA(), Text(753));
  EXPECT_EQ(popup->Label2->GetTextA(), "");
  EXPECT_FALSE(popup->Button1->Enable);
  EXPECT_FALSE(popup->Button1->CanPress);
  // The result of Press is not checked: what counts is that touching the disabled button starts no
  // run and queues nothing.
  Press("Button1");
  EXPECT_FALSE(popup->IsDownloading());
  EXPECT_EQ(Queued(), 0u);
}

TEST_F(SongDownloadTest, FailedSongsAreCountedAndTheRunEnds) {
  Store(1, 7);
  Show();
  ASSERT_TRUE(Press("Button1"));
  // Songs 8, 9 and 10 are missing, yet four transfers end: song8 succeeds, song9 fails, is tried
  // again before song10 and fails for good, then song10 succeeds. Two stored and one failed make
  // three, and the run is over.
  EndTransfer(true);
  EndTransfer(false);  // song9: tried again a frame later
  EndTransfer(false);
  EndTransfer(true);
  SongDownloadUIImpl* popup = Popup();
  EXPECT_FALSE(popup->IsDownloading()) << "stored and failed songs make the three missing ones";
  EXPECT_EQ(alerts_.shown, (std::vector<Alert>{{lb::FormatText(Text(748), {1}), {Text(1062)}}}));
  EXPECT_EQ(ExpText(), lb::FormatText(Text(752), {1}));
  EXPECT_TRUE(popup->Button1->Enable) << "the failed song can be fetched again";

  // The next start queues only the song still missing.
  alerts_.shown.clear();
  ASSERT_TRUE(Press("Button1"));
  EXPECT_EQ(manager_->QueuedCount(0), 1u);
  EndTransfer(true);
  // The message for a complete run: the failure counted in the first run is not carried into this
  // one.
  EXPECT_EQ(alerts_.shown, (std::vector<Alert>{{Text(757), {Text(1062)}}}));
}

TEST_F(SongDownloadTest, MobileDataIsRefusedOrAskedFirst) {
  Store(1, 6);
  Show();
  SongDownloadUIImpl* popup = Popup();
  // Set without posting an event, so the refusal below comes from the check made when the button
  // is pressed.
  services.reachability = 2;
  ASSERT_TRUE(Press("Button1"));
  EXPECT_EQ(alerts_.shown, (std::vector<Alert>{{Text(760), {Text(1062)}}}));
  EXPECT_FALSE(popup->IsDownloading());
  EXPECT_EQ(Queued(), 0u);

  // Allowed over mobile data: asked, and started only when confirmed.
  config_->info.DownloadNoWifi = true;
  alerts_.shown.clear();
  ASSERT_TRUE(Press("Button1"));
  EXPECT_EQ(alerts_.shown, (std::vector<Alert>{{Text(758), {Text(88), Text(87)}}}));
  // Buttons are numbered in the order listed, so 0 is the first text and 1 the second.
  NativeAlert::OnMsgBoxClick(0);  // cancel
  Frames(1);
  EXPECT_FALSE(popup->IsDownloading());
  ASSERT_TRUE(Press("Button1"));
  NativeAlert::OnMsgBoxClick(1);  // confirm
  Frames(1);
  EXPECT_TRUE(popup->IsDownloading());
  EXPECT_EQ(Queued(), 4u);
  EXPECT_EQ(game->currentAlertId, 0);
}

TEST_F(SongDownloadTest, NetworkChangesStopTheRunAndOtherDownloadsGoOn) {
  struct Other : DownResultHandler {
    void OnFinish(const std::string&) override {}
  } other;
  Store(1, 6);
  Show();
  SongDownloadUIImpl* popup = Popup();
  // Wi-Fi to mobile data, mobile data refused: stopped, told. Another
  // screen's cover waits at priority 0 behind the running song.
  ASSERT_TRUE(Press("Button1"));
  // Update starts song7 and leaves songs 8 to 10 in queue 0; the cover joins them as the fourth.
  // Stopping has to remove the three songs and leave the cover, hence the count of 1 below.
  manager_->Update();
  manager_->AddRequest("http://127.0.0.1:1/c.jpg", "c.png", "res/song/c", &other, 0, 2, 0, 0);
  services.reachability = 2;
  // The new state is in place before the event is posted, because the event says only that
  // something changed and the popup has to read what.
  EventManager::GetInstance()->PostEvent(GameEvent::kReachabilityChanged);
  Frames(1);
  EXPECT_FALSE(popup->IsDownloading());
  EXPECT_EQ(alerts_.shown.back(), (Alert{Text(761), {Text(1062)}}));
  EXPECT_EQ(platform_.log.back(), "stop");
  EXPECT_EQ(manager_->QueuedCount(0), 1u) << "the other screen's request stays";
  EXPECT_EQ(ExpText(), lb::FormatText(Text(752), {4}));

  // Mobile data allowed: asked to go on; confirming starts again.
  config_->info.DownloadNoWifi = true;
  services.reachability = 1;
  ASSERT_TRUE(Press("Button1"));
  services.reachability = 2;
  EventManager::GetInstance()->PostEvent(GameEvent::kReachabilityChanged);
  Frames(1);
  // The run is stopped before the question is answered, so no song is fetched over mobile data in
  // the meantime; confirming starts a new run.
  EXPECT_FALSE(popup->IsDownloading());
  EXPECT_EQ(alerts_.shown.back(), (Alert{Text(759), {Text(88), Text(87)}}));
  NativeAlert::OnMsgBoxClick(1);
  Frames(1);
  EXPECT_TRUE(popup->IsDownloading());

  // The network lost: stopped, told.
  services.reachability = 0;
  EventManager::GetInstance()->PostEvent(GameEvent::kReachabilityChanged);
  Frames(1);
  EXPECT_FALSE(popup->IsDownloading());
  EXPECT_EQ(alerts_.shown.back(), (Alert{Text(762), {Text(1062)}}));
  // Again the other screen's cover: three runs have been started and stopped around it.
  EXPECT_EQ(manager_->QueuedCount(0), 1u);
}

TEST_F(SongDownloadTest, ClosingWhileRunningAsksFirst) {
  Store(1, 6);
  Show();
  SongDownloadUIImpl* popup = Popup();
  ASSERT_TRUE(Press("Button1"));
  ASSERT_TRUE(Press("btnClose"));
  // Closing during a run only asks at first; the run and the popup are left alone until the
  // answer. Cancel keeps both, confirm stops the run, empties the queue and hides the popup.
  EXPECT_EQ(alerts_.shown.back(), (Alert{Text(756), {Text(77), Text(76)}}));
  EXPECT_TRUE(popup->Visible);
  NativeAlert::OnMsgBoxClick(0);
  Frames(1);
  EXPECT_TRUE(popup->IsDownloading()) << "cancelled: the run goes on";
  ASSERT_TRUE(Press("btnClose"));
  NativeAlert::OnMsgBoxClick(1);
  Frames(1);
  EXPECT_FALSE(popup->IsDownloading());
  EXPECT_FALSE(popup->Visible);
  EXPECT_EQ(Queued(), 0u);

  // Shown again: counted afresh, at rest.
  Show();
  EXPECT_TRUE(popup->Visible);
  // The same popup object is shown again, so text and button must be set back from the running
  // state; the four songs are missing as before.
  EXPECT_EQ(ExpText(), lb::FormatText(Text(752), {4}));
  EXPECT_EQ(popup->Button1->GetTextA(), Text(750));
}

TEST_F(SongDownloadTest, TheApplicationGoingInactiveStopsTheRun) {
  Store(1, 6);
  Show();
  ASSERT_TRUE(Press("Button1"));
  // CloseProgress stops the run and clears its requests but, unlike a confirmed btnClose, leaves
  // the popup open with its button back at the start text.
  SongDownloadProp::GetInstance()->CloseProgress();
  EXPECT_FALSE(Popup()->IsDownloading());
  EXPECT_TRUE(Popup()->Visible);
  EXPECT_EQ(Queued(), 0u);
  EXPECT_EQ(Popup()->Button1->GetTextA(), Text(750));
}

}  // namespace

// The player data helper's waiting pictures: one request per control and
// player, batches of head addresses asked while logged in, pictures on disk
// shown at once, cancelled panels, and the head address answer.
#include <gtest/gtest.h>

#include <fstream>

#include "data/download_file.h"
#include "data/download_manager.h"
#include "fakes/recording_presenter.h"
#include "net/protocol/bodies_116_160.h"
#include "support/screen_test.h"

namespace {

using GamePlay::PicDownload;
using GamePlay::PlayerDataHelper;

// Checks how the helper keeps a list of pictures waiting for a player's head or title, asks the
// server for addresses in batches and hands each address to the waiting files. Tests add requests
// for pictures under a panel, then send, cancel or answer them and look at Pending(). The fixture
// watches outgoing messages and keeps the ids of each head request in asked, one inner list per
// message. The helper, the download manager and the message manager are singletons, so their state
// is reset around each test.
class HelperTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (IsSkipped()) return;
    helper = PlayerDataHelper::GetInstance();
    helper->ClearPending();
    GamePlay::DownloadManager::GetInstance()->ResetForTesting();
    // Head requests are sent only while logged in, so without this the asked list would stay
    // empty.
    manager()->m_bLoggedIn = true;
    // The observer is shown other messages too; the Body check lets through only head requests.
    manager()->SetSendObserver([this](const MessageRecord& r) {
      if (const auto* b = r.Body<FetchHeadUrlRequest>()) {
        std::vector<std::string> ids;
        for (const OpenIdInfo& p : b->players) ids.push_back(p.openId);
        asked.push_back(ids);
        // The count is a separate field of the message and must agree with the list it describes.
        EXPECT_EQ(b->playerCount, b->players.size());
      }
    });
    panel = new MYUI::Panel();
    manager_->AddChild(panel, 1);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // Requests point at controls, so they are dropped before the base fixture takes the screen
      // down.
      helper->ClearPending();
      GamePlay::DownloadManager::GetInstance()->ResetForTesting();
      manager()->m_bLoggedIn = false;
    }
    ScreenTest::TearDown();
  }
  static GamePlay::MessageManager* manager() { return GamePlay::MessageManager::GetInstance(); }
  MYUI::Picture* NewPicture(MYUI::Control* parent = nullptr) {
    auto* p = new MYUI::Picture();
    (parent ? parent : panel)->AddChild(p, 1);
    return p;
  }
  // Tests compare frame pointers, which works because looking up the same picture again gives the
  // same frame.
  static const SpriteKFrameIns* DefaultHead() {
    return MYUI::ImageRef::FromPicture(PlayerDataHelper::kDefaultHead).frame;
  }
  std::vector<size_t> AskedCounts() const {
    std::vector<size_t> n;
    for (const auto& ids : asked) n.push_back(ids.size());
    return n;
  }

  PlayerDataHelper* helper = nullptr;
  MYUI::Panel* panel = nullptr;
  std::vector<std::vector<std::string>> asked;
};

// A return of 0 means the picture still waits and shows the default head; 1 means it was shown
// from disk.
TEST_F(HelperTest, OneRequestPerControlAndPlayerShowingTheDefaultHead) {
  MYUI::Picture* pic = NewPicture();
  EXPECT_EQ(helper->SetHeadPicture("P1", pic, 0), 0);
  EXPECT_EQ(helper->SetHeadPicture("P1", pic, 0), 0);
  EXPECT_EQ(helper->Pending().size(), 1u);
  ASSERT_NE(DefaultHead(), nullptr) << "ui/nricon.png is in the bundle";
  EXPECT_EQ(pic->BackImageA.frame, DefaultHead());
  helper->SetHeadPicture("P2", pic, 0);
  helper->SetHeadPicture("P1", NewPicture(), 0);
  EXPECT_EQ(helper->Pending().size(), 3u) << "another player or another control is another request";
  // A null control is refused even with requestNow set: it returns 0 and sends nothing.
  EXPECT_EQ(helper->SetHeadPicture("P1", nullptr, 1), 0);
  EXPECT_TRUE(asked.empty()) << "nothing asked without requestNow";
}

TEST_F(HelperTest, HeadsAreAskedTwentyAtATimeWhileLoggedIn) {
  helper->RequestPendingHeads();
  EXPECT_EQ(AskedCounts(), (std::vector<size_t>{0})) << "asked once even with none waiting";
  asked.clear();
  for (int i = 0; i < 45; ++i) helper->SetHeadPicture("P" + std::to_string(i), NewPicture(), 0);
  helper->RequestPendingHeads();
  // 45 waiting players make messages of 20, 20 and 5. The order of adding is kept, so P0 opens the
  // first and P44 closes the last.
  EXPECT_EQ(AskedCounts(), (std::vector<size_t>{20, 20, 5}));
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].front(), "P0");
  EXPECT_EQ(asked[2].back(), "P44");

  asked.clear();
  manager()->m_bLoggedIn = false;
  helper->RequestPendingHeads();
  EXPECT_TRUE(asked.empty()) << "logged out: nothing asked";
  // Asking does not use up a request either: all 45 are still there after the logged-in round
  // above.
  EXPECT_EQ(helper->Pending().size(), 45u) << "the requests wait for the next time";
}

TEST_F(HelperTest, AnIdTooLongForItsFieldIsNotAsked) {
  // 63 characters is the longest id that is asked; one more and the request is left out of the
  // message.
  const std::string longId(64, 'x'), fits(63, 'y');
  helper->SetHeadPicture(longId, NewPicture(), 0);
  helper->SetHeadPicture(fits, NewPicture(), 0);
  // Taken before the call, so the growth checked below shows that leaving an id out is logged.
  const unsigned lines = lb::LogLineCount();
  helper->RequestPendingHeads();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], (std::vector<std::string>{fits})) << "never cut to another player's id";
  EXPECT_GT(lb::LogLineCount(), lines);
}

TEST_F(HelperTest, SelfHeadWaitsForTheNextRequest) {
  const std::string self = "SELF01";
  // The id is copied without an end zero of its own; its length travels in openIdLength.
  std::memcpy(game->openId, self.data(), self.size());
  game->openIdLength = int32_t(self.size());
  MYUI::Picture* pic = NewPicture();
  EXPECT_EQ(helper->SetSelfHead(pic), 0);
  EXPECT_TRUE(asked.empty());
  helper->RequestPendingHeads();
  EXPECT_EQ(asked, (std::vector<std::vector<std::string>>{{self}}));
}

TEST_F(HelperTest, APictureOnDiskIsShownAtOnce) {
  GamePlay::DownloadFile::Profile file;
  file.SetName("P1");
  // An output stream does not create directories, so the folder has to exist before the file is
  // opened.
  lb::MakeDirs(GamePlay::DownloadFile::CachesResRoot() + "/UserIcon");
  {
    // The inner scope closes both streams, so the whole file is written out before the helper
    // reads it.
    std::ifstream in(std::string(LANEBEAT_BUNDLE_DIR) + "/ui/surviveicon.png", std::ios::binary);
    std::ofstream out(file.GetLocalPath(), std::ios::binary);
    out << in.rdbuf();
  }
  MYUI::Picture* pic = NewPicture();
  // Found on disk, the picture needs neither a waiting entry nor a message, even though requestNow
  // is 1.
  EXPECT_EQ(helper->SetHeadPicture("P1", pic, 1), 1);
  EXPECT_TRUE(helper->Pending().empty());
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(pic->BackImageA.frame, MYUI::ImageRef::FromPicture(file.GetLocalPath()).frame);
  EXPECT_NE(pic->BackImageA.frame, DefaultHead());

  // A stored file that does not decode leaves the default head.
  file.SetName("P2");
  // The unnamed stream closes at the end of the statement, so the bad content is on disk before
  // the helper looks.
  std::ofstream(file.GetLocalPath()) << "not a picture";
  MYUI::Picture* broken = NewPicture();
  EXPECT_EQ(helper->SetHeadPicture("P2", broken, 0), 0);
  EXPECT_EQ(broken->BackImageA.frame, DefaultHead());
}

TEST_F(HelperTest, CancellingAPanelDropsThePicturesInsideIt) {
  auto* row = new MYUI::Panel();
  panel->AddChild(row, 1);
  MYUI::Picture* a = NewPicture(row);
  MYUI::Picture* b = NewPicture(row);
  // Hangs beside the panel rather than under it, so cancelling the panel must spare it.
  MYUI::Picture* outside = NewPicture(manager_);
  for (MYUI::Picture* p : {a, b, outside}) helper->SetHeadPicture("P1", p, 0);
  // With the three heads this makes four requests. Cancelling a leaves three, and cancelling the
  // panel with descendants then takes b and this title, though both sit a level deeper inside row.
  helper->SetTitlePicture("7", NewPicture(row));
  helper->CancelPicture(panel, 0);
  EXPECT_EQ(helper->Pending().size(), 4u) << "without descendants only the panel's own";
  helper->CancelPicture(a, 0);
  EXPECT_EQ(helper->Pending().size(), 3u);
  helper->CancelPicture(panel, 1);
  ASSERT_EQ(helper->Pending().size(), 1u);
  EXPECT_EQ(helper->Pending()[0].GetControl(), outside);
}

TEST_F(HelperTest, TheHeadAddressAnswer) {
  lbtest::RecordingPresenter alerts;
  SetAlertPresenter(&alerts);
  MYUI::Picture* first = NewPicture();
  MYUI::Picture* second = NewPicture();
  helper->SetHeadPicture("P1", first, 0);
  helper->SetHeadPicture("P1", second, 0);
  helper->SetHeadPicture("P2", NewPicture(), 0);
  auto answer = [](uint16_t result, std::vector<std::pair<std::string, std::string>> entries) {
    FetchHeadUrlResponse r;
    r.value1 = result;
    for (const auto& [id, url] : entries) {
      HeadUrlInfo info;
      std::strncpy(info.openId, id.c_str(), sizeof info.openId - 1);
      std::strncpy(info.headUrl, url.c_str(), sizeof info.headUrl - 1);
      r.players.push_back(info);
    }
    r.playerCount = uint8_t(r.players.size());
    return Message(141, r);
  };
  // Indexes follow the order of adding: 0 and 1 are the two pictures of P1, 2 is the one of P2.
  auto addressOf = [&](size_t i) { return helper->Pending()[i].GetFile()->GetRemoteUrl(); };

  // The third entry has an http address, but no picture waits for that player, so nothing is
  // queued for it.
  Deliver(answer(0, {{"P1", "file:///etc/passwd"}, {"P2", "javascript:x"}, {"NOBODY", "http://127.0.0.1:1/x.png"}}));
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(addressOf(i), "") << "only http and https addresses are taken";
  EXPECT_EQ(GamePlay::DownloadManager::GetInstance()->QueuedCount(0), 0u);

  Deliver(answer(0, {{"P1", "http://127.0.0.1:1/head/p1.png"}}));
  EXPECT_EQ(addressOf(0), "http://127.0.0.1:1/head/p1.png");
  EXPECT_EQ(addressOf(1), "http://127.0.0.1:1/head/p1.png") << "every waiting picture of the player";
  EXPECT_EQ(addressOf(2), "");
  EXPECT_EQ(helper->Pending().size(), 3u) << "they wait for their files";
  // Both pictures of P1 lead to the same file, so a second transfer would fetch it twice.
  EXPECT_EQ(GamePlay::DownloadManager::GetInstance()->QueuedCount(0), 1u) << "one transfer for one file";

  EXPECT_TRUE(alerts.shown.empty());
  Deliver(answer(1203, {}));
  EXPECT_EQ(alerts.shown.size(), 1u) << "a result code is shown as its error text";
  EXPECT_EQ(helper->Pending().size(), 3u);
  // The presenter is a local object, so it is unhooked before it goes out of scope.
  SetAlertPresenter(nullptr);
}

}  // namespace

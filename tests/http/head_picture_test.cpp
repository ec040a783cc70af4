// Players' head pictures end to end against tools/localserver: logged in
// through the real connection manager, the helper asks for the addresses
// (140), the server answers them (141), the pictures are downloaded by the
// real download manager and put in place; a control destroyed meanwhile
// has its request dropped.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "core/file_download.h"
#include "core/message_dispatcher.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "net/message_manager.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_codec.h"
#include "platform/http.h"
#include "screens/kit/player_data_helper.h"
#include "support/gl_fixture.h"
#include "support/local_server.h"
#include "support/net_rig.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"
#include "ui/label.h"

namespace {

using GamePlay::DownloadManager;
using GamePlay::MessageDispatcher;
using GamePlay::MessageManager;
using GamePlay::PlayerDataHelper;

// Singletons that outlive the test are joined to a server process, and one loop drives them. SetUp
// points the connection at that server's game port and makes the download manager the listener for
// file downloads. The test then logs in, hands pictures to the helper and turns RunUntil, which
// moves connection, messages, HTTP and downloads forward in turn on the test's thread. TearDown
// cuts the singletons loose from the fixture's objects before those are destroyed.
class HeadPictures : public lbtest::GlTest {
 protected:
  void SetUp() override {
    lbtest::GlTest::SetUp();
    // The base class may skip the test; server_ is then null and nothing below was set up, which
    // is why TearDown makes the same check.
    if (IsSkipped()) return;
    server_ = std::make_unique<lbtest::LocalServerProcess>();
    ASSERT_TRUE(server_->Ready());
    DownloadManager::GetInstance()->ResetForTesting();
    FileDownload::SetListener(DownloadManager::GetInstance());
    targets_.port = server_->GamePort();
    mgr_->SetTargets(&targets_);
    mgr_->SetLostReporter([](bool) {});
    PlayerDataHelper::GetInstance()->ClearPending();
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // Releases what is still in the list; a test that releases a picture itself has to take it
      // out first, or it would be released twice.
      for (MYUI::Picture* p : pictures_) p->Release();
      PlayerDataHelper::GetInstance()->ClearPending();
      mgr_->CloseConnect(0);
      mgr_->m_bLoggedIn = false;
      // The manager is a singleton and targets_ belongs to the fixture, so the pointer must not
      // outlast it.
      mgr_->SetTargets(nullptr);
      mgr_->SetLostReporter(nullptr);
      DownloadManager::GetInstance()->CancelAll();
      DownloadManager::GetInstance()->ResetForTesting();
      FileDownload::SetListener(nullptr);
      server_.reset();
    }
    lbtest::GlTest::TearDown();
  }

  // Network ticks, one message a frame, HTTP and the download manager,
  // until `done` (bounded: a stuck road fails instead of hanging).
  template <class Done>
  bool RunUntil(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      mgr_->Update(50);
      MessageDispatcher::GetInstance()->DispatchOne();
      lb::http::Pump();
      DownloadManager::GetInstance()->Update(16);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Asked once more after the loop, so a condition met in the last pass counts even if the
    // deadline has gone by.
    return done();
  }
  void LogIn() {
    mgr_->OpenConnectFerry(1);
    ASSERT_TRUE(RunUntil([&] { return mgr_->m_bConnected.load(); })) << server_->Output();
    MessageRecord login;
    login.head.platform = 1;
    std::strcpy(login.head.openId, "OPENID42");
    std::strcpy(login.head.openKey, "secret-token");
    proto::PrepareBody(login, 101);
    mgr_->SendMsg(login);
    ASSERT_TRUE(RunUntil([&] { return mgr_->m_bLoggedIn.load(); })) << server_->Output();
  }
  MYUI::Picture* NewPicture() {
    pictures_.push_back(new MYUI::Picture());
    return pictures_.back();
  }

  lbtest::TempDir game_;
  // Built after game_, whose path it takes, and destroyed before it.
  lbtest::ScopedFolders folders_{LANEBEAT_BUNDLE_DIR, game_.path()};
  lbtest::ScopedLogMute mute_;
  std::unique_ptr<lbtest::LocalServerProcess> server_;
  MessageManager* mgr_ = MessageManager::GetInstance();
  lbtest::NetRig::Targets targets_;
  std::vector<MYUI::Picture*> pictures_;
};

TEST_F(HeadPictures, AskedDownloadedAndPutInPlace) {
  LogIn();
  PlayerDataHelper* helper = PlayerDataHelper::GetInstance();
  MYUI::Picture* kept = NewPicture();
  MYUI::Picture* gone = NewPicture();
  EXPECT_EQ(helper->SetHeadPicture("FRIEND1", kept, 0), 0);
  EXPECT_EQ(helper->SetHeadPicture("FRIEND2", gone, 1), 0);
  // Read after the request, so this is the frame shown while the picture travels, and the
  // comparison below proves a replacement.
  const SpriteKFrameIns* defaultHead = kept->BackImageA.frame;
  ASSERT_EQ(helper->Pending().size(), 2u);
  // Takes out `gone`, the last one pushed, so TearDown does not release it again.
  pictures_.pop_back();
  gone->Release();  // its screen went while the picture was on its way

  // Both requests must leave the list: FRIEND1 by being filled, FRIEND2 although its control no
  // longer exists.
  ASSERT_TRUE(RunUntil([&] { return helper->Pending().empty(); })) << server_->Output();
  EXPECT_NE(server_->Output().find("MsgID_FetchHeadUrl_Request"), std::string::npos) << server_->Output();
  EXPECT_NE(kept->BackImageA.frame, defaultHead) << "the downloaded picture replaced the default";
  EXPECT_EQ(kept->BackImageA.FrameSize().width, 64) << "stored at the head size";
}

}  // namespace

// The game SDK glue over a recording facade: which login starts, logout,
// app ids, shares, the shared screenshot and the NR token renewal.
#include <ctime>
#include <filesystem>

#include "fakes/recording_openapi_http.h"
#include "net/message_manager.h"
#include "platform/glview.h"
#include "platform/paths.h"
#include "support/temp_dir.h"
#include "shell_fixture.h"
#include "social/share_log.h"

namespace shelltest {
namespace {

using Calls = std::vector<std::string>;

// Creation is compared as a whole list, so an extra SDK call or a changed order fails as well as a
// missing one.
TEST_F(ShellTest, CreationRegistersTheObserverThenCrashReportAndLog) {
  MyLQ* glue = MyLQ::Instance();
  EXPECT_EQ(sdk.observer, glue->m_Observer);
  EXPECT_EQ(creationCalls, (Calls{"EnableCrashReport 10", "SetLogDisenabled 0"}));
  // From the bundle's information file.
  EXPECT_EQ(glue->m_szLumoAppID, "100000001");
  EXPECT_EQ(glue->m_szNRAppID, "nr0000000000000001");
}

// Each row sets a stored record, starts a login and compares every SDK call it made. A stored NR
// record is reused through LoginWithLocalRecord. Any other stored record is logged out before the
// fresh Login, even a guest record when a guest login is asked for. With nothing stored there is
// no Logout.
TEST_F(ShellTest, LoginStartsFromTheStoredRecordOrFresh) {
  struct Case {
    const char* name;
    int stored;  // platform of the stored record, 0 none
    int asked;   // 0: AutoLogin
    // Read only in the rows where asked is 0; the others leave it false.
    bool autoResult;
    Calls calls;
  } cases[] = {
      {"auto, guest record", 5, 0, false, {}},
      {"auto, no record", 0, 0, false, {}},
      {"auto, NR record", 1, 0, true, {"LoginWithLocalRecord"}},
      {"NR with NR record", 1, 1, false, {"LoginWithLocalRecord"}},
      {"NR with Lumo record", 2, 1, false, {"Logout", "SetPermission 0x00FFFFFF", "Login 1"}},
      {"guest with guest record", 5, 5, false, {"Logout", "SetPermission 0x00FFFFFF", "Login 5"}},
      {"Lumo, nothing stored", 0, 2, false, {"SetPermission 0x00800066", "Login 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MyLQ* glue = MyLQ::Instance();
    sdk.record = c.stored ? lbtest::StoredRecord(c.stored, "ID") : LoginRet{};
    // Cleared after the instance exists, so the calls of its creation are not counted against the
    // first row.
    sdk.calls.clear();
    if (c.asked == 0) {
      EXPECT_EQ(AutoLogin(), c.autoResult);
    } else {
      glue->LQLoginPlatform(c.asked);
    }
    EXPECT_EQ(sdk.calls, c.calls);
    // Reusing a record must also tell the observer which platform is logging in, because a later
    // failure result may carry no platform of its own.
    if (c.calls == Calls{"LoginWithLocalRecord"}) {
      EXPECT_EQ(glue->m_Observer->loginPlatform, c.stored);
    }
  }
}

TEST_F(ShellTest, NoLoginStartsWhileLoggedInToTheGameServer) {
  MyLQ::Instance();
  sdk.calls.clear();
  // The manager is shared, so the test sets the flag itself and puts it back before checking.
  GamePlay::MessageManager::GetInstance()->m_bLoggedIn = true;
  LoginNatter();
  LoginGuest();
  GamePlay::MessageManager::GetInstance()->m_bLoggedIn = false;
  EXPECT_TRUE(sdk.calls.empty());
}

TEST_F(ShellTest, GuestAppIdAndInstallNeverReachTheSdk) {
  MyLQ::Instance();
  sdk.calls.clear();
  EXPECT_EQ(GetSdkAppId(5), "");
  EXPECT_FALSE(IsPlatformInstalled(5));
  EXPECT_FALSE(IsPlatformAppInstalled(5));
  // Has to come before the NR install question below, which does reach the SDK and adds a call.
  EXPECT_TRUE(sdk.calls.empty());
  EXPECT_EQ(GetSdkAppId(2), "100000001");
  EXPECT_EQ(GetSdkAppId(1), "nr0000000000000001");
  EXPECT_TRUE(IsPlatformInstalled(1));
  // The single entry comes from IsPlatformInstalled(1); both app ids were answered without an SDK
  // call.
  EXPECT_EQ(sdk.calls, (Calls{"IsPlatformInstalled 1"}));
}

TEST_F(ShellTest, LogoutAllLogsTheGameOutToTheLoginStageThenTheSdk) {
  EnterStage(25);
  // Starts at a nonzero expiry, so the 0 at the end shows that the logout cleared it.
  MyLQ::Instance()->m_Observer->nrTokenExpiry = 1234;
  sdk.record = lbtest::StoredRecord(1, "ID");
  sdk.calls.clear();
  LogoutAll();
  EXPECT_EQ(game->GetCurrentStageId(), 0);
  EXPECT_TRUE(Logged("SendLogout "));
  EXPECT_EQ(sdk.calls, (Calls{"Logout"}));
  EXPECT_EQ(Observer()->nrTokenExpiry, 0);
}

// The scene numbers differ by platform: targets 0 and 1 become 2 and 1 for Lumo, but stay 0 and 1
// for NR.
TEST_F(ShellTest, PhotoSharesPickTheSceneByPlatformAndTarget) {
  struct Case {
    int platform, target;
    const char* call;
  } cases[] = {{2, 0, "SendToLumoWithPhoto 2"},
               {2, 1, "SendToLumoWithPhoto 1"},
               {1, 0, "SendToPalaverWithPhoto 0"},
               {1, 1, "SendToPalaverWithPhoto 1"}};
  // A known picture, as if taken before: the share sends it as a JPEG.
  lb::FrameImage shot;
  // This is already the size of a finished share picture, at four bytes a pixel: 960 * 640 * 4 =
  // 2457600 bytes.
  shot.width = 960;
  shot.height = 640;
  shot.rgba.assign(960u * 640u * 4u, 200);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // Set again for each row, so no row depends on what the share before it left behind.
    MyLQ::Instance()->m_ImgScreenShot = shot;
    sdk.record = lbtest::StoredRecord(c.platform, "ID");
    sdk.calls.clear();
    ShareWithPhoto(3, c.target);
    // The send is the second call. The size is asserted first because reading calls[1] of a
    // shorter list is undefined.
    ASSERT_EQ(sdk.calls.size(), 2u);
    EXPECT_EQ(sdk.calls[1], c.call);
    ASSERT_GE(sdk.lastPicture.size(), 2u);
    EXPECT_EQ(sdk.lastPicture[0], 0xFF);  // a JPEG's start marker
    EXPECT_EQ(sdk.lastPicture[1], 0xD8);
  }
}

TEST_F(ShellTest, PhotoShareWithoutTheAppToldToTheShareBoardOnBothPlatforms) {
  struct Case {
    int platform, flag;
    const char* alert;
  } cases[] = {{2, 1004, "T1142|T1062"}, {1, 2000, "T1141|T1062"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.platform);
    // Both apps are missing in both rows, yet only the platform of the stored record is asked
    // about.
    sdk.lumoInstalled = sdk.nrInstalled = false;
    sdk.record = lbtest::StoredRecord(c.platform, "ID");
    alerts.shown.clear();
    sdk.calls.clear();
    // The log is shared and keeps counting, so the test compares the difference and not an
    // absolute number.
    const int before = ShareLog::GetInstance()->resultCount();
    ShareWithPhoto(1, 0);
    // The install question is the whole list: no picture is handed to the SDK after a negative
    // answer.
    EXPECT_EQ(sdk.calls, (Calls{"IsPlatformInstalled " + std::to_string(c.platform)}));
    EXPECT_EQ(ShareLog::GetInstance()->resultCount(), before + 1);
    EXPECT_EQ(ShareLog::GetInstance()->lastResult(), c.flag);
    EXPECT_EQ(alerts.shown, (std::vector<std::string>{c.alert}));
  }
}

TEST_F(ShellTest, TextSharesSendTheDefaultInvitationWhenEmpty) {
  MyLQ* glue = MyLQ::Instance();
  // The recorded call ends with the picture's size in bytes, so the expected text needs the size
  // of the bundled file.
  const std::string picture = std::to_string(lbtest::ReadFile(std::string(LANEBEAT_BUNDLE_DIR) + "/invite.jpg").size());
  ASSERT_NE(picture, "0") << "invite.jpg is authored";
  sdk.record = lbtest::StoredRecord(2, "ID");
  sdk.calls.clear();
  ShareWithContent(7, 0, "");
  // Built by the same builder as the share's own link, so equality alone would not notice a wrong
  // link. The search below checks its parts separately.
  const std::string link = ShareLog::GetInstance()->BuildInviteLink(7);
  EXPECT_EQ(sdk.calls, (Calls{"SendToLumo 2|卡登佐|" + std::string(MyLQ::kDefaultInvite) + "|" + link + "|" + picture}));
  EXPECT_NE(link.find("darizo?pf=invite&plat=lumo&appid=100000001&from=iphonelumo"), std::string::npos) << link;
  (void)glue;
  sdk.record = lbtest::StoredRecord(1, "ID");
  sdk.calls.clear();
  ShareWithContent(7, 1, "come");
  // The NR message carries the caller's text and a MSG_INVITE tag where the Lumo one has the link.
  EXPECT_EQ(sdk.calls, (Calls{"SendToPalaver 卡登佐|come|MSG_INVITE|" + picture}));
  sdk.record = lbtest::StoredRecord(5, "ID");
  sdk.calls.clear();
  ShareWithContent(7, 1, "come");
  // A guest has no platform to share to, so the same call does nothing.
  EXPECT_TRUE(sdk.calls.empty());
}

TEST_F(ShellTest, ADevPlatformShareWritesThePictureAndAnswersOnTheNextFrame) {
  lbtest::TempDir data;
  // A fresh data folder, so that the counts of written files below start from none.
  lbtest::ScopedFolders here{LANEBEAT_BUNDLE_DIR, data.path()};
  shell::SetDevInstalledPlatform(2);
  game->loginPlatform = 2;
  ShareLog* log = ShareLog::GetInstance();
  log->ResetForTesting();
  // Item 101 with target 1 is marked as the running share; the success delivered later is credited
  // to it.
  log->SetRunningShareForTesting(101, 1);
  lb::FrameImage shot;
  shot.width = 960;
  shot.height = 640;
  shot.rgba.assign(960u * 640u * 4u, 200);
  MyLQ::Instance()->m_ImgScreenShot = shot;
  sdk.calls.clear();

  ShareWithPhoto(101, 1);
  EXPECT_TRUE(sdk.calls.empty()) << "no SDK: nothing of it is installed here";
  const std::string dir = GetCachesPath() + "/shares/";
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir)) files.push_back(e.path().filename());
  ASSERT_EQ(files.size(), 1u);
  // rfind with position 0 tests for a prefix. Target 1 shows up in the file name as "zone".
  EXPECT_EQ(files[0].rfind("share-101-zone-", 0), 0u) << files[0];
  lb::FrameImage written;
  ASSERT_TRUE(lb::ReadPng(dir + files[0], &written));
  EXPECT_EQ(written.width, 960);
  EXPECT_EQ(written.height, 640);
  // The frame of the share delivers nothing; the next one the success.
  const int before = log->resultCount();
  shell::DeliverDevShareAnswers();
  EXPECT_EQ(log->resultCount(), before);
  shell::DeliverDevShareAnswers();
  EXPECT_EQ(log->resultCount(), before + 1);
  EXPECT_EQ(log->lastResult(), 0);
  EXPECT_TRUE(log->IsShared(101, 1));

  // Without a picture (no GL context here) nothing is written and the
  // share fails, so the board's buttons stay usable.
  MyLQ::Instance()->m_ImgScreenShot.reset();
  // Target 0 is used here because target 1 already counts as shared from the first half.
  ShareWithPhoto(101, 0);
  shell::DeliverDevShareAnswers();
  shell::DeliverDevShareAnswers();
  EXPECT_NE(log->lastResult(), 0);
  EXPECT_FALSE(log->IsShared(101, 0));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator{}), 1);

  // The pretended platform and the share log outlive this test, so both are put back for the next
  // one.
  shell::SetDevInstalledPlatform(0);
  log->ResetForTesting();
}

// The offsets follow from centring a 960 x 640 window. At 1136 wide it is (1136 - 960) / 2 = 88.
// At 2048 x 1536 the window is twice as large, 1920 x 1280, which gives (2048 - 1920) / 2 = 64 and
// (1536 - 1280) / 2 = 128.
TEST(ShareShot, CropsTheCentreAndScalesBigScreensDown) {
  struct Case {
    int width, height;
    int sampleX, sampleY;  // the source pixel that lands on (0, 0)
  } cases[] = {{960, 640, 0, 0}, {1136, 640, 88, 0}, {2048, 1536, 64, 128}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    lb::FrameImage in, out;
    in.width = c.width;
    in.height = c.height;
    in.rgba.assign(static_cast<size_t>(c.width) * c.height * 4, 0);
    // Each pixel's red and green tell its position (mod 256).
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        uint8_t* p = &in.rgba[(static_cast<size_t>(y) * c.width + x) * 4];
        p[0] = static_cast<uint8_t>(x);
        p[1] = static_cast<uint8_t>(y);
      }
    ASSERT_TRUE(CropShareShot(in, &out));
    EXPECT_EQ(out.width, 960);
    EXPECT_EQ(out.height, 640);
    EXPECT_EQ(out.rgba[0], static_cast<uint8_t>(c.sampleX));
    EXPECT_EQ(out.rgba[1], static_cast<uint8_t>(c.sampleY));
    // Source pixels per output pixel: only the 2048 wide case is halved.
    const int k = c.width > 1920 ? 2 : 1;
    const size_t last = (static_cast<size_t>(639) * 960 + 959) * 4;
    // The far corner proves the scale as well as the offset. For 2048 x 1536 it is 64 + 959 * 2 =
    // 1982, stored as 190 after the cast to a byte.
    EXPECT_EQ(out.rgba[last], static_cast<uint8_t>(c.sampleX + 959 * k));
    EXPECT_EQ(out.rgba[last + 1], static_cast<uint8_t>(c.sampleY + 639 * k));
  }
  lb::FrameImage none, out;
  EXPECT_FALSE(CropShareShot(none, &out));
}

// The rows put the renewal limit between 299999 and 400000 ahead of now. On the play stage an
// expiry the observer already knows is kept and the record's is ignored; elsewhere the record's
// replaces it. An expiry of 0 means unknown, not expired, and asks for nothing.
TEST_F(ShellTest, NrTokenRenewalAsksOnlyNearItsExpiry) {
  // A fixed time is passed in, so the result does not depend on the machine's clock.
  const int64_t now = 1700000000;
  MyLQ* glue = MyLQ::Instance();
  struct Case {
    const char* name;
    int stage;
    int64_t known;       // the observer's expiry before
    int64_t recordExp;   // the record's type-3 token
    int64_t expectKnown;
    bool asks;
  } cases[] = {
      {"far expiry", 25, 0, now + 400000, now + 400000, false},
      {"near expiry", 25, 0, now + 299999, now + 299999, true},
      {"in play the known expiry stands", 2, now + 400000, now + 10, now + 400000, false},
      {"outside play the record's", 25, now + 400000, now + 10, now + 10, true},
      {"no expiry", 25, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EnterStage(c.stage);
    glue->m_Observer->nrTokenExpiry = c.known;
    sdk.record = lbtest::StoredRecord(1, "ID", 3, c.recordExp);
    sdk.calls.clear();
    glue->RefreshNRToken(now);
    EXPECT_EQ(glue->m_Observer->nrTokenExpiry, c.expectKnown);
    EXPECT_EQ(sdk.calls, c.asks ? Calls{"RefreshNRToken"} : Calls{});
  }
  // The token expires right now, so the record's platform is the only thing that holds the renewal
  // back.
  sdk.record = lbtest::StoredRecord(2, "ID", 3, now);
  sdk.calls.clear();
  glue->RefreshNRToken(now);
  EXPECT_TRUE(sdk.calls.empty()) << "only an NR record renews";
}

TEST_F(ShellTest, AGuestLoginOfTheFacadeAsksTheSdkServerAndNothingFromInsideTheCall) {
  LQPlatform::SetInstanceForTesting(nullptr);  // the facade's own bodies
  lbtest::RecordingOpenApiHttp server;
  // The glue is made anew after the swap, so it registers with the facade's own instance and not
  // the recording one.
  MyLQ::ResetForTesting();
  EXPECT_FALSE(AutoLogin());
  EnterStage(0);
  LoginGuest();
  // One run of the due timers must not deliver the answer: the request has been sent, but the
  // login is not yet told.
  lb::Timers::Main().Run();
  EXPECT_FALSE(game->loginNotified) << "the answer tells";
  EXPECT_EQ(server.calls, (Calls{"sendGuestReg"}));
  // Undone in this order so that no glue made against the real facade is left when the recording
  // one returns.
  MyLQ::ResetForTesting();
  LQPlatform::SetInstanceForTesting(&sdk);
}

}  // namespace
}  // namespace shelltest

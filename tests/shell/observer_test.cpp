// The game's SDK observer: login results by flag, shares, wake-ups and the
// crash text.
#include <tuple>

#include "shell_fixture.h"
#include "social/share_log.h"

namespace shelltest {
namespace {

using Calls = std::vector<std::string>;

// Every result carries the same open id, so a test that needs another one changes it afterwards.
// The description stays unset, which matters for the failures that are told apart by it.
LoginRet Result(int flag, int platform, std::vector<TokenRet> tokens = {}) {
  LoginRet r;
  r.flag = flag;
  r.platform = platform;
  r.open_id = "OPENID";
  r.token = std::move(tokens);
  return r;
}

// Tokens are picked by type and not by position, so the rows put the wanted one second. NR takes
// type 3 for both access and pay, and its expiry goes to the observer. Lumo takes type 1 for
// access and type 2 for pay.
TEST_F(ShellTest, AcceptedLoginPicksTheTokensByPlatform) {
  services.settings.minNatterTokenLength = -1;  // the empty NR token reaches the identity
  struct Case {
    const char* name;
    int platform;
    std::vector<TokenRet> tokens;
    const char* access;
    const char* pay;
    int64_t expiry;  // the observer's NR expiry after (it starts at 77)
  } cases[] = {
      {"NR", 1, {{5, "refresh", 900}, {3, "nr-access", 500}}, "nr-access", "nr-access", 500},
      {"NR without access token", 1, {{5, "refresh", 900}}, "", "", 77},
      {"guest", 5, {{6, "guest-token", 1}}, "guest-token", "guest-token", 77},
      {"Lumo", 2, {{2, "lumo-pay", 1}, {1, "lumo-access", 1}}, "lumo-access", "lumo-pay", 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EnterStage(0);
    // An arbitrary start value: still finding 77 afterwards shows that the login left the expiry
    // alone.
    Observer()->nrTokenExpiry = 77;
    game->loginNotified = false;
    sdk.DeliverLogin(Result(0, c.platform, c.tokens));
    EXPECT_EQ(std::string(game->openId), "OPENID");
    EXPECT_EQ(std::string(game->accessToken), c.access);
    EXPECT_EQ(std::string(game->payToken), c.pay);
    EXPECT_EQ(game->loginPlatform, c.platform);
    EXPECT_EQ(Observer()->nrTokenExpiry, c.expiry);
    EXPECT_TRUE(game->loginNotified);
  }
}

// Each row delivers one flag and checks the logout, the stage, the SDK calls and the message
// together. The login is reported as answered in every row, even where nothing is shown.
TEST_F(ShellTest, LoginFlagsLogOutShowOrRetryAsTheirTableSays) {
  struct Case {
    const char* name;
    // The observer's platform is the one the login was started with, which is separate from the
    // platform in the result.
    int flag, platform, stage, observerPlatform;
    bool logsOut;
    std::vector<std::string> alerts;
    Calls sdkCalls;  // after the logout's own "Logout"
  } cases[] = {
      // A stored login that could not be renewed or checked is forgotten and
      // said so; nothing logs in again by itself.
      {"-2 after an NR record", -2, 0, 25, 1, true, {"T9381|T1062"}, {}},
      {"-2 after a Lumo record", -2, 2, 25, 2, true, {"T9381|T1062"}, {}},
      {"-2 on the login stage", -2, 1, 0, 1, true, {"T9381|T1062"}, {}},
      {"-2 without a platform", -2, 0, 25, 0, true, {"T9381|T1062"}, {}},
      {"1001", 1001, 2, 25, 0, true, {"T1515|T1062"}, {}},
      {"2000", 2000, 1, 25, 0, false, {"T1140|T1062"}, {}},
      {"2002", 2002, 1, 25, 0, true, {"T1516|T1062"}, {}},
      {"2003", 2003, 1, 25, 0, true, {"T1516|T1062"}, {}},
      {"2005 for Lumo", 2005, 2, 25, 0, false, {}, {}},
      {"2006 on the login stage", 2006, 1, 0, 0, true, {}, {}},
      {"2006 elsewhere", 2006, 1, 25, 0, false, {}, {}},
      {"4001", 4001, 5, 25, 0, false, {}, {}},
      {"4002", 4002, 5, 25, 0, true, {"T519|T1062"}, {}},
      {"4003", 4003, 5, 25, 0, true, {"T9004|T77,T76"}, {}},
      // Refused by the platform app: the request failed.
      {"1002 from the Lumo app", 1002, 2, 25, 0, true, {"T1140|T1062"}, {}},
      {"2004 from the NR app", 2004, 1, 25, 0, true, {"T1140|T1062"}, {}},
      {"1002 of a guest", 1002, 5, 25, 0, true, {}, {}},
      {"another positive", 1003, 2, 25, 0, true, {}, {}},
      {"another negative", -7, 2, 25, 0, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An alert left open by the row before must not affect this one.
    NativeAlert::ResetForTesting();
    alerts.shown.clear();
    EnterStage(c.stage);
    Observer()->loginPlatform = c.observerPlatform;
    sdk.record = LoginRet{};
    sdk.calls.clear();
    game->loginNotified = false;
    sdk.DeliverLogin(Result(c.flag, c.platform));
    EXPECT_TRUE(game->loginNotified);
    EXPECT_EQ(Logged("SendLogout "), c.logsOut);
    if (c.logsOut) {
      EXPECT_EQ(game->GetCurrentStageId(), 0);
      // front() of an empty list is undefined, so this has to stop the test first.
      ASSERT_FALSE(sdk.calls.empty());
      EXPECT_EQ(sdk.calls.front(), "Logout");
      // With the logout's own call taken off, the rest must be empty in all rows: no failure
      // starts a new login by itself.
      sdk.calls.erase(sdk.calls.begin());
    } else {
      EXPECT_EQ(game->GetCurrentStageId(), c.stage);
    }
    EXPECT_EQ(sdk.calls, c.sdkCalls);
    EXPECT_EQ(alerts.shown, c.alerts);
  }
  // The registration refusal's question answers as alert 58.
  NativeAlert::OnMsgBoxClick(1);
  EXPECT_EQ(game->currentAlertId, 0) << "the last case showed no alert";
  NativeAlert::ResetForTesting();
  sdk.DeliverLogin(Result(4003, 5));
  NativeAlert::OnMsgBoxClick(1);
  EXPECT_EQ(game->currentAlertId, 58);

  // The sign-in server's failures of a platform login name the platform.
  for (const auto& [platform, flag, text] : {std::tuple{2, 1002, "T9382|T1062"}, std::tuple{1, 2004, "T9383|T1062"}}) {
    SCOPED_TRACE(flag);
    NativeAlert::ResetForTesting();
    alerts.shown.clear();
    EnterStage(0);
    // The table above has the same flags and platforms with the general text T1140. Only the
    // description set below turns it into a message for the platform.
    LoginRet r = Result(flag, platform);
    r.desc = kSdkServerFailureDesc;
    sdk.DeliverLogin(r);
    EXPECT_EQ(game->GetCurrentStageId(), 0);
    EXPECT_EQ(alerts.shown, std::vector<std::string>{text});
  }
}

TEST_F(ShellTest, RenewedNrTokenOutsideTheLoginStageOnlyReplacesTheTokens) {
  EnterStage(0);
  // A full login first, so there is an id and an old token that the renewal could replace.
  sdk.DeliverLogin(Result(0, 1, {{3, "old-token-0123", 100}}));
  EnterStage(25);
  services.loginPlatform = 1;  // what the game object asks before taking the token
  LoginRet renewed = Result(2005, 1, {{3, "new-token-0123", 999}});
  // A different id makes it visible whether the renewal touches the identity: on stage 25 it must
  // not.
  renewed.open_id = "SOMEONE-ELSE";
  sdk.DeliverLogin(renewed);
  EXPECT_EQ(std::string(game->openId), "OPENID");
  EXPECT_EQ(std::string(game->accessToken), "new-token-0123");
  EXPECT_EQ(Observer()->nrTokenExpiry, 999);
  EXPECT_TRUE(Logged("SendRefreshToken"));
  // On the login stage the renewal is a whole login.
  EnterStage(0);
  // The very same result is delivered again, so the stage alone decides that the new id is taken.
  sdk.DeliverLogin(renewed);
  EXPECT_EQ(std::string(game->openId), "SOMEONE-ELSE");
}

TEST_F(ShellTest, OversizeOpenIdOrTokenFailsTheLogin) {
  EnterStage(0);
  sdk.DeliverLogin(Result(0, 5, {{6, std::string(300, 't'), 1}}));
  EXPECT_EQ(game->accessTokenLength, 0);
  LoginRet longId = Result(0, 5, {{6, "tok", 1}});
  // One character more than the 64 bytes an open id may have.
  longId.open_id = std::string(65, 'x');
  sdk.DeliverLogin(longId);
  EXPECT_EQ(game->openId[0], '\0');
  // A refused identity still counts as an answer, so whoever waits for the login is told.
  EXPECT_TRUE(game->loginNotified);
}

TEST_F(ShellTest, ShareResultsReachTheShareLogBeforeTheirMessage) {
  struct Case {
    int flag;
    std::vector<std::string> alerts;
  } cases[] = {{0, {}}, {1004, {"T1142|T1062"}}, {2000, {"T1141|T1062"}}, {1003, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    alerts.shown.clear();
    ShareRet ret;
    ret.flag = c.flag;
    MyLQ::Instance()->m_Observer->OnShareNotify(ret);
    // The flag is logged in every case, including 1003, which shows no message.
    EXPECT_EQ(ShareLog::GetInstance()->lastResult(), c.flag);
    EXPECT_EQ(alerts.shown, c.alerts);
  }
}

TEST_F(ShellTest, CrashTextNamesTheStage) {
  MyLQObserver* o = Observer();
  // No stage has been entered yet, which gives -1.
  EXPECT_EQ(o->OnExtCrashMessageNotify(), "StageType=-1");
  EnterStage(25);
  EXPECT_EQ(o->OnExtCrashMessageNotify(), "StageType=25");
  // The observer outlives the game object and must answer with empty text once there is no game to
  // ask.
  game.reset();
  EXPECT_EQ(o->OnExtCrashMessageNotify(), "");
}

}  // namespace
}  // namespace shelltest

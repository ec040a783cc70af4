// The push service in the real game against the local server's push
// stand-in: the launch registers this machine's token (command 4, its
// access key checked by the server) and keeps the record 0600 in
// Documents; a payload handed over while in front reports a click of type
// 2; a local notification that falls due in front shows as the message
// box; a second start within 15 hours registers nothing. Without a push
// server the login goes on unhindered.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "sdk/push/hv_store.h"
#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Count;
using lbtest::Has;
using lbtest::ScreenPath;

std::string PushServer(int port) {
  return "<key>HVPushServer</key><string>127.0.0.1:" + std::to_string(port) + "</string>";
}

TEST(PushRoad, TheLaunchRegistersOnceAndReportsAClick) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  ASSERT_GT(server.PushPort(), 0) << server.Output();
  lbtest::TempDir scripts, data;
  std::remove(ScreenPath("push_local_note.png").c_str());
  const std::string script = scripts.Write(
      "push.script", "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait-shown btnConfirm 60000\n"
                     "wait 1000\nscreenshot " +
                         ScreenPath("push_local_note.png") + "\npress btnConfirm 5000\nwait 500\nquit\n");
  {
    lbtest::GameProcess game({"--dev-login", "push-reader", "--dev-sdk",
                              R"(push-payload:{"hv":{"bid":7,"ts":1700000000}})", "--dev-sdk",
                              "local-note:0:Energy is full", "--script", script},
                             server.GamePort(), server.NotifyPort(), server.HttpPort(), data.path(),
                             PushServer(server.PushPort()));
    ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output() << server.Output();
    EXPECT_EQ(game.Stop(), 0) << game.Output();
    const std::string out = game.Output();
    EXPECT_TRUE(Has(out, "[hvpush success]receive message, but not alarm")) << out;
    EXPECT_TRUE(Has(out, "Notif: alert \"")) << out;
    EXPECT_TRUE(Has(out, "Energy is full")) << out;
  }
  const std::string first = server.Output();
  EXPECT_TRUE(Has(first, "push command 4 result 0 access 2290000001 account - token 64 bytes accessKey ok"))
      << first;
  EXPECT_TRUE(Has(first, "push command 6 result 0 token 64 bytes")) << first;
  EXPECT_TRUE(Has(first, "push command 16 result 0 reports 1 (msg 0 access 2290000001 type 2 bid 7 ts 1700000000)"))
      << first;
  EXPECT_GT(lbtest::ReadFile(ScreenPath("push_local_note.png")).size(), 1000u);

  const std::string db = data.path() + "/Documents/.karvane_analysis.db";
  struct stat st {};
  ASSERT_EQ(::stat(db.c_str(), &st), 0) << db;
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  {
    lbtest::ScopedFolders folders("", data.path());
    HVSqlite::getInstance()->ResetForTesting();
    const auto record = HVSqlite::getInstance()->loadRegisterModel();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->IsRegistered, 1);
    HVSqlite::getInstance()->ResetForTesting();
  }

  // Within 15 hours the record holds: no registration goes out again.
  const size_t registrations = Count(first, "push command 4 ");
  const std::string again = scripts.Write("again.script", "wait-stage 25 60000\nwait 2000\nquit\n");
  lbtest::GameProcess second({"--dev-login", "push-reader", "--script", again}, server.GamePort(),
                             server.NotifyPort(), server.HttpPort(), data.path(), PushServer(server.PushPort()));
  ASSERT_TRUE(second.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << second.Output();
  EXPECT_EQ(second.Stop(), 0);
  EXPECT_EQ(Count(server.Output(), "push command 4 "), registrations) << server.Output();
}

TEST(PushRoad, AnAbsentPushServerOnlyLogs) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  // Port 1 on this machine: nothing listens there.
  const std::string script = scripts.Write("absent.script", "wait-stage 11 60000\nquit\n");
  lbtest::GameProcess game({"--dev-login", "push-absent", "--script", script}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort(), "", PushServer(1));
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output();
  EXPECT_EQ(game.Stop(), 0);
  const std::string out = game.Output();
  EXPECT_TRUE(Has(out, "[hvpush]socket")) << out;
  EXPECT_TRUE(Has(out, "[HVPush]registerDevice's errorBlock")) << out;
}

}  // namespace

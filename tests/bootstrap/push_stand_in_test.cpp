// The local server's push stand-in as the game's own push connections meet
// it: what it prints for each command, the access key it checks, and its
// switches (a forced result, answers in two writes, a command it never
// answers).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/services.h"
#include "platform/sock.h"
#include "platform/timers.h"
#include "sdk/push/hv_ruvo_connection.h"
#include "support/local_server.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

using Blk = std::function<void()>;
constexpr const char* kShippedKey = "HX9TB3MV6RQA";  // PushAppKey of the bundle

// One row of the table. The start field is a plain function pointer, so the lambdas in the rows
// cannot capture; beyond the two blocks they rely on the singletons that the loop fills before
// calling them.
struct Case {
  const char* name;
  std::vector<std::string> serverArgs;
  // Starts one exchange with the blocks given.
  void (*start)(Blk ok, Blk error);
  const char* outcome;  // "" when no answer comes
  std::vector<std::string> lines;
};

// Both callbacks are set before connect, so an early failure already has somewhere to go. The
// caller sends only after this returns.
template <class C>
void Hook(C& c, Blk ok, Blk error) {
  c->successCallback = std::move(ok);
  c->errorCallback = std::move(error);
  c->connect();
}

TEST(PushStandIn, AnswersAndLinesForEachCommandAndSwitch) {
  lbtest::ScopedLogMute mute;
  lb::SetMachineNameForTesting("arm64");
  const Case cases[] = {
      {"register",
       {},
       [](Blk ok, Blk error) {
         auto reg = HVRuvoRegister::Make();
         Hook(reg, ok, error);
         reg->send("feed", 2290000001u, kShippedKey, std::string("player"));
       },
       "ok",
       {"push command 4 result 0 access 2290000001 account player token 4 bytes accessKey ok"}},
      {"register with another key",
       {},
       [](Blk ok, Blk error) {
         auto reg = HVRuvoRegister::Make();
         Hook(reg, ok, error);
         reg->send("feed", 2290000001u, "OTHER", std::nullopt);
       },
       "ok",
       {"push command 4 result 0 access 2290000001 account - token 4 bytes accessKey bad"}},
      {"tag refused, split",
       {"--push-split", "--push-answer", "15=3"},
       [](Blk ok, Blk error) {
         auto tag = HVRuvoTokenTag::Make();
         Hook(tag, ok, error);
         // The switch 15=3 forces result 3 on command 15 alone. Command 6 still gets 0, and the
         // refusal must arrive through the error block.
         tag->send("t1", 1);
       },
       "error",
       {"push command 6 result 0 token 4 bytes", "push command 15 result 3 access 2290000001 tag t1 flag 1"}},
      {"unregister, split",
       {"--push-split"},
       [](Blk ok, Blk error) {
         auto unreg = HVRuvoUnregister::Make();
         Hook(unreg, ok, error);
         unreg->send(std::nullopt);
       },
       "ok",
       {"push command 5 result 0 access 2290000001 uninstall 1 accessKey ok"}},
      {"click unanswered",
       {"--push-silent", "16"},
       [](Blk ok, Blk error) {
         auto click = HVRuvoPushClick::Make();
         click->bid = 7;
         click->ts = 9;
         Hook(click, ok, error);
         click->send(2);
       },
       "",
       {"push command 16 unanswered reports 1 (msg 0 access 2290000001 type 2 bid 7 ts 9)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The switches are command-line arguments, so each row needs its own server, and its push port
    // is known only once it runs.
    lbtest::LocalServerProcess server(c.serverArgs);
    ASSERT_TRUE(server.Ready()) << server.Output();
    lbtest::TempDir dir;
    dir.Write("bundle/Info.xml", "<plist><dict><key>HVPushServer</key><string>127.0.0.1:" +
                                     std::to_string(server.PushPort()) + "</string></dict></plist>");
    lbtest::ScopedFolders folders(dir.path() + "/bundle", dir.path() + "/data");
    HVSqlite::getInstance()->ResetForTesting();
    // Four characters, which is the "token 4 bytes" of the expected lines.
    HVStore::getInstance()->saveToken(std::string("feed"));
    HVConfig* config = HVConfig::getInstance();
    config->Reset();
    config->appId = 2290000001u;
    config->appkey = kShippedKey;
    // The main timers' clock runs with real time, and jumps when a silent
    // server must time out.
    int64_t jump = 0;
    // The lambda holds jump by reference, so raising jump later moves the timers' clock forward
    // without waiting.
    lb::Timers::Main().SetClock([&] {
      return std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::steady_clock::now().time_since_epoch())
                 .count() +
             jump;
    });
    std::string outcome;
    // Appending rather than assigning exposes a block that runs twice: "okok" would not equal
    // "ok".
    c.start([&] { outcome += "ok"; }, [&] { outcome += "error"; });
    auto seen = [&] {
      for (const std::string& line : c.lines)
        if (server.Output().find(line) == std::string::npos) return false;
      return true;
    };
    // At least 3 s of polling (600 rounds of 5 ms) before giving up. A row with an outcome waits
    // for its lines and its block; the silent row stops at its line, with outcome still empty.
    for (int i = 0; i < 600 && (!seen() || (*c.outcome && outcome.empty())); ++i) {
      lb::Timers::Main().Run();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(seen()) << server.Output();
    EXPECT_EQ(outcome, c.outcome);
    // Whatever is still open gives up as the client's time-out says.
    jump += HVRuvoConnection::kTimeoutMs + 1000;
    for (int i = 0; i < 200 && lb::Sock::OpenCount() > 0; ++i) {
      lb::Timers::Main().Run();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(lb::Sock::OpenCount(), 0u);
    // Only the silent row gets its block this late: empty before the jump, "error" after it.
    if (!*c.outcome) {
      EXPECT_EQ(outcome, "error") << "the time-out ends it";
    }
    // The store is drained and reset while this row's folders still exist.
    HVSqlite::getInstance()->Drain();
    HVSqlite::getInstance()->ResetForTesting();
    config->Reset();
    // The clock must go before jump leaves scope, or the timers would read a dead variable.
    lb::Timers::Main().SetClock(nullptr);
    lb::Timers::Main().Clear();
  }
  lb::SetMachineNameForTesting("");
}

}  // namespace

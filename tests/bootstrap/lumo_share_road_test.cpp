// Sharing to the Lumo app with the real programs: lumoshare (the share SDK
// on its own) with the stand-in Lumo app granting and cancelling, and
// without it the web share page of the real local server; then the game
// itself, logged in through the stand-in Lumo app, inviting from the main
// page.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/http.h"
#include "support/child_process.h"
#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Has;
using lbtest::ScreenPath;

struct ToolRun {
  int status = -1;
  std::string out;
};

// lumoshare with the bundle's information file pointed at `server`.
ToolRun LumoShare(const lbtest::LocalServerProcess& server, std::vector<std::string> args) {
  lbtest::TempDir data;
  const std::string bundle = std::string(LANEBEAT_BINARY_DIR) + "/bundle";
  std::string info = lbtest::ReadFile(bundle + "/Info.xml");
  const std::string port = "127.0.0.1:" + std::to_string(server.HttpPort()) + "/";
  for (size_t at; (at = info.find("127.0.0.1:39102/")) != std::string::npos;) info.replace(at, 16, port);
  data.Write("Documents/Upgrade/Info.xml", info);
  args.insert(args.begin(), {std::string(LANEBEAT_BINARY_DIR) + "/lumoshare", "--data-dir", data.path()});
  const std::string outPath = data.path() + "/out.txt";
  const pid_t pid = lbtest::StartWithOutput(args, outPath);
  ToolRun run;
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.out = lbtest::ReadFile(outPath);
  return run;
}

TEST(LumoShareRoad, LumoshareSendsToTheAppOrTheSharePage) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  const std::vector<std::string> news = {"--kind", "news", "--title", "Lane 合奏", "--desc", "Play with me",
                                         "--url", "http://example.com/invite"};

  std::vector<std::string> args = news;
  args.insert(args.begin(), {"--dev-apps", "lumo"});
  ToolRun granted = LumoShare(server, args);
  EXPECT_EQ(granted.status, 0) << granted.out;
  EXPECT_TRUE(Has(granted.out, "send code 0\n")) << granted.out;
  EXPECT_TRUE(Has(granted.out, "opened mlumoapi://share/to_fri?")) << granted.out;
  EXPECT_TRUE(Has(granted.out, "&title=Lane 合奏&")) << granted.out;
  EXPECT_TRUE(Has(granted.out, "board general:com.karvane.mlumo.api.apiLargeData ")) << granted.out;
  EXPECT_TRUE(Has(granted.out, "LumoApp: share news title 'Lane 合奏'")) << granted.out;
  EXPECT_TRUE(Has(granted.out, "onResp result 0\n")) << granted.out;

  args = news;
  args.insert(args.begin(), {"--dev-apps", "lumo=cancel"});
  ToolRun cancelled = LumoShare(server, args);
  EXPECT_EQ(cancelled.status, 0) << cancelled.out;
  EXPECT_TRUE(Has(cancelled.out, "onResp result -4\n")) << cancelled.out;

  // Without the app: the link share opens the platform's share page.
  ToolRun web = LumoShare(server, news);
  EXPECT_EQ(web.status, 1) << web.out;
  EXPECT_TRUE(Has(web.out, "send code 0\n")) << web.out;
  const std::string page = "opened http://127.0.0.1:" + std::to_string(server.HttpPort()) + "/lumo/share?";
  ASSERT_TRUE(Has(web.out, page)) << web.out;
  EXPECT_TRUE(Has(web.out, "no reply\n")) << web.out;
  // A text share has no page: not installed, nothing opened.
  ToolRun text = LumoShare(server, {"--kind", "text", "--desc", "hi"});
  EXPECT_TRUE(Has(text.out, "send code 1\n")) << text.out;
  EXPECT_FALSE(Has(text.out, "opened ")) << text.out;
}

// One GET of the local server; the body, empty when it failed.
std::string Get(const std::string& url) {
  struct Body : lb::http::Listener {
    void OnData(int, const char* data, size_t size) override { text.append(data, size); }
    void OnDone(int, bool, const std::string&) override { done = true; }
    std::string text;
    bool done = false;
  } body;
  lb::http::Request request;
  request.url = url;
  if (lb::http::Start(request, &body) == 0) return "";
  for (int i = 0; i < 5000 && !body.done; ++i) {
    lb::http::Pump();
    ::usleep(2000);
  }
  return body.text;
}

// The share page logs what a share carried and shows it escaped, with the
// way back only to the game's own scheme.
TEST(LumoShareRoad, TheSharePageLogsItsParametersAndEscapesThem) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  const std::string page =
      Get(server.HttpBase() + "lumo/share?title=%3Cb%3Ehi%3C%2Fb%3E&summary=s&appId=100000001&page=shareindex.html");
  EXPECT_TRUE(Has(page, "<h1>&lt;b&gt;hi&lt;/b&gt;</h1>")) << page;
  EXPECT_TRUE(Has(page, "href=\"karvane100000001://127.0.0.1:" + std::to_string(server.HttpPort()) +
                            "/lumo/?#action=shareToLumo&result=cancel\"")) << page;
  EXPECT_FALSE(Has(Get(server.HttpBase() + "lumo/share?appId=evil%22x"), "karvane")) << "no digits, no way back";
  EXPECT_FALSE(Get(server.HttpBase() + "lumo/share/preview.jpg").empty());
  const std::string said = server.Output();
  EXPECT_TRUE(Has(said, "lumo share page appId=100000001 page=shareindex.html summary=s title=<b>hi</b>")) << said;
}

// Logged in through the Lumo app (the login screen's Lumo button), the
// main page's invitation is a news share the app takes; its answer comes
// back on the game's callback scheme and reaches the share log.
TEST(LumoShareRoad, TheMainPagesInvitationGoesToTheLumoApp) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  const std::string shot = ScreenPath("lumo_share_invite.png");
  std::remove(shot.c_str());
  const std::string script = scripts.Write(
      "invite.script",
      "wait-stage 0 30000\nwait 600\ntap 480 320\nwait 600\ntap 480 320\nwait 600\ntap 480 320\nwait 600\n"
      "tap 480 320\nwait 900\npress Click\nwait 1500\npress BtnLumoLoginMask\nwait-stage 25 60000\n"
      "press btnSkip 10000\nwait 1500\npress BtnInvite 10000\nwait 1500\nscreenshot " +
          shot + "\nquit\n");
  lbtest::GameProcess game({"--dev-apps", "lumo", "--script", script}, server.GamePort(), server.NotifyPort(),
                           server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output();
  // The invitation: the game's name as title, its picture as preview.
  EXPECT_TRUE(Has(out, "LumoApp: share news title '卡登佐' file 0 bytes preview ")) << out;
  EXPECT_FALSE(Has(out, "preview 0 bytes")) << out;
  // Success reaches the share log; a text share records no picture.
  EXPECT_TRUE(Has(out, "ShareLog::OnShareResult: a success without a share")) << out;
  FILE* f = std::fopen(shot.c_str(), "rb");
  EXPECT_NE(f, nullptr) << shot;
  if (f) std::fclose(f);
}

}  // namespace

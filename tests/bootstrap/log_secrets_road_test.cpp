// No secret reaches a log. Every road test's logs are checked, when its
// processes end, for every token, code and key the local server issued
// (tests/support/process_logs.h); this road makes sure the check knows the
// tokens of a Lumo login, and would find one in a log.
#include <gtest/gtest.h>

#include <string>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/process_logs.h"
#include "support/temp_dir.h"

namespace {

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

TEST(LogSecretsRoad, TheScanKnowsTheTokensOfALumoLogin) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string login = dir.Write(
      "login.script",
      "wait-stage 0 30000\nwait 600\ntap 480 320\nwait 600\ntap 480 320\nwait 600\ntap 480 320\nwait 600\n"
      "tap 480 320\nwait 900\npress Click\nwait 1500\npress BtnLumoLoginMask\nwait-stage 25 60000\n"
      "press btnSkip 10000\nwait 1000\nquit\n");
  lbtest::GameProcess game({"--dev-apps", "lumo", "--script", login}, server.GamePort(), server.NotifyPort(),
                           server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 150000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0) << game.Output();
  const std::string out = game.Output(), issued = server.IssuedSecrets();
  // The platform's three tokens and the SDK server's key of the login.
  for (const char* kind : {"lumoat_", "lumopt_", "lumoet_", "pfk_"}) EXPECT_TRUE(Has(issued, kind)) << kind << "\n" << issued;
  EXPECT_EQ(lbtest::SecretsIn(out), "");
  EXPECT_EQ(lbtest::SecretsIn(server.Output()), "");
  const size_t at = issued.find("lumoat_");
  ASSERT_NE(at, std::string::npos);
  const std::string token = issued.substr(at, issued.find('\n', at) - at);
  EXPECT_NE(lbtest::SecretsIn(out + "\nHttp::Pump http://h/x?access_token=" + token + " failed"), "");
}

}  // namespace

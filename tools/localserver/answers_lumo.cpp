// The Lumo platform's servers, as far as the game's Lumo SDK speaks to
// them, under "/lumo" on the HTTP port: the policy settings (DIR/
// lumo_policy.json, read at every request so an edited file counts at
// once), the usage reports (an empty answer) and, for any other open-API
// path, the platform's refusal {"ret":-1}.
//
// One line per request: "lumo <METHOD> <path> <parameter names>", with the
// values of "client_id", "nValue", "strValue" and "elt"; tokens, keys and
// account numbers appear as lengths only.
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

constexpr size_t kMaxPolicyBytes = 64u << 10;

}  // namespace

// Everything of a request a log line may show.
std::string DescribeLumoRequest(const httplib::Request& req) {
  static const std::set<std::string> kShown = {"client_id", "nValue", "strValue", "elt"};
  static const std::set<std::string> kSecret = {"access_token", "oauth_consumer_key", "openid", "skey", "uin",
                                                "pay_token", "pf_key", "token"};
  std::string line = "lumo " + req.method + " " + req.path;
  for (const auto& [name, value] : req.params) {
    line += " " + name;
    if (kShown.count(name) != 0) line += "=" + value;
    else if (kSecret.count(name) != 0) line += "(" + std::to_string(value.size()) + ")";
  }
  if (req.has_header("Cookie")) line += " cookie(" + std::to_string(req.get_header_value("Cookie").size()) + ")";
  return line;
}

namespace {
std::string Describe(const httplib::Request& req) { return DescribeLumoRequest(req); }
}  // namespace

void AddLumoAnswers(httplib::Server& server, const std::string& dataDir) {
  const std::string policyFile = dataDir + "/lumo_policy.json";
  server.Get("/lumo/lumoconnectopen/openapi/policy_conf",
             [policyFile](const httplib::Request& req, httplib::Response& res) {
               std::ifstream in(policyFile, std::ios::binary);
               std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
               const bool usable = in.good() || in.eof();
               if (!usable || body.size() > kMaxPolicyBytes ||
                   nlohmann::json::parse(body, nullptr, false).is_discarded()) {
                 lb::Log("%s: lumo_policy.json missing or not JSON, answered {\"ret\":-1}\n", Describe(req).c_str());
                 res.set_content("{\"ret\":-1}", "application/json");
                 return;
               }
               lb::Log("%s\n", Describe(req).c_str());
               res.set_content(body, "application/json");
             });
  server.Get("/lumo/report/report", [](const httplib::Request& req, httplib::Response& res) {
    lb::Log("%s\n", Describe(req).c_str());
    res.set_content("", "text/plain");
  });
  auto refuse = [](const httplib::Request& req, httplib::Response& res) {
    lb::Log("%s: unknown, answered {\"ret\":-1}\n", Describe(req).c_str());
    res.set_content("{\"ret\":-1}", "application/json");
  };
  server.Get(R"(/lumo/.*)", refuse);
  server.Post(R"(/lumo/.*)", refuse);
}

}  // namespace localserver

// The Lumo platform's share page, where a link share goes when the Lumo
// app cannot take it: GET /lumo/share logs what the share carried
// ("lumo share page" and each parameter) and shows it with two links back
// to the game ("karvane<appId>://<host>/lumo/?#action=shareToLumo&..."),
// sent and cancelled. GET /lumo/share/preview.jpg is a preview picture a
// share may name (the data tree's first cover); GET /lumo/install stands
// for the Lumo app's store page.
#include <fstream>
#include <iterator>
#include <string>

#include <httplib.h>

#include "platform/log.h"
#include "platform/strings.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

constexpr size_t kMaxShown = 256;

std::string Html(const std::string& text) { return lb::EscapeHtml(text.substr(0, kMaxShown)); }

bool Digits(const std::string& s) { return !s.empty() && s.size() <= 10 && s.find_first_not_of("0123456789") == std::string::npos; }

// host[:port] as the browser asked for it; anything else is not echoed.
bool HostLike(const std::string& s) {
  return !s.empty() && s.size() <= 64 &&
         s.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789.-:[]") == std::string::npos;
}

}  // namespace

void AddLumoShareAnswers(httplib::Server& server, const std::string& dataDir) {
  server.Get("/lumo/share", [](const httplib::Request& req, httplib::Response& res) {
    std::string line = "lumo share page";
    for (const auto& [name, value] : req.params) line += " " + name + "=" + value.substr(0, kMaxShown);
    lb::Log("%s\n", line.c_str());
    const std::string appId = req.get_param_value("appId");
    const std::string host = req.get_header_value("Host");
    std::string body = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Share to Lumo</title></head><body>";
    body += "<h1>" + Html(req.get_param_value("title")) + "</h1><p>" + Html(req.get_param_value("summary")) + "</p>";
    if (Digits(appId) && HostLike(host)) {
      const std::string back = "karvane" + appId + "://" + host + "/lumo/?#action=shareToLumo&result=";
      body += "<p><a href=\"" + back + "complete&response=%7B%22ret%22%3A0%2C%22msg%22%3A%22ok%22%7D\">Share</a> ";
      body += "<a href=\"" + back + "cancel\">Cancel</a></p>";
    }
    res.set_content(body + "</body></html>", "text/html; charset=utf-8");
  });
  const std::string preview = dataDir + "/http/cover/cover_1.jpg";
  server.Get("/lumo/share/preview.jpg", [preview](const httplib::Request&, httplib::Response& res) {
    std::ifstream in(preview, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    lb::Log("lumo share preview %zu bytes\n", bytes.size());
    if (bytes.empty()) {
      res.status = 404;
      return;
    }
    res.set_content(bytes, "image/jpeg");
  });
  server.Get("/lumo/install", [](const httplib::Request&, httplib::Response& res) {
    lb::Log("lumo install page\n");
    res.set_content("<!DOCTYPE html><html><body><h1>Lumo</h1></body></html>", "text/html; charset=utf-8");
  });
}

}  // namespace localserver

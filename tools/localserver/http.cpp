// The HTTP side of the local server: the files under DIR/http (the document
// root, so the game-server data beside it stays private; with --short-song
// those of DIR/short_song/http over them), GET and HEAD with
// ranges, and POST /notice for the game's small URL requests. One log line
// per request: method, path, status, bytes. The SDK server's requests under
// /sdk log their own line (answers_sdk.cpp).
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include <httplib.h>

#include "platform/log.h"
#include "platform/paths.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

constexpr const char* kNoticeAnswer = "notice: the local server answers\n";

std::string ContentType(const std::string& path) {
  auto ends = [&](const char* e) {
    const std::string s = e;
    return path.size() >= s.size() && path.compare(path.size() - s.size(), s.size(), s) == 0;
  };
  if (ends(".png")) return "image/png";
  if (ends(".jpg") || ends(".jpeg")) return "image/jpeg";
  if (ends(".xml")) return "text/xml";
  if (ends(".txt")) return "text/plain";
  if (ends(".html")) return "text/html; charset=utf-8";
  return "application/octet-stream";
}

// The ports this server listens on, filled into the settings it serves.
int gGamePort = 0, gNotifyPort = 0;

// config/*.xml name the server's own ports as @GAME_PORT@, @NOTIFY_PORT@ and
// @HTTP_PORT@, so the game finds this server whichever ports it was given.
void FillPorts(std::string& body) {
  const std::pair<const char*, int> marks[] = {
      {"@GAME_PORT@", gGamePort}, {"@NOTIFY_PORT@", gNotifyPort}, {"@HTTP_PORT@", ServedHttpPort()}};
  for (const auto& [mark, port] : marks)
    for (size_t at = body.find(mark); at != std::string::npos; at = body.find(mark, at))
      body.replace(at, std::strlen(mark), std::to_string(port));
}

}  // namespace

namespace {
int gServedHttpPort = 0;
}  // namespace

void SetServedPorts(int gamePort, int notifyPort) {
  gGamePort = gamePort;
  gNotifyPort = notifyPort;
}

int StartHttp(int port, const std::string& dataDir, const SdkSwitches& sdk) {
  static std::unique_ptr<httplib::Server> server;
  server = std::make_unique<httplib::Server>();
  const std::string root = dataDir + "/http";
  server->set_payload_max_length(1 << 20);
  server->set_logger([](const httplib::Request& req, const httplib::Response& res) {
    if (req.path.rfind("/sdk/", 0) == 0) return;  // the SDK server logs its own line
    if (req.path.rfind("/lumo/", 0) == 0) return;  // so does the Lumo stand-in
    lb::Log("localserver: http %s %s %d %zu bytes\n", req.method.c_str(), req.path.c_str(), res.status,
                res.body.size());
  });
  AddLumoSsoAnswers(*server, dataDir);  // before the Lumo stand-in's catch-all
  AddLumoShareAnswers(*server, dataDir);
  AddLumoWebAnswers(*server, dataDir);
  AddLumoOpenAnswers(*server, dataDir);
  AddLumoAnswers(*server, dataDir);  // before the files, which would take its GETs
  AddPageAnswers(*server, dataDir);
  // The short song's files stand over the tree's own (ServeShortSong).
  const std::string shortRoot = ServesShortSong() ? dataDir + "/short_song/http" : std::string();
  server->Get(R"(/.*)", [root, shortRoot](const httplib::Request& req, httplib::Response& res) {
    // The path arrives decoded: "%2e%2e" is ".." here and is refused.
    // The root is the site's front page (the SDK's page window opens it).
    const std::string rel = req.path.size() > 1 ? req.path.substr(1) : std::string("index.html");
    if (!lb::IsSafeRelativePath(rel)) {
      res.status = 400;
      res.set_content("bad path\n", "text/plain");
      lb::Log("localserver: http refused path %s\n", req.path.c_str());
      return;
    }
    std::string path = root + "/" + rel;
    if (!shortRoot.empty() && lb::IsRegularFile(shortRoot + "/" + rel)) path = shortRoot + "/" + rel;
    std::ifstream in(path, std::ios::binary);
    if (!lb::IsRegularFile(path) || !in) {
      res.status = 404;
      res.set_content("not found\n", "text/plain");
      return;
    }
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (rel.rfind("config/", 0) == 0 && ContentType(path) == "text/xml") FillPorts(body);
    res.set_content(std::move(body), ContentType(path).c_str());
  });
  server->Post("/notice", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(kNoticeAnswer, "text/plain");
  });
  AddSdkAnswers(*server, sdk);
  AddNrAnswers(*server);
  int bound = port;
  if (port == 0) {
    bound = server->bind_to_any_port("127.0.0.1");
  } else if (!server->bind_to_port("127.0.0.1", port)) {
    bound = -1;
  }
  if (bound <= 0) return -1;
  gServedHttpPort = bound;
  std::thread([] { server->listen_after_bind(); }).detach();
  return bound;
}

int ServedHttpPort() { return gServedHttpPort; }

}  // namespace localserver

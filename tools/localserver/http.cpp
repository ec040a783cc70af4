// The HTTP side of the local server: the files under DIR/http (the document
// root, so the game-server data beside it stays private), GET and HEAD with
// ranges, and POST /notice for the game's small URL requests. One log line
// per request: method, path, status, bytes. The SDK server's requests under
// /sdk log their own line (answers_sdk.cpp).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include <httplib.h>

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
  return "application/octet-stream";
}

}  // namespace

namespace {
int gServedHttpPort = 0;
int gServedGamePort = 0, gServedNotifyPort = 0;

// The server settings file names this server's game and notify ports, so
// a server on free ports (--port 0) is the one the game connects to.
std::string WithServedPorts(std::string xml) {
  auto set = [&xml](const std::string& element, int port) {
    const std::string open = "<" + element + ">", close = "</" + element + ">";
    for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
      const size_t end = xml.find(close, at);
      if (end == std::string::npos) break;
      xml.replace(at + open.size(), end - at - open.size(), std::to_string(port));
    }
  };
  if (gServedGamePort <= 0) return xml;
  for (const char* e : {"ServerPortPalaver", "ServerPortLumo", "ServerPortGuest"}) set(e, gServedGamePort);
  set("NotifyServerPort", gServedNotifyPort);
  return xml;
}
}  // namespace

void SetServedPorts(int gamePort, int notifyPort) {
  gServedGamePort = gamePort;
  gServedNotifyPort = notifyPort;
}

int StartHttp(int port, const std::string& dataDir, const SdkSwitches& sdk) {
  static std::unique_ptr<httplib::Server> server;
  server = std::make_unique<httplib::Server>();
  const std::string root = dataDir + "/http";
  server->set_payload_max_length(1 << 20);
  server->set_logger([](const httplib::Request& req, const httplib::Response& res) {
    if (req.path.rfind("/sdk/", 0) == 0) return;  // the SDK server logs its own line
    std::printf("localserver: http %s %s %d %zu bytes\n", req.method.c_str(), req.path.c_str(), res.status,
                res.body.size());
  });
  server->Get(R"(/.*)", [root](const httplib::Request& req, httplib::Response& res) {
    // The path arrives decoded: "%2e%2e" is ".." here and is refused.
    const std::string rel = req.path.size() > 1 ? req.path.substr(1) : std::string();
    if (!lb::IsSafeRelativePath(rel)) {
      res.status = 400;
      res.set_content("bad path\n", "text/plain");
      std::printf("localserver: http refused path %s\n", req.path.c_str());
      return;
    }
    const std::string path = root + "/" + rel;
    std::ifstream in(path, std::ios::binary);
    if (!lb::IsRegularFile(path) || !in) {
      res.status = 404;
      res.set_content("not found\n", "text/plain");
      return;
    }
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (rel == "config/GameCfg.xml") body = WithServedPorts(std::move(body));
    res.set_content(std::move(body), ContentType(path).c_str());
  });
  server->Post("/notice", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(kNoticeAnswer, "text/plain");
  });
  AddSdkAnswers(*server, sdk);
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

// The pages of the SDK's page windows that are more than a file:
//   GET /fete/gac/da_gclumo.html, /fete/gac/da_gcpalaver.html: the
//     activity page (http/fete/gac/activity.html) the main page's activity
//     button opens, for either platform;
//   GET /fete/gac/banner.png: the activity page's picture, drawn here;
//   GET /pages/broken.png: bytes that are no picture (a page's broken
//     picture);
//   GET /contract.shtml, /en-us/zc/privacypolicy.shtml,
//     /en-us/zc/termsofservice.shtml: the settings screen's help pages
//     (http/help/contract.html, privacy.html, terms.html).
// The other pages are plain files under http/: index.html is the site's
// front page (the SDK browser's home, and the Lumo site's root, whose
// script shows what the Lumo sign-in stored there), pages/web_notice.html
// the web-page notice (its "Close" asks the alert to close through the
// bridge; one of its links is an application-store address),
// pages/season_two.html the in-game notice's "Continue",
// pages/song_notes.html and pages/brief.html a tall page and a short one
// that cannot scroll (the page window's bars), fete/gac/ the
// activity pages (the first asks the game through the bridge and shows
// its answer).
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <httplib.h>

#include "platform/log.h"
#include "platform/picture_codec.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

// A banner of lanes: a blue-to-violet band crossed by pale stripes, with
// a bar of note marks along its foot.
std::string Banner() {
  lb::picture::Rgba p;
  p.width = 480;
  p.height = 120;
  p.pixels.resize(static_cast<size_t>(p.width) * p.height * 4);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const double t = static_cast<double>(x) / (p.width - 1);
      int r = static_cast<int>(47 + t * (142 - 47)), g = static_cast<int>(125 + t * (68 - 125)),
          b = static_cast<int>(209 + t * (173 - 209));
      if (((x + y) / 12) % 5 == 0) r = (r + 255) / 2, g = (g + 255) / 2, b = (b + 255) / 2;
      if (y >= 92 && y < 104 && (x / 24) % 2 == 0) r = 255, g = 214, b = 64;
      uint8_t* px = &p.pixels[(static_cast<size_t>(y) * p.width + x) * 4];
      px[0] = static_cast<uint8_t>(r), px[1] = static_cast<uint8_t>(g), px[2] = static_cast<uint8_t>(b), px[3] = 255;
    }
  }
  const auto png = lb::picture::EncodePng(p);
  return png ? std::string(png->begin(), png->end()) : std::string();
}

// A page of the data folder as it is; 404 when it is not there.
void SendPageFile(const std::string& path, httplib::Response& res) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    res.status = 404;
    res.set_content("not found\n", "text/plain");
    return;
  }
  res.set_content(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
                  "text/html; charset=utf-8");
}

}  // namespace

void AddPageAnswers(httplib::Server& server, const std::string& dataDir) {
  const std::string activity = dataDir + "/http/fete/gac/activity.html";
  server.Get(R"(/fete/gac/da_gc(lumo|palaver)\.html)", [activity](const httplib::Request&, httplib::Response& res) {
    SendPageFile(activity, res);
  });
  server.Get("/fete/gac/banner.png", [](const httplib::Request&, httplib::Response& res) {
    static const std::string banner = Banner();
    res.set_content(banner, "image/png");
  });
  const std::pair<const char*, const char*> help[] = {{"/contract.shtml", "contract.html"},
                                                      {"/en-us/zc/privacypolicy.shtml", "privacy.html"},
                                                      {"/en-us/zc/termsofservice.shtml", "terms.html"}};
  for (const auto& [path, file] : help) {
    const std::string page = dataDir + "/http/help/" + file;
    server.Get(path, [page](const httplib::Request&, httplib::Response& res) {
      SendPageFile(page, res);
    });
  }
  server.Get("/pages/broken.png", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string("\x89PNG\r\n\x1a\n this is no picture", 28), "image/png");
  });
}

}  // namespace localserver

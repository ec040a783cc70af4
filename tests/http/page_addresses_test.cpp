// Every page address the shipped data names is a page the local server
// serves, and so is every link and picture on those pages: the front page,
// the activity pages of both platforms, the settings screen's help pages,
// the SDK's notice and recommendation pages, and the in-game notices'
// links (table 9, action 1, a path below the page host).
#include <gtest/gtest.h>

#include <httplib.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/local_server.h"
#include "tools/tablepack/csv_cells.h"

namespace {

// The in-game notices' page links: column "link" of rows whose action is 1.
std::vector<std::string> NoticeLinks() {
  std::ifstream in(std::string(LANEBEAT_SOURCE_DIR) + "/assets/tables/vireo.innerpublicnotify_client.csv");
  std::vector<std::string> links;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.rfind("id,", 0) == 0) continue;
    const std::vector<std::string> cells = tablepack::CsvCells(line);
    if (cells.size() > 6 && cells[2] == "1" && !cells[6].empty()) links.push_back(cells[6]);
  }
  return links;
}

// A page's own addresses (links and pictures) on this server, as paths.
std::vector<std::string> Addresses(const std::string& page, const std::string& path) {
  std::vector<std::string> out;
  static const std::regex kAttr(R"re((?:href|src)\s*=\s*["']([^"'#]+)["'])re", std::regex::icase);
  for (std::sregex_iterator it(page.begin(), page.end(), kAttr), end; it != end; ++it) {
    const std::string a = (*it)[1];
    if (a.find(':') != std::string::npos) continue;  // another host, a script, the store
    std::string resolved = a[0] == '/' ? a : path.substr(0, path.rfind('/') + 1) + a;
    // "dir/../x" as "x".
    for (size_t up; (up = resolved.find("/../")) != std::string::npos;) {
      const size_t parent = resolved.rfind('/', up == 0 ? 0 : up - 1);
      resolved.erase(parent == std::string::npos ? 0 : parent, up + 3 - (parent == std::string::npos ? 0 : parent));
    }
    out.push_back(resolved.substr(0, resolved.find('?')));
  }
  return out;
}

TEST(PageAddresses, EveryPageTheShippedDataNamesIsServedAndSoIsWhatItLinksTo) {
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  httplib::Client client("127.0.0.1", server.HttpPort());
  std::vector<std::string> queue = {"/", "/fete/gac/da_gclumo.html", "/fete/gac/da_gcpalaver.html",
                                    // the settings screen's help pages (screens/main_page/setting.cpp)
                                    "/contract.shtml", "/en-us/zc/privacypolicy.shtml", "/en-us/zc/termsofservice.shtml",
                                    // the SDK server's notices and recommendation (assets/server/sdk_*.json)
                                    "/notice.html", "/pages/web_notice.html", "/sdk/recommend.html"};
  const std::vector<std::string> notices = NoticeLinks();
  ASSERT_FALSE(notices.empty());
  for (const std::string& link : notices) {
    EXPECT_EQ(link.find("://"), std::string::npos) << link << ": a path below the page host, whatever serves it";
    queue.push_back("/" + link);
  }
  std::set<std::string> seen;
  while (!queue.empty()) {
    const std::string path = queue.back();
    queue.pop_back();
    if (!seen.insert(path).second) continue;
    auto res = client.Get(path.c_str());
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 200) << path;
    if (res->status != 200 || res->get_header_value("Content-Type").find("text/html") == std::string::npos) continue;
    for (const std::string& next : Addresses(res->body, path)) queue.push_back(next);
  }
  // Reached through links only: the crawl followed them.
  for (const char* linked : {"/fete/gac/rules.html", "/fete/gac/activity2.html", "/fete/gac/banner.png"})
    EXPECT_EQ(seen.count(linked), 1u) << linked;
}

}  // namespace

// The SDK server's notice and advertisement answers: both requests arrive
// on "/notice/gather_data/" and are told apart by the application id they
// are signed for (the notice service's brings the notices). The answers are
// DIR/sdk_notices.json (or DIR/sdk_notice_page.json, the web-page notice
// alone) and DIR/sdk_ads.json with their marks filled in:
// "@NOW@", "@NOW+N@", "@NOW-N@" (this server's clock, seconds), "@HTTP@"
// (its own HTTP address), "@MD5:path@" (the digest of a picture under
// http/, from DIR/sdk_pictures.md5 that the build writes) and "@APPID@"
// (the application id the request names). A notice's beginTime and endTime
// go out as texts, as the notice service sends them. Without a file the
// answer is an empty success.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/localserver/server.h"

namespace localserver {
namespace {

using Json = nlohmann::json;

struct Templates {
  Json notices;
  Json ads;
  Json pageNotice;  // sdk_notice_page.json: the web-page notice alone
};

Templates& Loaded() {
  static Templates templates;
  return templates;
}

// A missing file leaves `out` null (an empty success is answered); a file
// that is no JSON object is refused.
bool ReadJson(const std::string& path, Json& out) {
  std::ifstream in(path);
  if (!in) {
    std::printf("localserver: no %s: an empty success instead\n", path.c_str());
    out = nullptr;
    return true;
  }
  std::stringstream text;
  text << in.rdbuf();
  out = Json::parse(text.str(), nullptr, false);
  if (!out.is_object()) {
    std::fprintf(stderr, "localserver: %s is not a JSON object\n", path.c_str());
    return false;
  }
  out.erase("_about");
  return true;
}

// "@MD5:path@" marks replaced by the listed digests; false (and the mark
// named) when one is not listed.
bool FillDigests(Json& value, const std::map<std::string, std::string>& digests, const std::string& file) {
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if (text.rfind("@MD5:", 0) != 0) return true;
    const std::string path = text.substr(5, text.size() > 6 ? text.size() - 6 : 0);
    auto it = digests.find(path);
    if (it == digests.end() || text.back() != '@') {
      std::fprintf(stderr, "localserver: %s: no digest of %s in sdk_pictures.md5\n", file.c_str(), text.c_str());
      return false;
    }
    value = it->second;
    return true;
  }
  if (value.is_structured())
    for (Json& v : value)
      if (!FillDigests(v, digests, file)) return false;
  return true;
}

// The marks that change with every answer.
void Fill(Json& value, int64_t now, const std::string& http, const std::string& appId) {
  if (value.is_structured()) {
    for (Json& v : value) Fill(v, now, http, appId);
    return;
  }
  if (!value.is_string()) return;
  std::string text = value.get<std::string>();
  if (text == "@APPID@") {
    value = appId;
  } else if (text.rfind("@NOW", 0) == 0 && text.size() >= 5 && text.back() == '@') {
    const std::string offset = text.substr(4, text.size() - 5);
    char* end = nullptr;
    const long long delta = offset.empty() ? 0 : std::strtoll(offset.c_str(), &end, 10);
    if (offset.empty() || (end != nullptr && *end == '\0')) value = now + delta;
  } else if (text.rfind("@HTTP@", 0) == 0) {
    value = http + text.substr(6);
  }
}

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string OwnAddress() { return "http://127.0.0.1:" + std::to_string(ServedHttpPort()) + "/"; }

}  // namespace

bool LoadSdkNoticesAndAds(const std::string& dataDir) {
  std::map<std::string, std::string> digests;
  std::ifstream list(dataDir + "/sdk_pictures.md5");
  std::string digest, path;
  while (list >> digest >> path) digests[path] = digest;
  Templates& t = Loaded();
  for (auto [name, target] : {std::pair<const char*, Json*>{"sdk_notices.json", &t.notices},
                              {"sdk_ads.json", &t.ads},
                              {"sdk_notice_page.json", &t.pageNotice}}) {
    const std::string file = dataDir + "/" + name;
    if (!ReadJson(file, *target) || !FillDigests(*target, digests, file)) return false;
  }
  return true;
}

namespace {
bool gServeNotices = false;
bool gServePageNotice = false;
}  // namespace

void ServeSdkNotices() { gServeNotices = true; }
void ServeSdkPageNotice() { gServePageNotice = true; }

Json SdkNoticeAnswer(const std::string& appId, std::string& what) {
  Json answer = gServePageNotice ? Loaded().pageNotice : Loaded().notices;
  if (answer.is_null() || !(gServeNotices || gServePageNotice)) {
    what = "empty success";
    return Json{{"ret", 0}, {"msg", "success"}};
  }
  Fill(answer, Now(), OwnAddress(), appId);
  auto list = answer.find("list");
  if (list != answer.end() && list->is_array()) {
    for (Json& notice : *list)
      for (const char* key : {"beginTime", "endTime"})
        if (notice.is_object() && notice.contains(key) && notice[key].is_number()) notice[key] = notice[key].dump();
  }
  const size_t notices = list != answer.end() && list->is_array() ? list->size() : 0;
  const size_t withdrawn = answer.contains("invalidMsgid") ? answer["invalidMsgid"].size() : 0;
  what = "notices " + std::to_string(notices) + " withdrawn " + std::to_string(withdrawn) + " for " + appId;
  return answer;
}

Json SdkAdAnswer(std::string& what) {
  Json answer = Loaded().ads;
  if (answer.is_null()) {
    what = "empty success";
    return Json{{"ret", 0}, {"msg", "success"}};
  }
  Fill(answer, Now(), OwnAddress(), std::string());
  what = "ads " + std::to_string(answer.value("adInfoList", Json::array()).size()) + " positions " +
         std::to_string(answer.value("adPosList", Json::array()).size());
  return answer;
}

}  // namespace localserver

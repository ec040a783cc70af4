/*
 * Tells store links from other addresses, finds the item a link names and passes the link to the
 * desktop, no sooner than a set gap after the last one. The parts do not call one another: openApp
 * checks neither the host nor the gap, so a caller that wants those limits asks IsStoreLink and
 * StoreHandOff::Allow first.
 */
#include "sdk/game/game_web_present_view_controller.h"

#include <cctype>
#include <regex>

#include "platform/app_info.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/timers.h"

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

bool GameWebPresentViewController::IsStoreLink(const std::string& url) {
  const std::string lower = Lower(url);
  size_t start = 0;
  if (lower.rfind("http://", 0) == 0) start = 7;
  else if (lower.rfind("https://", 0) == 0) start = 8;
  else return false;
  const size_t end = lower.find_first_of("/?#", start);
  std::string authority = lower.substr(start, end == std::string::npos ? std::string::npos : end - start);
  const size_t at = authority.rfind('@');
  if (at != std::string::npos) authority = authority.substr(at + 1);
  const std::string host = authority.substr(0, authority.find(':'));
  const std::string store = Lower(lb::AppInfo::StringOr(kStoreHostKey, kDefaultStoreHost));
  return !host.empty() && host == store;
}

std::string GameWebPresentViewController::ItemIdOf(const std::string& link) {
  static const std::regex kPattern("id(\\d{8,20})", std::regex::icase);
  std::smatch match;
  // Seven digits after "id" do not match; of 25 digits the first 20 are taken.
  if (!std::regex_search(link, match, kPattern)) return {};
  return match[1].str();
}

void GameWebPresentViewController::openApp(const std::string& link) {
  if (link.empty()) return;
  urlStr = link;
  itemId = ItemIdOf(link);
  // A link that names no item stops here, with urlStr and itemId already replaced but presented
  // left as it was.
  if (itemId.empty()) return;
  presented = true;
  LB_LOG("GameWebPresentViewController: store item %s", itemId.c_str());
  // No store runs here: the link itself goes to the desktop, and only as
  // a web address (OpenUrl refuses anything else and never uses a shell).
  const std::string lower = [&] {
    std::string l = link.substr(0, 8);
    for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return l;
  }();
  if (lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0) {
    OpenUrl(link.c_str());
  } else {
    LB_LOG("GameWebPresentViewController: store link is not a web address; not opened");
  }
}

bool StoreHandOff::Allow(const char* who) {
  const int64_t now = lb::Timers::Main().Now();
  if (now - lastMs_ < kGapMs) {
    if (!leftOutSaid_)
      LB_LOG("%s: a store link within %lld ms of the last is not handed on", who, static_cast<long long>(kGapMs));
    leftOutSaid_ = true;
    return false;
  }
  // Only a link let through moves the mark. With links at 0, 1500 and 2100 ms the second is
  // refused and the third goes, as its gap counts from 0.
  lastMs_ = now;
  leftOutSaid_ = false;
  return true;
}

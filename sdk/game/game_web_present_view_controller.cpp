#include "sdk/game/game_web_present_view_controller.h"

#include <cctype>
#include <regex>

#include "platform/log.h"
#include "platform/services.h"

std::string GameWebPresentViewController::ItemIdOf(const std::string& link) {
  static const std::regex kPattern("id(\\d{8,20})", std::regex::icase);
  std::smatch match;
  if (!std::regex_search(link, match, kPattern)) return {};
  return match[1].str();
}

void GameWebPresentViewController::openApp(const std::string& link) {
  if (link.empty()) return;
  urlStr = link;
  itemId = ItemIdOf(link);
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

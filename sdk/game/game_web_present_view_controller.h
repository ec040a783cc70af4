// The store page the web view opens for a link to an application in the
// store. There is no store here: the page only keeps the link and the item
// it names; the web view hands such links to the desktop instead.
#pragma once

#include <cstdint>
#include <string>

class GameWebPresentViewController {
 public:
  // Information-file key of the application store's web host.
  static constexpr const char* kStoreHostKey = "StoreWebHost";
  static constexpr const char* kDefaultStoreHost = "store.lanebeat.example";
  // Whether the system offers a store product page to present.
  static bool Available() { return false; }
  // Whether an address is an http or https page of the store's web host:
  // such a link is never loaded as a page but handed on.
  static bool IsStoreLink(const std::string& url);
  // The store item a link names: the digits of its first "id" followed by
  // 8 to 20 digits (any case); empty when there is none.
  static std::string ItemIdOf(const std::string& link);

  void openApp(const std::string& link);
  void close() { presented = false; }

  std::string urlStr;
  std::string itemId;
  bool presented = false;
};

// The store links one window hands to the desktop: one within kGapMs (on
// the game's clock) of the last is not handed on, so a page that leads to
// the store again and again opens it once a while; the first of a run
// left out is logged, the rest of that run are not.
class StoreHandOff {
 public:
  static constexpr int64_t kGapMs = 2000;
  // True when the link may go now; `who` names the window in the line.
  bool Allow(const char* who);

 private:
  int64_t lastMs_ = -1000000;
  bool leftOutSaid_ = false;
};

// The main page's activity-page button "BtnFete": shown while system
// parameter 185 offers the page, marked "new" while the player has not
// opened the page's current version (parameter 184); opening it shows the
// activity service's page for the login platform in the SDK's web view.
#pragma once

#include <cstdint>
#include <string>

namespace GamePlay {

class FeteManager {
 public:
  static constexpr int32_t kVersionParam = 184;
  static constexpr int32_t kOfferedParam = 185;

  static FeteManager* GetInstance();
  virtual ~FeteManager() = default;

  // Every entry of the main page.
  void RefreshIcon();
  void OpenPage();
  // The page of the login platform on the configured host; empty when no
  // http or https address can be made.
  static std::string PageAddress();

 private:
  FeteManager() = default;
};

}  // namespace GamePlay

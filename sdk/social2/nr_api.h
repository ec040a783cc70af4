// What the game SDK asks of the second social platform's SDK before it can
// talk to the NR app. No NR app or SDK exists on this system: the app is
// not installed, the API version is "0", no URL is an NR message, and a
// registration is only logged.
#pragma once

#include <string>

class NRApi {
 public:
  static bool registerApp(const std::string& appId);
  static bool isNRAppInstalled();
  static bool isNRAppSupportApi();
  static std::string getApiVersion();
  static bool handleOpenURL(const std::string& url);
};

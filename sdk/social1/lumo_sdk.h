// What the game SDK asks of the first social platform's SDK before it can
// talk to the Lumo app. No Lumo app or SDK exists on this system: every
// probe answers "not installed", the versions are 0 and no URL is a Lumo
// reply.
#pragma once

#include <string>

class KarvaneOAuth {
 public:
  // Whether `url` was a Lumo login reply.
  static bool HandleOpenURL(const std::string& url);
  // The installed Lumo app's version.
  static int phoneLumoVersion();
  static std::string sdkVersion();
  static std::string sdkSubVersion();
};

class LumoApi {
 public:
  static bool isLumoInstalled();
  static bool isLumoSupportApi();
};

class LumoApiInterface {
 public:
  // Whether `url` was a Lumo message reply.
  static bool handleOpenURL(const std::string& url);
};

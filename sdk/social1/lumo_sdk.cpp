#include "sdk/social1/lumo_sdk.h"

bool KarvaneOAuth::HandleOpenURL(const std::string&) { return false; }
int KarvaneOAuth::phoneLumoVersion() { return 0; }
std::string KarvaneOAuth::sdkVersion() { return "0"; }
std::string KarvaneOAuth::sdkSubVersion() { return "0"; }

bool LumoApi::isLumoInstalled() { return false; }
bool LumoApi::isLumoSupportApi() { return false; }

bool LumoApiInterface::handleOpenURL(const std::string&) { return false; }

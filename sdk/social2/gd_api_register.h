// The game's registration entry for the NR app: a description of the game
// (name, identifier, icon, first and last launch) on the pasteboard
// "natter_register", keyed by its NR app id, where the NR app reads it.
// Other apps' entries on the board are kept. Also the URL-argument
// escaping the authorisation URL uses.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace lb {
class Pasteboard;
}

class GDApiRegister {
 public:
  // A description longer than this (UTF-16 code units) is left out.
  static constexpr size_t kMaxDescription = 1024;

  static std::string getRegisterPasteboardName() { return "natter_register"; }
  // The dictionary of the board's "content"; nullopt when there is none,
  // it does not decode or is no dictionary.
  static std::optional<nlohmann::json> getRegisterDictionary(lb::Pasteboard* board);
  // The full path of the game's icon file in the bundle; nullopt without
  // an information file.
  static std::optional<std::string> getIconString();
  // A new entry for `appId`, keeping "firstLaunchTime" of `oldEntry`.
  static nlohmann::json buildAppDictionary(const std::string& appId, const nlohmann::json* oldEntry);
  static bool registerApp(const std::string& appId);
  static bool registerApp(const std::string& appId, const std::string& description);
  // Tests: "now" for the launch times (0: the clock).
  static void SetNowForTesting(long seconds);
};

// Every character but letters, digits and "-_.~" as percent escapes of its
// UTF-8 bytes: "a b&c" -> "a%20b%26c".
std::string gtm_stringByEscapingForURLArgument(const std::string& text);
// Only what a URL cannot hold escaped; ";/?:@=&$-_.+!*'(),%" stay.
std::string gtm_stringByEscapingForURLArgumentOnly(const std::string& text);
// "+" as a space, then percent escapes decoded.
std::string gtm_stringByUnescapingFromURLArgument(const std::string& text);
// "+" as a space, "\x" (either case) as "%", then percent escapes decoded.
std::string gtm_stringByEncodeByJsonAndUrlEncode(const std::string& text);

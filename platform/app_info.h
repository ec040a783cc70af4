// The bundle's information files: "Info.xml" (identifier, platform app ids,
// SDK switches) and the SDK's other setting files, all in XML property-list
// syntax:
//
//   <plist><dict><key>NAME</key><string>VALUE</string> ... </dict></plist>
//
// with <string>, <integer>, <real>, <true/>, <false/>, <array> and <dict>
// values. Files are read again on every call, so an edited file counts at
// once. A missing or malformed file reads as if every key were absent (one
// log line per call); callers keep their own defaults. A key given twice
// takes its last value, with one log line naming the key. The text must be
// UTF-8 and is read through the guarded XML reader (platform/utf8_xml.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lb {

class AppInfo {
 public:
  // "Info.xml" in the bundle folder.
  static constexpr const char* kMainFile = "Info.xml";

  // The text of a <string>, <integer> or <real> value; nullopt when the key
  // is missing or holds another kind.
  static std::optional<std::string> String(const std::string& key, const std::string& file = kMainFile);
  // The text or empty.
  static std::string StringOr(const std::string& key, const std::string& fallback,
                              const std::string& file = kMainFile);
  // <true/>, <false/>, or a string "YES"/"NO"/"true"/"false"/"1"/"0".
  static std::optional<bool> Bool(const std::string& key, const std::string& file = kMainFile);
  static std::optional<long long> Integer(const std::string& key, const std::string& file = kMainFile);
  // The texts of an <array> of scalar values.
  static std::optional<std::vector<std::string>> Array(const std::string& key,
                                                      const std::string& file = kMainFile);
  // The system version the social SDKs test to choose how they exchange
  // data with their apps: "SystemVersion" of the main file, default "7.0",
  // read as atof reads it. A version set for the run wins over the file.
  static constexpr const char* kSystemVersionKey = "SystemVersion";
  static constexpr const char* kDefaultSystemVersion = "7.0";
  static double SystemVersion();
  // Empty goes back to the file.
  static void SetSystemVersionForRun(const std::string& version);

  // Where `file` is read from: a full path as it is, a relative one from
  // Documents/Upgrade when it is there, else from the bundle folder.
  static std::string PathOf(const std::string& file);
};

}  // namespace lb

// Where the Lumo platform's servers are: the information file names them
// ("LumoOpenApiURL", "LumoReportURL", "LumoWebURL"); the bundle points them
// at the local server. Read on every use, as every SDK setting is; a
// missing one is empty, and requests to it are refused.
//
// Requests that carry the app id, a token or a session key go only over
// https, or plain http to this machine: anything else is refused before a
// byte leaves.
#pragma once

#include <string>

class LumoServers {
 public:
  // The open-API server, without a trailing "/".
  static std::string OpenApiBase();
  // The account calls' base: the open-API server's "api" folder.
  static std::string AccountApiBase();
  // The usage-report server, without a trailing "/".
  static std::string ReportBase();
  // The platform's web-site host (and port), without scheme.
  static std::string WebHost();
  // https, or http to 127.0.0.1, ::1 or localhost.
  static bool IsSafeForCredentials(const std::string& url);
  // The device's system version as the information file writes it
  // ("status_os"; AppInfo::SystemVersion reads the same setting as a number).
  static std::string SystemVersion();
};

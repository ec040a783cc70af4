/*
 * Reads the Lumo server addresses from the app's settings and decides which addresses may carry
 * credentials. The address getters go through Base, which trims the setting so that callers can
 * append a path starting with "/". An unset server leaves an address with no scheme, such as
 * "/api", which IsSafeForCredentials turns down; that check relies on HostOf to pick out the host.
 */
#include "sdk/social1/lumo_servers.h"

#include <algorithm>
#include <cctype>

#include "platform/app_info.h"

namespace {

// No server is built in: without the information file's address a
// request is refused (and logged) rather than sent somewhere unknown.
constexpr const char* kDefaultOpenApi = "";
constexpr const char* kDefaultReport = "";
constexpr const char* kDefaultWeb = "";

std::string Base(const char* key, const char* fallback) {
  std::string url = lb::AppInfo::StringOr(key, fallback);
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The host of "scheme://host[:port]/...", lower case, brackets kept.
std::string HostOf(const std::string& url, size_t schemeLength) {
  const size_t end = url.find_first_of("/?#", schemeLength);
  std::string authority = url.substr(schemeLength, end == std::string::npos ? std::string::npos : end - schemeLength);
  if (authority.find('@') != std::string::npos) return "";  // no user parts in our addresses
  // An IPv6 host has colons of its own, so it ends at the bracket: "[::1]:8080" gives "[::1]".
  if (!authority.empty() && authority[0] == '[') {
    const size_t close = authority.find(']');
    return close == std::string::npos ? "" : Lower(authority.substr(0, close + 1));
  }
  return Lower(authority.substr(0, authority.find(':')));
}

}  // namespace

std::string LumoServers::OpenApiBase() { return Base("LumoOpenApiURL", kDefaultOpenApi); }
std::string LumoServers::AccountApiBase() { return OpenApiBase() + "/api"; }
std::string LumoServers::ReportBase() { return Base("LumoReportURL", kDefaultReport); }

std::string LumoServers::WebHost() {
  const std::string url = Base("LumoWebURL", kDefaultWeb);
  const size_t at = url.find("://");
  const std::string rest = at == std::string::npos ? url : url.substr(at + 3);
  return rest.substr(0, rest.find('/'));
}

bool LumoServers::IsSafeForCredentials(const std::string& url) {
  const std::string lower = Lower(url.substr(0, 8));
  if (lower.rfind("https://", 0) == 0) return !HostOf(url, 8).empty();
  if (lower.rfind("http://", 0) != 0) return false;
  const std::string host = HostOf(url, 7);
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

std::string LumoServers::SystemVersion() {
  return lb::AppInfo::StringOr(lb::AppInfo::kSystemVersionKey, lb::AppInfo::kDefaultSystemVersion);
}

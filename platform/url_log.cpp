/*
 * Copies an address for the log while replacing secret parameter values by their length. UrlForLog
 * splits it at the first "?" or "#" and passes the query and the fragment separately to
 * AppendParameters, which asks IsSecretParameter about the name in front of each "=".
 */
#include "platform/url_log.h"

#include <cctype>

namespace lb {

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// One parameter list (a query or a fragment), `&` or `;` between pairs.
void AppendParameters(std::string_view list, std::string& out) {
  size_t at = 0;
  while (at <= list.size()) {
    size_t end = list.find_first_of("&;", at);
    if (end == std::string_view::npos) end = list.size();
    const std::string_view pair = list.substr(at, end - at);
    const size_t eq = pair.find('=');
    if (eq != std::string_view::npos && IsSecretParameter(pair.substr(0, eq))) {
      out.append(pair.substr(0, eq + 1));
      // Splitting at the first "=" keeps later ones in the value: "sign=ab==" has 9 characters
      // with "=" at 4, which gives "sign=(4 bytes)".
      out += "(" + std::to_string(pair.size() - eq - 1) + " bytes)";
    } else {
      out.append(pair);
    }
    if (end < list.size()) out += list[end];
    at = end + 1;
  }
}

}  // namespace

bool IsSecretParameter(std::string_view name) {
  const std::string lower = Lower(name);
  // A match anywhere in the name counts, so "design" is hidden too, through "sign". New words must
  // be lower case, as the name is lowered first.
  for (const char* word : {"token", "key", "code", "sign", "secret", "pass", "pwd", "session", "ticket"})
    if (lower.find(word) != std::string::npos) return true;
  return false;
}

std::string UrlForLog(std::string_view url) {
  const size_t query = url.find_first_of("?#");
  std::string out(url.substr(0, query));
  if (query == std::string_view::npos) return out;
  // If "#" came first, this equals query, and everything after it, even a "?", is fragment.
  const size_t fragment = url.find('#', query);
  out += url[query];
  if (url[query] == '?') {
    AppendParameters(url.substr(query + 1, fragment == std::string_view::npos ? std::string_view::npos
                                                                               : fragment - query - 1),
                     out);
    if (fragment == std::string_view::npos) return out;
    out += '#';
  }
  AppendParameters(url.substr(fragment + 1), out);
  return out;
}

}  // namespace lb

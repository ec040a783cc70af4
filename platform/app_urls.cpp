/*
 * Keeps a process-wide table from scheme to handler and dispatches addresses through it. CanOpen
 * and Open both reduce the address with SchemeOf, and an empty result counts as no handler.
 */
#include "platform/app_urls.h"

#include <map>

#include "platform/log.h"

namespace lb {
namespace {

std::map<std::string, AppUrls::Handler>& Handlers() {
  static std::map<std::string, AppUrls::Handler> handlers;
  return handlers;
}

}  // namespace

void AppUrls::Register(const std::string& scheme, Handler handler) {
  if (handler) {
    // The key is stored as given while lookups use lower case, so a scheme registered with
    // capitals is never found.
    Handlers()[scheme] = std::move(handler);
  } else {
    Handlers().erase(scheme);
  }
}

std::string AppUrls::SchemeOf(const std::string& url) {
  const size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return std::string();
  std::string scheme;
  for (size_t i = 0; i < colon; ++i) {
    const char c = url[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    // Digits, '+', '-' and '.' are accepted only after the first character: "a1:x" gives "a1",
    // "1a:x" gives an empty string.
    if (!letter && !(other && i > 0)) return std::string();
    scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return scheme;
}

bool AppUrls::CanOpen(const std::string& url) {
  const std::string scheme = SchemeOf(url);
  return !scheme.empty() && Handlers().count(scheme) != 0;
}

bool AppUrls::Open(const std::string& url) {
  const std::string scheme = SchemeOf(url);
  auto it = scheme.empty() ? Handlers().end() : Handlers().find(scheme);
  if (it == Handlers().end()) {
    LB_LOG("AppUrls::Open: no application answers the scheme '%s'", scheme.c_str());
    return false;
  }
  // The handler may register or remove schemes: it runs on a copy.
  Handler handler = it->second;
  // The copy keeps the callable alive even if the handler erases its own entry.
  handler(url);
  return true;
}

void AppUrls::ResetForTesting() { Handlers().clear(); }

}  // namespace lb

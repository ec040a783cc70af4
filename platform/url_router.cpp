/*
 * Opens outgoing URLs by their scheme and queues incoming ones for the game. Open and CanOpen both
 * take the scheme from SchemeOf and look it up in one handler table, with http and https falling
 * back to the browser. Incoming URLs either go straight to the reader through HandleIncoming or
 * wait in a queue until DeliverPosted passes them on the same way. The table, the reader and the
 * queue are process-wide and have no lock.
 */
#include "platform/url_router.h"

#include <map>

#include "platform/log.h"
#include "platform/services.h"

namespace lb {
namespace {

std::map<std::string, UrlRouter::Handler>& Handlers() {
  static std::map<std::string, UrlRouter::Handler> handlers;
  return handlers;
}

UrlRouter::IncomingHandler& Incoming() {
  static UrlRouter::IncomingHandler incoming;
  return incoming;
}

std::deque<std::string>& Posted() {
  static std::deque<std::string> posted;
  return posted;
}

bool IsWeb(const std::string& scheme) { return scheme == "http" || scheme == "https"; }

}  // namespace

void UrlRouter::Register(const std::string& scheme, Handler handler) {
  if (handler) {
    Handlers()[scheme] = std::move(handler);
  } else {
    Handlers().erase(scheme);
  }
}

std::string UrlRouter::SchemeOf(const std::string& url) {
  const size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return std::string();
  std::string scheme;
  for (size_t i = 0; i < colon; ++i) {
    const char c = url[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    // A digit, "+", "-" or "." may not come first: "a1:x" gives "a1", while "1a:x" gives an empty
    // scheme.
    if (!letter && !(other && i > 0)) return std::string();
    scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return scheme;
}

bool UrlRouter::CanOpen(const std::string& url) {
  const std::string scheme = SchemeOf(url);
  return !scheme.empty() && (IsWeb(scheme) || Handlers().count(scheme) != 0);
}

bool UrlRouter::Open(const std::string& url) {
  const std::string scheme = SchemeOf(url);
  // A registered handler wins over the browser, even for http.
  auto it = scheme.empty() ? Handlers().end() : Handlers().find(scheme);
  if (it == Handlers().end()) {
    if (IsWeb(scheme)) return OpenUrl(url.c_str());
    LB_LOG("UrlRouter::Open: no application answers the scheme '%s'", scheme.c_str());
    return false;
  }
  // The handler may register or remove schemes: it runs on a copy.
  Handler handler = it->second;
  handler(url);
  // Handlers return nothing, so true means only that one was called.
  return true;
}

void UrlRouter::SetIncomingHandler(IncomingHandler handler) { Incoming() = std::move(handler); }

bool UrlRouter::HandleIncoming(const std::string& url) {
  if (!Incoming()) {
    LB_LOG("UrlRouter::HandleIncoming: no reader of incoming URLs; dropped one of %zu bytes", url.size());
    return false;
  }
  // Copied because the reader may replace itself through SetIncomingHandler while it runs.
  IncomingHandler handler = Incoming();
  return handler(url);
}

void UrlRouter::PostIncoming(const std::string& url) { Posted().push_back(url); }

size_t UrlRouter::DeliverPosted() {
  // Called every frame: an empty deque still allocates, so only a frame
  // with something posted makes one.
  if (Posted().empty()) return 0;
  std::deque<std::string> now;
  now.swap(Posted());
  // URLs the reader posts meanwhile land in the emptied queue, so the deque walked here does not
  // change under the loop. A URL the reader refuses is not kept, yet it counts in the result.
  for (const std::string& url : now) HandleIncoming(url);
  return now.size();
}

void UrlRouter::ResetForTesting() {
  Handlers().clear();
  Incoming() = nullptr;
  Posted().clear();
}

}  // namespace lb

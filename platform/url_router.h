// Addresses between applications on this machine (the phone's "open URL"
// and "can open URL" of app schemes, and the URLs other applications open
// in the game).
//
// Out: the applications that exist here, stand-ins included, register the
// schemes they answer; http and https go to the desktop's browser through
// OpenUrl; any other scheme cannot be opened. Nothing goes through a
// shell: a handler is a call inside this process.
//
// In: one entry for URLs opened in the game, the one "--open-url" feeds.
// An application that answers posts its URL; the game reads it at the next
// frame, as a phone delivers it after the other application has yielded.
//
// Main thread only.
#pragma once

#include <deque>
#include <functional>
#include <string>

namespace lb {

class UrlRouter {
 public:
  using Handler = std::function<void(const std::string& url)>;
  using IncomingHandler = std::function<bool(const std::string& url)>;

  // `scheme` in lower case, without "://"; a second registration replaces
  // the first, a null handler removes it.
  static void Register(const std::string& scheme, Handler handler);
  // The scheme of `url` in lower case, empty when it has none.
  static std::string SchemeOf(const std::string& url);
  // What the installation probes ask: a registered scheme, or http(s).
  static bool CanOpen(const std::string& url);
  // Hands `url` to the application of its scheme, or an http(s) address
  // to the browser; false when nothing answers it.
  static bool Open(const std::string& url);

  // The game's reader of incoming URLs; null removes it.
  static void SetIncomingHandler(IncomingHandler handler);
  // Hands `url` to the game now: what it answered, false without a reader.
  static bool HandleIncoming(const std::string& url);
  // Keeps `url` for the next DeliverPosted.
  static void PostIncoming(const std::string& url);
  // Hands the posted URLs to the game, in order (once a frame); URLs
  // posted meanwhile wait for the next call. Returns how many went.
  static size_t DeliverPosted();

  static void ResetForTesting();
};

}  // namespace lb

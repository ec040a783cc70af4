// Addresses that open another application on this machine (the phone's
// "open URL" of app schemes). The applications that exist here, stand-ins
// included, register the schemes they answer; an address of any other
// scheme cannot be opened. Nothing goes through a shell: a handler is a
// call inside this process.
//
// Main thread only.
#pragma once

#include <functional>
#include <string>

namespace lb {

class AppUrls {
 public:
  using Handler = std::function<void(const std::string& url)>;

  // `scheme` in lower case, without "://"; a second registration replaces
  // the first, a null handler removes it.
  static void Register(const std::string& scheme, Handler handler);
  // The scheme of `url` in lower case, empty when it has none.
  static std::string SchemeOf(const std::string& url);
  static bool CanOpen(const std::string& url);
  // Hands `url` to the application of its scheme; false when none answers
  // that scheme.
  static bool Open(const std::string& url);
  static void ResetForTesting();
};

}  // namespace lb

// The stand-in platform apps of "--dev-apps": which ones run, and their
// life beside the game.
//
//   --dev-apps APP[=MODE][,APP[=MODE]...]   (repeatable)
//   APP   lumo | nr
//   MODE  (none): the app grants what it is asked
//         deny:   the app refuses a login
//         cancel: the player cancels in the app
//         old:    the app grants, and the system version is 6.9, so the
//                 SDKs take their older exchange road
//
// A stand-in registers the URL schemes the app answers (UrlRouter), may
// publish pasteboards, and answers through UrlRouter::PostIncoming as the
// real app answers by opening the game's URL.
//
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace devapps {

struct AppChoice {
  std::string app;   // "lumo" or "nr"
  std::string mode;  // "", "deny", "cancel" or "old"
};

// Adds the choices of one option value to `out`; false with `why` when a
// name or a mode is unknown.
bool ParseDevApps(const std::string& text, std::vector<AppChoice>* out, std::string* why);
// The usage lines of the option, for --help.
std::string DevAppsUsage();

// One running stand-in.
class StandInApp {
 public:
  virtual ~StandInApp() = default;
  // Once a frame, before the game's update.
  virtual void BeforeFrame() {}
};

// The stand-ins of one run; they leave (and unregister) when it ends.
class DevApps {
 public:
  explicit DevApps(const std::vector<AppChoice>& choices);
  ~DevApps();
  void BeforeFrame();
  size_t size() const { return apps_.size(); }

 private:
  std::vector<std::unique_ptr<StandInApp>> apps_;
};

// The makers, one file each (nr_app.cpp, lumo_app.cpp); null when the
// stand-in cannot start (logged).
std::unique_ptr<StandInApp> MakeNRApp(const std::string& mode);
std::unique_ptr<StandInApp> MakeLumoApp(const std::string& mode);

}  // namespace devapps

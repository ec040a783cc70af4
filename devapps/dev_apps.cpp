#include "devapps/dev_apps.h"

#include "platform/app_info.h"
#include "platform/log.h"

namespace devapps {

namespace {

// The system version of an app's older road.
constexpr const char* kOldSystemVersion = "6.9";

bool KnownApp(const std::string& app) { return app == "lumo" || app == "nr"; }
bool KnownMode(const std::string& mode) { return mode.empty() || mode == "deny" || mode == "cancel" || mode == "old"; }

}  // namespace

// "lumo=deny,nr" appends {lumo, deny} and {nr, ""}. Empty text or a trailing comma fails, as the
// empty piece names no known app.
bool ParseDevApps(const std::string& text, std::vector<AppChoice>* out, std::string* why) {
  std::vector<AppChoice> parsed;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    const std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const size_t eq = piece.find('=');
    AppChoice choice{piece.substr(0, eq), eq == std::string::npos ? std::string() : piece.substr(eq + 1)};
    if (!KnownApp(choice.app)) {
      *why = "unknown app '" + choice.app + "' (lumo or nr)";
      return false;
    }
    // KnownMode accepts an empty mode for a plain "nr", so "nr=" has to be refused here.
    if (!KnownMode(choice.mode) || (eq != std::string::npos && choice.mode.empty())) {
      *why = "unknown mode '" + choice.mode + "' of " + choice.app + " (deny, cancel or old)";
      return false;
    }
    parsed.push_back(std::move(choice));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // Reached only once every piece has passed, so a failure leaves *out as it was.
  out->insert(out->end(), parsed.begin(), parsed.end());
  return true;
}

std::string DevAppsUsage() {
  return "  --dev-apps APP[=MODE][,...]\n"
         "                     run the stand-in of a platform app on this machine (APP lumo\n"
         "                     or nr); MODE deny: it refuses a login, cancel: the player\n"
         "                     cancels, old: the system version is 6.9 (the SDKs' older\n"
         "                     exchange road)\n";
}

DevApps::DevApps(const std::vector<AppChoice>& choices) {
  for (const AppChoice& choice : choices) {
    // Set before any app is made, so the order of the list doesn't matter.
    if (choice.mode == "old") lb::AppInfo::SetSystemVersionForRun(kOldSystemVersion);
  }
  for (const AppChoice& choice : choices) {
    // Any name but "nr" makes the lumo app; ParseDevApps has to have checked it.
    std::unique_ptr<StandInApp> app = choice.app == "nr" ? MakeNRApp(choice.mode) : MakeLumoApp(choice.mode);
    if (app) {
      LB_LOG("DevApps: the stand-in %s app runs%s%s", choice.app.c_str(), choice.mode.empty() ? "" : ", mode ",
             choice.mode.c_str());
      apps_.push_back(std::move(app));
    }
  }
}

DevApps::~DevApps() {
  // Apps go first, while the version they ran under still stands.
  apps_.clear();
  lb::AppInfo::SetSystemVersionForRun("");
}

void DevApps::BeforeFrame() {
  for (auto& app : apps_) app->BeforeFrame();
}

}  // namespace devapps

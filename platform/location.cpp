#include "platform/location.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/app_info.h"
#include "platform/log.h"
#include "platform/timers.h"

namespace lb {
namespace {

bool ReadDegrees(const std::string& text, double limit, double* out) {
  if (text.empty() || text.size() > 32) return false;
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value) || std::fabs(value) > limit)
    return false;
  *out = value;
  return true;
}

// The information file's position, read afresh at every locate.
class SettingProvider : public LocationProvider {
 public:
  bool ServicesEnabled() override {
    LocationFix fix;
    return Read(&fix);
  }
  void Start(OnFix onFix, OnFailure onFailure) override {
    Stop();
    LocationFix fix;
    const bool on = Read(&fix);
    pending_ = Timers::Main().After(0, [this, on, fix, onFix, onFailure] {
      pending_ = 0;
      if (on) {
        onFix(fix);
      } else {
        onFailure(1, "location services are off");
      }
    });
  }
  void Stop() override {
    if (pending_ != 0) Timers::Main().Cancel(pending_);
    pending_ = 0;
  }

 private:
  static bool Read(LocationFix* fix) {
    const std::string text = AppInfo::StringOr("LQLocation", "off");
    if (text == "off") return false;
    if (ParseLocationSetting(text, fix)) return true;
    LB_LOG("LocationProvider: LQLocation is neither \"lat,lon\" nor \"off\": taken as off");
    return false;
  }
  int pending_ = 0;
};

LocationProvider* gTestProvider = nullptr;

}  // namespace

bool ParseLocationSetting(const std::string& text, LocationFix* fix) {
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  LocationFix read;
  if (!ReadDegrees(text.substr(0, comma), 90, &read.latitude) ||
      !ReadDegrees(text.substr(comma + 1), 180, &read.longitude))
    return false;
  *fix = read;
  return true;
}

LocationProvider* LocationProvider::Default() {
  if (gTestProvider != nullptr) return gTestProvider;
  static SettingProvider provider;
  return &provider;
}

void LocationProvider::SetForTesting(LocationProvider* provider) { gTestProvider = provider; }

}  // namespace lb

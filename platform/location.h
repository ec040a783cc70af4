// Where the device is. A desktop has no positioning hardware: the
// position is a setting of the information file, "LQLocation" = "lat,lon"
// in degrees (the device located there) or "off" (location services
// switched off; also when the key is missing or does not read).
//
// One locate gives one fix or one failure, on a later main-thread timer
// run, never from inside Start. Main thread only.
#pragma once

#include <functional>
#include <string>

namespace lb {

struct LocationFix {
  double latitude = 0;
  double longitude = 0;
};

class LocationProvider {
 public:
  using OnFix = std::function<void(const LocationFix&)>;
  using OnFailure = std::function<void(int code, const std::string& description)>;

  virtual ~LocationProvider() = default;
  virtual bool ServicesEnabled() = 0;
  // Starts (or restarts) a locate; a running one's answer is dropped.
  virtual void Start(OnFix onFix, OnFailure onFailure) = 0;
  virtual void Stop() = 0;

  // The process's provider: the information file's, unless a test put
  // its own in place (null restores it).
  static LocationProvider* Default();
  static void SetForTesting(LocationProvider* provider);
};

// "lat,lon" with both in range; false for anything else ("off" included).
bool ParseLocationSetting(const std::string& text, LocationFix* fix);

}  // namespace lb

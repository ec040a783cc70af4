// The device's position for the SDK server: locating it (Locator, over the
// platform's location provider), reporting a fix to the game, storing it
// on the server and asking the server for players near it.
//
// One locate serves every request made while it runs: a nearby query and
// a position to store are each kept pending once, and the first fix (or
// failure) answers both. A fix stored reaches the game through
// OnGetLocationNotify before its request leaves; a failure reaches the
// game by the road of its request's answer: OnLocationNotify for nearby
// players, OnGetLocationNotify for the position.
//
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/location.h"

class LocatorDelegate {
 public:
  virtual ~LocatorDelegate() = default;
  virtual void didGetLocation(const std::optional<lb::LocationFix>& location) = 0;
  virtual void locationFailed(int code, const std::string& description) = 0;
};

// One locate at a time over the platform's provider: one fix or one
// failure to the delegate.
class Locator {
 public:
  ~Locator();
  void getLocation();

  LocatorDelegate* delegate = nullptr;  // not owned
  std::optional<lb::LocationFix> checkinLocation;

 private:
  lb::LocationProvider* locationManager_ = nullptr;
};

class LocationManager : public LocatorDelegate {
 public:
  // The failure code and description of a locate with services off.
  static constexpr int kServicesOff = 1;
  static constexpr const char* kServicesOffText = "Cannot Starting CLLocationManager,Device turn off Location Service";

  static LocationManager* sharedInstance();

  // Locates, then asks the server for nearby players.
  void getNearbyPersons();
  // Locates, reports the fix to the game and stores it on the server.
  void setLocation();
  bool Locating() const { return locator_ != nullptr; }

  void didGetLocation(const std::optional<lb::LocationFix>& location) override;
  void locationFailed(int code, const std::string& description) override;

  // The nearby query's location text and the stored position's.
  static std::string getLocationStr(double latitude, double longitude);
  static std::string SetLocationText(double latitude, double longitude);

  // Tests: nothing pending, no locator.
  void ResetForTesting();

 private:
  LocationManager() = default;
  void Locate();
  void Finish();

  bool pendingNearby_ = false;
  bool pendingSetLocation_ = false;
  std::unique_ptr<Locator> locator_;
};

/*
 * Turns a request for nearby players or for the stored position into a device locate, then hands
 * the outcome to whichever requests are pending. The public calls raise a pending flag and go
 * through Locate, which creates the Locator that starts the provider. The provider's callbacks
 * come back through the delegate pointer to didGetLocation or locationFailed. Both copy the flags,
 * call Finish to clear them and destroy the Locator, and then send requests or notify the game, so
 * a new locate can begin from inside those calls.
 */
#include "sdk/game/location_manager.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "sdk/game/lq_platform.h"
#include "sdk/game/openapi_http.h"
#include "sdk/game/orvik_logger.h"

using Json = nlohmann::json;

// [SECTION] Locator

Locator::~Locator() {
  // The callbacks given to Start hold a bare pointer to this object, so the provider is stopped
  // before the object goes. The pointer is null when getLocation was never called, and then there
  // is nothing to stop.
  if (locationManager_ != nullptr) locationManager_->Stop();
}

void Locator::getLocation() {
  static const char* kName = "-[Locator getLocation]";
  if (locationManager_ == nullptr) locationManager_ = lb::LocationProvider::Default();
  if (!locationManager_->ServicesEnabled()) {
    OrvikLogf("%s*** Cannot Starting CLLocationManager", kName);
    // The delegate may end this locator: nothing of it is touched after.
    if (LocatorDelegate* d = delegate) d->locationFailed(LocationManager::kServicesOff, LocationManager::kServicesOffText);
    return;
  }
  OrvikLogf("%s*** Starting CLLocationManager", kName);
  locationManager_->Start(
      [this](const lb::LocationFix& fix) {
        checkinLocation = fix;
        // The delegate receives a reference into this locator, which is valid only until the
        // delegate destroys it.
        if (LocatorDelegate* d = delegate) d->didGetLocation(checkinLocation);
      },
      [this](int code, const std::string& description) {
        if (LocatorDelegate* d = delegate) d->locationFailed(code, description);
      });
}

// [SECTION] LocationManager

LocationManager* LocationManager::sharedInstance() {
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  static LocationManager* instance = new LocationManager();
  return instance;
}

void LocationManager::getNearbyPersons() {
  // The flag goes up before Locate because, with services off, the failure arrives inside that
  // call and is answered by reading the flags.
  pendingNearby_ = true;
  Locate();
}

void LocationManager::setLocation() {
  pendingSetLocation_ = true;
  Locate();
}

void LocationManager::Locate() {
  if (!locator_) locator_ = std::make_unique<Locator>();
  locator_->delegate = this;
  // With services off, locator_ is already null when this returns, so nothing may use it
  // afterwards.
  locator_->getLocation();
}

std::string LocationManager::SetLocationText(double latitude, double longitude) {
  return Json{{"location", {{"latitude", latitude}, {"longitude", longitude}}}}.dump();
}

std::string LocationManager::getLocationStr(double latitude, double longitude) {
  Json text = {{"version", "0.1.0"}, {"address", 1}, {"source", 12345}};
  LoginRet record;
  LQPlatform::GetInstance()->LQGetLoginRecord(record);
  // The first Lumo or NR access token in the record's order is taken. With neither, as for a guest
  // login, the text has no "access_token" key at all.
  for (const TokenRet& t : record.token) {
    if (t.type == eToken_LumoAccess || t.type == eToken_NRAccess) {
      text["access_token"] = t.value;
      break;
    }
  }
  text["location"] = {{"latitude", latitude}, {"longitude", longitude}};
  return text.dump();
}

void LocationManager::didGetLocation(const std::optional<lb::LocationFix>& location) {
  // The reference can point into the Locator that Finish destroys, so the numbers are copied out
  // first. An absent fix counts as 0, 0.
  const double latitude = location ? location->latitude : 0;
  const double longitude = location ? location->longitude : 0;
  const bool nearby = pendingNearby_;
  const bool store = pendingSetLocation_;
  // The requests below may start another locate: this one is over first.
  Finish();
  if (store) {
    if (LQPlatformObserver* observer = LQPlatform::GetInstance()->LQGetObserver()) {
      LocationRet ret;
      ret.flag = eFlag_Succ;
      ret.latitude = latitude;
      ret.longitude = longitude;
      observer->OnGetLocationNotify(ret);
    }
    OpenApiHttp::sharedInstance()->sendSetLocationQuery(SetLocationText(latitude, longitude));
  }
  if (nearby) OpenApiHttp::sharedInstance()->sendNearbyFriendsQuery(getLocationStr(latitude, longitude));
}

void LocationManager::locationFailed(int code, const std::string&) {
  OrvikLogf("%s*** locate failed, code %d", "-[LocationManager locationFailed:]", code);
  const bool nearby = pendingNearby_;
  const bool store = pendingSetLocation_;
  Finish();
  // Whatever code the provider gave, nearby players fail with -5 and the position with -4; the
  // real code goes to the log.
  if (nearby) OpenApiHttp::sharedInstance()->locationFailedCallBack(-5, "设备定位失败");
  if (store) {
    if (LQPlatformObserver* observer = LQPlatform::GetInstance()->LQGetObserver()) {
      LocationRet ret;
      ret.flag = -4;
      ret.desc = "设备定位失败";
      observer->OnGetLocationNotify(ret);
    }
  }
}

void LocationManager::Finish() {
  pendingNearby_ = false;
  pendingSetLocation_ = false;
  // Destroying the locator also stops the provider, through its destructor.
  locator_.reset();
}

void LocationManager::ResetForTesting() { Finish(); }

// The advertisement query (with the ads already stored) and its answer,
// whose ads and positions go into the advertisement store.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

class AdvertisementHelper {
 public:
  static AdvertisementHelper* sharedInstance();
  // Asks for the advertisements when "NeedUpdateAd" is on.
  void getAdvertiseData(const std::optional<std::string>& openId);
  // Null: no answer object. A successful one is stored; any other than null
  // re-arms the advertisement job.
  void parserAdvertiseData(const nlohmann::json& reply);
  void cleanAdData();

 private:
  AdvertisementHelper() = default;
};

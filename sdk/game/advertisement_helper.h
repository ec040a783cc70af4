// The advertisement query and its answer's job re-arm. Storing the
// advertisements and their positions is the advertisement store's.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

class AdvertisementHelper {
 public:
  static AdvertisementHelper* sharedInstance();
  // Asks for the advertisements when "NeedUpdateAd" is on.
  void getAdvertiseData(const std::optional<std::string>& openId);
  // Null: no answer object. Any other re-arms the advertisement job.
  void parserAdvertiseData(const nlohmann::json& reply);
  void cleanAdData();

 private:
  AdvertisementHelper() = default;
};

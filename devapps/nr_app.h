// The stand-in NR app: what the game's NR SDK expects of the NR app on the
// same machine, in this process.
//
// It answers the URL schemes "palaver" and "natter" (so the app counts as
// installed and speaking the API) and publishes its SDK version on the
// board "natter_sdk_infomation". Opened at "palaver://app/<id>/sendreq/?",
// it reads, at the next frame, the message the game left for it, by the
// road of the system version (above 6.9 the general board, else
// "natter_data" and "natter_file"), and answers through the game's
// incoming-URL entry:
//   - an authorisation (command 1030): a one-use code from the code source
//     (the local server's NR stand-in), then "<id>://oauth?code=..&state=.."
//     with the game's state echoed; "code=authdeny" when it refuses; when
//     the player cancels, a 2030 answer with result -2 on the board and
//     "<id>://";
//   - a share (1010, 1020): a 2020 answer with result 0 (-2 when the player
//     cancels) on the board, then "<id>://".
// Codes are logged as lengths only.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devapps/dev_apps.h"
#include "devapps/form_post.h"

namespace devapps {

class NRStandInApp : public StandInApp {
 public:
  enum class Mode { kGrant, kDeny, kCancel };
  // Hands a code for the app id to `done` (nullopt: none could be had).
  using CodeSource = std::function<void(const std::string& appId, std::function<void(std::optional<std::string>)> done)>;

  static constexpr const char* kVersion = "1.4.3";
  static constexpr const char* kInfoBoard = "natter_sdk_infomation";

  explicit NRStandInApp(Mode mode);
  ~NRStandInApp() override;

  void BeforeFrame() override;
  // Where codes come from; by default POST <origin of ORVIK_URL>/nr/oauth/code.
  void SetCodeSource(CodeSource source) { codeSource_ = std::move(source); }

  // What it read, in order (tests).
  struct Request {
    std::string appId;
    uint32_t command = 0;
    std::string scope, state;
    bool general = false;  // from the general board, else from "natter_data"
    size_t fileBytes = 0;
    nlohmann::json message;
  };
  const std::vector<Request>& requests() const { return requests_; }

 private:
  void OnOpen(const std::string& url);
  void Read(const std::string& appId);
  void Answer(const Request& request);
  void PutAnswer(const std::string& appId, uint32_t command, int result);
  void CodeFromServer(const std::string& appId, std::function<void(std::optional<std::string>)> done);

  Mode mode_;
  CodeSource codeSource_;
  std::vector<std::string> pending_;  // app ids whose messages wait to be read
  std::vector<Request> requests_;
  FormPost post_;
};

}  // namespace devapps

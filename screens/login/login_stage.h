// The login stage (0): the login screen with the title music and the
// banner, the automatic login after a logout, the login request's
// time-out, and the login answer (102): refused gives the buttons back,
// accepted asks for the song data, whose answer takes the player on to the
// main page (the connection manager changes the stage).
#pragma once

#include <cstdint>
#include <string>

#include "core/stage.h"

class LoginUIImpl;

namespace GamePlay {

class LoginStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kLogin;
  static constexpr int32_t kIntroSwitchMs = 1620;
  static constexpr int32_t kRefusedAlert = 26;

  // The one login stage (its constructor sets it), or null.
  static LoginStage* GetInstance();

  explicit LoginStage(Game* game);
  ~LoginStage() override;
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }

  void HanderMessage(const MessageRecord* record) override;
  void OnFinish(const std::string& name) override;
  void OnEvent(int eventId) override;

  // Both numbers of a refused login answer; the screen shows the second.
  void SetVersionText(int32_t first, int32_t second);
  // The application became active while this stage is current.
  void OnAppActive();
  // Queues the banner (HttpURL + HttpVersionPath + name + ".jpg") as
  // name + ".png" in the caches' "res" folder.
  void DownloadBanner(const std::string& name);

  LoginUIImpl* GetWindow() const;

  // An identity the next entry takes as the SDK's login result would hand
  // it over (lanebeat --dev-login), once the notices are done with.
  void SetPendingIdentity(const std::string& openId, const std::string& token, int32_t platform);

 private:
  void TakePendingIdentity();
  // The notices request of the first entry, once the line the logo opened
  // stands.
  void SendPostOnceTheLineStands();

  bool introSwitched_ = false;
  int32_t elapsed_ = 0;
  // The stored login is tried once per start, whatever follows: after a
  // failed renewal or check the player chooses how to log in.
  bool autoLoginDone_ = false;
  bool entered_ = false;  // the first entry of the process has happened
  // The notices request waits for its line; the login waits for the
  // notices, so a request dropped on a line still connecting would hold
  // the start on this screen for good.
  bool postWanted_ = false;
  std::string pendingOpenId_, pendingToken_;
  int32_t pendingPlatform_ = 0;
};

}  // namespace GamePlay

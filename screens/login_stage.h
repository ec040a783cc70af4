// The login screen: platform choice and the automatic login.
//
// So far only the login answer's road is built: an accepted login asks for
// the song data, whose answer takes the game to the main page.
#pragma once

#include <string>

#include "app/stage.h"

namespace GamePlay {

class LoginStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kLogin;

  explicit LoginStage(Game* game);
  ~LoginStage() override;
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  // The application came back to the front while this stage is current.
  void OnAppActive();
  int foregroundCount = 0;
  void HanderMessage(const MessageRecord* record) override;

  // The server's two version numbers beside the client's.
  void SetVersionText(int first, int second);
  const std::string& GetVersionText() const { return versionText_; }

 private:
  std::string versionText_;
};

}  // namespace GamePlay

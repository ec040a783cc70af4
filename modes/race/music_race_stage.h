// The race's home stage (20): on every entry it shows the race screen and
// asks for the race information (316, answered through the public-notice
// manager); it runs the sign-up prompts and reads the sign-up (315) and
// race-songs (319) answers while it is current.
#pragma once

#include <cstdint>

#include "core/stage.h"

class MusicRaceUIImpl;

namespace GamePlay {

class MusicRaceStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kMusicRace;
  // The sign-up confirmation; answered from any stage.
  static constexpr int32_t kSignUpAlert = 24;

  explicit MusicRaceStage(Game* game);
  // Tests make and drop stages: the dispatcher and the event manager
  // forget this one.
  ~MusicRaceStage() override;
  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;
  void OnEvent(int eventId) override;

  void SetSignUpKind(int kind) { signUpKind = kind; }
  // The prompts of the sign-up buttons: kind 1, kind 2, a one-option race.
  void ConfirmSignUp();
  void ConfirmSignUpOrRefuse();
  void ConfirmSingleSignUp();

  MusicRaceUIImpl* Screen() const;

  // The option last chosen on the screen (1 or 2); 0 until then.
  int signUpKind = 0;

 private:
  void OnSignUpAnswer(const MessageRecord* record);
  void OnSongsAnswer(const MessageRecord* record);
  // The confirmation of a player not signed up, or the notice of one who is.
  void Prompt(int32_t message);
};

}  // namespace GamePlay

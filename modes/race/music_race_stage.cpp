/*
 * Runs the race's home stage: entering it puts up the screen and asks for the race information,
 * and messages that arrive while it is current are sorted by subId into the sign-up or the songs
 * handler. A sign-up goes in steps: the screen stores the chosen option with SetSignUpKind, Prompt
 * raises the confirmation, and OnEvent sends the request once it is confirmed. The answer is
 * written to the shared Game, whose raceAccountFlag and raceDivisionKey the screen reads when it
 * redraws.
 */
#include "modes/race/music_race_stage.h"

#include "app/game.h"
#include "core/event_manager.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/error_ids.h"
#include "data/game_config.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "modes/race/music_race_ui.h"
#include "modes/race/select_division.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_308_348.h"
#include "net/received_value.h"
#include "platform/log.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/server_error.h"
#include "screens/login/zr_logo.h"

namespace GamePlay {

namespace {

constexpr int kAutomaticSignUp = 1;

std::string Text(int id) { return GameConfig::GetInstance()->GetTableText(id); }

const MatchRow* FindRaceRow(int32_t key) {
  const TableReader* tables = TableReader::GetInstance();
  return tables ? tables->Find<MatchRow>(key) : nullptr;
}

}  // namespace

MusicRaceStage::MusicRaceStage(Game* game) : IStage(game) {
  WantMessage(static_cast<int>(kSubMessageId));
  ListenToEvents();
}

MusicRaceStage::~MusicRaceStage() {
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  EventManager::GetInstance()->RemoveHandler(this);
}

// The cast holds because MusicRaceUI::Create builds a MusicRaceUIImpl; callers still test the
// result for null.
MusicRaceUIImpl* MusicRaceStage::Screen() const { return static_cast<MusicRaceUIImpl*>(window); }

void MusicRaceStage::Enter() {
  ScreenKit::EnterScreen(window, &MusicRaceUI::Create);
  if (MusicRaceUIImpl* screen = Screen()) {
    screen->stage = this;
    screen->Refresh();
  }
  MessageManager::GetInstance()->SendEnterRace(game->raceId);
}

void MusicRaceStage::Leave() { ScreenKit::LeaveScreen(window); }

void MusicRaceStage::Update(int) {}

void MusicRaceStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != kSubMessageId) return;
  // RaceApplyStage takes the same sign-up answer, so this test lets only the stage that is current
  // act on it.
  if (game->GetCurrentStageId() != kStageId) return;
  switch (record->subId) {
    case SubId::kRaceApplyResponse:
      return OnSignUpAnswer(record);
    case SubId::kGALA2013GetSongResponse:
      return OnSongsAnswer(record);
    default:
      return;
  }
}

void MusicRaceStage::OnSignUpAnswer(const MessageRecord* record) {
  const auto* answer = record->Body<RaceApplyResponse>();
  if (answer == nullptr) return;
  // Must come before the general nonzero test, which would show this as an ordinary server error
  // without the two choices.
  if (answer->result == ErrorId::kVersionTooOld) {
    // The logo stage answers this alert from any stage with the update.
    ShowConfirmAlert(ZRLogo::kOutdatedAlert, "", GameConfig::GetInstance()->GetErrorText(answer->result),
                     Text(TextId::kMatchContinue), Text(TextId::kMatchBack));
    return;
  }
  if (answer->result != 0) return ScreenKit::ShowServerError(answer->result);
  game->raceAccountFlag = answer->signUpState;
  SelectDivisionStage::GetInstance()->Hide();
  // The row is the one for the key held before the answer is applied, and its signUpMode decides
  // whether the box appears. Without a row, raceId and the key keep their old values.
  const MatchRow* row = FindRaceRow(game->raceDivisionKey);
  if (row == nullptr) {
    LB_LOG("MusicRaceStage::HanderMessage...race key %d has no race row: only the sign-up state changes",
           game->raceDivisionKey);
    return;
  }
  if (row->signUpMode != kAutomaticSignUp)
    ShowMessageBox("", Text(TextId::kRaceSignedUp), Text(TextId::kMessageOk));
  // The sign-up area shows the race the answer names, so the division and
  // the key are stored before it is redrawn.
  game->raceId = static_cast<int32_t>(
      ClampReceived("MusicRaceStage::OnSignUpAnswer", "raceId", answer->raceId, 0, Game::kLargestRaceId));
  // raceId 12 with division 3 gives key 123. The division has to stay a single digit: 13 would
  // give 133, which is also race 13 with division 3.
  game->raceDivisionKey = game->raceDivision + game->raceId * 10;
  if (MusicRaceUIImpl* screen = Screen()) screen->ShowSignUpState();
}

void MusicRaceStage::OnSongsAnswer(const MessageRecord* record) {
  const auto* answer = record->Body<GALA2013GetSongResponse>();
  if (answer == nullptr) return;
  if (answer->result != 0) return ScreenKit::ShowServerError(answer->result);
  // The missing sign-up is reported first, even if there are no songs either. The list opens only
  // when signUpState, songCount and flag are all nonzero.
  if (answer->signUpState == 0) {
    ShowMessageBox("", Text(TextId::kRaceNotSignedUp), Text(TextId::kMessageOk));
  } else if (answer->songCount == 0 || answer->flag == 0) {
    ShowMessageBox("", Text(TextId::kRaceNoSongs), Text(TextId::kMessageOk));
  } else {
    game->ChangeStage(StageId::kRaceMusicList);
  }
}

void MusicRaceStage::Prompt(int32_t message) {
  if (game->raceAccountFlag == 0) {
    ShowConfirmAlert(kSignUpAlert, "", Text(message), Text(TextId::kGo), Text(TextId::kNotNow));
    return;
  }
  // A notice without an id: answering it must not sign up again.
  ShowMessageBox("", Text(TextId::kRaceAlreadySignedUp), Text(TextId::kMessageOk));
}

void MusicRaceStage::ConfirmSignUp() { Prompt(TextId::kRaceConfirmFirst); }

void MusicRaceStage::ConfirmSignUpOrRefuse() { Prompt(TextId::kRaceConfirmSecond); }

void MusicRaceStage::ConfirmSingleSignUp() { Prompt(TextId::kRaceConfirmFirst); }

void MusicRaceStage::OnEvent(int eventId) {
  if (eventId != GameEvent::kAlertConfirmed || game->currentAlertId != kSignUpAlert) return;
  // Clearing the id makes a repeated confirm event fail the test above, so one confirmation sends
  // one request.
  game->currentAlertId = 0;
  MessageManager::GetInstance()->SendRaceSignUp(game->raceId, signUpKind);
}

}  // namespace GamePlay

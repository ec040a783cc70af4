/*
 * Shows the map screen and keeps the player's map progress in step with the server. Entering asks
 * for the progress, and the answer is written to MapProgress first and drawn second, if the screen
 * is still visible. Leaving hides the window without destroying it, so the next entry can use it
 * again. The stage also acts on the confirmation of the alert that the screen raises for missing
 * stars.
 */
#include "screens/map_stage.h"

#include <algorithm>
#include <span>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/event_manager.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/table_helper.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_488_525.h"
#include "platform/log.h"
#include "screens/kit/floor_port.h"
#include "screens/kit/screen_kit.h"
#include "screens/kit/server_error.h"
#include "screens/map/map_ui.h"

namespace GamePlay {

MapStage::MapStage(Game* game) : IStage(game) {
  WantMessage(MsgId::kSubMessage);
  ListenToEvents();
}

// The dispatcher and the event manager must let go of this stage before it is gone, or the next
// message or event would reach a destroyed object.
MapStage::~MapStage() {
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  EventManager::GetInstance()->RemoveHandler(this);
}

MapUIImpl* MapStage::GetWindow() const { return static_cast<MapUIImpl*>(window); }

void MapStage::Enter() {
  if (window == nullptr) {
    window = MapUI::Create();
    if (MapUIImpl* screen = GetWindow()) screen->InitControls();
  }
  if (MapUIImpl* screen = GetWindow()) screen->Show();
  MapProgress* progress = MapProgress::GetInstance();
  GameConfig* config = GameConfig::GetInstance();
  // Cleared before the box is raised, so that one setting of the flag gives one notice.
  if (progress->levelClearedNoticePending) {
    progress->levelClearedNoticePending = false;
    ShowMessageBox("", config->GetTableText(TextId::kMapFinished), config->GetTableText(TextId::kMessageOk));
  }
  SoundManager* sound = SoundManager::GetInstance();
  sound->SetBackgroundMusic("title_bgm", 1, 0, 0, "song");
  sound->PlaySound(SoundManager::kMenuMusic);
  // Progress counts as 0 until the answer arrives. A failed or refused answer returns before it
  // writes a count.
  progress->SetCurrentStep(0);
  MessageManager::GetInstance()->SendMapEnter();
}

void MapStage::Leave() {
  if (MapUIImpl* screen = GetWindow()) screen->Hide();
}

void MapStage::Update(int elapsedMs) {
  if (MapUIImpl* screen = GetWindow()) screen->Update(elapsedMs);
}

void MapStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != MsgId::kSubMessage || record->subId != SubId::kMapEnterResponse) return;
  const MapEnterResponse* answer = record->Body<MapEnterResponse>();
  if (answer == nullptr) return;
  HideLoading();
  if (answer->result != 0) {
    ScreenKit::ShowServerError(answer->result);
    // Only the map itself backs out of a failed answer; one that comes
    // after the player left must not move them from where they are now.
    if (game != nullptr && game->GetCurrentStageId() == kStageId) game->ChangeStage(game->GetPreviousStageId());
    return;
  }
  const int32_t count = answer->entryCount;
  // A count of 0 is valid and means that no step is passed yet.
  if (count < 0 || count > kMaxSteps) {
    LB_LOG("MapStage::HanderMessage: a progress of %d steps is refused", count);
    return;
  }
  MapProgress* progress = MapProgress::GetInstance();
  progress->SetCurrentStep(count);
  progress->SetStarCount(static_cast<int32_t>(answer->starCount));
  // Against the stars just received: the main page's marker shows it.
  progress->UpdateCanUnlockNext(count);
  MapUIImpl* screen = GetWindow();
  if (screen == nullptr || !screen->Visible) return;
  // The answer may hold fewer entries than it counts: with 7 steps and 5 entries the span covers
  // 5, while the screen is still told 7. The span copies nothing and is good only as long as the
  // answer.
  const size_t filled = std::min(answer->entries.size(), static_cast<size_t>(count));
  screen->ApplyProgress(std::span<const MapEntryInfo>(answer->entries.data(), filled), count);
}

void MapStage::OnEvent(int eventId) {
  if (eventId != GameEvent::kAlertConfirmed || game == nullptr || game->currentAlertId != MapUIImpl::kNoStarsAlert)
    return;
  game->currentAlertId = 0;
  ScreenKit::PlayButtonSound();
  Floors().ShowFriendsFloorInvite();
}

}  // namespace GamePlay

/*
 * Turns a numbered action, and for one type an address, into a stage change, a web page, a message
 * box or a popup. DoAction is a single switch whose cases mostly end in Go, which passes a stage
 * id to the game object. Cases that need more than a stage id write it into shared singletons or
 * the game object before the change. The null test on gGame at the top of DoAction covers the
 * helpers too, which use the pointer unchecked.
 */
#include "shell/shell_action_router.h"

#include "app/game.h"
#include "app/shell_bridge.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/error_ids.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "guild/guild_data_manager.h"
#include "guild/my_guild_stage.h"
#include "modes/floor/floor_start.h"
#include "modes/papa/select_song_info.h"
#include "modes/race/inner_race_manager.h"
#include "modes/race/inner_race_ui.h"
#include "net/message_manager.h"
#include "platform/log.h"
#include "shop/wheel_fortune_manager.h"
#include "social/inner_public_notify_manager.h"
#include "social/player_level.h"

namespace GamePlay {

namespace {

void Go(int stage) { gGame->ChangeStage(stage); }

bool IsWebAddress(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// Both selections are stored before Go, so they are already in place when the stage change begins.
void ToKeySongs(int keyMode) {
  PaPaGaming::SelectSongInfo::GetInstance()->source = 1;
  SongChart::GetInstance()->keyMode = keyMode;
  Go(StageId::kSelectSong);
}

// A player without a guild lands on the guild list, whichever guild stage was asked for.
void ToGuildStage(int stage) { Go(GuildDataManager::GetInstance()->HasGuild() ? stage : StageId::kGuildList); }

}  // namespace

void ShellActionRouter::DoAction(int type, const std::string& url) {
  if (gGame == nullptr) return;
  switch (type) {
    case 1:
      // The address comes from the server: only the web's own schemes may
      // reach the web view.
      if (!IsWebAddress(url)) {
        LB_LOG("ActionRouter::DoAction 1 refused an address that is not http or https");
        return;
      }
      OpenSdkUrl(url.c_str());
      return;
    case 2:
      return Go(StageId::kSelectMode);
    case 3:
    case 4:
    case 5:
      // Types 3, 4 and 5 become key modes 0, 1 and 2.
      return ToKeySongs(type - 3);
    case 6: {
      FloorStart* floor = FloorStart::Current();
      // With no current floor object the closed test is passed over, and the stage change still
      // happens.
      if (floor != nullptr && floor->floorClosed) {
        ShowMessageBox("", GameConfig::GetInstance()->GetErrorText(ErrorId::kFloorNotOpen), TableText(TextId::kClose));
        return;
      }
      PaPaGaming::SelectSongInfo::GetInstance()->source = 1;
      if (floor != nullptr) {
        floor->shortFloorId = 0;
        floor->fetchOnEnter = true;
      }
      return Go(StageId::kFloorStart);
    }
    case 7:
      // Either condition is enough, and a level equal to the required one passes.
      if (PlayerLevel::GetInstance()->Level >= GameConfig::GetInstance()->GetPaPaModeEnterLevel() ||
          MessageManager::GetInstance()->IsModeUnlocked()) {
        return Go(StageId::kPaPaSelectSong);
      }
      ShowMessageBox("", TableText(TextId::kModeLocked), TableText(TextId::kClose));
      return;
    case 8:
      return Go(StageId::kShortFloorMode);
    case 9:
      return Go(StageId::kMainPage);
    case 11:
    case 12:
      // Written for both types, so 11 clears the flag an earlier 12 had set.
      gGame->papaTutorial = type == 12;
      return Go(StageId::kLearn);
    case 13:
      return Go(StageId::kQuest);
    case 14:
      if (InnerPublicNotifyManager::GetInstance()->HasNotices()) {
        InnerPublicNotifyManager::GetInstance()->ShowNotices();
      } else {
        ShowMessageBox("", TableText(TextId::kNoNotices), TableText(TextId::kMessageOk));
      }
      return;
    case 15:
      if (InnerRaceManager::GetInstance()->HasNotices()) {
        if (InnerRaceImpl* popup = InnerRaceManager::GetInstance()->GetRaceWindow()) {
          popup->LoadSpriteSets();
          popup->ShowNotices();
        }
      } else {
        ShowMessageBox("", TableText(TextId::kNoNotices), TableText(TextId::kMessageOk));
      }
      return;
    case 16:
      return Go(StageId::kNewMessageBox);
    case 17:
      return Go(StageId::kPvpMain);
    case 18:
      return Go(StageId::kPvpScore);
    case 19:
      return Go(StageId::kSurviveBegin);
    case 20:
      return Go(StageId::kRoleMain);
    case 22:
      return Go(StageId::kMap);
    case 23:
      // On any other stage the action does nothing, without a message.
      if (gGame->GetCurrentStageId() == StageId::kMainPage) WheelFortuneManager::GetInstance()->Enter();
      return;
    case 24:
      if (!GuildDataManager::GetInstance()->HasGuild()) return Go(StageId::kGuildList);
      Go(StageId::kMyGuild);
      // The panel is chosen after the stage change; if the lookup gives null or another stage
      // type, the cast yields null and the switch is skipped.
      if (auto* stage = dynamic_cast<MyGuildStage*>(gGame->FindStage(StageId::kMyGuild)))
        stage->SwitchTo(MyGuildPanelKind::kHeroes);
      return;
    case 25:
      return ToGuildStage(StageId::kGuildPvp);
    case 26:
      return ToGuildStage(StageId::kGuildSongStart);
    default:
      return;  // 10, 21 and types outside 1 to 26
  }
}

}  // namespace GamePlay

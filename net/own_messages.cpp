// The connection manager's own messages: the login answer, the song lists,
// chart flags, owned levels, server notices and three sub-messages, the
// notice links it opens when the player confirms, and the requests that
// follow a login.
//
// [SECTION] message handling
// [SECTION] notices and follow-ups
#include <cstring>

#include "core/game_services.h"
#include "core/session.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/table_helper.h"
#include "net/connection_reports.h"
#include "net/message_manager.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_451_487.h"
#include "net/received_value.h"
#include "net/recon_process.h"
#include "net/request_fields.h"
#include "platform/log.h"

namespace GamePlay {

namespace {

GameServices& Services() { return Session::CurrentServices(); }

std::string TextOf(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

}  // namespace

// [SECTION] message handling

void MessageManager::HanderMessage(const MessageRecord* record) {
  if (!record) return;
  switch (record->head.msgId) {
    case MsgId::kLoginResponse:
      if (const LoginResponse* answer = record->Body<LoginResponse>()) HandleLoginAnswer(*record, *answer);
      break;
    case MsgId::kFetchSongListResponse:
      SetSongListResponse(*record);
      break;
    case MsgId::kChartStateChangeNotify:
      if (const auto* update = record->Body<ChartStateChangeNotify>()) OnSongRecordUpdate(*update);
      break;
    case MsgId::kServerAlertNotify:
      if (const auto* notice = record->Body<ServerAlertNotify>()) {
        const std::string message = TextOf(notice->message, sizeof notice->message);
        if (message.empty()) break;
        const std::string link = notice->hasLink ? TextOf(notice->link, sizeof notice->link) : std::string();
        GetConnectionReports().ServerNotice(TextOf(notice->title, sizeof notice->title), message, link);
      }
      break;
    case MsgId::kOwnedSongLevelsNotify:
      if (const auto* levels = record->Body<OwnedSongLevelsNotify>()) AddOwnedSongLevels(*levels);
      break;
    case MsgId::kFetchSongResponse:
      LB_LOG("Recv: MsgID_FetchSong_Response");
      Services().HideLoading();
      SetSongList(*record);
      break;
    case MsgId::kSubMessage:
      HandleSubMessage(*record);
      break;
    default:
      break;
  }
}

// Every login answer, whatever its code, ends the login request's wait; a
// late one is still handled as a normal answer. A refused login keeps the
// stored answer and the song data as they were.
void MessageManager::HandleLoginAnswer(const MessageRecord& record, const LoginResponse& answer) {
  Recon().RemoveResponseTimeout(kLoginTimeoutId, 0);
  LB_LOG("LoginResponse::Result=%d\n", answer.result);
  if (gSession) {
    gSession->loginRequestTime = 0;
    gSession->loggingIn = false;
  }
  if (answer.result != 0) {
    m_bLoggedIn = false;
    if (gSession) gSession->ClearHandedOverAccount();
    GetConnectionReports().LoginAnswered(LoginAnswerReport{answer.result, static_cast<int>(answer.serverVersion1),
                                                           static_cast<int>(answer.serverVersion2)});
    return;
  }
  if (gSession) {
    gSession->versionTextNumbers[0] = static_cast<int32_t>(answer.serverVersion1);
    gSession->versionTextNumbers[1] = static_cast<int32_t>(answer.serverVersion2);
    // The game counts on from it every second: a year of room below the
    // int32's end keeps that count from overflowing.
    constexpr int64_t kLatestSeconds = INT32_MAX - int64_t{366} * 86400;
    gSession->SetElapsedSeconds(static_cast<int>(ClampReceived(
        "MessageManager::HandleLoginAnswer", "elapsedSeconds", answer.player.elapsedSeconds, 0, kLatestSeconds)));
  }
  MapProgress::GetInstance()->SetLevel(static_cast<int32_t>(answer.mapLevel));
  Services().SetGuildValue(static_cast<int>(answer.guildValue));
  SetLoginResponse(record);
  m_bLoggedIn = true;
  GameConfig::GetInstance()->SetServerSkillSwitch(answer.settingFlag == 0);
  if (keptSongs_) Services().HideLoading();
  // An account handed over by another application may differ.
  if (gSession) gSession->CheckHandedOverAccount();
  GetConnectionReports().LoginAnswered(LoginAnswerReport{0, static_cast<int>(answer.serverVersion1),
                                                         static_cast<int>(answer.serverVersion2)});
  SendFollowUps();
}

void MessageManager::HandleSubMessage(const MessageRecord& record) {
  switch (record.subId) {
    case SubId::kSongChangeNotify: {
      const SongChangeNotify* change = record.Body<SongChangeNotify>();
      if (!change) return;
      // Kept as the login answer's first hidden list; it may hold an id
      // twice, and stops growing at its room.
      if (LoginResponse* login = loginAnswer_.Body<LoginResponse>()) {
        HiddenSongsInfo& h = login->hiddenSongs;
        if (h.hiddenCount < kMaxHiddenSongs) {
          h.hiddenSongs[h.hiddenCount++] = change->songId;
        } else {
          LB_LOG("MessageManager::HanderMessage hidden-song list full, %d not added", change->songId);
        }
      }
      SongCatalog* catalog = SongCatalog::GetInstance();
      if (change->kind == 1) {
        LB_LOG("AddLimitTimeSong: %d", change->songId);
        GameConfig::GetInstance()->AddHiddenSong(change->songId);
        catalog->SetLimitTime(change->songId, static_cast<int32_t>(ClampReceived("MessageManager::HanderMessage",
                                                                                 "limitSeconds", change->limitSeconds,
                                                                                 0, INT32_MAX)));
      } else if (change->kind == 0) {
        LB_LOG("AddHideSong: %d", change->songId);
        catalog->HideSong(change->songId);
        GameConfig::GetInstance()->AddHiddenSong(change->songId);
      } else {
        LB_LOG("MessageManager::HanderMessage song change of kind %d: only the list changed", change->kind);
        return;
      }
      Services().ClearNewFlag(0);
      return;
    }
    case SubId::kFetchSurviveActInfoResponse:
      if (const auto* entry = record.Body<FetchSurviveActInfoResponse>(); entry && entry->wM_ushResultID == 0)
        survivalEntry_ = SurvivalEntry{static_cast<int32_t>(entry->activityId), entry->songId, entry->levelKey};
      return;
    case SubId::kSettingSwitchResponse:
      if (const auto* answer = record.Body<SettingSwitchResponse>(); answer && answer->result == 0)
        GameConfig::GetInstance()->SetServerSkillSwitch(answer->switchOn == 0);
      return;
    default:
      return;
  }
}

// [SECTION] notices and follow-ups


// The pay token is a secret: it is sent, never logged.
void MessageManager::SendFollowUps() {
  for (uint8_t kind : {uint8_t{0}, uint8_t{1}}) {
    FetchBalanceRequest& b = PrepareSub<FetchBalanceRequest>();
    if (gSession) CopyText(b.payToken, gSession->payToken, gSession->payTokenLength);
    b.balanceKind = kind;
    SendMsg(request_);
  }
}

}  // namespace GamePlay

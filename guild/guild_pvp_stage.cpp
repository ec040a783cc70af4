#include "guild/guild_pvp_stage.h"

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/event_manager.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "guild/guild_pvp_list_ui.h"
#include "guild/guild_week_rank_ui.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_418_450.h"
#include "net/protocol/subs_526_562.h"
#include "net/request_fields.h"
#include "platform/log.h"
#include "screens/kit/account_request.h"
#include "screens/kit/player_data_updater.h"
#include "screens/kit/server_error.h"

namespace GamePlay {

namespace {

const GameConfig* Config() { return GameConfig::GetInstance(); }

// The guild room's entry carries an account serial: sent again after its
// answer timed out, it is taken once.
void SendEntry() {
  ScreenKit::SendWithAccountSerial([] { MessageManager::GetInstance()->SendPvpEnter(GuildPvpStage::kGuildRoom); });
}

}  // namespace

GuildPvpStage::GuildPvpStage(Game* game) : IStage(game) {
  WantMessage(static_cast<int>(MsgId::kLoginResponse));
  WantMessage(static_cast<int>(kSubMessageId));
  ListenToEvents();
}

GuildPvpStage::~GuildPvpStage() {
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  EventManager::GetInstance()->RemoveHandler(this);
}

void GuildPvpStage::Enter() {
  if (weekRank_ == nullptr) {
    weekRank_ = GuildWeekRankUI::Create();
    if (weekRank_) weekRank_->SetListener(this);
  }
  if (resultList_ == nullptr) {
    resultList_ = GuildPvpListUI::Create();
    if (resultList_) resultList_->SetListener(this);
  }
  if (showingResults_) {
    if (resultList_) resultList_->Open();
    window = resultList_;
  } else {
    if (weekRank_) weekRank_->Open();
    window = weekRank_;
  }
  RequestWeekRankPage(nextStart_);
  MessageManager::GetInstance()->SendFetchPvpInfo(kGuildMatchList);
  SoundManager* sounds = SoundManager::GetInstance();
  sounds->SetBackgroundMusic("title_bgm", 1, 0, 0, "song");
  sounds->PlaySound(SoundManager::kMenuMusic);
}

void GuildPvpStage::Leave() {
  if (weekRank_) weekRank_->Close();
  if (resultList_ && resultList_->Visible) resultList_->Close();
  nextStart_ = 0;
  total_ = 1;
  pendingStart_ = -1;
}

void GuildPvpStage::Update(int elapsedMs) { (void)elapsedMs; }

void GuildPvpStage::RequestWeekRankPage(int32_t start) {
  if (nextStart_ >= total_) return;
  // A list scrolled on while its page is on the way would ask for the same
  // rows again and show them twice.
  if (pendingStart_ >= 0) return;
  pendingStart_ = start;
  MessageManager::GetInstance()->SendFetchGuildPage(start, kPageSize, kWeekRankKind);
  ShowLoading();
}

void GuildPvpStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr) return;
  if (record->head.msgId == MsgId::kLoginResponse) {
    const auto* login = record->Body<LoginResponse>();
    if (login && login->result == 0) matchNotice_ = login->flag19 != 0;
    return;
  }
  if (record->head.msgId != kSubMessageId) return;
  switch (record->subId) {
    case SubId::kFetchPvpInfoResponse: {
      const auto* list = record->Body<FetchPvpInfoResponse>();
      // Kind 0 is the versus list of the player's own matches: not ours.
      if (list == nullptr || list->result != 0 || list->flag == 0) return;
      HideLoading();
      if (resultList_) resultList_->FillResultList(*list);
      if (weekRank_) weekRank_->SetPendingCount(static_cast<int32_t>(list->recordCount));
      return;
    }
    case SubId::kFetchGuildPageResponse:
      OnWeekRankPage(record);
      return;
    case SubId::kGuildPvpStateNotify:
      if (const auto* notice = record->Body<GuildPvpStateNotify>()) matchNotice_ = notice->flag != 0;
      return;
    default:
      return;
  }
}

void GuildPvpStage::OnWeekRankPage(const MessageRecord* record) {
  HideLoading();
  const auto* page = record->Body<FetchGuildPageResponse>();
  // Kind 1 is the guild song's rank, which its own stage lists.
  if (page == nullptr || page->kind != kWeekRankKind) return;
  if (page->result != 0) {
    pendingStart_ = -1;
    ScreenKit::ShowServerError(page->result);
    return;
  }
  const int32_t start = page->first;
  // A page asked for before the list was emptied would land among the new
  // rows out of place; the page awaited is still to come.
  if (start != pendingStart_) {
    LB_LOG("GuildPvpStage::HanderMessage...week rank page from %d, awaited %d: dropped", start, pendingStart_);
    return;
  }
  pendingStart_ = -1;
  if (weekRank_ == nullptr) return;
  for (size_t i = 0; i < page->entries.size(); ++i) {
    const GuildSongPlayerInfo& e = page->entries[i];
    weekRank_->AddWeekRankEntry(FieldText(e.openId), start + static_cast<int32_t>(i) + 1, FieldText(e.nickName),
                                static_cast<int32_t>(e.level), e.roleId, e.roleLevel, static_cast<int32_t>(e.score));
  }
  nextStart_ = start + static_cast<int32_t>(page->entryCount);
  total_ = page->total;
}

void GuildPvpStage::OnEvent(int eventId) {
  Game* g = Game::GetInstance();
  if (eventId != GameEvent::kAlertConfirmed || g == nullptr || g->currentAlertId != kMatchNoticeAlert) return;
  g->currentAlertId = 0;
  // A confirmation that arrives after the player left would start a match
  // from another screen.
  if (g->GetCurrentStageId() != kStageId) {
    LB_LOG("GuildPvpStage::OnEvent...match notice confirmed outside the guild match: nothing sent");
    return;
  }
  SendEntry();
}

void GuildPvpStage::OnLoadMore() { RequestWeekRankPage(nextStart_); }

void GuildPvpStage::OnStartMatch() {
  if (PlayerDataUpdater::GetInstance()->versusFlag2) {
    ShowMessageBox("", Config()->GetTableText(TextId::kVersusEntryRefused), Config()->GetTableText(TextId::kMessageOk));
    return;
  }
  if (matchNotice_) {
    ShowConfirmAlert(kMatchNoticeAlert, "", Config()->GetTableText(TextId::kGuildMatchNotice),
                     Config()->GetTableText(TextId::kBoxOk), Config()->GetTableText(TextId::kBoxCancel));
    return;
  }
  SendEntry();
}

void GuildPvpStage::OnShowResultList() {
  if (weekRank_) weekRank_->Close();
  if (resultList_) {
    resultList_->Open();
    showingResults_ = true;
    window = resultList_;
  }
}

void GuildPvpStage::OnClose() {
  if (resultList_) {
    showingResults_ = false;
    resultList_->Close();
  }
  if (weekRank_) {
    weekRank_->Open();
    window = weekRank_;
    nextStart_ = 0;
    pendingStart_ = -1;
    // The rows were removed on opening: the list is asked for again even
    // when the last visit had read it whole.
    total_ = 1;
    RequestWeekRankPage(0);
  }
}

}  // namespace GamePlay

/*
 * Shows one area's ranked guilds page by page. Enter makes the screen once, empties its list and
 * asks for the first page; the answer comes back through HanderMessage, which stores the total and
 * hands the rows to the screen. The screen finds this stage through GetInstance and calls
 * RequestPage when its list is pulled past the end, so both the row count and total_ decide
 * whether another page is asked for.
 */
#include "guild/guild_rank_stage.h"

#include "app/game.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "guild/guild_data_manager.h"
#include "guild/guild_rank_ui.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/subs_526_562.h"
#include "platform/log.h"
#include "screens/kit/server_error.h"

namespace GamePlay {

namespace {

GuildRankStage* gGuildRank = nullptr;

}  // namespace

GuildRankStage::GuildRankStage(Game* game) : IStage(game) {
  WantMessage(static_cast<int>(kSubMessageId));
  gGuildRank = this;
}

GuildRankStage::~GuildRankStage() {
  MessageDispatcher::GetInstance()->UnregisterHandler(this);
  // Cleared only while it still points here, so a stage made later keeps its place.
  if (gGuildRank == this) gGuildRank = nullptr;
}

GuildRankStage* GuildRankStage::GetInstance() { return gGuildRank; }

void GuildRankStage::Enter() {
  if (screen_ == nullptr) {
    screen_ = GuildRankUI::Create();
    if (screen_ == nullptr) return;
    screen_->Init();
  }
  window = screen_;
  screen_->Show();
  // Must come before RequestPage: with no rows left, a total kept from the last visit cannot block
  // the first page.
  screen_->ClearGuildList();
  GuildDataManager* store = GuildDataManager::GetInstance();
  const int32_t area = store->HasGuild() ? static_cast<int32_t>(store->details.area) : screen_->GetArea();
  RequestPage(area, 0);
}

void GuildRankStage::Leave() {
  if (screen_) screen_->Hide();
}

void GuildRankStage::Update(int elapsedMs) { (void)elapsedMs; }

void GuildRankStage::RequestPage(int32_t area, int32_t start) {
  if (screen_ == nullptr) return;
  // A total of 0 never blocks. With a total of 45, a list of 20 or 40 rows asks again and one of
  // 45 does not.
  if (total_ != 0 && screen_->GetGuildRowCount() >= total_) return;
  MessageManager::GetInstance()->SendFetchGuildRank(area, start, kPageSize);
  ShowLoading();
}

void GuildRankStage::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->head.msgId != kSubMessageId || record->subId != SubId::kFetchGuildRankResponse)
    return;
  // The indicator this stage raised must fall wherever the answer lands;
  // the rows belong to this screen only.
  HideLoading();
  if (game->GetCurrentStageId() != kStageId || screen_ == nullptr) return;
  const auto* a = record->Body<FetchGuildRankResponse>();
  if (a == nullptr) return;
  if (a->result != 0) {
    LB_LOG("GuildRankStage::HanderMessage...rank refused: %d", a->result);
    ScreenKit::ShowServerError(a->result);
    return;
  }
  total_ = a->total;
  if (a->first == 0) screen_->ClearGuildList();
  int32_t rank = a->first;
  // `first` counts from 0 and ranks from 1: a page starting at 20 gives its first row rank 21.
  for (const GuildInfo& entry : a->guilds) screen_->AddGuildRow(GuildDetailInfo::CreateFromEntry(entry), ++rank);
}

}  // namespace GamePlay

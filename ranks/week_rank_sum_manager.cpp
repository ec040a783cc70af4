/*
 * Turns a weekly rank answer into a popup that each player sees once per week. HanderMessage
 * compares a key built from the week and the open id with the stored one, and for a new key passes
 * the places to ShowFilled, storing the key only afterwards. ShowFilled can also be called
 * directly with another kind, and then nothing is remembered. Both share the one popup that
 * GetPopup makes on demand and the destroyed-control listener forgets.
 */
#include "ranks/week_rank_sum_manager.h"

#include <cstring>

#include "app/game.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "net/message_record.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_308_348.h"
#include "net/request_fields.h"
#include "platform/log.h"
#include "ranks/week_rank_sum_ui.h"
#include "ui/control.h"

namespace GamePlay {

namespace {

using GamePlay::FieldText;

// The open id is a fixed array, so strnlen stops at its end even if no terminator fits. Without a
// game the result is empty.
std::string OwnOpenId() {
  const Game* game = Game::GetInstance();
  return game ? std::string(game->openId, strnlen(game->openId, sizeof game->openId)) : std::string();
}

}  // namespace

WeekRankSumManager* WeekRankSumManager::GetInstance() {
  static WeekRankSumManager* instance = new WeekRankSumManager();
  return instance;
}

WeekRankSumManager::WeekRankSumManager() {
  m_msgIds.push_back(MsgId::kSubMessage);
  MessageDispatcher::GetInstance()->RegisterHandler(this);
  // Tests rebuild the UI tree; a popup gone with it is made again.
  MYUI::AddControlDestroyedListener([this](MYUI::Control* c) {
    // The pointer is converted up to Control before comparing, so both sides have the same type.
    // Forgetting it lets GetPopup build a new popup instead of using a destroyed one.
    if (popup_ && c == static_cast<MYUI::Control*>(static_cast<MYUI::Window*>(popup_))) popup_ = nullptr;
  });
}

WeekRankSumImpl* WeekRankSumManager::GetPopup() {
  if (popup_ == nullptr) {
    popup_ = static_cast<WeekRankSumImpl*>(WeekRankSum::Create());
    if (popup_) popup_->ReleaseSpriteSets();
  }
  return popup_;
}

void WeekRankSumManager::HideSummary() {
  WeekRankSumImpl* popup = GetPopup();
  if (popup && popup->Visible) popup->Close();
}

void WeekRankSumManager::HanderMessage(const MessageRecord* record) {
  if (record == nullptr || record->KeyId() != SubId::kFetchFloorRankResponse) return;
  HideLoading();
  const auto* answer = record->Body<FetchFloorRankResponse>();
  if (answer == nullptr || answer->result != 0 || answer->kind != kWeeklyRankKind) return;
  GameConfig* config = GameConfig::GetInstance();
  WeekRankSumImpl* popup = GetPopup();
  const std::string stored = config->GetPublicConfig(kShownWeekKey);
  if (popup) popup->storedWeekKey = stored;
  // With value3 27 and open id "abc" the key is "27abc"; a new week or another player gives a
  // different key.
  const std::string week = std::to_string(answer->value3) + OwnOpenId();
  if (week == stored) return;
  // Only the first entry decides whether anyone is ranked.
  if (answer->entries.empty() || static_cast<int32_t>(answer->entries.front().score) <= 0) {
    // Nobody is ranked yet: the week is not counted as seen.
    ShowMessageBox("", config->GetTableText(TextId::kWeekRankSumEmpty), config->GetTableText(TextId::kMessageOk));
    return;
  }
  if (popup == nullptr) {
    LB_LOG("WeekRankSumManager::HanderMessage...no summary popup; week %u not shown", answer->value3);
    return;
  }
  std::vector<Place> places;
  for (const WeekRankPlayerInfo& e : answer->entries)
    places.push_back({FieldText(e.openId), FieldText(e.nickName), static_cast<int32_t>(e.score)});
  ShowFilled(WeekRankSumImpl::kWeeklyKind, places, static_cast<int32_t>(answer->value1),
             static_cast<int32_t>(answer->value2));
  // Stored last, so the returns above leave the week unseen and a later answer can still show it.
  if (!config->SetPublicConfig(kShownWeekKey, week))
    LB_LOG("WeekRankSumManager::HanderMessage...the shown week could not be stored");
}

void WeekRankSumManager::ShowFilled(int32_t kind, const std::vector<Place>& places, int32_t ownRank,
                                    int32_t ownValue) {
  WeekRankSumImpl* popup = GetPopup();
  if (popup == nullptr) return;
  popup->LoadSpriteSets();
  if (!popup->Visible) popup->SetVisible(true);
  popup->BringToFront();
  // SetTexts must come before the entries: it sets the kind they read and hides the rows they show
  // again.
  popup->SetTexts(kind);
  // Places past the third have no row: the popup ignores them.
  for (size_t i = 0; i < places.size(); ++i)
    popup->SetRankEntry(static_cast<int32_t>(i), places[i].openId, places[i].nickname, places[i].value);
  popup->SetSelfEntry(ownRank, ownValue);
}

}  // namespace GamePlay

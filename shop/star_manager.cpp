#include "shop/star_manager.h"

#include <algorithm>

#include "app/native_alert.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "net/message_manager.h"
#include "net/protocol/message_codec.h"
#include "net/protocol/subs_526_562.h"
#include "shop/star_daily_ui.h"

namespace GamePlay {

StarManager* StarManager::GetInstance() {
  static StarManager* instance = new StarManager();
  return instance;
}

void StarManager::Init() {}

void StarManager::ShowStarDailyUI() {
  if (dailyPopup_ == nullptr) dailyPopup_ = StarDailyUI::Create();
  if (dailyPopup_ == nullptr) return;
  dailyPopup_->LoadSpriteSets();
  dailyPopup_->SetVisible(true);
}

void StarManager::HideStarDailyUI() {
  if (dailyPopup_ != nullptr && dailyPopup_->Visible) dailyPopup_->SetVisible(false);
}

bool StarManager::IsExchanged(int32_t period, int32_t itemId) const {
  return period == Period && std::find(Exchanged.begin(), Exchanged.end(), itemId) != Exchanged.end();
}

const StarMallExchangeRow* StarManager::FindMallRow(int32_t itemId) const {
  const TableReader* tables = TableReader::GetInstance();
  if (tables == nullptr) return nullptr;
  const int32_t n = tables->Count<StarMallExchangeRow>();
  for (int32_t i = 0; i < n; ++i) {
    const StarMallExchangeRow* row = tables->Row<StarMallExchangeRow>(i);
    if (row != nullptr && row->mallGroup == Period && row->exchangeId == itemId) return row;
  }
  return nullptr;
}

void StarManager::SendStarMallExchange(int32_t period, int32_t itemId) {
  ShowLoading();
  MessageManager* manager = MessageManager::GetInstance();
  MessageRecord& r = manager->PrepareRequest();
  StarMallExchangeRequest& body = proto::PrepareBody<StarMallExchangeRequest>(r);
  body.mallKey = static_cast<uint32_t>(period);
  body.entryId = static_cast<uint32_t>(itemId);
  manager->SendMsg(r);
}

}  // namespace GamePlay

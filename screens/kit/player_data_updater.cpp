// [SECTION] index: balance | labels | values and texts | items | frame tick
// | messages | alert confirmations
#include "screens/kit/player_data_updater.h"

#include <climits>

#include <algorithm>

#include "app/game.h"
#include "app/shell_bridge.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "data/error_ids.h"
#include "data/game_config.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "gameplay/answer_checks.h"
#include "gameplay/game_stage.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/bodies_161_216.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_ids.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_418_450.h"
#include "net/protocol/subs_451_487.h"
#include "net/received_value.h"
#include "platform/log.h"
#include "screens/kit/energy_port.h"
#include "screens/kit/papa_play_port.h"
#include "screens/kit/player_port.h"
#include "screens/kit/server_error.h"
#include "ui/label.h"
#include "ui/text_util.h"

namespace GamePlay {

namespace {

std::string Text(int32_t id) { return GameConfig::GetInstance()->GetTableText(id); }

std::wstring Number(int32_t n) { return n == -1 ? std::wstring() : TextUtil::IntToWString(n); }

void ShowNotEnoughCurrency() {
  ShowConfirmAlert(PlayerDataUpdater::kAlertNotEnoughCurrency, "", Text(TextId::kNotEnoughCurrency),
                   Text(TextId::kConfirmOk), Text(TextId::kConfirmCancel));
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Balance

PlayerBalance* PlayerBalance::GetInstance() {
  static PlayerBalance* instance = new PlayerBalance();
  return instance;
}

// ---------------------------------------------------------------------------
// [SECTION] Labels

PlayerDataUpdater* PlayerDataUpdater::GetInstance() {
  static PlayerDataUpdater* instance = new PlayerDataUpdater();
  return instance;
}

PlayerDataUpdater::PlayerDataUpdater() {
  m_msgIds = {MsgId::kSubMessage, MsgId::kLoginResponse, MsgId::kPlayerValuesNotify};
  MessageDispatcher::GetInstance()->RegisterHandler(this);
  EventManager::GetInstance()->AddHandler(this);
  // A label's screen may go while the label is bound: the class record is
  // gone by then, so the label is forgotten by its address, compared as a
  // control (the control is no longer a label to cast down to).
  MYUI::AddControlDestroyedListener([this](MYUI::Control* c) {
    for (auto& [type, labels] : bound_)
      std::erase_if(labels, [c](const MYUI::Label* label) { return label == c; });
  });
}

void PlayerDataUpdater::BindLabel(int32_t type, MYUI::Label* label) {
  if (label == nullptr) return;
  std::vector<MYUI::Label*>& labels = bound_[type];
  if (std::find(labels.begin(), labels.end(), label) == labels.end()) labels.push_back(label);
  RefreshLabels(type);
}

void PlayerDataUpdater::RefreshLabels(int32_t type) {
  // The countdown is refreshed ten times a second: its text is taken as
  // the link keeps it, not built anew.
  static const std::wstring kNone;
  if (type == kEnergyCountdown)
    SetLabelsText(type, GetValue(kExtraEnergy) <= 0 ? Energy().GetEnergyCountdownText() : kNone);
  else
    SetLabelsText(type, FormatValue(type));
}

void PlayerDataUpdater::SetLabelsText(int32_t type, const std::wstring& text) {
  auto it = bound_.find(type);
  if (it == bound_.end()) return;
  for (MYUI::Label* label : it->second)
    if (label->Visible && label->Enable) label->SetText(text);
}

void PlayerDataUpdater::SetLabelsNumber(int32_t type, int32_t n) { SetLabelsText(type, TextUtil::IntToWString(n)); }

void PlayerDataUpdater::SetValueFive(int32_t n) {
  versusValue = n;
  SetLabelsNumber(kVersusValue, n);
  EventManager::GetInstance()->PostEvent(kVersusValueEvent);
}

void PlayerDataUpdater::ClearPendingAmount() {
  pendingAmount = 0;
  RefreshLabels(kGold);
}

// ---------------------------------------------------------------------------
// [SECTION] Values and texts

int32_t PlayerDataUpdater::GetValue(int32_t type) {
  switch (type) {
    case kGold: return PlayerBalance::GetInstance()->coin - pendingAmount;
    case kExtraEnergy: return std::max(Energy().GetEnergyCount() - 5, 0);
    case kLevel: return Players().GetPlayerLevel();
    case kDiamonds: return PlayerBalance::GetInstance()->diamond;
    case kVersusValue: return versusValue;
    default: return -1;  // the countdown and unknown types have no number
  }
}

std::wstring PlayerDataUpdater::FormatValue(int32_t type) {
  switch (type) {
    case kExtraEnergy:
      return Energy().GetEnergyCount() > 4 ? Energy().GetExtraEnergyText() : std::wstring();
    case kEnergyCountdown:
      return GetValue(kExtraEnergy) <= 0 ? Energy().GetEnergyCountdownText() : std::wstring();
    case kLevel: {
      // A level not known yet (negative) shows nothing rather than "Lv -1".
      const int32_t level = GetValue(kLevel);
      return level < 0 ? std::wstring() : L"Lv " + TextUtil::IntToWString(level);
    }
    default:
      return Number(GetValue(type));
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Items

bool PlayerDataUpdater::IsItemKind(int32_t itemId, uint8_t kind) {
  if (itemId < 0 || itemId > 0xFFFF) return false;
  const TableReader* tables = TableReader::GetInstance();
  if (tables == nullptr) return false;
  const int32_t rows = tables->Count<BuyNewRow>();
  for (int32_t i = 0; i < rows; ++i) {
    const BuyNewRow* row = tables->Row<BuyNewRow>(i);
    if (row && row->entryId == itemId && row->itemKind == kind) return true;
  }
  return false;
}

bool PlayerDataUpdater::IsItemKindOne(int32_t itemId) { return IsItemKind(itemId, 1); }
bool PlayerDataUpdater::IsItemKindTwo(int32_t itemId) { return IsItemKind(itemId, 2); }

// ---------------------------------------------------------------------------
// [SECTION] Frame tick

void PlayerDataUpdater::Update(int elapsedMs) {
  sinceRefreshMs_ += elapsedMs;
  if (sinceRefreshMs_ < kRefreshIntervalMs) return;
  sinceRefreshMs_ = 0;
  // Both, whatever the count: the countdown empties once the bar is full
  // or over, and a point that came back may fill it (its text would
  // otherwise stay, frozen, under the extra energy).
  RefreshLabels(kEnergyCountdown);
  static int32_t shownCount = INT32_MIN;  // the updater is one per process
  const int32_t count = Energy().GetEnergyCount();
  if (count != shownCount) {
    shownCount = count;
    RefreshLabels(kExtraEnergy);
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Messages

void PlayerDataUpdater::HanderMessage(const MessageRecord* record) {
  if (record == nullptr) return;
  switch (record->head.msgId) {
    case MsgId::kLoginResponse:
      if (const auto* a = record->Body<LoginResponse>()) {
        SetValueFive(int32_t(a->versusValue1));
        versusFlag1 = a->flag13 == 1;
        versusFlag2 = a->flag14 == 1;
      }
      break;
    case MsgId::kPlayerValuesNotify:
      if (const auto* n = record->Body<PlayerValuesNotify>()) {
        if (!IsBalanceSensible(n->balance1) || !IsBalanceSensible(n->balance2)) {
          LogRefusedAnswer("PlayerDataUpdater", "balances " + std::to_string(n->balance1) + " and " +
                                                    std::to_string(n->balance2) + " (below 0 as the game keeps them)");
          break;
        }
        PlayerBalance* balance = PlayerBalance::GetInstance();
        balance->coin = int32_t(n->balance1);
        balance->diamond = int32_t(n->balance2);
        SetLabelsNumber(kGold, balance->coin);
        SetLabelsNumber(kDiamonds, balance->diamond);
        // The values' level is the player level (PlayerLevel takes it);
        // the versus rank level comes with the login answer and 477 only,
        // so a level-up never moves the versus badge.
      }
      break;
    case MsgId::kSubMessage:
      switch (record->subId) {
        case SubId::kBuyGoodsResponse:
          OnItemPurchase(record);
          break;
        case SubId::kFetchBalanceResponse:
          OnBalance(record);
          break;
        case SubId::kPlayerValueNotify:
          if (const auto* n = record->Body<PlayerValueNotify>()) SetValueFive(int32_t(n->playerValue));
          break;
        case SubId::kPlayerFlagNotify:
          if (const auto* n = record->Body<PlayerFlagNotify>()) versusFlag1 = n->flag == 1;
          break;
        case SubId::kPlayerValuePairNotify:
          if (const auto* n = record->Body<PlayerValuePairNotify>()) {
            const int64_t level = ClampReceived("PlayerDataUpdater::HanderMessage", "versus rank level", n->value1, 0,
                                                MessageManager::kHighestPvpRankLevel);
            MessageManager::GetInstance()->SetPvpRank(static_cast<int32_t>(level), int32_t(n->value2));
          }
          break;
        default: break;
      }
      break;
    default: break;
  }
}

void PlayerDataUpdater::OnItemPurchase(const MessageRecord* record) {
  const auto* a = record->Body<BuyGoodsResponse>();
  if (a == nullptr) return;
  const int stage = gGame ? gGame->GetCurrentStageId() : -1;
  // The play stages rebuild their own item lists while their item page is
  // up; otherwise the answer is theirs alone.
  if (stage == GameStage::kStageId) {
    const GameStage* play = GameStage::GetInstance();
    if (play == nullptr || !play->itemPageShown) return;
  }
  if (stage == StageId::kPaPaGame && !PaPaPlay().IsPaPaItemPageShown()) return;
  switch (a->result) {
    case ErrorId::kTakenAlready:
      // A purchase sent again after its wait ended unanswered, which the
      // server had made: the goods are the player's, and the balances
      // follow. The player never heard of it, so it is told as one.
      LB_LOG("PlayerDataUpdater: purchase of %u made already: no error", static_cast<unsigned>(a->goodsId));
      [[fallthrough]];
    case 0:
      if (a->flag1 != 0 || stage == GameStage::kStageId) return;
      if (IsItemKindTwo(int32_t(a->goodsId)) || IsItemKindOne(int32_t(a->goodsId)))
        ShowMessageBox("", Text(TextId::kItemPurchased), Text(TextId::kMessageOk));
      break;
    case ErrorId::kNotEnoughCurrency:
      ShowNotEnoughCurrency();
      break;
    case ErrorId::kNoGold:
      ShowConfirmAlert(kAlertNoGoldAlert, "", Text(TextId::kNotEnoughGold), Text(TextId::kConfirmOk),
                       Text(TextId::kConfirmCancel));
      break;
    default:
      ScreenKit::ShowServerError(a->result);
      break;
  }
}

void PlayerDataUpdater::OnBalance(const MessageRecord* record) {
  const auto* a = record->Body<FetchBalanceResponse>();
  if (a == nullptr) return;
  if (a->result == ErrorId::kNotEnoughCurrency) {
    ShowNotEnoughCurrency();
    return;
  }
  if (a->result != 0) return;
  if (!IsBalanceSensible(a->balance)) {
    LogRefusedAnswer("PlayerDataUpdater", "balance " + std::to_string(a->balance) + " (below 0 as the game keeps it)");
    return;
  }
  PlayerBalance* balance = PlayerBalance::GetInstance();
  LB_LOG("PlayerDataUpdater: balance %u is %u", static_cast<unsigned>(a->balanceKind), a->balance);
  if (a->balanceKind == 1) {
    balance->diamond = int32_t(a->balance);
    SetLabelsNumber(kDiamonds, balance->diamond);
  } else if (a->balanceKind == 0) {
    balance->coin = int32_t(a->balance);
    SetLabelsNumber(kGold, balance->coin - pendingAmount);
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Alert confirmations

void PlayerDataUpdater::OnEvent(int eventId) {
  if (eventId != GameEvent::kAlertConfirmed || gGame == nullptr) return;
  const int32_t id = gGame->currentAlertId;
  switch (id) {
    case kAlertNotEnoughCurrency:
    case kAlertRelogin:
    case kAlertReloginNatter:
    case kAlertReloginLumo:
      HideLoading();
      LogoutAll();
      if (id == kAlertReloginNatter) LoginNatter();
      if (id == kAlertReloginLumo) LoginLumo();
      gGame->currentAlertId = 0;
      break;
    case kAlertResetGuest:
      LQResetGuestID();
      gGame->currentAlertId = 0;
      break;
    default:
      break;  // another owner's alert: its id stays
  }
}

bool GiveBackSpentEnergyShown() {
  if (!Energy().GiveBackSpentEnergy()) return false;
  PlayerDataUpdater::GetInstance()->RefreshLabels(PlayerDataUpdater::kExtraEnergy);
  return true;
}

}  // namespace GamePlay

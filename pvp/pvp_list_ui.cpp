/*
 * Shows the player's match results and asks for the comparison of a chosen one. FillList rebuilds
 * the rows from an answer, joining each entry with its room's table row for the stake, prize, cost
 * and currency. Each row carries its 1-based number, which OnClick turns back into a match id held
 * by the list stage. That stage must therefore store the ids of the same answer that filled the
 * rows.
 */
#include "pvp/pvp_list_ui.h"

#include <algorithm>
#include <string>

#include "app/game.h"
#include "data/game_config.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "net/protocol/subs_418_450.h"
#include "platform/log.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "pvp/pvp_kit.h"
#include "pvp/pvp_list_stage.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"

using GamePlay::RoomRow;

namespace {

const MYUI::ControlBinding<PvpListUI> kBindings[] = {
    LB_BIND_CONTROL(PvpListUI, BlankDesc), LB_BIND_CONTROL(PvpListUI, ListBoxAdv1),
    LB_BIND_CONTROL(PvpListUI, Label1),    LB_BIND_CONTROL(PvpListUI, btnClose),
    LB_BIND_CONTROL(PvpListUI, Picture6),
};

// What a row of the answer says of its match.
enum ResultState : int32_t { kWaiting = 0, kDecidedStake = 1, kDecidedScore = 2, kDecidedCost = 4 };
// Badge levels run from 1 to 7 and map to picture states 0 to 6.
constexpr int32_t kBadgeLevels = 7;

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

void Vis(MYUI::Control* c, bool shown) {
  if (c) c->SetVisible(shown);
}
void SetText(MYUI::Control* c, const std::wstring& text) {
  if (auto* label = MYUI::ControlAs<MYUI::Label>(c)) label->SetText(text);
}
void SetState(MYUI::Control* c, uint32_t state) {
  if (auto* p = MYUI::ControlAs<MYUI::MultiPicture>(c)) p->SetState(state);
}
// The currency a stake or cost is paid in; empty for another kind.
std::string CurrencyName(int32_t kind) {
  if (kind == PvpKit::kGold) return Config()->GetTableText(TextId::kVersusGoldName);
  if (kind == PvpKit::kDiamonds) return Config()->GetTableText(TextId::kVersusDiamondName);
  return {};
}
// The protocol's text arrays may be filled to the last byte with no terminating zero, so the
// length is bounded by the array size.
std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

// A drawn match's row: what it gave back as the answer says it came (a
// ticket as a ticket), else the room's cost in its cost kind.
std::string DrawnBackText(const PvpRecordInfo& entry, const RoomRow& room, const std::string& got,
                          const std::string& stakeName) {
  // Capped before the cast so that a large amount cannot turn negative: 3000000000 becomes
  // 2147483647.
  const int32_t back = static_cast<int32_t>(std::min<uint32_t>(entry.value7, INT32_MAX));
  switch (entry.value6) {
    case PvpKit::kBackGold:
      return lb::FormatText("%s %d%s", {got, back, CurrencyName(PvpKit::kGold)});
    case PvpKit::kBackDiamonds:
      return lb::FormatText("%s %d%s", {got, back, CurrencyName(PvpKit::kDiamonds)});
    case PvpKit::kBackTicket:
      return lb::FormatText("%s %d%s", {got, back, Config()->GetTableText(TextId::kVersusTicketName)});
    default:
      break;
  }
  // Type 0 falls back to the room's cost without a log line; only an unknown type is logged.
  if (entry.value6 != 0)
    LB_LOG("PvpListUIImpl::FillList...a draw gave back reward type %u: the room's cost is shown", entry.value6);
  // An unknown cost kind has no currency name, so the stake's name stands in for it.
  std::string costName = CurrencyName(room.costKind);
  if (costName.empty()) costName = stakeName;
  return lb::FormatText("%s %d%s", {got, room.cost, costName});
}

}  // namespace

void PvpListUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<PvpListUI>> PvpListUI::Bindings() { return kBindings; }

MYUI::Window* PvpListUI::Create() { return ScreenKit::CreateScreen<PvpListUIImpl>("PvpList"); }

PvpListUIImpl* PvpListUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new PvpListUIImpl();
}

PvpListUIImpl::PvpListUIImpl() { AddSpriteSet("PvpList"); }

void PvpListUIImpl::Init() { SetText(Label1, Config()->GetTableTextW(TextId::kVersusResultsTitle)); }

void PvpListUIImpl::Show() {
  LoadSpriteSets();
  SetVisible(true);
  if (Picture6) {
    Picture6->SetCanPress(false);
    Picture6->SetLoopAnimOption(1);
    Picture6->SetLoopAnimPlaying(true);
  }
  // Blank until FillList sets the text, so a message left from an earlier visit is not shown
  // before the answer is in.
  SetText(BlankDesc, L"");
}

void PvpListUIImpl::Hide() {
  if (Visible) SetVisible(false);
  if (Picture6) Picture6->SetLoopAnimPlaying(false);
}

void PvpListUIImpl::FillList(const FetchPvpInfoResponse& list) {
  if (ListBoxAdv1 == nullptr) return;
  GamePlay::PlayerDataHelper* pictures = GamePlay::PlayerDataHelper::GetInstance();
  // Pending head pictures are aimed at controls inside the old rows, so they are cancelled before
  // those rows are removed.
  pictures->CancelPicture(ListBoxAdv1, 1);
  ListBoxAdv1->RemoveAllChildren(1);
  ListBoxAdv1->InvalidateLayout();
  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  const std::string unit = Config()->GetTableText(TextId::kVersusScoreUnit);
  const std::string got = Config()->GetTableText(TextId::kVersusResultGot);
  for (size_t i = 0; i < list.records.size(); ++i) {
    const PvpRecordInfo& entry = list.records[i];
    MYUI::ListBoxAdvItem* row = ListBoxAdv1->AddItem();
    // A row that could not be made is skipped while i still advances, so the numbers of later rows
    // keep matching the stage's ids.
    if (row == nullptr) continue;
    // Counted from 1, so that 0 can mean a control that is not a row; entry 0 gets 1, and OnClick
    // takes the 1 off again.
    row->UserValue = static_cast<int32_t>(i + 1);
    // Control names repeat from row to row, so the search starts at this row and not at the
    // window.
    auto child = [row](const char* name) { return row->FindControlByName(name); };
    SetText(child("lblWaitResult"), Config()->GetTableTextW(TextId::kVersusResultWaiting));
    // No field of the entry carries a level: a fixed "LV1" would mislead.
    Vis(child("lblLevel"), false);
    pictures->SetHeadPicture(Field(entry.openId, sizeof entry.openId), child("picPlayerProfile"), 0);
    SetText(child("lblName"), Utf8ToWString(Field(entry.nickName, sizeof entry.nickName)));
    const RoomRow* room = tables ? tables->Find<RoomRow>(static_cast<int32_t>(entry.roomType)) : nullptr;
    if (room == nullptr) {
      LB_LOG("PvpListUIImpl::FillList...room type %u has no room row: the row shows no result",
             static_cast<unsigned>(entry.roomType));
      // The row stays in the list with its head and name, but the result, button and badge steps
      // below are skipped, as the amounts depend on the room.
      continue;
    }
    const std::string stakeName = CurrencyName(room->stakeKind);
    const int32_t score = static_cast<int32_t>(entry.value10);
    MYUI::Control* result = child("picResult");
    std::string desc;
    switch (static_cast<int32_t>(entry.outcome)) {
      case kWaiting:
        // While the match is open, the text names what a win would bring: the room's stake in its
        // currency, then the raised prize in score units.
        desc = lb::FormatText("%s %d%s, %d%s", {Config()->GetTableText(TextId::kVersusResultWinToGet), room->stake,
                                               stakeName, PvpKit::RaisePrize(room->prize), unit});
        break;
      case kDecidedStake:
        // Here the stake comes from the room table, but the score comes from the entry itself.
        desc = lb::FormatText("%s %d%s, %d%s", {got, room->stake, stakeName, score, unit});
        break;
      case kDecidedScore:
        desc = lb::FormatText("%s %d%s", {got, score, unit});
        break;
      case kDecidedCost:
        desc = DrawnBackText(entry, *room, got, stakeName);
        break;
      default:
        break;
    }
    // An outcome outside the four known values leaves the description empty and these controls as
    // they were created.
    switch (static_cast<int32_t>(entry.outcome)) {
      case kWaiting:
        Vis(result, false);
        Vis(child("lblWaitResult"), true);
        Vis(child("btnResult"), false);
        break;
      case kDecidedStake:
      case kDecidedScore:
      case kDecidedCost:
        Vis(result, true);
        // Outcome 1 shows state 1, outcome 2 shows state 2, and outcome 4, the draw, shows state
        // 0.
        SetState(result, entry.outcome == kDecidedStake ? 1 : entry.outcome == kDecidedScore ? 2 : 0);
        Vis(child("lblWaitResult"), false);
        Vis(child("btnResult"), true);
        break;
      default:
        break;
    }
    SetText(child("lblWinDesc"), Utf8ToWString(desc));
    MYUI::Control* badge = child("MultiPicture25");
    // Level 1 takes state 0 and level 7 state 6. Level 0 hides the badge silently; a level above 7
    // hides it and is logged.
    if (entry.value5 >= 1 && entry.value5 <= kBadgeLevels) {
      SetState(badge, entry.value5 - 1u);
      Vis(badge, true);
    } else {
      if (entry.value5 != 0) LB_LOG("PvpListUIImpl::FillList...badge level %u hidden", unsigned(entry.value5));
      Vis(badge, false);
    }
  }
  // Called once after the loop, when all rows have named the head they need.
  pictures->RequestPendingHeads();
  Vis(BlankDesc, list.records.empty());
  SetText(BlankDesc, Config()->GetTableTextW(TextId::kVersusResultsEmpty));
}

void PvpListUIImpl::OnClick(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender == nullptr || ListBoxAdv1 == nullptr) return;
  MYUI::Control* s = args->Sender;
  if (s->name != "btnResult" || !ListBoxAdv1->ContainsDescendant(s)) return;
  // The click comes from the button, but the number sits on the row, so this climbs to the direct
  // child of the list box.
  MYUI::Control* row = s;
  while (row->Parent != nullptr && row->Parent != ListBoxAdv1) row = row->Parent;
  if (row->Parent != ListBoxAdv1 || row->UserValue <= 0) return;
  GamePlay::PvpListStage* stage = GamePlay::PvpListStage::GetInstance();
  // The number is checked against the stage's current ids before use, so a row without a stored id
  // sends no request.
  if (stage == nullptr || static_cast<size_t>(row->UserValue) > stage->ResultIds.size()) return;
  const LongId id = stage->GetEntryId(static_cast<size_t>(row->UserValue - 1));
  GamePlay::MessageManager::GetInstance()->SendFetchPvpResult(id.word1, id.word2);
}

void PvpListUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender == nullptr) return;
  // A touch on the window itself, outside its controls, closes the list just as the close button
  // does. Row buttons are left to OnClick.
  if (args->Sender != btnClose && args->Sender != this) return;
  if (GamePlay::Game* game = GamePlay::Game::GetInstance()) game->ChangeStage(GamePlay::StageId::kPvpMain);
}

/*
 * Lists the guild matches of one answer and asks for the result of a match when its button is
 * clicked. Open writes the title and blanks the empty-list line, FillResultList rebuilds the rows
 * and matchIds_ together, and OnClick turns a row's number back into a match id. The window does
 * not close itself: a release on the close button or on the window's own area goes to the
 * listener's OnClose, and the listener calls Close.
 */
#include "guild/guild_pvp_list_ui.h"

#include <string>

#include "data/game_config.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "guild/guild_pvp_stage.h"
#include "net/message_manager.h"
#include "net/protocol/subs_418_450.h"
#include "net/request_fields.h"
#include "platform/log.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/role_port.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

using GamePlay::FieldText;
using ScreenKit::SetShown;

const MYUI::ControlBinding<GuildPvpListUI> kBindings[] = {
    LB_BIND_CONTROL(GuildPvpListUI, BlankDesc), LB_BIND_CONTROL(GuildPvpListUI, ListBoxAdv1),
    LB_BIND_CONTROL(GuildPvpListUI, Label1),    LB_BIND_CONTROL(GuildPvpListUI, btnClose),
    LB_BIND_CONTROL(GuildPvpListUI, Picture6),
};

// A multi-picture past its last frame draws its plain background.
constexpr uint32_t kNoFrame = UINT32_MAX;

const GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

void SetText(MYUI::Control* c, const std::wstring& text) {
  if (auto* label = MYUI::ControlAs<MYUI::Label>(c)) label->SetText(text);
}

void SetState(MYUI::Control* c, uint32_t state) {
  if (auto* p = MYUI::ControlAs<MYUI::MultiPicture>(c)) p->SetState(state);
}

// Writes value only when the row exists; the return value tells a parameter of 0 from a missing
// one.
bool FindParam(int32_t id, int32_t& value) {
  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  const GamePlay::SysParamRow* row = tables ? tables->Find<GamePlay::SysParamRow>(id) : nullptr;
  if (row == nullptr) return false;
  value = row->value;
  return true;
}

}  // namespace

void GuildPvpListUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<GuildPvpListUI>> GuildPvpListUI::Bindings() { return kBindings; }

GuildPvpListUIImpl* GuildPvpListUI::Create() {
  return static_cast<GuildPvpListUIImpl*>(ScreenKit::CreateScreen<GuildPvpListUIImpl>("GuildPvpList"));
}

GuildPvpListUIImpl* GuildPvpListUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new GuildPvpListUIImpl();
}

GuildPvpListUIImpl::GuildPvpListUIImpl() { AddSpriteSet("PvpList"); }

void GuildPvpListUIImpl::InitTexts() { SetText(Label1, Config()->GetTableTextW(TextId::kGuildMatchResultsTitle)); }

void GuildPvpListUIImpl::Open() {
  InitTexts();
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
  ScreenKit::PlayLoopAnimation(Picture6);
  // Clears the line a previous answer may have left, so the list does not claim to be empty before
  // FillResultList has run again.
  SetText(BlankDesc, L"");
}

void GuildPvpListUIImpl::Close() {
  if (Visible) SetVisible(false);
  if (Picture6) Picture6->SetLoopAnimPlaying(false);
}

void GuildPvpListUIImpl::FillResultList(const FetchPvpInfoResponse& answer) {
  if (ListBoxAdv1 == nullptr) return;
  GamePlay::PlayerDataHelper* heads = GamePlay::PlayerDataHelper::GetInstance();
  // The old rows' picture requests are cancelled while those rows still exist, since the head
  // pictures are controls inside them.
  heads->CancelPicture(ListBoxAdv1, 1);
  ListBoxAdv1->RemoveAllChildren(1);
  ListBoxAdv1->InvalidateLayout();
  // Emptied together with the rows, because a row's number only has meaning against the ids of the
  // same answer.
  matchIds_.clear();
  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  const std::string unit = Config()->GetTableText(TextId::kGuildMatchActivityUnit);
  const std::string score = Config()->GetTableText(TextId::kVersusScoreUnit);
  size_t listed = 0;
  for (const PvpRecordInfo& entry : answer.records) {
    const int32_t roomId = static_cast<int32_t>(entry.roomType);
    // Null when the tables lack the room. Such a match is still listed, but only with its head,
    // name, level and waiting line; a known room other than the guild room is skipped.
    const GamePlay::RoomRow* room = tables ? tables->Find<GamePlay::RoomRow>(roomId) : nullptr;
    // The versus rooms' matches have their own list.
    if (room != nullptr && roomId != GamePlay::GuildPvpStage::kGuildRoom) continue;
    MYUI::ListBoxAdvItem* row = ListBoxAdv1->AddItem();
    if (row == nullptr) continue;
    ++listed;
    matchIds_.push_back(entry.matchId);
    // The size after the push is the row's 1-based place: the first row gets 1, the second 2.
    // Skipped entries take no number, so rows and ids stay in step.
    row->UserValue = static_cast<int32_t>(matchIds_.size());
    auto part = [row](const char* name) { return row->FindControlByName(name); };
    SetText(part("lblWaitResult"), Config()->GetTableTextW(TextId::kVersusResultWaiting));
    SetText(part("lblLevel"), lb::FormatTextW("LV%d", {1}));
    heads->SetHeadPicture(FieldText(entry.openId), part("picPlayerProfile"), 0);
    SetText(part("lblName"), Utf8ToWString(FieldText(entry.nickName)));
    if (room == nullptr) continue;

    const int32_t outcome = static_cast<int32_t>(entry.outcome);
    MYUI::Control* result = part("picResult");
    const bool decided = outcome == kWon || outcome == kLost || outcome == kDrawn;
    // Any other outcome, such as 3, touches none of these controls, and they stay as the new row
    // brought them.
    if (outcome == kWaiting || decided) {
      SetShown(result, decided);
      if (decided) SetState(result, outcome == kWon ? 1u : outcome == kLost ? 2u : 0u);
      SetShown(part("lblWaitResult"), !decided);
      SetShown(part("btnResult"), decided);
    }
    std::string desc;
    if (outcome == kWaiting || decided) {
      // A waiting match falls through to the win parameter, because its line tells what a win
      // would bring.
      const int32_t paramId = outcome == kLost ? kParamLose : outcome == kDrawn ? kParamDraw : kParamWin;
      int32_t param = 0;
      if (!FindParam(paramId, param)) {
        // Without the figure the row still lists its match; the rows after
        // it are filled as usual.
        LB_LOG("GuildPvpListUIImpl::FillResultList...system parameter %d missing: the match shows no description",
               paramId);
      } else if (outcome == kWaiting) {
        // The reward of a waiting match is worked out here from the room's prize and the role
        // bonus; a decided match shows the figure from the answer as it came.
        const int32_t reward = GamePlay::Roles().ApplyRoleBonus(room->prize);
        // With a parameter of 20 and a reward of 300 the line reads: the text, 20 and its unit,
        // then 300 and the score unit.
        desc = lb::FormatText("%s %d%s %d%s",
                              {Config()->GetTableText(TextId::kVersusResultWinToGet), param, unit, reward, score});
      } else {
        desc = lb::FormatText("%s %d%s %d%s", {Config()->GetTableText(TextId::kVersusResultGot), param, unit,
                                               static_cast<int32_t>(entry.value10), score});
      }
    }
    // The value counts from 1 and the frames from 0: 3 picks frame 2, and 0 picks the plain
    // background.
    SetState(part("MultiPicture25"), entry.value5 >= 1 ? entry.value5 - 1u : kNoFrame);
    // Still empty when the outcome is another one or the parameter is missing, which blanks the
    // line.
    SetText(part("lblWinDesc"), Utf8ToWString(desc));
  }
  heads->RequestPendingHeads();
  // Told by the rows listed: an answer of other rooms' matches only lists
  // nothing either.
  SetShown(BlankDesc, listed == 0);
  SetText(BlankDesc, Config()->GetTableTextW(TextId::kVersusResultsEmpty));
}

void GuildPvpListUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  GuildPvpListUI::OnTouchUp(args);
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr || listener_ == nullptr) return;
  // A release on the window itself counts as closing too; one on a control inside it has that
  // control as sender and does not.
  if (s == btnClose || s == this) listener_->OnClose();
}

void GuildPvpListUIImpl::OnClick(MYUI::UIEventArgs* args) {
  GuildPvpListUI::OnClick(args);
  if (args == nullptr || args->Sender == nullptr || ListBoxAdv1 == nullptr) return;
  MYUI::Control* s = args->Sender;
  // Each row has its own button of this name, so the name finds the kind of control and the
  // descendant check ties it to this list.
  if (s->name != "btnResult" || !ListBoxAdv1->ContainsDescendant(s)) return;
  // Climbs from the button until the parent is the list; that control is the row carrying the
  // number.
  MYUI::Control* row = s;
  while (row->Parent != nullptr && row->Parent != ListBoxAdv1) row = row->Parent;
  if (row->Parent != ListBoxAdv1) return;
  // With three ids, 1 to 3 pass while 0 and 4 are refused. The lower bound also keeps the
  // subtraction below from wrapping to a huge index.
  if (row->UserValue < 1 || static_cast<size_t>(row->UserValue) > matchIds_.size()) {
    LB_LOG("GuildPvpListUIImpl::OnClick...row %d names no listed match: nothing asked", row->UserValue);
    return;
  }
  const LongId& id = matchIds_[static_cast<size_t>(row->UserValue) - 1];
  GamePlay::MessageManager::GetInstance()->SendFetchPvpResult(id.word1, id.word2);
}

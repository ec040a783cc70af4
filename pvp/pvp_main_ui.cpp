// [SECTION] index: bindings | showing | the room list | entering | touches
#include "pvp/pvp_main_ui.h"

#include <algorithm>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/table_helper.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "gameplay/play/play_context.h"
#include "net/message_manager.h"
#include "platform/log.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "pvp/pvp_kit.h"
#include "screens/kit/account_request.h"
#include "screens/kit/energy_port.h"
#include "screens/kit/item_port.h"
#include "screens/kit/player_data_updater.h"
#include "ui/button.h"
#include "ui/text_util.h"
#include "ui/window_kit.h"

using GamePlay::RoomRow;

namespace {

// [SECTION] bindings

const MYUI::ControlBinding<PvpMainUI> kBindings[] = {
    LB_BIND_CONTROL(PvpMainUI, pnlNotNoble),
    LB_BIND_CONTROL(PvpMainUI, lblNotNoble3),
    LB_BIND_CONTROL(PvpMainUI, lblNotNoble2),
    LB_BIND_CONTROL(PvpMainUI, lblNotNoble1),
    LB_BIND_CONTROL(PvpMainUI, pnlNoble),
    LB_BIND_CONTROL(PvpMainUI, LblNobleScoreRate),
    LB_BIND_CONTROL(PvpMainUI, LblNobleScoreDesc),
    LB_BIND_CONTROL(PvpMainUI, PicNoble),
    LB_BIND_CONTROL(PvpMainUI, Label4),
    LB_BIND_CONTROL(PvpMainUI, Button2),
    LB_BIND_CONTROL(PvpMainUI, BtnLotteryNum),
    LB_BIND_CONTROL(PvpMainUI, Label3),
    LB_BIND_CONTROL(PvpMainUI, Label2),
    LB_BIND_CONTROL(PvpMainUI, Label1),
    LB_BIND_CONTROL(PvpMainUI, ListBoxAdv1),
    LB_BIND_CONTROL(PvpMainUI, btnPvpList),
    LB_BIND_CONTROL(PvpMainUI, BtnMsgNum),
    LB_BIND_CONTROL(PvpMainUI, PictureShop),
    LB_BIND_CONTROL(PvpMainUI, Picture6),
};

// Text ids of the captions, alerts and buttons below, under short local names; the strings behind
// them come from GameConfig when they are needed.
constexpr int32_t kTextRewardDesc = TextId::kVersusRewardCaption, kTextNobleScore = TextId::kVersusNobleScoreBonus;
constexpr int32_t kTextEnter = TextId::kVersusEnter, kTextShop = TextId::kVersusScoreShop;
constexpr int32_t kTextScoreCaption = TextId::kVersusScoreCaption, kTextNoDiamonds = TextId::kNotEnoughDiamonds;
constexpr int32_t kTextPrizeDesc = TextId::kVersusWinScoreCaption;
constexpr int32_t kTextConfirmEntry = TextId::kVersusConfirmEntry, kTextCancelEntry = TextId::kVersusCancelEntry;
constexpr int32_t kTextConfirmButton = TextId::kVersusConfirmEntryButton, kTextRefused = TextId::kVersusEntryRefused;
constexpr int32_t kTextTicket = TextId::kFree;
constexpr int32_t kTextNoGold = TextId::kNotEnoughGold, kTextNoEnergy = TextId::kNoEnergy;
constexpr int32_t kTextYes = TextId::kConfirmOk, kTextNo = TextId::kConfirmCancel, kTextOk = TextId::kMessageOk;
// The list leaves this room out even when its table row is marked as listed.
constexpr int32_t kGuildRoom = 10;
constexpr int32_t kNobleScorePrivilege = PvpKit::kNobleScorePrivilege;
constexpr int32_t kRoleBonusProperty = 14;
// The currency kinds as the room table's stakeKind and costKind give them; the list and the funds
// checks in EnterRoom must read them alike.
constexpr int32_t kGold = 1, kDiamonds = 7;
constexpr int kSoundEnter = 0, kSoundMusic = 15;
constexpr int32_t kTicketBadgeShift = 40;
constexpr int32_t kLotteryWidth = 27;

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

// Tolerates null, so a row template that lacks a control simply goes without it; the list code
// passes FindControlByName results straight in.
void Vis(MYUI::Control* c, bool shown) {
  if (c) c->SetVisible(shown);
}
void SetText(MYUI::Control* c, const std::wstring& text) {
  // A control that is missing or does not cast to a label is skipped silently, so a wrong name
  // shows up as an unchanged caption, not as a crash.
  if (auto* label = MYUI::ControlAs<MYUI::Label>(c)) label->SetText(text);
}
void SetTextId(MYUI::Control* c, int32_t id) { SetText(c, Config()->GetTableTextW(id)); }
void SetState(MYUI::Control* c, uint32_t state) {
  if (auto* p = MYUI::ControlAs<MYUI::MultiPicture>(c)) p->SetState(state);
}
std::wstring Number(int32_t n) { return TextUtil::IntToWString(n); }
// The text followed by two spaces, as the buttons' captions sit.
std::wstring Spaced(int32_t id) { return Config()->GetTableTextW(id) + L"  "; }

}  // namespace

void PvpMainUI::OnLoaded() {
  // The base class loads first, then the members are bound; until then they hold null, and a
  // control the layout lacks is why later code keeps checking them.
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<PvpMainUI>> PvpMainUI::Bindings() { return kBindings; }

// Builds the behaviour class although it is called on the layout class, so the returned window can
// be cast to PvpMainUIImpl.
MYUI::Window* PvpMainUI::Create() { return ScreenKit::CreateScreen<PvpMainUIImpl>("PvpMain"); }

PvpMainUIImpl* PvpMainUIImpl::Create() {
  // The sprite roots are set before construction, because the constructor already adds the
  // screen's sprite set.
  ScreenKit::SetUiSpriteRoots();
  return new PvpMainUIImpl();
}

PvpMainUIImpl::PvpMainUIImpl() { AddSpriteSet("PvpMain"); }

// [SECTION] showing

void PvpMainUIImpl::Init() {
  SetTextId(Label1, kTextScoreCaption);
  SetTextId(Label4, kTextShop);
  SetTextId(Label3, kTextNobleScore);
  SetTextId(LblNobleScoreDesc, kTextNobleScore);
  // From here on the updater owns the text of Label2; this class only reads it back for the log in
  // Show.
  GamePlay::PlayerDataUpdater::GetInstance()->BindLabel(GamePlay::PlayerDataUpdater::kVersusValue, Label2);
  // A picture has to be made pressable before OnTouchUp can treat it as a second way to the score
  // exchange, beside Button2.
  if (PictureShop) PictureShop->SetCanPress(true);
}

void PvpMainUIImpl::Show() {
  // Needed on the first showing only: once MultiCol is set the layout is not invalidated again
  // here. It comes before FillRoomList, so the rows are added to a list already in several
  // columns.
  if (ListBoxAdv1 && !ListBoxAdv1->MultiCol) {
    ListBoxAdv1->MultiCol = true;
    ListBoxAdv1->InvalidateLayout();
  }
  // Paired with ReleaseSpriteSets in Hide; keep the two in step when adding another way in or out.
  LoadSpriteSets();
  SetVisible(true);
  SoundManager* sound = SoundManager::GetInstance();
  sound->SetBackgroundMusic("title_bgm", 1, 0, 0, "song");
  sound->PlaySound(kSoundMusic);
  if (Picture6) {
    Picture6->SetLoopAnimPlaying(true);
    // The animated picture must not take presses meant for the controls around it.
    Picture6->SetCanPress(false);
    Picture6->SetLoopAnimOption(1);
  }
  // Filled again on each showing, since tickets, role bonus and noble rate may have changed while
  // another stage was open.
  FillRoomList();
  ShowNoblePanel();
  if (Label2) LB_LOG("PvpMainUIImpl: the versus score shows %s", WStringToUtf8(Label2->Text).c_str());
}

void PvpMainUIImpl::ShowNoblePanel() {
  // The controls are matched by position, not by name, so their order here must follow what the
  // shared helper expects.
  PvpKit::ShowNoblePanel({pnlNoble, pnlNotNoble, PicNoble, LblNobleScoreDesc, LblNobleScoreRate, lblNotNoble1,
                          lblNotNoble2, lblNotNoble3});
}

void PvpMainUIImpl::Hide() {
  if (Visible) SetVisible(false);
  ReleaseSpriteSets();
  if (Picture6) Picture6->SetLoopAnimPlaying(false);
  // The chosen room does not outlive the visit; the next one starts with none selected.
  SelectedRoomType = 0;
}

void PvpMainUIImpl::ShowBadgeCount(int32_t count) {
  // The count stays in sight while results wait to be seen: drawn inside
  // its button's corner, as the button's box clips what lies past it.
  if (auto* badge = MYUI::ControlAs<MYUI::Label>(BtnMsgNum)) {
    SetCountBadge(badge, count, 0, 0);
    if (count > 0 && badge->Parent) {
      const int32_t right = badge->Parent->CurrentSize.width - kBadgeInset;
      // Only ever moves the badge left. With a button 100 wide and a badge 30 wide, right is 96
      // and the limit is 66: a badge at 80 moves to 66, one at 50 stays.
      ScreenKit::SetControlX(badge, std::min(badge->Position.x, right - badge->CurrentSize.width));
    }
  }
  Vis(BtnMsgNum, count > 0);
}

// [SECTION] the room list

void PvpMainUIImpl::FillRoomList() {
  if (ListBoxAdv1 == nullptr) return;
  // The rows are built anew instead of updated, so nothing set on an earlier row, such as a hidden
  // picture or a shifted badge, carries over.
  ListBoxAdv1->RemoveAllChildren(1);
  ListBoxAdv1->InvalidateLayout();
  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  GamePlay::PlayShopView& shop = GamePlay::CurrentShopView();
  const int32_t nobleRate = shop.GetMaxPrivilegeValue(kNobleScorePrivilege);
  // A noble level without a versus bonus gets no "+0" on every room.
  const bool noble = shop.HasNobleLevelTwo() && !PvpKit::NobleFeatureOff() && nobleRate > 0;
  const int64_t bonus = GamePlay::GetCurrentRoleProperty(kRoleBonusProperty);
  // Without a table reader the count is 0 and the loop never touches the null pointer; the lottery
  // marker below is still updated.
  const int32_t rows = tables ? tables->GetRowCount(RoomRow::kTable) : 0;
  for (int32_t i = 0; i < rows; ++i) {
    const RoomRow* room = tables->Row<RoomRow>(i);
    // Room id 0 is dropped here because OnClick reads a row value of 0 as no room.
    if (room == nullptr || room->roomId == 0 || room->roomId == kGuildRoom || room->listed == 0) continue;
    // picMode is set to one of two states below, so a room of another song kind would appear under
    // the wrong mode picture.
    if (room->songKind != GamePlay::kGameKeyMode && room->songKind != GamePlay::kGamePaPa) continue;
    MYUI::ListBoxAdvItem* row = ListBoxAdv1->AddItem();
    if (row == nullptr) continue;
    // The link from a row back to its room: OnClick hands this value to EnterRoom, which looks the
    // room up in the table again.
    row->UserValue = room->roomId;
    // Control names repeat in each row, so the search starts at the row and not at the window.
    auto child = [row](const char* name) { return row->FindControlByName(name); };
    SetState(child("picMode"), room->songKind == GamePlay::kGamePaPa ? 1 : 0);
    // The mark of a room without role skills says so beside it.
    Vis(child("picNoItem"), room->skillsAllowed == 0);
    Vis(child("lblNoItem"), room->skillsAllowed == 0);
    if (room->skillsAllowed == 0) SetTextId(child("lblNoItem"), TextId::kVersusRoomNoSkills);
    SetTextId(child("lblRewardDesc"), kTextRewardDesc);
    // State 1 is gold and 0 diamonds, as for picTicketType below. Another kind keeps the picture
    // of the row template.
    if (room->stakeKind == kGold || room->stakeKind == kDiamonds)
      SetState(child("picRewardType"), room->stakeKind == kGold ? 1 : 0);
    SetText(child("lblRewardNum"), Number(room->stake));
    SetTextId(child("lblScoreDesc"), kTextPrizeDesc);
    // The role bonus is a percentage on top of the prize, multiplied in 64 bits and rounded down:
    // a prize of 15 with a bonus of 10 gives 15 * 110 / 100 = 16.
    const int32_t prize = static_cast<int32_t>(static_cast<int64_t>(room->prize) * (bonus + 100) / 100);
    SetText(child("lblScoreNum"), Number(prize));
    if (room->costKind == kGold || room->costKind == kDiamonds)
      SetState(child("picTicketType"), room->costKind == kDiamonds ? 0 : 1);
    SetText(child("lblTicketNum"), Number(room->cost));
    SetText(child("btnEnter"), Spaced(kTextEnter));
    // The room id doubles as the item type of its free tickets; EnterRoom counts them the same
    // way.
    const int32_t tickets = GamePlay::Items().GetItemCountByType(room->roomId);
    MYUI::Control* ticketBadge = child("btnTicketNum");
    // One ticket is enough to replace the cost: the currency picture goes, the price set above is
    // overwritten by the free text, and the badge shows how many tickets are left.
    if (tickets >= 1) {
      Vis(child("picTicketType"), false);
      SetText(child("lblTicketNum"), Spaced(kTextTicket));
      if (auto* badge = MYUI::ControlAs<MYUI::Label>(ticketBadge)) {
        Vis(badge, true);
        SetCountBadge(badge, tickets, 0, 0);
        // Relative to the badge's present place, so it must run once per row; that holds because
        // each row is new.
        ScreenKit::SetControlX(badge, badge->Position.x - kTicketBadgeShift);
      }
    } else {
      Vis(ticketBadge, false);
    }
    Vis(child("picNoble"), noble);
    Vis(child("lblNobleScore"), noble);
    // The noble part is taken from the prize with the role bonus already in it: a prize of 16 at a
    // rate of 25 shows +4.
    if (noble) {
      SetText(child("lblNobleScore"),
              Utf8ToWString(lb::FormatText("+%d", {static_cast<int64_t>(prize) * nobleRate / 100})));
    }
  }
  // The lottery marker carries its caption, so the player knows the mark.
  MYUI::Control* lotteryCaption = FindControlByName("LabelLottery");
  if (GamePlay::Items().GetOwnedItemCount(kLotteryItem) >= 1) {
    Vis(BtnLotteryNum, true);
    ScreenKit::SetControlWidth(BtnLotteryNum, kLotteryWidth);
    SetTextId(lotteryCaption, TextId::kVersusLotteryTicket);
    Vis(lotteryCaption, true);
  } else {
    Vis(BtnLotteryNum, false);
    Vis(lotteryCaption, false);
  }
}

// [SECTION] entering

void PvpMainUIImpl::OnClick(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender == nullptr || ListBoxAdv1 == nullptr) return;
  MYUI::Control* s = args->Sender;
  // The name alone is not enough, since it is the same in each row; the button must also lie
  // inside this list.
  if (s->name != "btnEnter" || !ListBoxAdv1->ContainsDescendant(s)) return;
  // Climbs from the button to the list's direct child, the row that carries the room id. The loop
  // also ends at a control without a parent, which the next check turns away.
  MYUI::Control* row = s;
  while (row->Parent != nullptr && row->Parent != ListBoxAdv1) row = row->Parent;
  if (row->Parent != ListBoxAdv1 || row->UserValue == 0) return;
  EnterRoom(row->UserValue);
}

void PvpMainUIImpl::EnterRoom(int32_t roomType) {
  // Stored before the checks and kept until Hide, so the room is still known when an alert is
  // answered after this method has returned.
  SelectedRoomType = roomType;
  GamePlay::PlayShopView& shop = GamePlay::CurrentShopView();
  // Energy is checked first and for each room; a free ticket does not replace it.
  if (GamePlay::Energy().GetEnergyCount() <= 0) {
    ShowConfirmAlert(kEnergyAlert, "", Config()->GetTableText(kTextNoEnergy), Config()->GetTableText(kTextYes),
                     Config()->GetTableText(kTextNo));
    return;
  }
  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  const RoomRow* room = tables ? tables->Find<RoomRow>(roomType) : nullptr;
  if (room == nullptr) return;
  const int32_t tickets = GamePlay::Items().GetItemCountByType(roomType);
  // A ticket skips both funds checks. Without one, exactly enough will do: at a cost of 100, a
  // balance of 100 passes and 99 raises the alert.
  if (tickets == 0 && room->costKind == kDiamonds && shop.GetDiamonds() < room->cost) {
    ShowConfirmAlert(kDiamondAlert, "", Config()->GetTableText(kTextNoDiamonds), Config()->GetTableText(kTextYes),
                     Config()->GetTableText(kTextNo));
    return;
  }
  if (tickets == 0 && room->costKind == kGold && shop.GetGold() < room->cost) {
    ShowConfirmAlert(kGoldAlert, "", Config()->GetTableText(kTextNoGold), Config()->GetTableText(kTextYes),
                     Config()->GetTableText(kTextNo));
    return;
  }
  // Reached once the room is affordable, so the sound also plays ahead of the confirmation and the
  // refusal below.
  SoundManager::GetInstance()->PlaySound(kSoundEnter);
  GamePlay::PlayerDataUpdater* player = GamePlay::PlayerDataUpdater::GetInstance();
  // The first flag wins when both are set: the player is asked through alert 49 and nothing is
  // sent from here. The second flag alone ends in a message, and only with neither does the entry
  // go out at once.
  if (player->versusFlag1) {
    ShowConfirmAlert(kConfirmAlert, "", Config()->GetTableText(kTextConfirmEntry),
                     Config()->GetTableText(kTextConfirmButton), Config()->GetTableText(kTextCancelEntry));
  } else if (player->versusFlag2) {
    ShowMessageBox("", Config()->GetTableText(kTextRefused), Config()->GetTableText(kTextOk));
  } else {
    SendEntry(SelectedRoomType);
  }
}

void PvpMainUIImpl::SendEntry(int32_t roomType) {
  // The room type is captured by value, so the request does not depend on the screen or on a later
  // change of SelectedRoomType.
  ScreenKit::SendWithAccountSerial([roomType] { GamePlay::MessageManager::GetInstance()->SendPvpEnter(roomType); });
}

// [SECTION] touches

void PvpMainUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender == nullptr) return;
  MYUI::Control* s = args->Sender;
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  if (game == nullptr) return;
  if (s == btnPvpList) {
    GamePlay::MessageManager* messages = GamePlay::MessageManager::GetInstance();
    // Both queries go out before the stage change, so the list stage is entered with its data
    // already asked for.
    messages->SendPvpMainQuery();
    messages->SendFetchPvpInfo(0);
    game->ChangeStage(GamePlay::StageId::kPvpList);
  } else if (s == Button2 || s == PictureShop) {
    game->ChangeStage(GamePlay::StageId::kPvpScore);
    ScreenKit::PlayButtonSound();
  }
}

// [SECTION] Binding and creating
// [SECTION] Showing and the tabs
// [SECTION] Friend messages
// [SECTION] System mails and their prizes
// [SECTION] Energy presents
// [SECTION] Touches
#include "social/mail_box_ui.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <vector>

#include "app/action_router.h"
#include "core/game_timer.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/table_helper.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "net/protocol/subs_349_390.h"
#include "net/request_fields.h"
#include "platform/log.h"
#include "platform/log_text.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "screens/kit/account_request.h"
#include "screens/kit/friend_energy_present.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/screen_kit.h"
#include "social/mail_box_stage.h"
#include "social/role_data_manager.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/text_util.h"
#include "ui/window_kit.h"

namespace {

using GamePlay::FieldText;
using ScreenKit::SetShown;

// OnLoaded fills these members from the layout and tolerates names the layout lacks. The methods
// below therefore test a control before they use it, or pass it to a helper such as SetShown or
// SetText. A new control needs an entry here as well as its member.
const MYUI::ControlBinding<NewMessageBox> kBindings[] = {
    LB_BIND_CONTROL(NewMessageBox, pnlTab2),         LB_BIND_CONTROL(NewMessageBox, lblSelect2),
    LB_BIND_CONTROL(NewMessageBox, lblUnSelect2),    LB_BIND_CONTROL(NewMessageBox, picArrow2),
    LB_BIND_CONTROL(NewMessageBox, picUnSelect2),    LB_BIND_CONTROL(NewMessageBox, picSelect2),
    LB_BIND_CONTROL(NewMessageBox, pnlTab1),         LB_BIND_CONTROL(NewMessageBox, ButtonSystem),
    LB_BIND_CONTROL(NewMessageBox, lblSelect1),      LB_BIND_CONTROL(NewMessageBox, lblUnSelect1),
    LB_BIND_CONTROL(NewMessageBox, picArrow1),       LB_BIND_CONTROL(NewMessageBox, picUnSelect1),
    LB_BIND_CONTROL(NewMessageBox, picSelect1),      LB_BIND_CONTROL(NewMessageBox, Panel2),
    LB_BIND_CONTROL(NewMessageBox, ButtonEnergy),    LB_BIND_CONTROL(NewMessageBox, Label5),
    LB_BIND_CONTROL(NewMessageBox, Label6),          LB_BIND_CONTROL(NewMessageBox, Picture1),
    LB_BIND_CONTROL(NewMessageBox, Picture2),        LB_BIND_CONTROL(NewMessageBox, Picture3),
    LB_BIND_CONTROL(NewMessageBox, PanelFriend),     LB_BIND_CONTROL(NewMessageBox, LabelFriendTip),
    LB_BIND_CONTROL(NewMessageBox, ListBoxAdv2),     LB_BIND_CONTROL(NewMessageBox, PanelSys),
    LB_BIND_CONTROL(NewMessageBox, Label4),          LB_BIND_CONTROL(NewMessageBox, Label3),
    LB_BIND_CONTROL(NewMessageBox, Label2),          LB_BIND_CONTROL(NewMessageBox, LabelPrizeTip),
    LB_BIND_CONTROL(NewMessageBox, ListBoxAdv1),     LB_BIND_CONTROL(NewMessageBox, PanelEngergy),
    LB_BIND_CONTROL(NewMessageBox, btnReceiveAll),   LB_BIND_CONTROL(NewMessageBox, lstbtnReceiveEnergy),
    LB_BIND_CONTROL(NewMessageBox, lblNoEnergyTips), LB_BIND_CONTROL(NewMessageBox, PicBG),
};

using ScreenKit::SetText;

// A row's part by name, anywhere below it; a template that lacks it is
// told once per lookup and the part skipped.
template <class T = MYUI::Control>
T* RowPart(const MYUI::Control* row, const char* name) {
  // A null row gives null without a log line, so a lookup may follow a failed one without
  // reporting the same gap twice.
  if (row == nullptr) return nullptr;
  T* found = MYUI::ControlAs<T>(row->FindControlByName(name));
  if (found == nullptr) LB_LOG("NewMessageBoxUIImpl: row template lacks %s", name);
  return found;
}

// The direct child of `list` that holds `control`, or null.
MYUI::Control* RowIn(const MYUI::Control* list, MYUI::Control* control) {
  if (list == nullptr) return nullptr;
  // A touch comes from a button that may lie several levels inside its row, so the walk climbs
  // until the parent is the list itself. A control outside the list climbs past the top and gives
  // null.
  MYUI::Control* row = control;
  while (row != nullptr && row->Parent != list) row = row->Parent;
  return row;
}

// Takes a null label, so the result of RowPart can be passed straight in.
void FitText(MYUI::Label* label, const std::string& text, int32_t width) {
  if (label) TextUtil::GetInstance()->FitText(label, text.c_str(), width);
}

// Prize kinds: the first group fills the first two panels, the second the
// third; any other kind is shown nowhere.
bool IsFirstGroup(int32_t kind) { return kind == 1 || kind == 2 || kind == 5 || kind == 7 || kind == 11; }
// These kinds show a name and need the wide panel: 3 and 8 name a song, 9 and 10 a role. Of the
// first group, 1, 2, 7 and 11 show a bare count and 5 a table text.
bool IsSecondGroup(int32_t kind) { return kind == 3 || kind == 8 || kind == 9 || kind == 10; }

// The part is a format with one number in it: "pnlPrize%d" with 2 gives "pnlPrize2".
std::string PanelName(const char* part, int32_t number) {
  return lb::FormatText(part, {number});
}

// RowPrizeKey reads this form back, so the two must change together. A key of words 7 and 12
// becomes "7:12"; the result is never empty, which is what tells a prize mail's row from a table
// mail's.
std::string KeyString(const LongId& key) {
  return lb::FormatText("%d:%d", {static_cast<long long>(key.word1), static_cast<long long>(key.word2)});
}

// The song's name, the count and the days text: "Night Lanes x7 days".
std::string NameForDays(const std::string& name, int32_t count) {
  // A song or role that was not found leaves the name empty, and the panel then shows no text
  // instead of a lone count of days.
  if (name.empty()) return std::string();
  return lb::FormatText("%s x%d%s", {name.c_str(), count, GamePlay::TimeUnitWord(TextId::kDays, count).c_str()});
}

void RemoveAllRows(MYUI::ListBoxAdv* list) {
  if (list == nullptr) return;
  // The loop runs over a copy of Items, because RemoveChild changes the list's own vector and
  // would invalidate the iteration.
  for (MYUI::Control* row : std::vector<MYUI::Control*>(list->Items)) list->RemoveChild(row, 1);
  list->InvalidateLayout();
}

}  // namespace

// [SECTION] Binding and creating

void NewMessageBox::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
  // A missing control is logged and the screen still opens, so a layout may leave parts out.
  for (const std::string& name : MYUI::UnboundNames(*this, Bindings()))
    LB_LOG("NewMessageBox: the layout has no %s; it is left out", name.c_str());
}

std::span<const MYUI::ControlBinding<NewMessageBox>> NewMessageBox::Bindings() { return kBindings; }

NewMessageBoxUIImpl* NewMessageBox::Create() {
  return static_cast<NewMessageBoxUIImpl*>(ScreenKit::CreateScreen<NewMessageBoxUIImpl>("NewMessageBox"));
}

NewMessageBoxUIImpl* NewMessageBoxUIImpl::Create() {
  // The sprite roots are set before the constructor runs, since it already adds the screen's
  // sprite set.
  ScreenKit::SetUiSpriteRoots();
  return new NewMessageBoxUIImpl();
}

NewMessageBoxUIImpl::NewMessageBoxUIImpl() { AddSpriteSet("NewMessageBox"); }

// [SECTION] Showing and the tabs

void NewMessageBoxUIImpl::Show(int32_t tab) {
  // Stored before SelectTab is called, because SelectTab chooses the visible panel by currentTab_
  // and not by its argument.
  currentTab_ = tab;
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
  // Each tab fetches its list on its first opening after a Show. The flags are raised before
  // SelectTab below, so the tab opened now asks at once and the other two ask when they are first
  // selected. Calling Show on a visible screen thus refreshes its lists too.
  systemFetch_ = friendFetch_ = energyFetch_ = true;
  for (MYUI::ListBoxAdv* list : {ListBoxAdv1, ListBoxAdv2, lstbtnReceiveEnergy})
    if (list) list->SetDragScrollY(true);
  SetText(Label5, TextId::kMailEnergyTab);
  SetText(Label6, TextId::kMailEnergyTab);
  SetText(lblSelect1, TextId::kMailSystemTab);
  SetText(lblUnSelect1, TextId::kMailSystemTab);
  SetText(lblSelect2, TextId::kMailFriendTab);
  SetText(lblUnSelect2, TextId::kMailFriendTab);
  SetText(btnReceiveAll, TextId::kMailReceiveAll);
  SetText(lblNoEnergyTips, TextId::kMailNoEnergy);
  SetText(LabelFriendTip, TextId::kMailNoFriendMessage);
  SelectTab(currentTab_);
}

void NewMessageBoxUIImpl::Hide() {
  ReleaseSpriteSets();
  if (Visible) SetVisible(false);
  systemFetch_ = friendFetch_ = energyFetch_ = true;
}

// The caller must have set currentTab_ to the same tab: the tab heads follow the argument, the
// three content panels follow currentTab_. In the lines below 0 is the energy tab, 1 the system
// tab and 2 the friend tab. For 2, picSelect2 and picArrow2 appear, picSelect1 gives way to
// picUnSelect1, and Picture2 offers the way back to the energy tab.
void NewMessageBoxUIImpl::SelectTab(int32_t t) {
  if (t == kSystemTab) OpenSystemTab();
  else if (t == kEnergyTab) OpenEnergyTab();
  else if (t == kFriendTab) OpenFriendTab();
  SetShown(Picture1, t == 0);
  SetShown(Picture2, t != 0);
  SetShown(Picture3, t == 0);
  SetShown(Label6, t != 0);
  SetShown(Label5, t == 0);
  SetShown(picArrow1, t == 1);
  SetShown(picUnSelect1, t != 1);
  SetShown(picSelect1, t == 1);
  SetShown(lblUnSelect1, t != 1);
  SetShown(lblSelect1, t == 1);
  SetShown(picArrow2, t == 2);
  SetShown(picUnSelect2, t != 2);
  SetShown(picSelect2, t == 2);
  SetShown(lblUnSelect2, t != 2);
  SetShown(lblSelect2, t == 2);
  SetShown(PanelSys, currentTab_ == kSystemTab);
  SetShown(PanelFriend, currentTab_ == kFriendTab);
  SetShown(PanelEngergy, currentTab_ == kEnergyTab);
}

// Rows already listed get their head pictures set again on every opening, from the friend id that
// AddEnergyRow left in the head's UserString. The presents themselves are asked for only once per
// showing.
void NewMessageBoxUIImpl::OpenEnergyTab() {
  if (lstbtnReceiveEnergy) {
    GamePlay::PlayerDataHelper* heads = GamePlay::PlayerDataHelper::GetInstance();
    for (MYUI::Control* row : lstbtnReceiveEnergy->Items)
      if (MYUI::Control* head = RowPart(row, "picPlayerProfile")) heads->SetHeadPicture(head->UserString, head, 0);
  }
  if (!energyFetch_) return;
  energyFetch_ = false;
  GamePlay::MessageManager::GetInstance()->SendFetchFriendGifts();
}

void NewMessageBoxUIImpl::ResetSystemTab() {
  // The tip stays hidden until an answer proves the list empty, or the last row is removed;
  // otherwise it would claim there is no mail while the request is still under way.
  SetShown(LabelPrizeTip, false);
  SetText(LabelPrizeTip, TextId::kMailNoSystemMail);
  SetText(Label2, TextId::kMailColumnMail);
  SetText(Label3, TextId::kMailColumnPrizes);
  SetText(Label4, TextId::kMailColumnReceive);
}

void NewMessageBoxUIImpl::OpenSystemTab() {
  // Returning to this tab within the same showing keeps the rows and sends nothing.
  if (!systemFetch_) return;
  ResetSystemTab();
  if (auto* stage = GamePlay::NewMessageBoxStage::GetInstance()) stage->SendFetchMessageCount();
  systemFetch_ = false;
}

void NewMessageBoxUIImpl::OpenFriendTab() {
  if (friendFetch_) {
    if (auto* stage = GamePlay::NewMessageBoxStage::GetInstance()) stage->SendFetchMessageList();
    friendFetch_ = false;
  }
  // Judged by the rows present now, since the answer is still to come. RefreshFriendMessages
  // decides again once the messages have arrived.
  SetShown(LabelFriendTip, ListBoxAdv2 == nullptr || ListBoxAdv2->Items.empty());
}

void NewMessageBoxUIImpl::SetBadges(int32_t energyCount, int32_t systemCount) {
  const struct {
    MYUI::Button* badge;
    int32_t count;
  } badges[] = {{ButtonEnergy, energyCount}, {ButtonSystem, systemCount}};
  for (const auto& b : badges) {
    if (b.badge == nullptr) continue;
    // A count of 0 hides the badge altogether, so no "0" is drawn.
    if (b.count >= 1) {
      b.badge->SetVisible(true);
      SetCountBadge(b.badge, b.count, 0, -20);
    } else {
      b.badge->SetVisible(false);
    }
  }
}

// [SECTION] Friend messages

void NewMessageBoxUIImpl::RefreshFriendMessages() {
  if (ListBoxAdv2 == nullptr) return;
  RemoveAllRows(ListBoxAdv2);
  ListBoxAdv2->Layout();
  auto* stage = GamePlay::NewMessageBoxStage::GetInstance();
  // Without a stage the count is 0, so the loop that uses the stage pointer does not run and the
  // list simply ends up empty.
  const int32_t n = stage ? stage->FriendMessageCount() : 0;
  GamePlay::PlayerDataHelper* heads = GamePlay::PlayerDataHelper::GetInstance();
  for (int32_t i = 0; i < n; ++i) {
    const MailEntryInfo* message = stage->GetFriendMessage(i);
    MYUI::Control* row = message ? ListBoxAdv2->AddItem() : nullptr;
    if (row == nullptr) continue;
    // The position is kept plus one, so that 0 can mean a row without a message. The row of
    // message 0 holds 1, and OnClick subtracts the one again.
    row->UserValue = i + 1;
    if (MYUI::Control* head = RowPart(row, "picPlayerProfile"))
      heads->SetHeadPicture(FieldText(message->senderOpenId), head, 0);
    // The sender's name and the message are passed as arguments and never as the format, as they
    // come from the server and may contain percent signs.
    if (auto* desc = RowPart<MYUI::Label>(row, "lblDesc"))
      desc->SetText(Utf8ToWString(lb::FormatText(
          "%s: %s", {FieldText(message->senderName).c_str(), FieldText(message->content).c_str()})));
  }
  ListBoxAdv2->InvalidateLayout();
  SetShown(LabelFriendTip, ListBoxAdv2->Items.empty());
}

// [SECTION] System mails and their prizes

void NewMessageBoxUIImpl::FillPanel(MYUI::Control* row, int32_t number, int32_t kind, int32_t id, int32_t count) {
  // Shows one prize in panel 1, 2 or 3 of a mail row. The kind picks both the icon's state and the
  // source of the text; a table entry that cannot be found leaves the text empty but still sets
  // the icon. The panel is made visible here, so callers hide all three panels first.
  MYUI::Control* panel = RowPart(row, PanelName("pnlPrize%d", number).c_str());
  if (panel == nullptr) return;
  panel->SetVisible(true);
  auto* icon = RowPart<MYUI::MultiPicture>(panel, PanelName("mpicPrize%dIcon", number).c_str());
  auto* text = RowPart<MYUI::Label>(panel, PanelName("lblPrize%dContent", number).c_str());
  // Emptied before the icon is checked, so that the template's own text does not remain when the
  // icon is missing.
  if (text) text->SetText(std::wstring());
  if (icon == nullptr || text == nullptr) return;
  std::string shown;
  int32_t state = kind;
  switch (kind) {
    case 1:
    case 2:
    case 7:
      shown = TextUtil::IntToString(count);
      break;
    // The icon state usually equals the kind; this kind is an exception and uses state 0.
    case 11:
      state = 0;
      shown = TextUtil::IntToString(count);
      break;
    case 5:
      if (const GamePlay::BuyNewRow* item = GamePlay::TableHelper::GetInstance()->FindBuyNewByItem(id)) shown = item->t7.str();
      break;
    case 3:
      if (const GamePlay::SongRecord* song = GamePlay::SongCatalog::GetInstance()->FindSong(id)) shown = song->name;
      break;
    case 8:
      if (const GamePlay::SongRecord* song = GamePlay::SongCatalog::GetInstance()->FindSong(id))
        shown = NameForDays(song->name, count);
      break;
    // The role is named only when its Level is above 0; otherwise the text stays empty.
    case 9:
      if (GamePlay::RolePtr role = GamePlay::RoleDataManager::GetInstance()->FindRole(id); role && role->Level > 0)
        shown = role->Name;
      break;
    // A role lent for some days shares the icon state of kind 9, and its text adds the length: the
    // count is a number of days here, not an amount.
    case 10:
      state = 9;
      if (const GamePlay::TimeLimitCharacterRow* lent = GamePlay::RoleDataManager::GetInstance()->FindTimeLimitRoleRow(id))
        shown = NameForDays(lent->name.str(), count);
      break;
    default:
      break;
  }
  icon->SetState(static_cast<uint32_t>(state));
  text->SetText(Utf8ToWString(shown));
}

void NewMessageBoxUIImpl::FillPrizePanels(MYUI::Control* row, const GamePlay::MarketActRow& mail) {
  // The template's panels start hidden, so only those that FillPanel reaches are seen.
  for (int32_t n = 1; n <= 3; ++n) SetShown(RowPart(row, PanelName("pnlPrize%d", n).c_str()), false);
  // Songs and roles take the wide third panel; amounts and items the first
  // two, and the third too when no song or role needs it, so a mail of
  // three amounts shows all three (never one written over another).
  bool thirdTaken = false;
  // Songs and roles are placed in a first pass, because the second pass must know whether panel 3
  // is still free, wherever in the mail the song or role stands.
  for (int32_t i = 0; i < mail.PrizeCount(); ++i) {
    const GamePlay::MarketActRow::Prize prize = mail.PrizeAt(i);
    if (!IsSecondGroup(prize.kind)) continue;
    FillPanel(row, 3, prize.kind, prize.id, prize.count);
    thirdTaken = true;
  }
  // The next free panel for amounts and items. For kinds 1, 3 and 2 in that order, the song is
  // already in panel 3, and the amounts take panels 1 and 2.
  int32_t next = 1;
  for (int32_t i = 0; i < mail.PrizeCount(); ++i) {
    const GamePlay::MarketActRow::Prize prize = mail.PrizeAt(i);
    if (IsSecondGroup(prize.kind)) continue;
    if (!IsFirstGroup(prize.kind)) {
      LB_LOG("NewMessageBoxUIImpl: mail %d prize %d of unknown kind %d not shown", mail.id, i + 1, prize.kind);
      continue;
    }
    // Skips the panel that the first pass filled. With kinds 1, 2, 5 and 3, the third amount finds
    // next at 3, moves it to 4 and is logged instead of covering the song.
    if (next == 3 && thirdTaken) next = 4;
    if (next > 3) {
      LB_LOG("NewMessageBoxUIImpl: mail %d prize %d has no panel left; not shown", mail.id, i + 1);
      continue;
    }
    FillPanel(row, next++, prize.kind, prize.id, prize.count);
  }
}

void NewMessageBoxUIImpl::AlignPrizePanels(MYUI::Control* row) {
  MYUI::Control* first = RowPart(row, "pnlPrize1");
  MYUI::Control* second = RowPart(row, "pnlPrize2");
  MYUI::Control* third = RowPart(row, "pnlPrize3");
  if (first == nullptr || second == nullptr) return;
  if ((third == nullptr || !third->Visible) && !first->Visible) ScreenKit::SetControlX(second, first->Position.x);
}

void NewMessageBoxUIImpl::AddTableMail(int32_t mailId) {
  if (ListBoxAdv1 == nullptr) return;
  GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  const int32_t n = tables->Count<GamePlay::MarketActRow>();
  bool found = false;
  // The server sends only the mail's id; description and prizes come from the local mail table,
  // which is searched row by row. An id the table lacks adds no row and is logged.
  for (int32_t i = 0; i < n; ++i) {
    const GamePlay::MarketActRow* mail = tables->Row<GamePlay::MarketActRow>(i);
    if (mail == nullptr || mail->id != mailId) continue;
    found = true;
    MYUI::Control* row = ListBoxAdv1->AddItem();
    if (row == nullptr) return;
    FillPrizePanels(row, *mail);
    if (auto* desc = RowPart<MYUI::Label>(row, "lblDescription")) {
      FitText(desc, mail->description.str(), kDescriptionWidth);
      // The id is kept on the description label and the row's UserString stays empty. OnClick and
      // RemoveTableMail rely on both to recognise a table mail.
      desc->UserValue = mailId;
    }
    SetText(RowPart<MYUI::Label>(row, "btnReceivePrize"), TextId::kMailReceive);
    AlignPrizePanels(row);
  }
  if (!found) LB_LOG("NewMessageBoxUIImpl: mail %d has no row in the mail table; not shown", mailId);
  ListBoxAdv1->InvalidateLayout();
}

void NewMessageBoxUIImpl::AddPrizeMail(const MailInfo& mail) {
  if (ListBoxAdv1 == nullptr) return;
  MYUI::Control* row = ListBoxAdv1->AddItem();
  if (row == nullptr) return;
  // The row keeps its own copy of the key: the receive button sends it.
  row->UserString = KeyString(mail.mailId);
  if (auto* desc = RowPart<MYUI::Label>(row, "lblDescription")) FitText(desc, FieldText(mail.text), kDescriptionWidth);
  SetText(RowPart<MYUI::Label>(row, "btnReceivePrize"), TextId::kMailReceive);
  for (int32_t n = 1; n <= 3; ++n) SetShown(RowPart(row, PanelName("pnlPrize%d", n).c_str()), false);
  // A prize mail describes a single prize: kind in value1, id in value2, count in value3. A song
  // or role goes to panel 3, an amount or item to panel 1, and the other panels stay hidden.
  const auto kind = static_cast<int32_t>(mail.value1);
  if (IsFirstGroup(kind)) {
    FillPanel(row, 1, kind, static_cast<int32_t>(mail.value2), static_cast<int32_t>(mail.value3));
  } else if (IsSecondGroup(kind)) {
    FillPanel(row, 3, kind, static_cast<int32_t>(mail.value2), static_cast<int32_t>(mail.value3));
  } else {
    LB_LOG("NewMessageBoxUIImpl: prize mail %u:%u of unknown kind %d shows no prize", mail.mailId.word1,
           mail.mailId.word2, kind);
  }
  ListBoxAdv1->InvalidateLayout();
}

// True only for a prize mail's row. An empty or malformed string gives false and leaves the key
// untouched. The key pointer may be null when only the test is wanted.
bool NewMessageBoxUIImpl::RowPrizeKey(const MYUI::Control* row, LongId* key) {
  if (row == nullptr || row->UserString.empty()) return false;
  long long a = 0, b = 0;
  if (std::sscanf(row->UserString.c_str(), "%lld:%lld", &a, &b) != 2) return false;
  if (key) *key = LongId{static_cast<uint32_t>(a), static_cast<uint32_t>(b)};
  return true;
}

// Needs a ListBoxAdv1 that exists, which both callers have checked. They also return straight
// after this call, because removing the row changes the Items they are looping over.
void NewMessageBoxUIImpl::RemoveSystemRow(MYUI::Control* row) {
  ListBoxAdv1->RemoveChild(row, 1);
  ListBoxAdv1->InvalidateLayout();
  if (ListBoxAdv1->Items.empty()) SetShown(LabelPrizeTip, true);
}

void NewMessageBoxUIImpl::RemoveTableMail(int32_t mailId) {
  if (ListBoxAdv1 == nullptr) return;
  for (MYUI::Control* row : ListBoxAdv1->Items) {
    // Prize mails are skipped: AddPrizeMail stores no mail id on their description, so its
    // UserValue says nothing about them.
    if (!row->UserString.empty()) continue;
    const MYUI::Control* desc = row->FindControlByName("lblDescription");
    if (desc != nullptr && desc->UserValue == mailId) return RemoveSystemRow(row);
  }
}

void NewMessageBoxUIImpl::RemovePrizeMail(const LongId& key) {
  if (ListBoxAdv1 == nullptr) return;
  for (MYUI::Control* row : ListBoxAdv1->Items) {
    // Table mails drop out here by themselves, as their empty UserString yields no key.
    LongId kept;
    if (RowPrizeKey(row, &kept) && kept == key) return RemoveSystemRow(row);
  }
}

void NewMessageBoxUIImpl::ClearSystemMails() {
  if (ListBoxAdv1 == nullptr) return;
  RemoveAllRows(ListBoxAdv1);
  ListBoxAdv1->Layout();
  // Scrolls back to the top, so that a new list does not open at the old list's offset.
  ListBoxAdv1->SetScrollY(0);
}

void NewMessageBoxUIImpl::ShowNoMailTip() { SetShown(LabelPrizeTip, true); }

// [SECTION] Energy presents

void NewMessageBoxUIImpl::AddEnergyRow(const std::string& friendId, const std::string& friendName,
                                       int32_t presentCount) {
  if (lstbtnReceiveEnergy == nullptr) return;
  MYUI::Control* row = lstbtnReceiveEnergy->AddItem();
  if (row == nullptr) return;
  FitText(RowPart<MYUI::Label>(row, "lblPlayerName"), friendName, kNameWidth);
  if (MYUI::Control* head = RowPart(row, "picPlayerProfile")) {
    // Kept so that OpenEnergyTab can set the picture again without the server's list.
    head->UserString = friendId;
    GamePlay::PlayerDataHelper::GetInstance()->SetHeadPicture(friendId, head, 0);
  }
  if (auto* count = RowPart<MYUI::Label>(row, "lblCount")) count->SetText(TextUtil::IntToWString(presentCount));
  if (auto* button = RowPart<MYUI::Label>(row, "btnReceiveEnergy")) {
    // The button's text tells whether a present can be returned to this friend along with the
    // receipt; the press sends the same request in either case.
    const bool mayPresent = FriendEnergyPresent::GetInstance()->CanPresent(friendId);
    SetText(button, mayPresent ? TextId::kMailReceiveAndReturn : TextId::kMailReceive);
    // The friend id on the button serves twice: OnClick sends it, and FindEnergyRow finds the row
    // by it.
    button->UserString = friendId;
  }
  lstbtnReceiveEnergy->InvalidateLayout();
}

// An empty id is refused at once. It is the value of a cleared selection, and it must not match a
// button whose UserString is empty.
MYUI::Control* NewMessageBoxUIImpl::FindEnergyRow(const std::string& friendId) const {
  if (lstbtnReceiveEnergy == nullptr || friendId.empty()) return nullptr;
  for (MYUI::Control* row : lstbtnReceiveEnergy->Items) {
    const MYUI::Control* button = row->FindControlByName("btnReceiveEnergy");
    if (button != nullptr && button->UserString == friendId) return row;
  }
  return nullptr;
}

// The selection is a friend id and not a row pointer, because the list may be rebuilt between the
// press and its answer. ClearEnergyRows empties the id as well, so the late answer then finds no
// row, and RemoveEnergyRow ignores the null.
void NewMessageBoxUIImpl::RemoveSelectedEnergyRow() {
  MYUI::Control* row = FindEnergyRow(selectedEnergyFriend_);
  if (row == nullptr)
    LB_LOG("NewMessageBoxUIImpl: the received present's row is gone; the list stays as it is");
  RemoveEnergyRow(row);
  selectedEnergyFriend_.clear();
}

void NewMessageBoxUIImpl::RemoveEnergyRow(MYUI::Control* row) {
  if (row == nullptr || lstbtnReceiveEnergy == nullptr) return;
  // Pictures are cancelled while the row's controls still exist; afterwards none should be
  // delivered to a removed row.
  GamePlay::PlayerDataHelper::GetInstance()->CancelPicture(row, 1);
  lstbtnReceiveEnergy->RemoveChild(row, 1);
  lstbtnReceiveEnergy->InvalidateLayout();
  if (lstbtnReceiveEnergy->Items.empty()) {
    SetShown(lblNoEnergyTips, true);
    SetShown(btnReceiveAll, false);
  }
}

void NewMessageBoxUIImpl::SetEnergyEmpty(bool empty) {
  SetShown(lblNoEnergyTips, empty);
  SetShown(btnReceiveAll, !empty);
}

// Leaves the screen in its empty state, with the tip shown and receive-all hidden. A caller that
// adds rows afterwards must call SetEnergyEmpty(false), as AddEnergyRow changes neither.
void NewMessageBoxUIImpl::ClearEnergyRows() {
  selectedEnergyFriend_.clear();
  if (lstbtnReceiveEnergy != nullptr) {
    GamePlay::PlayerDataHelper::GetInstance()->CancelPicture(lstbtnReceiveEnergy, 1);
    RemoveAllRows(lstbtnReceiveEnergy);
    lstbtnReceiveEnergy->Layout();
    lstbtnReceiveEnergy->SetScrollY(0);
  }
  SetShown(lblNoEnergyTips, true);
  SetShown(btnReceiveAll, false);
}

// [SECTION] Touches

void NewMessageBoxUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr) return;
  // Only the unselected form of a tab reacts, so touching the open tab does nothing.
  if (s == picUnSelect1 || s == picUnSelect2 || s == Picture2) {
    ScreenKit::PlayButtonSound();
    currentTab_ = s == picUnSelect1 ? kSystemTab : s == picUnSelect2 ? kFriendTab : kEnergyTab;
    SelectTab(currentTab_);
  } else if (s == btnReceiveAll) {
    ScreenKit::PlayButtonSound();
    // 1 with no friend id asks for all presents, while OnClick sends 0 with an id for a single
    // one. The rows stay until the server's answer clears them.
    GamePlay::MessageManager::GetInstance()->SendMessageBoxAction(1, "");
  }
}

void NewMessageBoxUIImpl::OnClick(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr) return;
  auto* stage = GamePlay::NewMessageBoxStage::GetInstance();
  // Button names repeat in every row and only the open tab is considered, so the sender's name
  // tells what was pressed and RowIn tells for which entry.
  if (currentTab_ == kFriendTab && s->name == "btnBGBlue") {
    MYUI::Control* row = RowIn(ListBoxAdv2, s);
    if (row == nullptr || stage == nullptr) return;
    const int32_t k = row->UserValue;
    // A row of an earlier showing may outlive the messages it was made for.
    const MailEntryInfo* message = k != 0 ? stage->GetFriendMessage(k - 1) : nullptr;
    // A message whose value4 is 0 has no action, and a press on it does nothing.
    if (message != nullptr && message->value4 != 0)
      GamePlay::ActionRouter::GetInstance()->DoAction(static_cast<int32_t>(message->value4));
  } else if (currentTab_ == kSystemTab && s->name == "btnReceivePrize") {
    MYUI::Control* row = RowIn(ListBoxAdv1, s);
    if (row == nullptr) return;
    LongId key;
    // The key is tried first because only prize mails carry one; a row without it is taken as a
    // table mail. The two kinds use different requests and are answered by different messages.
    if (RowPrizeKey(row, &key)) {
      GamePlay::MessageManager* server = GamePlay::MessageManager::GetInstance();
      // This request goes straight to the message manager, so the connection is tested here; for
      // table mails SendMessageAction tests it.
      if (!server->m_bConnected) return;
      ScreenKit::SendAccountRequest(s, [&] { server->SendReceiveReward(key.word1, key.word2); });
    } else if (const MYUI::Control* desc = row->FindControlByName("lblDescription")) {
      if (stage == nullptr) return;
      const int32_t mailId = desc->UserValue;
      if (ScreenKit::SendAccountRequest(s, [&] { stage->SendMessageAction(mailId); })) selectedMailId_ = mailId;
    }
  } else if (currentTab_ == kEnergyTab && s->name == "btnReceiveEnergy") {
    ScreenKit::PlayButtonSound();
    if (s->UserString.empty()) return;
    GamePlay::MessageManager::GetInstance()->SendMessageBoxAction(0, s->UserString.c_str());
    MYUI::Control* row = RowIn(lstbtnReceiveEnergy, s);
    // Remembered for RemoveSelectedEnergyRow, which runs when the answer arrives. The row is not
    // removed at the press, so a refused receipt leaves the present listed.
    selectedEnergyFriend_ = row ? s->UserString : std::string();
  }
}

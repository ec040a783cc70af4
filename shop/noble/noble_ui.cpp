/*
 * Fills a two-tab window from the data tables and the noble data manager, and sends the player's
 * collect request back through that manager. Create builds the object, Init must run once before
 * the first Show, and Show leads through Refresh, which picks the default tier, to ShowTier, which
 * fills the labels, both lists and the button. currentTier_ is the state the later steps share:
 * button updates, icon arrivals and collect presses look their table row up again from it. Events
 * from the manager and finished downloads then update the window in place.
 */
#include "shop/noble/noble_ui.h"

#include <cmath>
#include <cstring>

#include "app/sound/sound_manager.h"
#include "core/login_platform.h"
#include "data/download_file.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/table_helper.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "platform/byte_reader.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "screenbase/pic_download.h"
#include "screens/kit/role_port.h"
#include "screens/kit/screen_kit.h"
#include "shop/noble_data_manager.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"

using GamePlay::NobleGiftRow;
using GamePlay::NobleRow;

namespace {

const MYUI::ControlBinding<NobleUI> kBindings[] = {
    LB_BIND_CONTROL(NobleUI, ButtonClose),
    LB_BIND_CONTROL(NobleUI, LabelPayTip),
    LB_BIND_CONTROL(NobleUI, PanelGold),
    LB_BIND_CONTROL(NobleUI, MultiPictureGoldText),
    LB_BIND_CONTROL(NobleUI, MultiPictureGoldIcon),
    LB_BIND_CONTROL(NobleUI, ButtonGold),
    LB_BIND_CONTROL(NobleUI, PanelNormal),
    LB_BIND_CONTROL(NobleUI, MultiPictureNormalText),
    LB_BIND_CONTROL(NobleUI, MultiPictureNormalIcon),
    LB_BIND_CONTROL(NobleUI, ButtonNormal),
    LB_BIND_CONTROL(NobleUI, LabelRightTip),
    LB_BIND_CONTROL(NobleUI, LabelGiftTip),
    LB_BIND_CONTROL(NobleUI, ListBoxAdvGift),
    LB_BIND_CONTROL(NobleUI, LabelGift),
    LB_BIND_CONTROL(NobleUI, LabelRight),
    LB_BIND_CONTROL(NobleUI, ButtonGet),
    LB_BIND_CONTROL(NobleUI, ListBoxAdvRight),
    LB_BIND_CONTROL(NobleUI, LabelTip),
    LB_BIND_CONTROL(NobleUI, PicMask),
};

// The privilege that ranks the tiers for the default tab.
constexpr int32_t kRankingPrivilege = 1;
constexpr int32_t kTabHeld = 0;
constexpr int32_t kTabNotHeld = 1;
// One packed entry is a type byte followed by two four-byte integers, the id and the count: 1 + 4
// + 4 = 9.
constexpr size_t kGiftEntrySize = 9;
constexpr size_t kPrivilegeTextOffset = 5;
constexpr size_t kPrivilegeTextSize = 256;
constexpr int32_t kIconPriority = 1;
constexpr int32_t kIconAttempts = 2;
constexpr float kSecondsPerDay = 86400.0f;


// Where a gift entry's picture comes from, by its reward type.
struct GiftIconPlace {
  std::string name;
  const char* remote = "icon/luckyturn/";
  const char* local = "/icon/luckyturn/";
  const char* bundle = "res/icon/luckyturn";
  const char* set = "WheelFortuneIcon";
};

// Turns a reward type into a file name and its folders. Wheel types set the name alone and keep
// the struct's default folders, while a type listed nowhere here, such as 3 or 8, returns false
// and the caller draws no icon.
bool GiftIconPlaceOf(const NobleGiftEntry& e, GiftIconPlace* out) {
  static const struct {
    int32_t type;
    const char* name;
  } kWheelIcons[] = {{1, "3001"}, {2, "3006"}, {4, "3004"}, {7, "3002"}, {11, "3009"}};
  for (const auto& w : kWheelIcons) {
    if (w.type != e.type) continue;
    out->name = w.name;
    return true;
  }
  if (e.type == 5) {
    *out = {std::to_string(e.id), "icon/item/", "/icon/item/", "res/icon/item", "ItemIcon"};
    return true;
  }
  if (e.type == 9 || e.type == 10) {
    const int32_t picture = GamePlay::Roles().GetRolePictureId(e.id);
    *out = {std::to_string(picture) + "_head", "icon/role/", "/icon/role/", "res/icon/role", "RoleHead"};
    return true;
  }
  return false;
}

const NobleRow* TierRow(int32_t level) {
  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  return tables ? tables->Find<NobleRow>(level) : nullptr;
}

void SetTabState(MYUI::MultiPicture* icon, MYUI::MultiPicture* text, bool held) {
  const uint32_t state = held ? kTabHeld : kTabNotHeld;
  if (icon) icon->SetState(state);
  if (text) text->SetState(state);
}

// Position is written directly, so the move is announced by hand; a control already at x is left
// alone to avoid an empty notification.
void MoveTo(MYUI::Control* control, int32_t x) {
  if (control == nullptr || control->Position.x == x) return;
  control->Position.x = x;
  MYUI::UIEventArgs moved;
  moved.Sender = control;
  control->NotifyMoved(&moved);
}

std::string Text(int32_t id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }

}  // namespace

// [SECTION] the layout class

void NobleUI::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<NobleUI>> NobleUI::Bindings() { return kBindings; }

NobleUIImpl* NobleUI::Create() {
  return static_cast<NobleUIImpl*>(ScreenKit::CreateScreen<NobleUIImpl>("NobleUI"));
}

// [SECTION] showing and closing

NobleUIImpl* NobleUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new NobleUIImpl();
}

NobleUIImpl::NobleUIImpl() { AddSpriteSet("Noble"); }

// Both managers were given this object's pointer, so it must leave both lists before it dies;
// otherwise a later event or a finished download would call a deleted window.
NobleUIImpl::~NobleUIImpl() {
  EventManager::GetInstance()->RemoveHandler(this);
  GamePlay::DownloadManager::GetInstance()->RemoveListener(this);
}

void NobleUIImpl::Init() {
  ScreenKit::SetText(LabelGift, TextId::kNobleGiftHeading);
  ScreenKit::SetText(LabelRight, TextId::kNoblePrivilegeHeading);
  ScreenKit::SetText(ButtonGet, TextId::kNobleCollect);
  ScreenKit::SetText(LabelTip, TextId::kNobleNormalTier);
  // The layout's own x is saved here because Refresh may move the panel to 0; without it the gold
  // tab could not return to its place when both tabs show.
  if (PanelGold) goldTabX_ = PanelGold->Position.x;
  ReleaseSpriteSets();
}

void NobleUIImpl::Show() {
  EventManager::GetInstance()->AddHandler(this);
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
  Rise();
  Refresh();
}

// The window is hidden, not deleted, and Show can open it again. The download listener stays in
// place until the destructor, so an icon that arrives late can still reach OnFinish.
void NobleUIImpl::Close() {
  EventManager::GetInstance()->RemoveHandler(this);
  if (Visible) SetVisible(false);
  ReleaseSpriteSets();
}

// [SECTION] the tiers

void NobleUIImpl::Refresh() {
  const GamePlay::TableHelper* params = GamePlay::TableHelper::GetInstance();
  const int platform = GamePlay::GetLoginPlatform();
  // Gold alone is the default, so a login on neither of the two platforms does not see the normal
  // tab. On those two a parameter of 0 gives both tabs and 1 gives gold only.
  bool goldOnly = true;
  if (platform == GamePlay::kPlatformPalaver) goldOnly = params->GetSysParam(kPlatformOneGoldOnlyParam) > 0;
  else if (platform == GamePlay::kPlatformLumo) goldOnly = params->GetSysParam(kPlatformTwoGoldOnlyParam) > 0;

  const GamePlay::NobleDataManager* noble = GamePlay::NobleDataManager::GetInstance();
  int32_t best = 0;
  noble->GetBestBasicPrivilege(kRankingPrivilege, &best);
  const bool goldHeld = noble->GetRemainingSeconds(kGoldTier) != 0;
  int32_t tier = kGoldTier;
  if (goldOnly) {
    ScreenKit::SetShown(PanelNormal, false);
    MoveTo(PanelGold, 0);
  } else {
    ScreenKit::SetShown(PanelNormal, true);
    SetTabState(MultiPictureNormalIcon, MultiPictureNormalText, noble->GetRemainingSeconds(kNormalTier) != 0);
    MoveTo(PanelGold, goldTabX_);
    // With both tabs on show the window opens on the held tier with the greatest ranking value:
    // values of 10 for level 1 and 20 for level 2 open gold, and a player with no such tier gets
    // normal.
    tier = best != 0 ? best : kNormalTier;
  }
  SetTabState(MultiPictureGoldIcon, MultiPictureGoldText, goldHeld);
  ShowTier(tier);
}

void NobleUIImpl::ShowTier(int32_t level) {
  // Set first, because GiftEntries and RefreshCollectButton take no level and read this field
  // instead.
  currentTier_ = level;
  if (ButtonNormal) ButtonNormal->SetEnabled(level != kNormalTier);
  if (ButtonGold) ButtonGold->SetEnabled(level != kGoldTier);
  const NobleRow* row = TierRow(level);

  const int32_t left = GamePlay::NobleDataManager::GetInstance()->GetRemainingSeconds(level);
  if (level == kNormalTier) {
    ScreenKit::SetText(LabelTip, TextId::kNobleNormalTier);
    ScreenKit::SetShown(LabelPayTip, true);
    ScreenKit::SetText(LabelPayTip, TextId::kNobleNormalPayTip);
  } else if (left == 0) {
    // A permanent level counts as not held: nothing runs out.
    ScreenKit::SetText(LabelTip, TextId::kNobleNotHeld);
    ScreenKit::SetShown(LabelPayTip, false);
  } else {
    // Part of a day counts as a whole one: 90000 seconds are 1.04 days and show as 2, and a last
    // remaining second still shows as 1.
    const int32_t days =
        static_cast<int32_t>(std::ceil(static_cast<float>(static_cast<uint32_t>(left)) / kSecondsPerDay));
    // A downloaded table's text: only its one number is filled in.
    if (LabelTip) LabelTip->SetTextA(lb::FormatText(Text(TextId::kNobleDaysLeft), {days}));
    ScreenKit::SetShown(LabelPayTip, true);
    ScreenKit::SetText(LabelPayTip, TextId::kNobleGoldPayTip);
  }

  for (MYUI::ListBoxAdv* list : {ListBoxAdvRight, ListBoxAdvGift}) {
    if (list == nullptr) continue;
    // Both lists must be empty before the refill: AddPrivilegeItem numbers a row by the rows
    // already there, and OnFinish finds a gift's row by its position.
    list->RemoveAllChildren(1);
    list->InvalidateLayout();
    list->SetScrollY(0);
  }
  // With no table row for the tier the lists stay empty and the button is disabled under its plain
  // caption, since there is no gift id to ask about.
  if (row == nullptr) {
    if (ButtonGet) ButtonGet->SetEnabled(false);
    ScreenKit::SetText(ButtonGet, TextId::kNobleCollect);
    return;
  }
  RefreshCollectButton();

  const int32_t privileges = std::min<int32_t>(row->usedEntries, kMaxPrivileges);
  if (row->usedEntries > kMaxPrivileges)
    LB_LOG("NobleUIImpl::ShowTier...level %d lists %d privileges; the first %d shown", level, row->usedEntries,
           kMaxPrivileges);
  if (LabelRightTip) LabelRightTip->SetTextA(lb::FormatText(Text(TextId::kNoblePrivilegeCount), {privileges}));
  for (int32_t i = 0; i < privileges; ++i) {
    const char* text = reinterpret_cast<const char*>(row->entries.data()) + static_cast<size_t>(i) * NobleRow::kEntrySize +
                       kPrivilegeTextOffset;
    // The length stops at 256 bytes, so a text that fills its field with no terminator does not
    // run on past it.
    AddPrivilegeItem(std::string(text, strnlen(text, kPrivilegeTextSize)));
  }

  NobleGiftEntry entries[kMaxGiftEntries];
  const int32_t count = GiftEntries(entries);
  const NobleGiftRow* gift = GamePlay::TableHelper::GetInstance()->FindNobleGift(row->f69);
  if (gift == nullptr) {
    if (LabelGiftTip) LabelGiftTip->SetTextA("");
    return;
  }
  if (LabelGiftTip) LabelGiftTip->SetTextA(gift->t2.str());
  // Two entries share a list row: a count of 5 makes the rows 0 and 1, 2 and 3, then 4 with a null
  // partner.
  for (int32_t i = 0; i < count; i += 2) AddGiftItemPair(&entries[i], i + 1 < count ? &entries[i + 1] : nullptr);
}

int32_t NobleUIImpl::GiftEntries(NobleGiftEntry (&out)[kMaxGiftEntries]) const {
  const NobleRow* row = TierRow(currentTier_);
  const NobleGiftRow* gift = row ? GamePlay::TableHelper::GetInstance()->FindNobleGift(row->f69) : nullptr;
  if (gift == nullptr) return 0;
  const int32_t count = std::min<int32_t>(gift->f258, kMaxGiftEntries);
  lb::ByteReader reader(gift->b259.data(), gift->b259.size());
  for (int32_t i = 0; i < count; ++i) {
    const size_t at = static_cast<size_t>(i) * kGiftEntrySize;
    // Entry 2 starts at byte 18: its type is byte 18, its id begins at 19 and its count at 23.
    out[i] = NobleGiftEntry{static_cast<int32_t>(gift->b259[at]), reader.I32At(at + 1), reader.I32At(at + 5)};
  }
  return count;
}

void NobleUIImpl::RefreshCollectButton() {
  const NobleRow* row = TierRow(currentTier_);
  if (ButtonGet == nullptr) return;
  if (row == nullptr) {
    ScreenKit::SetText(ButtonGet, TextId::kNobleCollect);
    ButtonGet->SetEnabled(false);
    return;
  }
  const GamePlay::NobleDataManager* noble = GamePlay::NobleDataManager::GetInstance();
  const bool received = noble->IsGiftReceived(row->f69);
  ScreenKit::SetText(ButtonGet, received ? TextId::kNobleCollected : TextId::kNobleCollect);
  // The button works for a gift that is available and not yet received. A gift the server has not
  // listed answers false to both, which leaves the collect caption on a disabled button.
  ButtonGet->SetEnabled(noble->IsGiftAvailable(row->f69) && !received);
}

// [SECTION] list rows

std::wstring NobleUIImpl::GetPrivilegeName(int32_t index) {
  if (index < 0 || index >= kMaxPrivileges) {
    LB_LOG("NobleUIImpl::GetPrivilegeName...privilege %d is outside the list: no caption", index);
    return L"";
  }
  return Utf8ToWString(lb::FormatText(GamePlay::GameConfig::GetInstance()->GetTableText(TextId::kNoblePrivilegeRow),
                                      {index + 1}));
}

void NobleUIImpl::AddPrivilegeItem(const std::string& description) {
  if (ListBoxAdvRight == nullptr) return;
  // Taken before AddItem, when the child count equals the index of the row about to be added;
  // afterwards it would be one too high.
  const int32_t index = static_cast<int32_t>(ListBoxAdvRight->Children.size());
  MYUI::Control* item = ListBoxAdvRight->AddItem();
  if (item == nullptr) return;
  if (auto* desc = ScreenKit::Child<MYUI::Label>(item, "LabelDesc")) desc->SetTextA(description);
  if (auto* caption = ScreenKit::Child<MYUI::Label>(item, "LabelRight")) caption->SetText(GetPrivilegeName(index));
  ScreenKit::SetShown(ScreenKit::Child(item, "PictureBG"), index % 2 == 0);
}

void NobleUIImpl::AddGiftItemPair(const NobleGiftEntry* a, const NobleGiftEntry* b) {
  if (ListBoxAdvGift == nullptr) return;
  MYUI::Control* item = ListBoxAdvGift->AddItem();
  if (item == nullptr) return;
  const NobleGiftEntry* halves[] = {a, b};
  for (int half = 0; half < 2; ++half) {
    const std::string n = std::to_string(half);
    const NobleGiftEntry* e = halves[half];
    // A half with no entry is hidden, not just skipped, since the row carries both: a fifth gift
    // leaves the second half of its row blank.
    ScreenKit::SetShown(ScreenKit::Child(item, ("PanelItem" + n).c_str()), e != nullptr);
    if (e == nullptr) continue;
    if (auto* count = ScreenKit::Child<MYUI::Label>(item, ("LabelCount" + n).c_str())) {
      // Songs and roles for a time carry the time's unit after the count.
      const bool timed = e->type == 8 || e->type == 10;
      count->SetTextA(timed ? lb::FormatText("x%d%s", {e->count, Text(TextId::kNobleGiftDays)})
                            : lb::FormatText("x%d", {e->count}));
    }
    SetGiftIcon(ScreenKit::Child<MYUI::Picture>(item, ("PictureIcon" + n).c_str()), e, true);
  }
}

// [SECTION] gift icons

void NobleUIImpl::SetGiftIcon(MYUI::Picture* picture, const NobleGiftEntry* entry, bool download) {
  // A stored file is shown at once; otherwise the picture stays as it is, and with download set
  // the file is requested and OnFinish fills it in later.
  if (picture == nullptr || entry == nullptr) return;
  GiftIconPlace place;
  if (!GiftIconPlaceOf(*entry, &place)) return;
  // Table ids become file names: one plain path component only.
  if (!lb::IsSafeComponent(place.name)) {
    LB_LOG("NobleUIImpl::SetGiftIcon...icon \"%s\" is not one path component; no icon", place.name.c_str());
    return;
  }
  const std::string file = place.name + ".png";
  const std::string path = GamePlay::DownloadFile::CachesResRoot() + place.local + file;
  if (FileExists(path.c_str())) {
    if (!GamePlay::ShowStoredPicture(picture, path))
      LB_LOG("NobleUIImpl::SetGiftIcon...%s icon %s does not decode; the entry keeps its picture", place.set,
             place.name.c_str());
    return;
  }
  // OnFinish passes false, so a file that is still absent is not requested again each time some
  // other download ends.
  if (!download) return;
  const std::string url = GamePlay::GameConfig::GetInstance()->GetSongResUrl() + place.remote + file;
  GamePlay::DownloadManager::GetInstance()->AddRequest(url, file, place.bundle, this, kIconPriority, kIconAttempts, 0,
                                                       0);
}

void NobleUIImpl::OnFinish(const std::string& name) {
  (void)name;
  // The finished name is not needed: the gifts of the tier now on show are all tried again, which
  // also works if the player changed tabs while the file was on its way.
  if (ListBoxAdvGift == nullptr) return;
  NobleGiftEntry entries[kMaxGiftEntries];
  const int32_t count = GiftEntries(entries);
  for (int32_t i = 0; i < count; ++i) {
    // Mirrors the pairing in ShowTier: entry 3 is in row 1, half 1.
    const size_t rowIndex = static_cast<size_t>(i / 2);
    if (rowIndex >= ListBoxAdvGift->Children.size()) break;
    MYUI::Control* row = ListBoxAdvGift->Children[rowIndex];
    SetGiftIcon(ScreenKit::Child<MYUI::Picture>(row, ("PictureIcon" + std::to_string(i % 2)).c_str()), &entries[i],
                false);
  }
}

// [SECTION] buttons and events

void NobleUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr) return;
  if (s == ButtonClose) {
    Close();
    ScreenKit::PlayButtonSound();
  } else if (s == ButtonNormal) {
    ShowTier(kNormalTier);
    ScreenKit::PlayBackSound();
  } else if (s == ButtonGold) {
    ShowTier(kGoldTier);
    ScreenKit::PlayBackSound();
  } else if (s == ButtonGet) {
    const NobleRow* row = TierRow(currentTier_);
    GamePlay::NobleDataManager* noble = GamePlay::NobleDataManager::GetInstance();
    if (row && noble->IsGiftAvailable(row->f69)) noble->SendReceiveGift(row->f69);
    ScreenKit::PlayButtonSound();
  }
}

void NobleUIImpl::OnEvent(int eventId) {
  if (!Visible) return;
  // A change in the levels can change the tabs and the default tier, so it needs a full Refresh,
  // which may also move the player to another tab; gift news touches the button alone.
  if (eventId == GameEvent::kNobleLevelEnded) Refresh();
  else if (eventId == GameEvent::kNobleDataChanged) RefreshCollectButton();
}

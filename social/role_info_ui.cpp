// [SECTION] index: bindings | showing and hiding | the role | property lists |
// noble panel | effects | balances and texts | touches
#include "social/role_info_ui.h"

#include <algorithm>
#include <initializer_list>

#include "app/game.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/table_helper.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "gameplay/play/play_context.h"
#include "net/message_manager.h"
#include "platform/clock.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "screens/kit/player_data_updater.h"
#include "screens/kit/privilege_port.h"
#include "screens/kit/account_request.h"
#include "screens/kit/screen_kit.h"
#include "social/role_picture_loader.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/progress_bar.h"
#include "ui/text_util.h"

namespace {

using GamePlay::RolePropertyInfo;
using GamePlay::RolePtr;
using ScreenKit::SetShown;

// [SECTION] bindings

const MYUI::ControlBinding<RoleInfoUI> kBindings[] = {
    LB_BIND_CONTROL(RoleInfoUI, PanelEffect),           LB_BIND_CONTROL(RoleInfoUI, PicturePropertyEffect0),
    LB_BIND_CONTROL(RoleInfoUI, PicturePropertyEffect1), LB_BIND_CONTROL(RoleInfoUI, PicturePropertyEffect2),
    LB_BIND_CONTROL(RoleInfoUI, PictureBuyEffect),      LB_BIND_CONTROL(RoleInfoUI, PictureUpgradeEffect),
    LB_BIND_CONTROL(RoleInfoUI, PanelPrice),            LB_BIND_CONTROL(RoleInfoUI, PicturePriceLine),
    LB_BIND_CONTROL(RoleInfoUI, LabelPrice),            LB_BIND_CONTROL(RoleInfoUI, LabelPriceDesc),
    LB_BIND_CONTROL(RoleInfoUI, MultiPicturePriceIcon), LB_BIND_CONTROL(RoleInfoUI, PicturePriceScore),
    LB_BIND_CONTROL(RoleInfoUI, LabelNoteDesc),         LB_BIND_CONTROL(RoleInfoUI, PictureTimeLimit),
    LB_BIND_CONTROL(RoleInfoUI, LabelName),             LB_BIND_CONTROL(RoleInfoUI, LabelLevel),
    LB_BIND_CONTROL(RoleInfoUI, PictureRole),           LB_BIND_CONTROL(RoleInfoUI, ButtonTimeLimit),
    LB_BIND_CONTROL(RoleInfoUI, ButtonMaxLevel),        LB_BIND_CONTROL(RoleInfoUI, LabelMaxLevel),
    LB_BIND_CONTROL(RoleInfoUI, ButtonBuy),             LB_BIND_CONTROL(RoleInfoUI, PictureScore),
    LB_BIND_CONTROL(RoleInfoUI, MultiPicBuyCostType),   LB_BIND_CONTROL(RoleInfoUI, LabelBuyValue),
    LB_BIND_CONTROL(RoleInfoUI, LabelTitle),            LB_BIND_CONTROL(RoleInfoUI, BtnUpgrade),
    LB_BIND_CONTROL(RoleInfoUI, PictureCostScore),      LB_BIND_CONTROL(RoleInfoUI, MultiPicUpgradeCostType),
    LB_BIND_CONTROL(RoleInfoUI, LabelCostValue),        LB_BIND_CONTROL(RoleInfoUI, LabelUpgrade),
    LB_BIND_CONTROL(RoleInfoUI, ListUpgradeBase),       LB_BIND_CONTROL(RoleInfoUI, ListUpgradeSpecial),
    LB_BIND_CONTROL(RoleInfoUI, ListBoxAdvSpecial),     LB_BIND_CONTROL(RoleInfoUI, ListBoxAdvBase),
    LB_BIND_CONTROL(RoleInfoUI, PanelNoble),            LB_BIND_CONTROL(RoleInfoUI, LabelNobleName),
    LB_BIND_CONTROL(RoleInfoUI, LabelDiscountPrevDesc), LB_BIND_CONTROL(RoleInfoUI, LabelDiscountDesc),
    LB_BIND_CONTROL(RoleInfoUI, LabelDiscount),         LB_BIND_CONTROL(RoleInfoUI, PictureNobleIcon),
    LB_BIND_CONTROL(RoleInfoUI, PictureBgSfx),
};

// Cost types of a role's price and upgrade.
constexpr int32_t kCostFree = 1, kCostGold = 2, kCostDiamond = 3, kCostScore = 4;
// Multi-state price icon: diamonds, gold, none.
constexpr uint32_t kIconDiamond = 0, kIconGold = 1, kIconNone = 2;
// Privilege type of the role upgrade discount; the noble level whose
// discount the panel advertises.
constexpr int32_t kUpgradeDiscount = 3;
constexpr int32_t kAdvertisedNoble = 2;
// Property kinds drawn apart: no values (15), the role's level as its bar
// (16).
constexpr int32_t kTypeNoValues = 15, kTypeLevelBar = 16;
constexpr size_t kSpecialRows = 3;
constexpr size_t kScrollAbove = 3;
constexpr int kPropertyEffects = 3;

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

void SetText(MYUI::Label* label, const std::string& text) {
  if (label) label->SetText(Utf8ToWString(text));
}

using ScreenKit::Child;

void ShowChild(MYUI::Control* row, const char* name, bool shown) { SetShown(Child(row, name), shown); }

void SetChildText(MYUI::Control* row, const char* name, const std::string& text) {
  SetText(Child<MYUI::Label>(row, name), text);
}

// A maximum of 0 or below gives an empty bar instead of a division by zero; 30 of 120 gives 0.25.
float Share(int32_t value, int32_t max) { return max > 0 ? static_cast<float>(value) / static_cast<float>(max) : 0.0f; }

void SetBar(MYUI::Control* row, float share) {
  if (auto* bar = Child<MYUI::ProgressBar>(row, "ProgressBarProperty")) {
    bar->Progress = share;
    bar->Current = share;
    bar->Invalidate();
  }
}

void ClearList(MYUI::ListBoxAdv* list) {
  if (list == nullptr) return;
  // Goes through a copy of Items, because RemoveChild takes rows out of the list itself.
  for (MYUI::Control* row : std::vector<MYUI::Control*>(list->Items)) list->RemoveChild(row, 1);
  list->InvalidateLayout();
}

// The currency icons of a price: a multi-state picture for gold and
// diamonds, a picture for score points.
void SetCostIcons(int32_t costType, MYUI::MultiPicture* money, MYUI::Control* score) {
  // The money picture and the score picture exclude each other, and a free or unknown cost type
  // shows neither.
  SetShown(money, costType == kCostGold || costType == kCostDiamond);
  SetShown(score, costType == kCostScore);
  if (money) money->SetState(costType == kCostGold ? kIconGold : costType == kCostDiamond ? kIconDiamond : kIconNone);
}

// The percentage taken off an upgrade by the player's own privileges; ShowNoblePanel treats
// anything below 1 as no discount.
int32_t PlayerDiscount() { return GamePlay::CurrentShopView().GetMaxPrivilegeValue(kUpgradeDiscount); }
int32_t AdvertisedDiscount() {
  return GamePlay::TableHelper::GetInstance()->GetNobleValue(kAdvertisedNoble, kUpgradeDiscount);
}

const GamePlay::NobleRow* AdvertisedNobleRow() {
  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  return tables ? tables->Find<GamePlay::NobleRow>(kAdvertisedNoble) : nullptr;
}

// Owned, below the highest level and not lent: the roles for which ShowNoblePanel shows a price.
bool Upgradeable(const GamePlay::RoleDetailInfo& r) { return r.Level > 0 && r.Level < r.MaxLevel && !r.IsTimeLimited; }

// Tenths as "8" (whole) or "8" and "5": the texts differ.
std::string DiscountText(int32_t d, int32_t wholeText, int32_t partText) {
  // The number d is the percentage still paid: 80 takes the whole text with 8, while 85, left by a
  // discount of 15, takes the other with 8 and 5. The kinds "d" and "dd" have to match the numbers
  // passed with each table text.
  const std::string pattern = Config()->GetTableText(d % 10 == 0 ? wholeText : partText);
  if (d % 10 == 0) return lb::FormatTextIfKinds(pattern, "d", {d / 10});
  return lb::FormatTextIfKinds(pattern, "dd", {d / 10, d % 10});
}

}  // namespace

void RoleInfoUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<RoleInfoUI>> RoleInfoUI::Bindings() { return kBindings; }

MYUI::Window* RoleInfoUI::Create() { return ScreenKit::CreateScreen<RoleInfoUIImpl>("RoleInfoUI"); }

RoleInfoUIImpl* RoleInfoUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new RoleInfoUIImpl();
}

RoleInfoUIImpl::RoleInfoUIImpl() { AddSpriteSet("RoleInfoUI"); }

// The loader is made in Init and belongs to this screen; deleting null is fine when Init never
// ran.
RoleInfoUIImpl::~RoleInfoUIImpl() { delete loader_; }

// [SECTION] showing and hiding

void RoleInfoUIImpl::Init() {
  GamePlay::GameConfig* config = Config();
  SetText(LabelTitle, config->GetTableText(TextId::kRoleDetailTitle));
  SetText(LabelMaxLevel, config->GetTableText(TextId::kRoleMaxLevel));
  SetText(LabelUpgrade, config->GetTableText(TextId::kRoleUpgrade));
  if (ButtonTimeLimit) ButtonTimeLimit->SetText(config->GetTableTextW(TextId::kRoleTimeLimited));
  SetText(LabelDiscountPrevDesc, config->GetTableText(TextId::kRoleNobleOfferCaption));
  // Made once, so that calling Init again does not leak the first loader.
  if (loader_ == nullptr) loader_ = RolePictureLoader::Construct();
  if (PanelEffect) {
    // The panel stays visible and takes no touches, so it cannot block the buttons; the effect
    // pictures are switched one by one through StartEffect and StopEffect.
    PanelEffect->AcceptInput = false;
    PanelEffect->SetVisible(true);
  }
  // The upgrade columns cannot be dragged, so PlaceSpecialLists has to close up their rows to fit
  // the height.
  for (MYUI::ListBoxAdv* list : {ListUpgradeSpecial, ListUpgradeBase})
    if (list) list->SetDragScrollY(false);
  const GamePlay::NobleRow* noble = AdvertisedNobleRow();
  SetText(LabelNobleName, noble ? std::string(noble->name.c_str()) : std::string());
  SetShown(PanelNoble, GamePlay::Privileges().IsNobleEnabled());
}

void RoleInfoUIImpl::Show() {
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
  StartEffect(PictureBgSfx);
}

void RoleInfoUIImpl::Hide() {
  if (loader_) loader_->Reset();
  // Every picture StartEffect is called for, so no animation runs on behind the hidden screen; the
  // buy effect comes back when ShowRole next draws a role to buy.
  for (MYUI::Picture* p : {PictureUpgradeEffect, PictureBuyEffect, PicturePropertyEffect0, PicturePropertyEffect1,
                           PicturePropertyEffect2, PictureBgSfx})
    StopEffect(p);
  ReleaseSpriteSets();
  if (Visible) SetVisible(false);
}

// [SECTION] the role

void RoleInfoUIImpl::ShowRole(const RolePtr& role) {
  // Stored even when null: OnUpgrade, OnBuy and PlayPropertyEffects then do nothing, although the
  // last role is still drawn.
  role_ = role;
  // A role gone from the list keeps the screen as it was.
  if (role == nullptr) return;
  const GamePlay::RoleDetailInfo& r = *role;
  SetText(LabelName, r.Name);
  SetText(LabelNoteDesc, r.NoteDesc);
  SetText(LabelLevel, lb::FormatText("Lv %d", {r.Level}));
  if (loader_) loader_->SetRolePicture(PictureRole, role.get());

  // The four states exclude each other and are tested in this order: lent for a time, not owned
  // (level 0), at the highest level, upgradeable. Level 0 of 10 shows the buy button, 4 of 10 the
  // upgrade button, 10 of 10 the highest-level mark; a lent role shows its own mark whatever its
  // level.
  const bool limited = r.IsTimeLimited;
  const bool buy = !limited && r.Level == 0;
  const bool max = !limited && !buy && r.Level >= r.MaxLevel;
  const bool upgrade = !limited && !buy && !max;
  SetShown(BtnUpgrade, upgrade);
  SetShown(ButtonBuy, buy);
  SetShown(ButtonMaxLevel, max);
  SetShown(LabelMaxLevel, max);
  SetShown(ButtonTimeLimit, limited);
  SetShown(PictureTimeLimit, limited);
  if (buy) {
    StartEffect(PictureBuyEffect);
    // The price after the discount, the same number OnBuy checks and asks to confirm.
    SetText(LabelBuyValue, std::to_string(r.DiscountedPrice));
    SetCostIcons(r.BuyCostType, MultiPicBuyCostType, PictureScore);
  } else {
    StopEffect(PictureBuyEffect);
  }
  if (upgrade) {
    // Computed as in OnUpgrade, so the cost shown is the cost checked. It rounds down: 99 with a
    // discount of 15 gives 84.
    SetText(LabelCostValue, std::to_string(DiscountedUpgradeCost(r.UpgradeCost, PlayerDiscount())));
    SetCostIcons(r.UpgradeCostType, MultiPicUpgradeCostType, PictureCostScore);
  }
  BuildPropertyLists();
  ShowNoblePanel();
}

// [SECTION] property lists

int32_t RoleInfoUIImpl::PreviewValue(const RolePropertyInfo& p) const {
  // At the highest level there is no next value to show, so the present one stands in, and
  // AddUpgradeRow then hides its arrow.
  return role_ && role_->Level >= role_->MaxLevel ? p.Value : p.NextValue;
}

void RoleInfoUIImpl::BuildPropertyLists() {
  for (MYUI::ListBoxAdv* list : {ListBoxAdvBase, ListBoxAdvSpecial, ListUpgradeSpecial, ListUpgradeBase})
    ClearList(list);
  if (role_ == nullptr) return;
  // The base rows come first because PlaceSpecialLists measures them to find where the skills go.
  const auto base = role_->GetProperties(1);
  if (ListBoxAdvBase) ListBoxAdvBase->SetDragScrollY(base.size() > kScrollAbove);
  for (const auto& p : base) {
    if (p == nullptr) continue;
    AddBaseRow(*p);
    AddUpgradeRow(ListUpgradeBase, *p);
  }
  const auto special = role_->GetProperties(2);
  const auto skills = std::count_if(special.begin(), special.end(), [](const auto& p) { return p != nullptr; });
  // Before the skill rows, so the lists show as many as their new height holds.
  PlaceSpecialLists(static_cast<size_t>(skills));
  if (ListBoxAdvSpecial) ListBoxAdvSpecial->SetDragScrollY(special.size() > kScrollAbove);
  for (const auto& p : special) {
    if (p == nullptr) continue;
    AddSpecialRow(p.get());
    AddUpgradeRow(ListUpgradeSpecial, *p);
  }
  if (ListBoxAdvSpecial == nullptr) return;
  // A role with one skill gets two locked rows below it.
  while (ListBoxAdvSpecial->Items.size() < kSpecialRows) {
    const size_t before = ListBoxAdvSpecial->Items.size();
    AddSpecialRow(nullptr);
    // AddItem may give no row; without this check the loop would then never end.
    if (ListBoxAdvSpecial->Items.size() == before) break;
  }
}

namespace {

// Adds up the rows as built rather than count times pitch, so rows of unequal height are measured
// rightly.
int32_t RowsHeight(const MYUI::ListBoxAdv* list) {
  int32_t sum = 0;
  for (const MYUI::Control* row : list->Items) sum += row->CurrentSize.height;
  return sum;
}

}  // namespace

// The layout leaves room for three base rows above the skills. A role with
// fewer would show an empty band there, so the skill lists (both columns by
// the same offset, row for row) and their sparkles move up to keep the
// layout's gap under the rows built, growing so their bottom edges stay
// above the noble panel and the buttons. The base lists shrink to their
// rows: left at the layout's height, they would lie over the moved skills
// and take the drags meant for them.
void RoleInfoUIImpl::PlaceSpecialLists(size_t skills) {
  // The layout's places are read once, before anything has moved. Each later call starts from them
  // again, so the offsets of several roles do not add up. The array's order has to agree with the
  // indexes kBase to kEffect2 used below.
  if (!placesTaken_) {
    MYUI::Control* const controls[kPlaceCount] = {ListBoxAdvBase,         ListUpgradeBase,       ListBoxAdvSpecial,
                                                  ListUpgradeSpecial,     PicturePropertyEffect0,
                                                  PicturePropertyEffect1, PicturePropertyEffect2};
    for (int i = 0; i < kPlaceCount; ++i) {
      MYUI::Control* c = controls[i];
      if (c == nullptr) continue;
      const auto* list = MYUI::ControlAs<MYUI::ListBoxAdv>(c);
      layoutPlaces_[i] = {c, c->Position.y, c->CurrentSize.height, list ? list->ItemSize.height : 0};
    }
    placesTaken_ = true;
  }
  const LayoutPlace& base = layoutPlaces_[kBase];
  const LayoutPlace& special = layoutPlaces_[kSpecial];
  if (ListBoxAdvBase == nullptr || base.control == nullptr || special.control == nullptr) return;
  // The room the layout gives whole base rows; what the built rows leave
  // of it is taken off the skills' place.
  const int32_t basePitch = ListBoxAdvBase->ItemSize.height;
  // Rounded down to whole rows: a height of 100 at a pitch of 30 leaves room for 90.
  const int32_t room = basePitch > 0 ? base.height / basePitch * basePitch : base.height;
  const int32_t built = RowsHeight(ListBoxAdvBase);
  // Zero or negative, so the skills move up or stay. With room for 90 and two rows of 30 built, dy
  // is -30; with four such rows it is 0.
  const int32_t dy = -std::max(0, room - built);
  // The layout's height is the upper limit: with fewer rows the list ends at its last row, with
  // more it keeps the height.
  for (int i : {kBase, kUpgradeBase}) {
    const LayoutPlace& p = layoutPlaces_[i];
    if (auto* list = MYUI::ControlAs<MYUI::ListBoxAdv>(p.control))
      ScreenKit::SetControlHeight(list, std::min(p.height, RowsHeight(list)));
  }
  for (int i : {kSpecial, kUpgradeSpecial}) {
    const LayoutPlace& p = layoutPlaces_[i];
    // Taking dy off the height makes up for the move: 120 high at y 200 becomes 150 high at y 170
    // for a dy of -30, and the bottom edge stays at 320.
    ScreenKit::SetControlY(p.control, p.y + dy);
    ScreenKit::SetControlHeight(p.control, p.height - dy);
  }
  for (int i : {kEffect0, kEffect1, kEffect2}) {
    const LayoutPlace& p = layoutPlaces_[i];
    ScreenKit::SetControlY(p.control, p.y + dy);
  }

  // The upgrade lines are shorter than the skills they stand beside: at
  // their own pitch the third would sit beside the second skill. They take
  // the skills' pitch, closing up only as far as the list's height needs
  // (under three base rows the noble panel leaves no room for three skills'
  // pitch), never closer than their own height.
  const LayoutPlace& lines = layoutPlaces_[kUpgradeSpecial];
  auto* upgrades = MYUI::ControlAs<MYUI::ListBoxAdv>(lines.control);
  if (upgrades == nullptr || ListBoxAdvSpecial == nullptr) return;
  // Starts from the larger of the two pitches. The last line needs only its own height, so the
  // others share the remainder: at a line pitch of 30, a skill pitch of 50 and a list 120 high,
  // three skills give (120 - 30) / 2 = 45.
  int32_t pitch = std::max(lines.pitch, ListBoxAdvSpecial->ItemSize.height);
  // With one skill there is no gap to share out and the divisor would be 0; with none, skills - 1
  // would wrap, being unsigned.
  if (skills > 1)
    pitch = std::min(pitch, (upgrades->CurrentSize.height - lines.pitch) / static_cast<int32_t>(skills - 1));
  // The lower limit wins: in a list 80 high the same three lines would come to 25 and get 30.
  upgrades->ItemSize.height = std::max(lines.pitch, pitch);
  upgrades->InvalidateLayout();
}

void RoleInfoUIImpl::AddBaseRow(const RolePropertyInfo& p) {
  MYUI::Control* row = ListBoxAdvBase ? ListBoxAdvBase->AddItem() : nullptr;
  if (row == nullptr) return;
  SetChildText(row, "LabelDesc", p.Name);
  SetBar(row, Share(p.Value, p.MaxValue));
}

void RoleInfoUIImpl::AddUpgradeRow(MYUI::ListBoxAdv* list, const RolePropertyInfo& p) {
  MYUI::Control* row = list ? list->AddItem() : nullptr;
  if (row == nullptr) return;
  const int32_t preview = PreviewValue(p);
  ShowChild(row, "LabelDesc", true);
  SetChildText(row, "LabelDesc", p.UpgradeDesc);
  ShowChild(row, "LabelAddValue", true);
  SetChildText(row, "LabelAddValue", p.GetSignedValueText(preview));
  // A value the next level leaves as it is gets no arrow, nor does any value at the highest level.
  ShowChild(row, "PictureArrow", preview != p.Value);
}

void RoleInfoUIImpl::AddSpecialRow(const RolePropertyInfo* p) {
  MYUI::Control* row = ListBoxAdvSpecial ? ListBoxAdvSpecial->AddItem() : nullptr;
  if (row == nullptr) return;
  // Null asks for a locked slot, which BuildPropertyLists uses to fill up the list. The parts of a
  // skill row are hidden one by one, since the same row serves for both looks.
  if (p == nullptr) {
    ShowChild(row, "LabelUnopen", true);
    SetChildText(row, "LabelUnopen", Config()->GetTableText(TextId::kRoleSkillLocked));
    for (const char* name : {"LabelDesc", "LabelValue", "LabelNextValue", "ProgressBarProperty", "PanelBar",
                             "PictureArrow", "PictureBG0"})
      ShowChild(row, name, false);
    ShowChild(row, "PictureBG1", true);
    return;
  }
  ShowChild(row, "LabelDesc", true);
  SetChildText(row, "LabelDesc", p->Name);
  SetChildText(row, "LabelValue", p->GetValueText(p->Value));
  SetChildText(row, "LabelNextValue", p->GetValueText(PreviewValue(*p)));
  const bool values = p->Type != kTypeNoValues;
  for (const char* name : {"LabelValue", "LabelNextValue", "PictureArrow"}) ShowChild(row, name, values);
  ShowChild(row, "LabelUnopen", false);
  ShowChild(row, "PanelBar", true);
  ShowChild(row, "ProgressBarProperty", true);
  // BuildPropertyLists, which passes the property, has already checked role_. The level bar takes
  // the role's level instead of the property's value, so level 5 of 20 fills a quarter.
  SetBar(row, p->Type == kTypeLevelBar ? Share(role_->Level, role_->MaxLevel) : Share(p->Value, p->MaxValue));
  ShowChild(row, "PictureBG0", true);
  ShowChild(row, "PictureBG1", false);
}

// [SECTION] noble panel

void RoleInfoUIImpl::ShowNoblePanel() {
  // Asked again at each redraw, not just in Init, so the panels follow the switch if it changes.
  if (role_ == nullptr || !GamePlay::Privileges().IsNobleEnabled()) {
    SetShown(PanelNoble, false);
    SetShown(PanelPrice, false);
    return;
  }
  SetShown(PanelNoble, true);
  GamePlay::GameConfig* config = Config();
  const int32_t my = PlayerDiscount();
  const int32_t ref = AdvertisedDiscount();
  // Without a discount of their own, the player sees the advertised level's offer; with one, the
  // player's own discount and the noble icon replace it.
  if (my < 1) {
    SetShown(LabelDiscountPrevDesc, true);
    SetShown(LabelNobleName, true);
    SetShown(LabelDiscount, false);
    SetShown(PictureNobleIcon, false);
    SetText(LabelDiscountDesc, DiscountText(100 - ref, TextId::kRoleNobleOfferWhole, TextId::kRoleNobleOfferPart));
  } else {
    SetText(LabelDiscountDesc, config->GetTableText(TextId::kRoleNobleHasDiscount));
    SetShown(LabelDiscountPrevDesc, false);
    SetShown(LabelNobleName, false);
    SetShown(PictureNobleIcon, true);
    SetShown(LabelDiscount, true);
    SetText(LabelDiscount, DiscountText(100 - my, TextId::kRoleNobleDiscountWhole, TextId::kRoleNobleDiscountPart));
  }
  // A role that is not owned, at its highest level or lent keeps the noble panel but has no
  // upgrade price to compare.
  if (!Upgradeable(*role_)) {
    SetShown(PanelPrice, false);
    return;
  }
  SetShown(PanelPrice, true);
  SetCostIcons(role_->UpgradeCostType, MultiPicturePriceIcon, PicturePriceScore);
  if (my < 1) {
    // The panel shows the price the button does not: here the reduced one, 800 for a cost of 1000
    // at a noble discount of 20, while the button asks 1000. With a discount the button is reduced
    // and the panel shows the full cost struck through.
    SetText(LabelPrice, std::to_string(DiscountedUpgradeCost(role_->UpgradeCost, ref)));
    SetShown(PicturePriceLine, false);
    if (const GamePlay::NobleRow* noble = AdvertisedNobleRow()) SetText(LabelPriceDesc, noble->name.c_str());
  } else {
    const std::string full = std::to_string(role_->UpgradeCost);
    SetText(LabelPrice, full);
    SetShown(PicturePriceLine, true);
    // The line strikes the full price through, not the space after it.
    if (PicturePriceLine && LabelPrice) {
      // From the line's left edge to the label's right edge; the text's width is cut to this, so a
      // long price cannot push the line out of the label.
      const int32_t room = LabelPrice->Position.x + LabelPrice->CurrentSize.width - PicturePriceLine->Position.x;
      const int32_t width = TextUtil::GetInstance()->MeasureText(LabelPrice, full.c_str());
      ScreenKit::SetControlWidth(PicturePriceLine, std::min(width, room));
    }
    SetText(LabelPriceDesc, config->GetTableText(TextId::kRoleNobleFullPrice));
  }
}

// [SECTION] effects

void RoleInfoUIImpl::StartEffect(MYUI::Picture* picture) {
  if (picture == nullptr) return;
  picture->AcceptInput = false;
  picture->SetLoopAnimOption(1);
  // Shown, then restarted from the beginning, so an upgrade made while the last effect still plays
  // gets a full one.
  picture->SetVisible(true);
  picture->RestartLoopAnim();
}

void RoleInfoUIImpl::StopEffect(MYUI::Picture* picture) {
  if (picture == nullptr) return;
  picture->AcceptInput = false;
  picture->SetVisible(false);
  picture->SetLoopAnimPlaying(false);
}

void RoleInfoUIImpl::PlayUpgradeEffect() { StartEffect(PictureUpgradeEffect); }

void RoleInfoUIImpl::PlayPropertyEffects() {
  if (role_ == nullptr) return;
  MYUI::Picture* const effects[kPropertyEffects] = {PicturePropertyEffect0, PicturePropertyEffect1,
                                                    PicturePropertyEffect2};
  const auto special = role_->GetProperties(2);
  // One sparkle for each skill, in list order and up to three; locked rows get none.
  for (size_t i = 0; i < special.size() && i < std::size(effects); ++i) StartEffect(effects[i]);
}

// [SECTION] balances and texts

int32_t RoleInfoUIImpl::DiscountedUpgradeCost(int32_t cost, int32_t discount) {
  // In 64 bits, so a large cost cannot overflow on the way; the result
  // lies between 0 and the cost for any discount from 0 to 100.
  return static_cast<int32_t>(static_cast<int64_t>(cost) * (100 - discount) / 100);
}

bool RoleInfoUIImpl::HasEnough(int32_t costType, int32_t amount) {
  using Updater = GamePlay::PlayerDataUpdater;
  switch (costType) {
    case kCostFree:
      return true;
    case kCostGold:
      return Updater::GetInstance()->GetValue(Updater::kGold) >= amount;
    case kCostDiamond:
      return Updater::GetInstance()->GetValue(Updater::kDiamonds) >= amount;
    case kCostScore:
      return Updater::GetInstance()->GetValue(Updater::kVersusValue) >= amount;
    default:
      // An unknown cost type counts as too little, so OnUpgrade and OnBuy send nothing for it.
      return false;
  }
}

namespace {

// Empty for a free role, so its confirm text is filled with an empty currency name.
std::string CurrencyName(int32_t costType) {
  switch (costType) {
    case kCostGold:
      return Config()->GetTableText(TextId::kRoleGoldName);
    case kCostDiamond:
      return Config()->GetTableText(TextId::kRoleDiamondName);
    case kCostScore:
      return Config()->GetTableText(TextId::kRoleScoreName);
    default:
      return std::string();
  }
}

}  // namespace

std::string RoleInfoUIImpl::GetNotEnoughText(int32_t costType) {
  return lb::FormatTextIfKinds(Config()->GetTableText(TextId::kRoleNotEnough), "s", {CurrencyName(costType)});
}

std::string RoleInfoUIImpl::GetBuyConfirmText(int32_t costType, int32_t price, const std::string& roleName) {
  const std::string currency = CurrencyName(costType);
  // The order of the values has to follow the table text: the price, the currency, the role.
  return lb::FormatTextIfKinds(Config()->GetTableText(TextId::kRoleBuyConfirm), "dss", {price, currency, roleName});
}

void RoleInfoUIImpl::ShowNotEnough(int32_t costType) {
  GamePlay::GameConfig* config = Config();
  const std::string ok = config->GetTableText(TextId::kConfirmOk);
  const std::string cancel = config->GetTableText(TextId::kConfirmCancel);
  // Gold and diamonds get an alert with two buttons and an id of its own, so its confirmation can
  // be told apart from that of a purchase; score points and unknown types get a plain message.
  switch (costType) {
    case kCostDiamond:
      ShowConfirmAlert(kNoDiamondAlert, "", config->GetTableText(TextId::kRoleNotEnoughDiamonds), ok, cancel);
      return;
    case kCostGold:
      ShowConfirmAlert(kNoGoldAlert, "", config->GetTableText(TextId::kNotEnoughGold), ok, cancel);
      return;
    default:
      ShowMessageBox("", GetNotEnoughText(costType), config->GetTableText(TextId::kMessageOk));
      return;
  }
}

// [SECTION] touches

void RoleInfoUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* sender = args ? args->Sender : nullptr;
  if (sender == nullptr) return;
  if (sender == BtnUpgrade) {
    ScreenKit::PlayButtonSound();
    OnUpgrade();
  } else if (sender == ButtonBuy) {
    ScreenKit::PlayButtonSound();
    OnBuy();
  }
}

void RoleInfoUIImpl::OnUpgrade() {
  // Checked again because the list may have lost the role while its button is still drawn.
  if (role_ == nullptr || role_->Level <= 0 || role_->Level >= role_->MaxLevel) return;
  const int32_t cost = DiscountedUpgradeCost(role_->UpgradeCost, PlayerDiscount());
  if (!HasEnough(role_->UpgradeCostType, cost)) {
    ShowNotEnough(role_->UpgradeCostType);
    return;
  }
  // Copied so that the lambda does not depend on role_, which a redraw may replace before it runs.
  const int32_t roleId = role_->RoleId;
  // One level per press: the button is spent until the answer came, and a
  // press after a time-out sends the same upgrade again (its serial).
  ScreenKit::SendAccountRequest(BtnUpgrade,
                                [roleId] { GamePlay::MessageManager::GetInstance()->SendRoleUpgrade(roleId); });
}

void RoleInfoUIImpl::OnBuy() {
  if (role_ == nullptr || role_->Level != 0) return;
  const int32_t type = role_->BuyCostType;
  // Roles priced in score points are not bought on this screen: the button leads to another stage,
  // without looking at the balance.
  if (type == kCostScore) {
    if (GamePlay::Game* game = GamePlay::Game::GetInstance()) game->ChangeStage(GamePlay::StageId::kPvpScore);
    return;
  }
  // This only asks. The request goes out from RoleInfoStage::OnEvent once the alert with kBuyAlert
  // is confirmed.
  if (type == kCostFree || HasEnough(type, role_->DiscountedPrice)) {
    GamePlay::GameConfig* config = Config();
    ShowConfirmAlert(kBuyAlert, "", GetBuyConfirmText(type, role_->DiscountedPrice, role_->Name),
                     config->GetTableText(TextId::kBoxOk), config->GetTableText(TextId::kBoxCancel));
    return;
  }
  ShowNotEnough(type);
}

// [SECTION] index: bindings | showing and hiding | rows | touches
#include "social/role_main_ui.h"

#include <cmath>
#include <initializer_list>

#include "app/game.h"
#include "core/game_timer.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "platform/log.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "screens/kit/screen_kit.h"
#include "social/role_info_stage.h"
#include "social/role_picture_loader.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/progress_bar.h"

namespace {

using GamePlay::RolePtr;
using ScreenKit::SetShown;

// [SECTION] bindings

const MYUI::ControlBinding<RoleMainUI> kBindings[] = {
    LB_BIND_CONTROL(RoleMainUI, ListBoxAdvRole),
    LB_BIND_CONTROL(RoleMainUI, LabelTitle),
    LB_BIND_CONTROL(RoleMainUI, PictureBgSfx),
};

constexpr int32_t kAlignLeftMiddle = 3;
constexpr int32_t kAlignCentre = 4;
constexpr int32_t kAlignRightMiddle = 5;
// Multi-state price icon: diamonds, gold, none.
constexpr uint32_t kIconDiamond = 0, kIconGold = 1, kIconNone = 2;

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

using ScreenKit::Child;

// Takes UTF-8 text and does nothing when the row has no label of that name, so callers need not
// check the template.
void SetLabel(MYUI::Control* row, const char* name, const std::string& text) {
  if (auto* label = Child<MYUI::Label>(row, name)) label->SetText(Utf8ToWString(text));
}

void ShowChild(MYUI::Control* row, const char* name, bool shown) { SetShown(Child(row, name), shown); }

// Leaves early when the alignment is already right, so refilling an unchanged row asks for no new
// layout.
void SetAlign(MYUI::Label* label, int32_t align) {
  if (label == nullptr || label->TextAlign == align) return;
  label->TextAlign = align;
  label->InvalidateLayout();
}

// A level bar's share; an empty bar where the maximum is unknown.
float Share(int32_t value, int32_t max) { return max > 0 ? static_cast<float>(value) / static_cast<float>(max) : 0.0f; }

void SetBar(MYUI::Control* row, const char* name, float share) {
  if (auto* bar = Child<MYUI::ProgressBar>(row, name)) {
    bar->Progress = share;
    bar->Current = share;
    bar->Invalidate();
  }
}

// The row template puts the maximum-level mark where the buttons go, and
// the time left of a time-limited role there too: a time-limited role at
// its maximum level shows both, so its mark moves to the right end of the
// level line. Any other row gets the template's place back (a refilled row
// may have been such a role).
void PlaceMaxLevelMark(MYUI::ListBoxAdv* list, MYUI::Control* row, bool besideLevel) {
  auto* mark = Child<MYUI::Label>(row, "LabelMaxLevel");
  auto* original = list ? Child<MYUI::Label>(list->ItemPrototype, "LabelMaxLevel") : nullptr;
  // The list's prototype row is only read, never moved, so it still holds the template's place
  // after filled rows have had their marks shifted.
  const MYUI::Control* place = besideLevel ? Child(row, "LabelLevel") : original;
  if (mark == nullptr || original == nullptr || place == nullptr) return;
  ScreenKit::SetControlX(mark, place->Position.x);
  ScreenKit::SetControlY(mark, place->Position.y);
  ScreenKit::SetControlWidth(mark, place->CurrentSize.width);
  ScreenKit::SetControlHeight(mark, place->CurrentSize.height);
  SetAlign(mark, besideLevel ? kAlignRightMiddle : original->TextAlign);
}

}  // namespace

// Rounds up to whole units, with each limit set one second past a full unit. 82,801,000 ms gives 1
// day, while 82,800,000 ms gives 23 hours; 3,601,000 ms gives 2 hours, while 3,600,000 ms gives 60
// minutes. One second still counts as 1 minute, and less than that gives the ending-soon text.
std::string RoleRemainingTimeText(uint32_t remainingMs) {
  GamePlay::GameConfig* config = Config();
  const uint32_t seconds = remainingMs / 1000;
  auto count = [seconds](float unit, int32_t unitText) {
    const auto n = static_cast<int64_t>(std::ceil(static_cast<float>(seconds) / unit));
    return std::to_string(n) + GamePlay::TimeUnitWord(unitText, n);
  };
  if (remainingMs >= 82801000u) return count(86400.0f, TextId::kDays);
  if (remainingMs >= 3601000u) return count(3600.0f, TextId::kHours);
  if (remainingMs >= 1000u) return count(60.0f, TextId::kMinutes);
  return config->GetTableText(TextId::kEndingSoon);
}

void RoleMainUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<RoleMainUI>> RoleMainUI::Bindings() { return kBindings; }

// The window made here is a RoleMainUIImpl; the stage's Screen() casts to that type without a
// check and depends on it.
MYUI::Window* RoleMainUI::Create() { return ScreenKit::CreateScreen<RoleMainUIImpl>("RoleMainUI"); }

RoleMainUIImpl* RoleMainUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new RoleMainUIImpl();
}

RoleMainUIImpl::RoleMainUIImpl() { AddSpriteSet("RoleMainUI"); }

// The loaders are owned here as raw pointers and live as long as the window: rebuilding the list
// resets them but does not delete them.
RoleMainUIImpl::~RoleMainUIImpl() {
  for (RolePictureLoader* loader : loaders_) delete loader;
}

// [SECTION] showing and hiding

void RoleMainUIImpl::Init() {
  if (LabelTitle) LabelTitle->SetText(Config()->GetTableTextW(TextId::kRoleListTitle));
  // The list runs sideways, so a drag is reported through OnScrollX, which is what OnTouchUp
  // relies on to tell a drag from a tap.
  if (ListBoxAdvRole) {
    ListBoxAdvRole->Vertical = false;
    ListBoxAdvRole->SetDragScrollY(false);
    ListBoxAdvRole->SetDragScrollX(true);
  }
}

// Sprite sets are loaded before the rows are built and released again in Hide, so the two calls
// pair up. The rows are built anew at each showing, which picks up roles that changed while the
// screen was hidden.
void RoleMainUIImpl::Show() {
  scrolled = false;
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
  ScreenKit::PlayLoopAnimation(PictureBgSfx);
  BuildList();
}

void RoleMainUIImpl::Hide() {
  scrolled = false;
  ReleaseSpriteSets();
  if (Visible) SetVisible(false);
}

// [SECTION] rows

RolePictureLoader* RoleMainUIImpl::GetLoader(int32_t index) {
  // Loader n serves row n. The pool grows to reach the index asked for and never shrinks: asking
  // for index 2 with one loader present makes two more.
  if (index < 0) return nullptr;
  while (static_cast<int32_t>(loaders_.size()) <= index) loaders_.push_back(RolePictureLoader::Construct());
  return loaders_[static_cast<size_t>(index)];
}

void RoleMainUIImpl::BuildList() {
  // No download still running may reach a row about to go.
  for (RolePictureLoader* loader : loaders_) loader->Reset();
  rowRoles_.clear();
  if (ListBoxAdvRole == nullptr) return;
  // Loops over a copy of the items, because removing a row changes the list being walked.
  for (MYUI::Control* row : std::vector<MYUI::Control*>(ListBoxAdvRole->Items)) ListBoxAdvRole->RemoveChild(row, 1);
  ListBoxAdvRole->InvalidateLayout();
  ListBoxAdvRole->SetScrollX(0);
  GamePlay::RoleDataManager* roles = GamePlay::RoleDataManager::GetInstance();
  const int32_t currentId = roles->GetCurrentRoleId();
  const std::vector<RolePtr> list = roles->GetRoles();
  for (const RolePtr& role : list) AddRow(role, currentId);
  // The row with no role comes last and is added even when there are no roles, so the list is
  // never empty.
  AddRow(nullptr, currentId);
}

void RoleMainUIImpl::AddRow(const RolePtr& role, int32_t currentId) {
  if (ListBoxAdvRole == nullptr) return;
  MYUI::ListBoxAdvItem* row = ListBoxAdvRole->AddItem();
  if (row == nullptr) return;
  // The new row is the last item, so its index is the count less one. The same index picks its
  // entry in rowRoles_ and its picture loader, and the three must stay in step.
  const int32_t index = static_cast<int32_t>(ListBoxAdvRole->Items.size()) - 1;
  FillRow(row, role, currentId, index);
}

// Refills the existing rows in place from the roles remembered in rowRoles_, adding and removing
// none, so the scroll position stays where the player left it. The current role's id is read
// afresh, which moves the selection mark.
void RoleMainUIImpl::Refresh() {
  if (ListBoxAdvRole == nullptr) return;
  const int32_t currentId = GamePlay::RoleDataManager::GetInstance()->GetCurrentRoleId();
  const std::vector<MYUI::Control*> rows = ListBoxAdvRole->Items;
  for (size_t i = 0; i < rows.size(); ++i) {
    const RolePtr role = i < rowRoles_.size() ? rowRoles_[i] : nullptr;
    FillRow(rows[i], role, currentId, static_cast<int32_t>(i));
  }
}

// Null stands both for the closing row without a role and for a control that is not a row;
// OnTouchUp ignores either.
GamePlay::RolePtr RoleMainUIImpl::RoleOfRow(const MYUI::Control* row) const {
  if (ListBoxAdvRole == nullptr) return nullptr;
  const std::vector<MYUI::Control*>& rows = ListBoxAdvRole->Items;
  for (size_t i = 0; i < rows.size() && i < rowRoles_.size(); ++i)
    if (rows[i] == row) return rowRoles_[i];
  return nullptr;
}

void RoleMainUIImpl::FillRow(MYUI::Control* row, const RolePtr& role, int32_t currentId, int32_t index) {
  if (row == nullptr || index < 0) return;
  // The role is stored before anything is drawn, so a touch finds what the row shows. Filling
  // index 3 when three roles are stored grows the vector to four.
  if (rowRoles_.size() <= static_cast<size_t>(index)) rowRoles_.resize(static_cast<size_t>(index) + 1);
  rowRoles_[static_cast<size_t>(index)] = role;
  GamePlay::GameConfig* config = Config();
  // The closing row: everything that belongs to a real role is hidden, and the return keeps the
  // null role away from the reads below.
  if (role == nullptr) {
    ShowChild(row, "LabelUnopen", true);
    SetLabel(row, "LabelUnopen", config->GetTableText(TextId::kRoleMoreSoon));
    SetLabel(row, "LabelName", config->GetTableText(TextId::kRoleMoreName));
    for (const char* name : {"LabelLevel", "LabelMaxLevel", "LabelDesc", "ButtonUpgrade", "ButtonBuy", "ButtonMaxLevel",
                             "PictureNew", "PictureSelect", "PictureRole", "PictureBG1", "PanelBar", "PanelTimeLimit",
                             "PictureTimeLimit"})
      ShowChild(row, name, false);
    ShowChild(row, "PictureUnopen", true);
    ShowChild(row, "PictureBG0", true);
    return;
  }
  const bool unopened = role->IsUnopened();
  const bool limited = role->IsTimeLimited;
  const int32_t level = role->Level;
  const int32_t maxLevel = role->MaxLevel;

  ShowChild(row, "LabelName", true);
  SetLabel(row, "LabelName", role->Name);
  if (auto* label = Child<MYUI::Label>(row, "LabelLevel")) {
    label->SetVisible(true);
    // An unopened role has no level text. A role not yet owned shows its maximum level, centred;
    // an owned one shows its own, such as "Lv 3", at the left. The alignment is set in both cases
    // because a refilled row may pass from one to the other after a purchase.
    if (unopened) {
      label->SetText(L"");
    } else if (level < 1) {
      const std::string pattern = config->GetTableText(TextId::kRoleMaxLevelOf);
      label->SetText(Utf8ToWString(lb::FormatTextIfKinds(pattern, "d", {maxLevel})));
      SetAlign(label, kAlignCentre);
    } else {
      label->SetText(Utf8ToWString(lb::FormatText("Lv %d", {level})));
      SetAlign(label, kAlignLeftMiddle);
    }
  }
  ShowChild(row, "LabelDesc", true);
  SetLabel(row, "LabelDesc", role->Title);
  ShowChild(row, "LabelUnopen", false);

  // Of the upgrade, buy and maximum-level buttons, a time-limited role gets none, since its time
  // left takes their place. For others with a maximum of 10, level 0 offers buying, levels 1 to 9
  // upgrading, and level 10 the maximum-level button.
  const bool upgradeable = level >= 1 && level < maxLevel && !unopened && !limited;
  ShowChild(row, "ButtonUpgrade", upgradeable);
  if (auto* button = Child<MYUI::Button>(row, "ButtonUpgrade"))
    button->SetText(config->GetTableTextW(TextId::kRoleUpgrade));
  ShowChild(row, "ButtonBuy", level < 1 && !unopened && !limited);
  SetLabel(row, "LabelCostValue", std::to_string(role->DiscountedPrice));

  auto* score = Child(row, "PictureScore");
  auto* cost = Child<MYUI::MultiPicture>(row, "MultiPicCostType");
  // Cost type 4 uses the score picture; types 2 and 3 share one multi-state icon, as gold and
  // diamonds. Any other type shows neither.
  SetShown(score, role->BuyCostType == 4);
  SetShown(cost, role->BuyCostType == 2 || role->BuyCostType == 3);
  if (cost) {
    cost->SetState(role->BuyCostType == 2 ? kIconGold : role->BuyCostType == 3 ? kIconDiamond : kIconNone);
  }

  ShowChild(row, "ButtonMaxLevel", level == maxLevel && !limited);
  ShowChild(row, "LabelMaxLevel", level == maxLevel);
  SetLabel(row, "LabelMaxLevel", config->GetTableText(TextId::kRoleMaxLevel));
  PlaceMaxLevelMark(ListBoxAdvRole, row, limited && level == maxLevel);
  ShowChild(row, "PictureNew", role->IsNew && level == 0);
  ShowChild(row, "PictureSelect", role->RoleId == currentId);
  ShowChild(row, "PictureUnopen", false);
  // A percent of 100 means full price, so the discount mark needs another value and a role still
  // at level 0.
  ShowChild(row, "PictureDiscount", level == 0 && role->DiscountPercent != 100);
  if (RolePictureLoader* loader = GetLoader(index))
    loader->SetRolePicture(Child<MYUI::Picture>(row, "PictureRole"), role.get());
  // The two backgrounds are exact opposites: the current role gets PictureBG1 and the others
  // PictureBG0.
  ShowChild(row, "PictureBG0", role->RoleId != currentId);
  ShowChild(row, "PictureBG1", role->RoleId == currentId);
  ShowChild(row, "PanelBar", level > 0 && !unopened);
  // Level 3 of 10 fills the bar to 0.3.
  SetBar(row, "ProgressBarLevel", Share(level, maxLevel));

  ShowChild(row, "PanelTimeLimit", limited);
  ShowChild(row, "PictureTimeLimit", limited);
  if (limited) {
    SetLabel(row, "LabelLeftTime", config->GetTableText(TextId::kRoleTimeLeft));
    // The time is worked out once, as the row is filled, and does not count down between fills.
    SetLabel(row, "LabelTimeDesc", RoleRemainingTimeText(role->GetRemainingTime()));
  }
}

// [SECTION] touches

void RoleMainUIImpl::OnScrollX(MYUI::UIEventArgs*) { scrolled = true; }

void RoleMainUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* sender = args ? args->Sender : nullptr;
  if (sender == nullptr || ListBoxAdvRole == nullptr || !ListBoxAdvRole->ContainsDescendant(sender)) return;
  // The touch may land on a control deep inside a row, so the parents are climbed until one sits
  // directly in the list.
  MYUI::Control* row = sender;
  while (row != nullptr && row->Parent != ListBoxAdvRole) row = row->Parent;
  if (row == nullptr) return;
  const RolePtr role = RoleOfRow(row);
  if (role == nullptr) {
    scrolled = false;
    return;
  }
  // The drag mark is read and cleared before any return below, so a drag that ends on a role is
  // swallowed once and the next tap works.
  const bool dragged = scrolled;
  scrolled = false;
  if (dragged) return;
  const std::string& name = sender->name;
  // A button opens the detail only if the role's level still fits it; neither buying nor upgrading
  // is sent from this list.
  if (name == "ButtonBuy") {
    if (role->Level == 0 && !role->IsUnopened()) {
      ScreenKit::PlayButtonSound();
      OpenDetail(role);
    }
    return;
  }
  if (name == "ButtonUpgrade" || name == "ButtonMaxLevel") {
    if (role->Level >= 1) {
      ScreenKit::PlayButtonSound();
      OpenDetail(role);
    }
    return;
  }
  ScreenKit::PlayButtonSound();
  // A tap elsewhere on an owned role that is not current asks the server to change to it. The rows
  // are not touched here: the selection moves when the answer makes the stage call Refresh. The
  // current role, or one not owned, opens its detail instead.
  if (role->Level > 0 && role->RoleId != GamePlay::RoleDataManager::GetInstance()->GetCurrentRoleId()) {
    GamePlay::MessageManager::GetInstance()->SendChangeRole(role->RoleId);
    return;
  }
  OpenDetail(role);
}

void RoleMainUIImpl::OpenDetail(const RolePtr& role) {
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  if (game == nullptr) return;
  auto* stage = dynamic_cast<GamePlay::RoleInfoStage*>(game->GetStage(GamePlay::RoleInfoStage::kStageId));
  if (stage == nullptr) {
    LB_LOG("RoleMainUIImpl::OpenDetail.The role detail stage is not registered.");
    return;
  }
  // The role is handed over before the stage changes, so the detail stage already has it when it
  // is entered.
  stage->ShownRole = role;
  game->ChangeStage(GamePlay::RoleInfoStage::kStageId);
}

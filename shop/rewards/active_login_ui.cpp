/*
 * Fills the login reward popup and sends the player's claim. Refresh draws the seven columns from
 * the table's daily rows, the login day number and the member flag, while RefreshNoble fills the
 * noble panel and is called separately. Column turns a day index into that day's controls, so the
 * other methods need not know the layout's names. The icon manager, owned by the popup, calls back
 * into SetDayIcon and ShowNoDayIcon, during Refresh or later when a download ends. OnTouchUp
 * starts the claim with its time-out and leaves the answer to others.
 */
#include "shop/rewards/active_login_ui.h"

#include <algorithm>
#include <cmath>

#include "app/connection_flow.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/table_helper.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "net/recon_process.h"
#include "platform/byte_reader.h"
#include "platform/log.h"
#include "platform/text_format.h"
#include "screenbase/pic_download.h"
#include "screens/kit/account_request.h"
#include "screens/kit/screen_kit.h"
#include "shop/lumo_vip_manager.h"
#include "shop/noble_data_manager.h"
#include "shop/rewards/active_login_icons.h"
#include "ui/button.h"
#include "ui/label.h"

namespace {

// OnLoaded binds the layout's controls through this table. A control left out of it would keep its
// initial null pointer, and the code that tests for null would then quietly skip it.
const MYUI::ControlBinding<ActiveLoginUI> kBindings[] = {
    LB_BIND_CONTROL(ActiveLoginUI, PanelNoble),
    LB_BIND_CONTROL(ActiveLoginUI, LabelNobleTips1),
    LB_BIND_CONTROL(ActiveLoginUI, LabelNobleTips2),
    LB_BIND_CONTROL(ActiveLoginUI, MPicNoble),
    LB_BIND_CONTROL(ActiveLoginUI, LabelAwardNum),
    LB_BIND_CONTROL(ActiveLoginUI, LabelNobleAward),
    LB_BIND_CONTROL(ActiveLoginUI, PicNobleBGL),
    LB_BIND_CONTROL(ActiveLoginUI, PicNobleBGR),
    LB_BIND_CONTROL(ActiveLoginUI, PicNobleBG),
    LB_BIND_CONTROL(ActiveLoginUI, LabelBonusPer),
    LB_BIND_CONTROL(ActiveLoginUI, VipInfo1),
    LB_BIND_CONTROL(ActiveLoginUI, Picture2),
    LB_BIND_CONTROL(ActiveLoginUI, InfoTxt),
    LB_BIND_CONTROL(ActiveLoginUI, lblTitle),
    LB_BIND_CONTROL(ActiveLoginUI, picMask),
    LB_BIND_CONTROL(ActiveLoginUI, BtnLabel),
    LB_BIND_CONTROL(ActiveLoginUI, CurDay),
    LB_BIND_CONTROL(ActiveLoginUI, Multi),
    LB_BIND_CONTROL(ActiveLoginUI, VIPPic),
    LB_BIND_CONTROL(ActiveLoginUI, BtnAccept),
    LB_BIND_CONTROL(ActiveLoginUI, Awarded),
    LB_BIND_CONTROL(ActiveLoginUI, CoinPic),
    LB_BIND_CONTROL(ActiveLoginUI, Title0),
    LB_BIND_CONTROL(ActiveLoginUI, Title1),
    LB_BIND_CONTROL(ActiveLoginUI, Title2),
    LB_BIND_CONTROL(ActiveLoginUI, BtnLabel2),
    LB_BIND_CONTROL(ActiveLoginUI, CurDay2),
    LB_BIND_CONTROL(ActiveLoginUI, Multi2),
    LB_BIND_CONTROL(ActiveLoginUI, VIPPic2),
    LB_BIND_CONTROL(ActiveLoginUI, BtnAccept2),
    LB_BIND_CONTROL(ActiveLoginUI, Awarded2),
    LB_BIND_CONTROL(ActiveLoginUI, CoinPic2),
    LB_BIND_CONTROL(ActiveLoginUI, Title02),
    LB_BIND_CONTROL(ActiveLoginUI, Title12),
    LB_BIND_CONTROL(ActiveLoginUI, Title22),
    LB_BIND_CONTROL(ActiveLoginUI, BtnLabel3),
    LB_BIND_CONTROL(ActiveLoginUI, CurDay3),
    LB_BIND_CONTROL(ActiveLoginUI, Multi3),
    LB_BIND_CONTROL(ActiveLoginUI, VIPPic3),
    LB_BIND_CONTROL(ActiveLoginUI, BtnAccept3),
    LB_BIND_CONTROL(ActiveLoginUI, Awarded3),
    LB_BIND_CONTROL(ActiveLoginUI, CoinPic3),
    LB_BIND_CONTROL(ActiveLoginUI, Title03),
    LB_BIND_CONTROL(ActiveLoginUI, Title13),
    LB_BIND_CONTROL(ActiveLoginUI, Title23),
    LB_BIND_CONTROL(ActiveLoginUI, BtnLabel4),
    LB_BIND_CONTROL(ActiveLoginUI, CurDay4),
    LB_BIND_CONTROL(ActiveLoginUI, Multi4),
    LB_BIND_CONTROL(ActiveLoginUI, VIPPic4),
    LB_BIND_CONTROL(ActiveLoginUI, BtnAccept4),
    LB_BIND_CONTROL(ActiveLoginUI, Awarded4),
    LB_BIND_CONTROL(ActiveLoginUI, CoinPic4),
    LB_BIND_CONTROL(ActiveLoginUI, Title04),
    LB_BIND_CONTROL(ActiveLoginUI, Title14),
    LB_BIND_CONTROL(ActiveLoginUI, Title24),
    LB_BIND_CONTROL(ActiveLoginUI, BtnLabel5),
    LB_BIND_CONTROL(ActiveLoginUI, CurDay5),
    LB_BIND_CONTROL(ActiveLoginUI, Multi5),
    LB_BIND_CONTROL(ActiveLoginUI, VIPPic5),
    LB_BIND_CONTROL(ActiveLoginUI, BtnAccept5),
    LB_BIND_CONTROL(ActiveLoginUI, Awarded5),
    LB_BIND_CONTROL(ActiveLoginUI, CoinPic5),
    LB_BIND_CONTROL(ActiveLoginUI, Title05),
    LB_BIND_CONTROL(ActiveLoginUI, Title15),
    LB_BIND_CONTROL(ActiveLoginUI, Title25),
    LB_BIND_CONTROL(ActiveLoginUI, BtnLabel6),
    LB_BIND_CONTROL(ActiveLoginUI, CurDay6),
    LB_BIND_CONTROL(ActiveLoginUI, Multi6),
    LB_BIND_CONTROL(ActiveLoginUI, VIPPic6),
    LB_BIND_CONTROL(ActiveLoginUI, BtnAccept6),
    LB_BIND_CONTROL(ActiveLoginUI, Awarded6),
    LB_BIND_CONTROL(ActiveLoginUI, CoinPic6),
    LB_BIND_CONTROL(ActiveLoginUI, Title06),
    LB_BIND_CONTROL(ActiveLoginUI, Title16),
    LB_BIND_CONTROL(ActiveLoginUI, Title26),
    LB_BIND_CONTROL(ActiveLoginUI, BtnLabel7),
    LB_BIND_CONTROL(ActiveLoginUI, CurDay7),
    LB_BIND_CONTROL(ActiveLoginUI, Multi7),
    LB_BIND_CONTROL(ActiveLoginUI, VIPPic7),
    LB_BIND_CONTROL(ActiveLoginUI, BtnAccept7),
    LB_BIND_CONTROL(ActiveLoginUI, Awarded7),
    LB_BIND_CONTROL(ActiveLoginUI, CoinPic7),
    LB_BIND_CONTROL(ActiveLoginUI, Title07),
    LB_BIND_CONTROL(ActiveLoginUI, Title17),
    LB_BIND_CONTROL(ActiveLoginUI, Title27),
};

// These ten arrays are read with the same index in Column, so each must list its controls in day
// order, day 1 first. The first entry has no digit in its name: index 0 is BtnLabel, index 1 is
// BtnLabel2.
constexpr decltype(&ActiveLoginUI::BtnLabel) kColumnCaption[] = {&ActiveLoginUI::BtnLabel, &ActiveLoginUI::BtnLabel2, &ActiveLoginUI::BtnLabel3, &ActiveLoginUI::BtnLabel4, &ActiveLoginUI::BtnLabel5, &ActiveLoginUI::BtnLabel6, &ActiveLoginUI::BtnLabel7};
constexpr decltype(&ActiveLoginUI::CurDay) kColumnName[] = {&ActiveLoginUI::CurDay, &ActiveLoginUI::CurDay2, &ActiveLoginUI::CurDay3, &ActiveLoginUI::CurDay4, &ActiveLoginUI::CurDay5, &ActiveLoginUI::CurDay6, &ActiveLoginUI::CurDay7};
constexpr decltype(&ActiveLoginUI::Multi) kColumnAmount[] = {&ActiveLoginUI::Multi, &ActiveLoginUI::Multi2, &ActiveLoginUI::Multi3, &ActiveLoginUI::Multi4, &ActiveLoginUI::Multi5, &ActiveLoginUI::Multi6, &ActiveLoginUI::Multi7};
constexpr decltype(&ActiveLoginUI::VIPPic) kColumnMember[] = {&ActiveLoginUI::VIPPic, &ActiveLoginUI::VIPPic2, &ActiveLoginUI::VIPPic3, &ActiveLoginUI::VIPPic4, &ActiveLoginUI::VIPPic5, &ActiveLoginUI::VIPPic6, &ActiveLoginUI::VIPPic7};
constexpr decltype(&ActiveLoginUI::BtnAccept) kColumnAccept[] = {&ActiveLoginUI::BtnAccept, &ActiveLoginUI::BtnAccept2, &ActiveLoginUI::BtnAccept3, &ActiveLoginUI::BtnAccept4, &ActiveLoginUI::BtnAccept5, &ActiveLoginUI::BtnAccept6, &ActiveLoginUI::BtnAccept7};
constexpr decltype(&ActiveLoginUI::Awarded) kColumnTaken[] = {&ActiveLoginUI::Awarded, &ActiveLoginUI::Awarded2, &ActiveLoginUI::Awarded3, &ActiveLoginUI::Awarded4, &ActiveLoginUI::Awarded5, &ActiveLoginUI::Awarded6, &ActiveLoginUI::Awarded7};
constexpr decltype(&ActiveLoginUI::CoinPic) kColumnIcon[] = {&ActiveLoginUI::CoinPic, &ActiveLoginUI::CoinPic2, &ActiveLoginUI::CoinPic3, &ActiveLoginUI::CoinPic4, &ActiveLoginUI::CoinPic5, &ActiveLoginUI::CoinPic6, &ActiveLoginUI::CoinPic7};
// In the title names the first digit is the kind and the second the day: Title02 is day 2's title
// for today, Title12 its title for a past day and Title22 its title for a day to come.
constexpr decltype(&ActiveLoginUI::Title0) kColumnTitleToday[] = {&ActiveLoginUI::Title0, &ActiveLoginUI::Title02, &ActiveLoginUI::Title03, &ActiveLoginUI::Title04, &ActiveLoginUI::Title05, &ActiveLoginUI::Title06, &ActiveLoginUI::Title07};
constexpr decltype(&ActiveLoginUI::Title1) kColumnTitlePast[] = {&ActiveLoginUI::Title1, &ActiveLoginUI::Title12, &ActiveLoginUI::Title13, &ActiveLoginUI::Title14, &ActiveLoginUI::Title15, &ActiveLoginUI::Title16, &ActiveLoginUI::Title17};
constexpr decltype(&ActiveLoginUI::Title2) kColumnTitleFuture[] = {&ActiveLoginUI::Title2, &ActiveLoginUI::Title22, &ActiveLoginUI::Title23, &ActiveLoginUI::Title24, &ActiveLoginUI::Title25, &ActiveLoginUI::Title26, &ActiveLoginUI::Title27};

// Has to match kLoginRewardKind in the icon manager, which picks the same rows for the pictures.
constexpr uint8_t kDailyKind = 1;
constexpr uint8_t kItemReward = 5;
// Used both for the player's own bonus and for the advertised one, so the two numbers in
// RefreshNoble speak of the same privilege.
constexpr int32_t kLoginBonusPrivilege = 2;
constexpr int32_t kNobleSwitchParam = 191;
constexpr int32_t kTopNobleLevel = 2;
constexpr uint32_t kPastColour = 0xFF659DB6;
constexpr uint32_t kTodayColour = 0xFFFFFFFF;
constexpr uint32_t kFutureColour = 0xFFB7B7B7;


// The day counts from 1 here as in the table, while Column counts from 0, so users of this struct
// subtract one.
struct DailyReward {
  int32_t day = 0;
  uint8_t type = 0;
  int32_t id = 0;
  int32_t amount = 0;
};

// A row of table 4 as a day's reward; false for rows of other kinds or
// days outside 1 to 7.
bool DailyRewardOf(const GamePlay::ActiveRow& row, DailyReward* out) {
  // The result is left untouched when the row is refused, so callers must test the return value
  // before reading it.
  if (row.f2 != kDailyKind || row.f3 < 1 || row.f3 > ActiveLoginUI::kDays) return false;
  // The reward is packed into b17: the type in byte 0, the id in bytes 1 to 4 and the amount in
  // bytes 5 to 8. LoadIcons reads type and id from the same places, so a change of layout has to
  // be made in both.
  lb::ByteReader reward(row.b17.data(), row.b17.size());
  out->day = row.f3;
  out->type = row.b17[0];
  out->id = reward.I32At(1);
  out->amount = reward.I32At(5);
  return true;
}

// Redraws only when the colour really changes, so repeated refreshes cost nothing for days that
// keep their state.
void SetColour(MYUI::Label* label, uint32_t colour) {
  if (label == nullptr || label->BackTextDetail.textColor == colour) return;
  label->BackTextDetail.textColor = colour;
  label->Invalidate();
}

}  // namespace

// [SECTION] the layout class

void ActiveLoginUI::OnLoaded() {
  // Before the binding below has run, the control pointers are null and Column returns columns
  // full of null pointers.
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<ActiveLoginUI>> ActiveLoginUI::Bindings() { return kBindings; }

ActiveLoginUIImpl* ActiveLoginUI::Create() {
  // The downcast relies on CreateScreen building the very class named in its template argument.
  return static_cast<ActiveLoginUIImpl*>(ScreenKit::CreateScreen<ActiveLoginUIImpl>("ActiveLogin"));
}

// The index runs from 0 to 6. Any other value gives a column whose pointers are all null instead
// of reading past the arrays, so callers that use a control directly test it first.
// Column(1).icon, for example, is CoinPic2.
ActiveLoginUI::DayColumn ActiveLoginUI::Column(int day) const {
  DayColumn c;
  if (day < 0 || day >= kDays) return c;
  const size_t i = static_cast<size_t>(day);
  c.caption = this->*kColumnCaption[i];
  c.name = this->*kColumnName[i];
  c.amount = this->*kColumnAmount[i];
  c.member = this->*kColumnMember[i];
  c.accept = this->*kColumnAccept[i];
  c.taken = this->*kColumnTaken[i];
  c.icon = this->*kColumnIcon[i];
  c.titleToday = this->*kColumnTitleToday[i];
  c.titlePast = this->*kColumnTitlePast[i];
  c.titleFuture = this->*kColumnTitleFuture[i];
  return c;
}

// [SECTION] the behaviour

ActiveLoginUIImpl* ActiveLoginUIImpl::Create() {
  // The sprite roots are set before the constructor runs, because the constructor already adds a
  // sprite set.
  ScreenKit::SetUiSpriteRoots();
  return new ActiveLoginUIImpl();
}

// The manager keeps a plain pointer back to the popup. That holds because the popup owns the
// manager and deletes it in its own destructor.
ActiveLoginUIImpl::ActiveLoginUIImpl() : icons_(new ActiveLoginIcomMgr()) {
  icons_->SetPopup(this);
  AddSpriteSet("ActiveLogin");
}

// The manager's destructor also removes it from the downloader's listeners, so a picture that
// arrives late cannot reach a popup that is gone.
ActiveLoginUIImpl::~ActiveLoginUIImpl() { delete icons_; }

// The remainder is clamped to 1 to 7 and then made zero-based. Day 3 gives column 2. Day 10 leaves
// 10, is clamped to 7 and gives column 6. Day 14 leaves 0, is raised to 1 and gives column 0, as
// does day 15.
int32_t ActiveLoginUIImpl::TodayColumn(int32_t day) {
  const int32_t r = day % 14;
  return std::min(std::max(r, 1), kDays) - 1;
}

int32_t ActiveLoginUIImpl::ShownAmount(int32_t amount, bool member) {
  // An amount of 50 becomes 60 for a member, and 51 becomes 61.2, which is shown as 62. Other
  // players see 51 unchanged. Narrowing to float before rounding up drops the tiny tail a double
  // product can carry, so that such a tail does not add a whole unit.
  const double scaled = static_cast<double>(amount) * (member ? kMemberFactor : 1.0);
  return static_cast<int32_t>(std::ceil(static_cast<float>(scaled)));
}

void ActiveLoginUIImpl::Refresh(int32_t day, int32_t memberFlag) {
  // Icons already in the caches are set during this call; the others arrive later through
  // SetDayIcon, independently of the rest of this method.
  if (icons_) icons_->LoadIcons();
  // The flag must be exactly 1 and the membership must also be enabled; with either missing, the
  // plain amounts are shown and the bonus controls are hidden.
  const bool member = memberFlag == 1 && GamePlay::LumoVIPManager::GetInstance()->IsMembershipEnabled();

  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  const int32_t rows = tables ? tables->Count<GamePlay::ActiveRow>() : 0;
  // The amounts follow the table rather than the columns: a day without a row keeps the text it
  // had, and if two rows name the same day the later one stands. A member's amount of 50 reads
  // "X60".
  for (int32_t i = 0; i < rows; ++i) {
    const GamePlay::ActiveRow* row = tables->Row<GamePlay::ActiveRow>(i);
    DailyReward reward;
    if (row == nullptr || !DailyRewardOf(*row, &reward)) continue;
    if (MYUI::Label* amount = Column(reward.day - 1).amount)
      amount->SetTextA(lb::FormatText("X%d", {ShownAmount(reward.amount, member)}));
  }

  for (int i = 0; i < kDays; ++i) {
    const DayColumn c = Column(i);
    // Adding the index to the first text id requires the seven day names to have consecutive ids.
    ScreenKit::SetText(c.name, TextId::kLoginRewardDay1 + i);
    ScreenKit::SetPressable(c.name, false);
    ScreenKit::SetPressable(c.taken, false);
    // OnTouchUp accepts only the button itself as sender, so a touch caught by the caption would
    // be lost as a claim.
    ScreenKit::SetPressable(c.caption, false);
  }
  ScreenKit::SetText(lblTitle, TextId::kLoginRewardTitle);
  ScreenKit::SetText(InfoTxt, TextId::kLoginRewardInfo);
  ScreenKit::SetShown(Picture2, member);
  ScreenKit::SetShown(VipInfo1, member);
  ScreenKit::SetShown(LabelBonusPer, member);
  if (member) ScreenKit::SetText(VipInfo1, TextId::kLoginRewardMember);

  // For login day 3 this is 2: columns 0 and 1 show as taken, column 2 offers the claim and
  // columns 3 to 6 are still to come. For login day 9 it is 6, so the first six columns show as
  // taken.
  const int32_t today = TodayColumn(day);
  for (int i = 0; i < kDays; ++i) {
    const DayColumn c = Column(i);
    const bool past = i < today, now = i == today;
    ScreenKit::SetShown(c.titlePast, past);
    ScreenKit::SetShown(c.titleToday, now);
    ScreenKit::SetShown(c.titleFuture, !past && !now);
    ScreenKit::SetShown(c.taken, past);
    ScreenKit::SetShown(c.caption, now);
    // Only today's button is visible, which is why OnTouchUp can compare the sender with every
    // column without asking for the day.
    ScreenKit::SetShown(c.accept, now);
    // A fresh showing takes a claim again.
    if (c.accept) c.accept->SetEnabled(true);
    // The member picture marks today alone, although the amounts above are raised on all seven
    // days.
    ScreenKit::SetShown(c.member, now && member);
    if (now) ScreenKit::SetText(c.caption, TextId::kLoginRewardAccept);
    SetColour(c.name, past ? kPastColour : now ? kTodayColour : kFutureColour);
  }
}

void ActiveLoginUIImpl::RefreshNoble() {
  const int32_t bonus = GamePlay::NobleDataManager::GetInstance()->GetMaxPrivilegeValue(kLoginBonusPrivilege);
  ScreenKit::SetText(LabelNobleAward, TextId::kLoginRewardNoble);
  // A value below 1 means the player has no noble bonus. The panel then advertises one, with the
  // two tip lines and the value that noble level 2 has in the tables. Otherwise the tips give way
  // to the noble picture and the player's own bonus.
  if (bonus < 1) {
    ScreenKit::SetShown(MPicNoble, false);
    ScreenKit::SetShown(LabelNobleTips1, true);
    ScreenKit::SetShown(LabelNobleTips2, true);
    ScreenKit::SetText(LabelNobleTips1, TextId::kNobleAdvertFirst);
    ScreenKit::SetText(LabelNobleTips2, TextId::kNobleAdvertSecond);
    const int32_t topValue = GamePlay::TableHelper::GetInstance()->GetNobleValue(kTopNobleLevel, kLoginBonusPrivilege);
    if (LabelAwardNum) LabelAwardNum->SetTextA(lb::FormatText("%d", {topValue}));
  } else {
    if (MPicNoble) MPicNoble->SetState(0);
    ScreenKit::SetShown(MPicNoble, true);
    ScreenKit::SetShown(LabelNobleTips1, false);
    ScreenKit::SetShown(LabelNobleTips2, false);
    if (LabelAwardNum) LabelAwardNum->SetTextA(lb::FormatText("%d", {bonus}));
  }
  // A non-zero parameter hides the whole panel whatever was filled in above. Nothing in this
  // method shows the panel again once it is hidden.
  if (GamePlay::TableHelper::GetInstance()->GetSysParam(kNobleSwitchParam) != 0) ScreenKit::SetShown(PanelNoble, false);
}

// A downloaded picture shows as itself; the image group only names where
// it came from.
void ActiveLoginUIImpl::SetDayIcon(int32_t day, const std::string& alias, const std::string& pictureName,
                                   int32_t isItem) {
  // Days count from 1 here, as in the table, so 0 and 8 are both ignored.
  if (day < 1 || day > kDays) return;
  MYUI::Picture* icon = Column(day - 1).icon;
  if (icon == nullptr) return;
  // The alias and the item flag serve only the log line; the picture itself is found by its stored
  // path alone.
  if (!GamePlay::ShowStoredPicture(icon, pictureName))
    LB_LOG("ActiveLoginUIImpl::SetDayIcon...%s icon %s of day %d does not decode; the day keeps its picture",
           isItem == 1 ? "ItemIcon" : "WheelFortuneIcon", alias.c_str(), day);
}

void ActiveLoginUIImpl::ShowNoDayIcon(int32_t day) {
  if (day < 1 || day > kDays) return;
  MYUI::Picture* icon = Column(day - 1).icon;
  if (icon == nullptr) return;
  const MYUI::ImageRef waiting("ActiveLogin", kIconWaitingFrame);
  // Leaves early when the waiting frame is already set, which saves a redraw on each refresh.
  if (icon->BackImageA.frame == waiting.frame) return;
  icon->BackImageA = waiting;
  icon->Invalidate();
}

void ActiveLoginUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender == nullptr) return;
  bool accept = false;
  // An unbound button is null and the sender is not, so a missing column can never pass for a
  // claim.
  for (int i = 0; i < kDays && !accept; ++i) accept = Column(i).accept == args->Sender;
  if (!accept) return;
  ScreenKit::SendAccountRequest(args->Sender, [] {
    // The time-out of 6000 ms is registered before the request is sent, so the wait is already
    // covered when the message leaves.
    GamePlay::ReconProcess::GetInstance()->AddResponseTimeout(
        kClaimTimeoutId, GamePlay::StageTimeoutOwner(GamePlay::StageId::kActiveLogin), 0, kClaimTimeoutMs);
    GamePlay::MessageManager::GetInstance()->SendActiveLoginRequest(kClaimValue);
  });
  // Plays on the touch itself and does not wait for the claim's answer.
  ScreenKit::PlayButtonSound();
}


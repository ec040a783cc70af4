// The login reward popup: seven day columns (the days already taken,
// today's reward with its accept button, the days to come) with their
// reward icons and amounts, the platform member bonus and the noble bonus
// on login rewards. The login reward stage shows it after the login answer
// and closes it once the claim is answered; the popup itself only sends
// the claim.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class MultiPicture;
class Panel;
class Picture;
}  // namespace MYUI

class ActiveLoginUIImpl;

// Layout class of "Tap/ActiveLogin.uilayout": 85 controls, a day's names
// carrying the day's digit from day 2 on.
class ActiveLoginUI : public MYUI::PopupWindow {
 public:
  MYUI::Panel* PanelNoble = nullptr;
  MYUI::Label* LabelNobleTips1 = nullptr;
  MYUI::Label* LabelNobleTips2 = nullptr;
  MYUI::MultiPicture* MPicNoble = nullptr;
  MYUI::Label* LabelAwardNum = nullptr;
  MYUI::Label* LabelNobleAward = nullptr;
  MYUI::Picture* PicNobleBGL = nullptr;
  MYUI::Picture* PicNobleBGR = nullptr;
  MYUI::Picture* PicNobleBG = nullptr;
  MYUI::Label* LabelBonusPer = nullptr;
  MYUI::Label* VipInfo1 = nullptr;
  MYUI::Picture* Picture2 = nullptr;
  MYUI::Label* InfoTxt = nullptr;
  MYUI::Label* lblTitle = nullptr;
  MYUI::Picture* picMask = nullptr;
  MYUI::Label* BtnLabel = nullptr;
  MYUI::Label* CurDay = nullptr;
  MYUI::Label* Multi = nullptr;
  MYUI::Picture* VIPPic = nullptr;
  MYUI::Button* BtnAccept = nullptr;
  MYUI::Picture* Awarded = nullptr;
  MYUI::Picture* CoinPic = nullptr;
  MYUI::Picture* Title0 = nullptr;
  MYUI::Picture* Title1 = nullptr;
  MYUI::Picture* Title2 = nullptr;
  MYUI::Label* BtnLabel2 = nullptr;
  MYUI::Label* CurDay2 = nullptr;
  MYUI::Label* Multi2 = nullptr;
  MYUI::Picture* VIPPic2 = nullptr;
  MYUI::Button* BtnAccept2 = nullptr;
  MYUI::Picture* Awarded2 = nullptr;
  MYUI::Picture* CoinPic2 = nullptr;
  MYUI::Picture* Title02 = nullptr;
  MYUI::Picture* Title12 = nullptr;
  MYUI::Picture* Title22 = nullptr;
  MYUI::Label* BtnLabel3 = nullptr;
  MYUI::Label* CurDay3 = nullptr;
  MYUI::Label* Multi3 = nullptr;
  MYUI::Picture* VIPPic3 = nullptr;
  MYUI::Button* BtnAccept3 = nullptr;
  MYUI::Picture* Awarded3 = nullptr;
  MYUI::Picture* CoinPic3 = nullptr;
  MYUI::Picture* Title03 = nullptr;
  MYUI::Picture* Title13 = nullptr;
  MYUI::Picture* Title23 = nullptr;
  MYUI::Label* BtnLabel4 = nullptr;
  MYUI::Label* CurDay4 = nullptr;
  MYUI::Label* Multi4 = nullptr;
  MYUI::Picture* VIPPic4 = nullptr;
  MYUI::Button* BtnAccept4 = nullptr;
  MYUI::Picture* Awarded4 = nullptr;
  MYUI::Picture* CoinPic4 = nullptr;
  MYUI::Picture* Title04 = nullptr;
  MYUI::Picture* Title14 = nullptr;
  MYUI::Picture* Title24 = nullptr;
  MYUI::Label* BtnLabel5 = nullptr;
  MYUI::Label* CurDay5 = nullptr;
  MYUI::Label* Multi5 = nullptr;
  MYUI::Picture* VIPPic5 = nullptr;
  MYUI::Button* BtnAccept5 = nullptr;
  MYUI::Picture* Awarded5 = nullptr;
  MYUI::Picture* CoinPic5 = nullptr;
  MYUI::Picture* Title05 = nullptr;
  MYUI::Picture* Title15 = nullptr;
  MYUI::Picture* Title25 = nullptr;
  MYUI::Label* BtnLabel6 = nullptr;
  MYUI::Label* CurDay6 = nullptr;
  MYUI::Label* Multi6 = nullptr;
  MYUI::Picture* VIPPic6 = nullptr;
  MYUI::Button* BtnAccept6 = nullptr;
  MYUI::Picture* Awarded6 = nullptr;
  MYUI::Picture* CoinPic6 = nullptr;
  MYUI::Picture* Title06 = nullptr;
  MYUI::Picture* Title16 = nullptr;
  MYUI::Picture* Title26 = nullptr;
  MYUI::Label* BtnLabel7 = nullptr;
  MYUI::Label* CurDay7 = nullptr;
  MYUI::Label* Multi7 = nullptr;
  MYUI::Picture* VIPPic7 = nullptr;
  MYUI::Button* BtnAccept7 = nullptr;
  MYUI::Picture* Awarded7 = nullptr;
  MYUI::Picture* CoinPic7 = nullptr;
  MYUI::Picture* Title07 = nullptr;
  MYUI::Picture* Title17 = nullptr;
  MYUI::Picture* Title27 = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<ActiveLoginUI>> Bindings();
  static ActiveLoginUIImpl* Create();

  // One day column's controls, day 0 to 6.
  struct DayColumn {
    MYUI::Label* caption = nullptr;  // BtnLabel
    MYUI::Label* name = nullptr;     // CurDay
    MYUI::Label* amount = nullptr;   // Multi
    MYUI::Picture* member = nullptr;
    MYUI::Button* accept = nullptr;
    MYUI::Picture* taken = nullptr;
    MYUI::Picture* icon = nullptr;
    MYUI::Picture* titleToday = nullptr;
    MYUI::Picture* titlePast = nullptr;
    MYUI::Picture* titleFuture = nullptr;
  };
  static constexpr int kDays = 7;
  DayColumn Column(int day) const;
};

class ActiveLoginIcomMgr;

class ActiveLoginUIImpl : public ActiveLoginUI {
 public:
  // The claim's answer time-out and its length.
  static constexpr int kClaimTimeoutId = 4;
  static constexpr float kClaimTimeoutMs = 6000.0f;
  // The value the claim request carries.
  static constexpr int kClaimValue = 3;
  // The member bonus on a day's amount.
  static constexpr double kMemberFactor = 1.2;
  // The "ActiveLogin" key frame of a day's picture still to come.
  static constexpr uint16_t kIconWaitingFrame = 7;

  static ActiveLoginUIImpl* Create();
  ActiveLoginUIImpl();
  ~ActiveLoginUIImpl() override;

  // The day columns for login day number `day` (0 to 255) and the login
  // answer's member flag.
  void Refresh(int32_t day, int32_t memberFlag);
  void RefreshNoble();
  // A reward icon on day 1 to 7's icon picture, from the item icons or
  // the wheel's icons.
  void SetDayIcon(int32_t day, const std::string& alias, const std::string& pictureName, int32_t isItem);
  // Day 1 to 7 whose reward has no picture: the layout's dim note, as for
  // a picture still to come, rather than another reward's picture.
  void ShowNoDayIcon(int32_t day);
  void OnTouchUp(MYUI::UIEventArgs* args) override;

  // The column of today for a login day number: days 1 to 7 of each
  // fourteen-day cycle are columns 0 to 6, later days stay on column 6, a
  // remainder of 0 is column 0.
  static int32_t TodayColumn(int32_t day);
  // A day's amount shown to a member or not: rounded up, never below the
  // plain amount's integer.
  static int32_t ShownAmount(int32_t amount, bool member);

  ActiveLoginIcomMgr* IconManager() const { return icons_; }

 private:
  ActiveLoginIcomMgr* icons_ = nullptr;
};

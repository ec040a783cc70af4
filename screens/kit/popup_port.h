// What the main page and its top bar ask of the popups over them: the
// notices and race notices, the daily stars, the wheel of fortune, the
// login-reward popup and the mail box's count. Their managers (social,
// shop, the race mode) answer; bootstrap wires them. Every default logs
// once that it is not wired and answers "nothing new", so a screen runs
// without it and a test installs a double (tests/fakes/).
#pragma once

#include <cstdint>

namespace MYUI {
class Window;
}  // namespace MYUI

namespace GamePlay {

class PopupPort {
 public:
  virtual ~PopupPort() = default;

  // The in-game notices hold unseen ones; the race notices hold any.
  virtual bool HasNewInnerNotices();
  virtual bool HasRaceNotices();
  // The race notice popup (made on first use); null while there is none.
  virtual MYUI::Window* GetRaceNoticeWindow();
  // The public notice manager's window (made on first use), or null.
  virtual MYUI::Window* GetPublicNoticeWindow();
  virtual int32_t CountReceivableStarTasks();
  virtual void ShowStarDailyUI();
  virtual void EnterWheelFortune();
  virtual bool IsWheelFortuneOpen();
  virtual bool IsWheelFortuneReady();
  // Closes the wheel, last week's ranks, the daily stars and the in-game
  // notices.
  virtual void CloseMainPagePopups();
  virtual void RefreshActiveLoginPopup();
  // Asks the mail box for its message count (the wheel's popup closed).
  virtual void SendFetchMessageCount();
};

// Not owned; null restores the defaults.
void SetPopupPort(PopupPort* port);
PopupPort& Popups();

}  // namespace GamePlay

// What the main page asks of the social feature's notices and mail box:
// whether unseen in-game notices wait, the public notice popup, the mail
// box's count. The social feature answers (social/social_ports.h);
// bootstrap plugs it in. Every default logs once that it is not wired and
// answers "nothing new", so a screen runs without it and a test installs a
// double (tests/fakes/).
#pragma once

namespace MYUI {
class Window;
}  // namespace MYUI

namespace GamePlay {

class NoticePort {
 public:
  virtual ~NoticePort() = default;

  // The in-game notices hold unseen ones.
  virtual bool HasNewInnerNotices();
  // The public notice manager's window (made on first use), or null.
  virtual MYUI::Window* GetPublicNoticeWindow();
  // Asks the mail box for its message count (the wheel's popup closed).
  virtual void SendFetchMessageCount();
  // Closes the in-game notices over the main page.
  virtual void CloseMainPagePopups();
};

// Not owned; null restores the defaults.
void SetNoticePort(NoticePort* port);
NoticePort& Notices();

}  // namespace GamePlay

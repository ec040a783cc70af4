// What the main page and the public notices ask of the race mode's
// notices: whether there are any, and their popup. The race mode answers
// (modes/race/race_ports.h); bootstrap plugs it in. Every default logs once
// that it is not wired and answers "none", so a screen runs without it and
// a test installs a double (tests/fakes/).
#pragma once

namespace MYUI {
class Window;
}  // namespace MYUI

namespace GamePlay {

class RaceNoticePort {
 public:
  virtual ~RaceNoticePort() = default;

  virtual bool HasRaceNotices();
  // The race notice popup (made on first use); null while there is none.
  virtual MYUI::Window* GetRaceNoticeWindow();
};

// Not owned; null restores the defaults.
void SetRaceNoticePort(RaceNoticePort* port);
RaceNoticePort& RaceNotices();

}  // namespace GamePlay

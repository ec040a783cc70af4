// What the loading asks of a song pack's trial: that its play begins. The
// trial (modes/trial) answers; bootstrap plugs it in. The default logs
// once that it is not wired and counts nothing, so a screen runs without it
// and a test installs a double (tests/fakes/).
#pragma once

namespace GamePlay {

class TrialPort {
 public:
  virtual ~TrialPort() = default;

  // A trial play begins: its time counts from the next frame.
  virtual void StartTrial();
};

// Not owned; null restores the defaults.
void SetTrialPort(TrialPort* port);
TrialPort& Trial();

}  // namespace GamePlay

// The installed answer of one port: what bootstrap or a test set, or the
// port's own defaults. Constant-initialized, so a port is safe to ask from
// any static initializer.
#pragma once

namespace GamePlay {

template <class Port>
class PortSlot {
 public:
  // Not owned; null restores the defaults.
  void Set(Port* port) { port_ = port ? port : &defaults_; }
  Port& Get() { return *port_; }

 private:
  Port defaults_;
  Port* port_ = &defaults_;
};

}  // namespace GamePlay

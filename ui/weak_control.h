// A reference to a control that does not keep it alive and reads null once
// the control is destroyed. Holders that outlive screens (download
// requests, icon tasks) keep these instead of plain pointers, so an
// outcome that arrives after its screen closed finds nothing to write into.
// Copies share one slot; main thread only, like the controls.
#pragma once

#include <memory>

namespace MYUI {

class Control;

class WeakControl {
 public:
  WeakControl() = default;
  explicit WeakControl(Control* control);

  Control* Get() const { return slot_ ? *slot_ : nullptr; }
  bool IsSet() const { return slot_ != nullptr; }

 private:
  std::shared_ptr<Control*> slot_;
};

}  // namespace MYUI

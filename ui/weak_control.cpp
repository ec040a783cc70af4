#include "ui/weak_control.h"

#include <unordered_map>

#include "ui/control.h"

namespace MYUI {

namespace {

// One slot per watched control, shared by every reference to it; one
// destroyed-listener for all of them.
std::unordered_map<const Control*, std::weak_ptr<Control*>>& Slots() {
  static auto* slots = [] {
    auto* map = new std::unordered_map<const Control*, std::weak_ptr<Control*>>();
    AddControlDestroyedListener([map](Control* c) {
      auto it = map->find(c);
      if (it == map->end()) return;
      if (auto slot = it->second.lock()) *slot = nullptr;
      map->erase(it);
    });
    return map;
  }();
  return *slots;
}

}  // namespace

WeakControl::WeakControl(Control* control) {
  if (!control) return;
  std::weak_ptr<Control*>& entry = Slots()[control];
  slot_ = entry.lock();
  if (!slot_) {
    slot_ = std::make_shared<Control*>(control);
    entry = slot_;
  }
}

}  // namespace MYUI

// A list of listeners that may change while it is being delivered to.
//
// A delivery walks the list by position and reads it afresh at every
// step: a listener added during a delivery is reached by it, a listener
// removed is not called again, and removing one never makes another miss
// the delivery or get it twice. Deliveries may nest (a listener may start
// another). Not thread-safe: one thread adds, removes and delivers.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace lb {

template <class T>
class DeliveryList {
 public:
  // False for null or a listener already in the list.
  bool Add(T* item) {
    if (item == nullptr || Contains(item)) return false;
    items_.push_back(item);
    return true;
  }

  // Removes the listener if present; walks in progress keep their place.
  bool Remove(T* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return false;
    const std::ptrdiff_t index = it - items_.begin();
    items_.erase(it);
    for (std::ptrdiff_t* pos : walks_)
      if (index <= *pos) --*pos;
    return true;
  }

  bool Contains(const T* item) const { return std::find(items_.begin(), items_.end(), item) != items_.end(); }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }

  // Calls `call(listener)` for every listener, in order.
  template <class Call>
  void ForEach(Call&& call) {
    std::ptrdiff_t pos = 0;
    walks_.push_back(&pos);
    for (; pos < static_cast<std::ptrdiff_t>(items_.size()); ++pos) call(items_[static_cast<size_t>(pos)]);
    walks_.pop_back();
  }

 private:
  std::vector<T*> items_;
  // Positions of the deliveries in progress, innermost last.
  std::vector<std::ptrdiff_t*> walks_;
};

}  // namespace lb

// A control's own child by name and type. Rows and pages whose parts are
// their direct children look them up here rather than with Child
// (screen_kit.h), which searches the whole tree below and would find a
// nested control that happens to share the name.
#pragma once

#include "ui/control.h"

namespace ScreenKit {

// Null for a null parent, no direct child of that name, or a child of
// another type. A null slot among the children is passed over.
template <class T = MYUI::Control>
T* DirectChild(const MYUI::Control* parent, const char* name) {
  if (parent == nullptr) return nullptr;
  for (MYUI::Control* c : parent->Children)
    if (c != nullptr && c->name == name) return MYUI::ControlAs<T>(c);
  return nullptr;
}

}  // namespace ScreenKit

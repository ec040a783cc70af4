// Binding a layout class's control members by name and class from one list.
//
//   constexpr MYUI::ControlBinding<MyUI> kControls[] = {
//       LB_BIND_CONTROL(MyUI, ButtonOk), LB_BIND_CONTROL(MyUI, LabelTitle), ...};
//   void MyUI::OnLoaded() { FixedWindow::OnLoaded(); MYUI::BindControls(kControls, *this); }
//
// Each member gets the first descendant of its name (depth first) when that
// control's class is, or derives from, the member's class; otherwise null,
// even when a later control of the name has the right class.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/member_of.h"
#include "ui/control.h"

namespace MYUI {

template <class W>
struct ControlBinding {
  const char* name;
  void (*bind)(W& window, Control* found);
};

template <auto P>
void BindMember(typename lb::MemberOf<P>::Class& window, Control* found) {
  using T = std::remove_pointer_t<typename lb::MemberOf<P>::Type>;
  window.*P = ControlAs<T>(found);
}

template <class W, size_t N>
void BindControls(const ControlBinding<W> (&list)[N], W& window) {
  for (const ControlBinding<W>& b : list) b.bind(window, window.FindControlByName(b.name));
}

}  // namespace MYUI

#define LB_BIND_CONTROL(W, member) \
  ::MYUI::ControlBinding<W> { #member, &::MYUI::BindMember<&W::member> }

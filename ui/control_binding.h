// Binding a layout class's control members by name and class from one list.
//
//   const MYUI::ControlBinding<MyUI> kControls[] = {
//       LB_BIND_CONTROL(MyUI, ButtonOk),              // member and control share the name
//       MYUI::Bind<&MyUI::okButton>("ButtonOk2"),     // or the name is given
//   };
//   void MyUI::OnLoaded() { FixedWindow::OnLoaded(); MYUI::BindControls(*this, kControls); }
//
// Each member gets the first descendant of its name (depth first) when that
// control's class is, or derives from, the member's class; otherwise null,
// even when a later control of the name has the right class. Nothing is
// reported: a layout from Documents/Upgrade may lack controls, and every
// behaviour checks the members it drives.
#pragma once

#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/member_of.h"
#include "ui/control.h"

namespace MYUI {

// One member of a layout class and the control name it binds.
template <class W>
struct ControlBinding {
  const char* name;
  void (*bind)(W& window, Control* found);
  Control* (*get)(const W& window);
};

// `Bind<&Layout::member>("name")`.
template <auto P>
constexpr ControlBinding<typename lb::MemberOf<P>::Class> Bind(const char* name) {
  using W = typename lb::MemberOf<P>::Class;
  using T = std::remove_pointer_t<typename lb::MemberOf<P>::Type>;
  return {name, [](W& w, Control* found) { w.*P = ControlAs<T>(found); },
          [](const W& w) -> Control* { return w.*P; }};
}

// `BindAs<Layout, &Base::member>("name")`: a member a layout class takes
// from a base it shares with other layouts, bound in the layout's own table.
template <class W, auto P>
constexpr ControlBinding<W> BindAs(const char* name) {
  using T = std::remove_pointer_t<typename lb::MemberOf<P>::Type>;
  return {name, [](W& w, Control* found) { w.*P = ControlAs<T>(found); },
          [](const W& w) -> Control* { return w.*P; }};
}

// Every member in list order.
template <class W>
void BindControls(W& window, std::span<const ControlBinding<W>> list) {
  for (const ControlBinding<W>& b : list) b.bind(window, window.FindControlByName(b.name));
}
template <class W, size_t N>
void BindControls(W& window, const ControlBinding<W> (&list)[N]) {
  BindControls(window, std::span<const ControlBinding<W>>(list));
}

// The names whose members stayed null (tests of shipped layouts).
template <class W>
std::vector<std::string> UnboundNames(const W& window, std::span<const ControlBinding<W>> list) {
  std::vector<std::string> out;
  for (const ControlBinding<W>& b : list)
    if (b.get(window) == nullptr) out.push_back(b.name);
  return out;
}

}  // namespace MYUI

#define LB_BIND_CONTROL(W, member) ::MYUI::BindAs<W, &W::member>(#member)

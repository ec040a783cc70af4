#include "ui/tab.h"

#include "ui/attributes.h"
#include "ui/button.h"

namespace MYUI {

ZRGL_DEFINE_CLASS(Tab, "Tab", Control);
ZRGL_DEFINE_CLASS(TabPage, "TabPage", Panel);

std::vector<TabPage*> Tab::GetPages() const {
  std::vector<TabPage*> pages;
  for (Control* c : Children)
    if (TabPage* p = ControlAs<TabPage>(c)) pages.push_back(p);
  return pages;
}

void Tab::OnToggleChanged(UIEventArgs* a) {
  Toggle* pushed = a ? ControlAs<Toggle>(a->Sender) : nullptr;
  if (!pushed) return;
  const std::vector<TabPage*> pages = GetPages();
  TabPage* chosen = nullptr;
  for (TabPage* p : pages)
    if (p->GetToggle() == pushed) chosen = p;  // the last page naming it
  if (!chosen) return;
  for (TabPage* p : pages) {
    p->SetVisible(p == chosen);
    if (Toggle* t = p->GetToggle()) t->SetChecked(p == chosen, 0);
  }
}

TabPage::TabPage() {
  // The toggle is a sibling, so it may go before the page does.
  destroyedToken_ = AddControlDestroyedListener([this](Control* c) {
    if (c == PageToggle) PageToggle = nullptr;
  });
}

TabPage::~TabPage() { RemoveControlDestroyedListener(destroyedToken_); }

// A copy finds a toggle of that name among its own siblings.
LB_CONTROL_ATTRIBUTES(TabPage, Panel,
    Attr<&TabPage::ToggleName>("ToggleName"))

void TabPage::Show(UIEventArgs* a) {
  Panel::Show(a);
  SendEvent(UIEvent::kTabPageEvent, a);
}

Toggle* TabPage::GetToggle() {
  if (PageToggle || !Parent) return PageToggle;
  for (Control* c : Parent->Children)
    if (c->name == ToggleName) return PageToggle = ControlAs<Toggle>(c);
  return nullptr;
}

}  // namespace MYUI

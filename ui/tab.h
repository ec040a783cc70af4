// Tabs: pages switched by toggle buttons. A tab's direct children are its
// pages and the toggles that select them; each page names its toggle.
// Pushing a toggle shows its page, hides the others and sets every toggle
// to match without notification, so the toggles act as radio buttons; a
// page reports each showing (0x2301) so the screen can fill it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/label.h"

namespace MYUI {

class Toggle;
class TabPage;

class Tab : public Control {
  ZRGL_DECLARE_CLASS();

 public:
  int32_t GetDrawState() override { return 0; }
  void OnToggleChanged(UIEventArgs* args) override;
  // The direct children that are pages, in child order.
  std::vector<TabPage*> GetPages() const;
};

class TabPage : public Panel {
  ZRGL_DECLARE_CLASS();

 public:
  TabPage();
  ~TabPage() override;

  Toggle* PageToggle = nullptr;  // found on first use, then kept
  std::string ToggleName;

  void ReadAttributes(const TiXmlElement* element) override;
  void CopyAttributes(const Control* other) override;
  void Show(UIEventArgs* args) override;
  // The sibling toggle named ToggleName (kept once found), or null.
  Toggle* GetToggle();

 private:
  int32_t destroyedToken_ = 0;
};

}  // namespace MYUI

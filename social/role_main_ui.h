// The role list (the window of stage 50): every role of the role data as a
// card of a horizontally scrolled list, then one closing "more to come"
// card. Touching an owned role that is not current makes it current (465);
// a buy or upgrade button, or any other role's card, opens its detail
// (stage 51).
//
// [SECTION] layout class
// [SECTION] behaviour class
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "social/role_data_manager.h"
#include "ui/control_binding.h"
#include "ui/window.h"

class RolePictureLoader;

namespace MYUI {
class Label;
class ListBoxAdv;
class Picture;
}  // namespace MYUI

// [SECTION] layout class

// Layout class of "Tap/RoleMainUI.uilayout".
class RoleMainUI : public MYUI::FixedWindow {
 public:
  MYUI::ListBoxAdv* ListBoxAdvRole = nullptr;
  MYUI::Label* LabelTitle = nullptr;
  MYUI::Picture* PictureBgSfx = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<RoleMainUI>> Bindings();
  static MYUI::Window* Create();
};

// [SECTION] behaviour class

class RoleMainUIImpl : public RoleMainUI {
 public:
  static RoleMainUIImpl* Create();
  RoleMainUIImpl();
  ~RoleMainUIImpl() override;

  void Init();
  void Show();
  void Hide();
  void BuildList();
  void AddRow(const GamePlay::RolePtr& role, int32_t currentId);
  void FillRow(MYUI::Control* row, const GamePlay::RolePtr& role, int32_t currentId, int32_t index);
  // Fills the rows again from the records they were built from; adds and
  // removes none.
  void Refresh();
  RolePictureLoader* GetLoader(int32_t index);

  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnScrollX(MYUI::UIEventArgs* args) override;

  // The role a row shows; null for the closing row or a row not of this
  // list.
  GamePlay::RolePtr RoleOfRow(const MYUI::Control* row) const;
  bool scrolled = false;

 private:
  void OpenDetail(const GamePlay::RolePtr& role);

  std::vector<RolePictureLoader*> loaders_;
  // Each row keeps the record it was built from alive, so a list replaced
  // meanwhile never leaves a row pointing at a freed role.
  std::vector<GamePlay::RolePtr> rowRoles_;
};

// The time left of a time-limited role, in its largest unit rounded up
// ("2" and text 509), or text 845 under a second.
std::string RoleRemainingTimeText(uint32_t remainingMs);

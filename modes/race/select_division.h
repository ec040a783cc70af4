// The race division popup: division groups on the left, the chosen group's
// divisions on the right. The race screen opens it to sign up in a
// division (mode-3 races), the race ranking to look at another division's
// ranking. Its owner is a singleton outside the stage list; the popup is
// made on first use and then only shown and hidden.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/event_manager.h"
#include "core/msg_hander.h"
#include "screens/kit/screen_kit.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class ListBoxAdv;
}  // namespace MYUI

class SelectDivisionUIImpl;

namespace GamePlay {

class SelectDivisionStage : public MsgHander, public EventManagerHandler {
 public:
  static SelectDivisionStage* GetInstance();

  void ShowSignUp();
  void ShowRank();
  void Hide();
  // Null until first shown (or after a test dropped the UI tree).
  SelectDivisionUIImpl* Popup() const { return popup_; }

  void HanderMessage(const MessageRecord*) override {}
  void OnEvent(int) override {}

 private:
  SelectDivisionStage();
  SelectDivisionUIImpl* Ensure();
  void Show(bool forRank);

  SelectDivisionUIImpl* popup_ = nullptr;
};

}  // namespace GamePlay

// Layout class of "Tap/SelectDivision.uilayout".
class SelectDivision : public MYUI::PopupWindow {
 public:
  MYUI::Button* btnRank = nullptr;
  MYUI::Button* btnBack = nullptr;
  MYUI::Button* btnSignUp = nullptr;
  MYUI::ListBoxAdv* lstSort1 = nullptr;
  MYUI::Label* lblTitleL = nullptr;
  MYUI::ListBoxAdv* lstSort2 = nullptr;
  MYUI::Label* lblTitleR = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<SelectDivision>> Bindings();
  static MYUI::Window* Create();
};

class SelectDivisionUIImpl : public SelectDivision {
 public:
  struct Entry {
    int32_t id = 0;
    std::wstring name;
  };
  // Group name -> its divisions in table order; ordered by name.
  using GroupMap = std::map<std::wstring, std::vector<Entry>>;

  static SelectDivisionUIImpl* Create();
  SelectDivisionUIImpl();

  // Both lists from table 6 and the race's division list; no selection.
  void Refresh() override;
  void ShowSignUpButton();
  void ShowRankButton();
  // Shows the group holding `id` with that division chosen; nothing when
  // no group holds it.
  void SelectDivisionById(int32_t id);

  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnClick(MYUI::UIEventArgs* args) override;

  const GroupMap& Groups() const { return groups_; }
  MYUI::Button* SelectedGroup() const { return selectedGroup_; }
  MYUI::Button* SelectedDivision() const { return selectedDivision_; }

 private:
  static void EmptyList(MYUI::ListBoxAdv* list);
  void FillDivisions(const std::wstring& group);
  // The hint over the divisions list, shown while it is empty.
  void ShowDivisionHint();
  void Select(MYUI::Button*& selection, MYUI::Button* button);
  // The first item of `list` whose button reads `text`, chosen.
  void SelectItemByText(MYUI::ListBoxAdv* list, MYUI::Button*& selection, const std::wstring& text);
  void SignUp();
  void ShowRanking();

  GroupMap groups_;
  MYUI::Button* selectedGroup_ = nullptr;
  MYUI::Button* selectedDivision_ = nullptr;
  bool buttonTextsSet_ = false;
};

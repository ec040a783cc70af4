// The mail box screen (stage 43): three tabs, energy presents from friends
// (0), system mails with prizes (1) and friends' messages (2). Each tab is
// a list fed by the answers the stage receives; each tab asks the server
// for its list once per showing. From here the player receives one present
// or all of them, a mail's prizes, and follows a friend message's action.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "net/protocol/shared_structs.h"
#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class ListBoxAdv;
class MultiPicture;
class Panel;
class Picture;
}  // namespace MYUI

struct MailInfo;
namespace GamePlay {
struct MarketActRow;
}
class NewMessageBoxUIImpl;

// Layout class of "Tap/NewMessageBox.uilayout".
class NewMessageBox : public MYUI::PopupWindow {
 public:
  MYUI::Panel* pnlTab2 = nullptr;
  MYUI::Label* lblSelect2 = nullptr;
  MYUI::Label* lblUnSelect2 = nullptr;
  MYUI::Picture* picArrow2 = nullptr;
  MYUI::Picture* picUnSelect2 = nullptr;
  MYUI::Picture* picSelect2 = nullptr;
  MYUI::Panel* pnlTab1 = nullptr;
  MYUI::Button* ButtonSystem = nullptr;
  MYUI::Label* lblSelect1 = nullptr;
  MYUI::Label* lblUnSelect1 = nullptr;
  MYUI::Picture* picArrow1 = nullptr;
  MYUI::Picture* picUnSelect1 = nullptr;
  MYUI::Picture* picSelect1 = nullptr;
  MYUI::Panel* Panel2 = nullptr;
  MYUI::Button* ButtonEnergy = nullptr;
  MYUI::Label* Label5 = nullptr;
  MYUI::Label* Label6 = nullptr;
  MYUI::Picture* Picture1 = nullptr;
  MYUI::Picture* Picture2 = nullptr;
  MYUI::Picture* Picture3 = nullptr;
  MYUI::Panel* PanelFriend = nullptr;
  MYUI::Label* LabelFriendTip = nullptr;
  MYUI::ListBoxAdv* ListBoxAdv2 = nullptr;
  MYUI::Panel* PanelSys = nullptr;
  MYUI::Label* Label4 = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Label* LabelPrizeTip = nullptr;
  MYUI::ListBoxAdv* ListBoxAdv1 = nullptr;
  MYUI::Panel* PanelEngergy = nullptr;
  MYUI::Button* btnReceiveAll = nullptr;
  MYUI::ListBoxAdv* lstbtnReceiveEnergy = nullptr;
  MYUI::Label* lblNoEnergyTips = nullptr;
  MYUI::Picture* PicBG = nullptr;

  // The popup base binds its own parts first; a control the layout lacks
  // is logged and left null.
  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<NewMessageBox>> Bindings();
  // The screen, built from its layout, appended to the UI root, hidden;
  // null when it cannot be made.
  static NewMessageBoxUIImpl* Create();
};

class NewMessageBoxUIImpl : public NewMessageBox {
 public:
  static constexpr int32_t kEnergyTab = 0;
  static constexpr int32_t kSystemTab = 1;
  static constexpr int32_t kFriendTab = 2;
  // The width a row's description and an energy row's name are cut to.
  static constexpr int32_t kDescriptionWidth = 680;
  static constexpr int32_t kNameWidth = 360;

  static NewMessageBoxUIImpl* Create();
  NewMessageBoxUIImpl();

  void Show(int32_t tab);
  void Hide();
  void Update(int32_t elapsedMs) { (void)elapsedMs; }
  void SetBadges(int32_t energyCount, int32_t systemCount);

  void RefreshFriendMessages();

  void AddTableMail(int32_t mailId);
  void AddPrizeMail(const MailInfo& mail);
  void RemoveTableMail(int32_t mailId);
  void RemovePrizeMail(const LongId& key);
  void ClearSystemMails();
  void ShowNoMailTip();

  void AddEnergyRow(const std::string& friendId, const std::string& friendName, int32_t presentCount);
  // The row of the present last received one by one, found again by its
  // friend id: a list rebuilt since then holds none, and nothing goes.
  void RemoveSelectedEnergyRow();
  void RemoveEnergyRow(MYUI::Control* row);
  void SetEnergyEmpty(bool empty);
  void ClearEnergyRows();

  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnClick(MYUI::UIEventArgs* args) override;

  int32_t CurrentTab() const { return currentTab_; }
  int32_t SelectedMailId() const { return selectedMailId_; }
  const std::string& SelectedEnergyFriend() const { return selectedEnergyFriend_; }
  // The energy row of a friend, or null.
  MYUI::Control* FindEnergyRow(const std::string& friendId) const;

  // The prize key a prize mail row keeps, read back; false for a row that
  // keeps none (a table mail's).
  static bool RowPrizeKey(const MYUI::Control* row, LongId* key);

 private:
  void SelectTab(int32_t tab);
  void OpenEnergyTab();
  void OpenSystemTab();
  void ResetSystemTab();
  void OpenFriendTab();
  void FillPrizePanels(MYUI::Control* row, const GamePlay::MarketActRow& mail);
  void AlignPrizePanels(MYUI::Control* row);
  // Writes one prize into panel `number` (1 to 3) of a row; false for a
  // kind no panel shows.
  void FillPanel(MYUI::Control* row, int32_t number, int32_t kind, int32_t id, int32_t count);
  void RemoveSystemRow(MYUI::Control* row);

  int32_t selectedMailId_ = 0;
  int32_t currentTab_ = kSystemTab;
  bool systemFetch_ = true;
  bool friendFetch_ = true;
  bool energyFetch_ = true;
  std::string selectedEnergyFriend_;
};

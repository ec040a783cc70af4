// The message stage's screen: the messages other players left for this
// player, in up to three kind tabs, a page at a time.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "net/protocol/bodies_116_160.h"
#include "screens/kit/screen_kit.h"
#include "ui/label.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class ListBoxAdv;
}  // namespace MYUI

namespace GamePlay {
class MsgBoxStage;
}

// Layout class of "Tap/MsgBox.uilayout".
class MsgBoxUI : public MYUI::FixedWindow {
 public:
  MYUI::Panel* pnlPlayer = nullptr;
  MYUI::Button* btnLevel = nullptr;
  MYUI::Picture* picPlayerProfile = nullptr;
  MYUI::Label* lblPlayerName = nullptr;
  MYUI::Label* Label4 = nullptr;
  MYUI::Label* Label5 = nullptr;
  MYUI::Picture* Picture2 = nullptr;
  MYUI::Picture* Picture1 = nullptr;
  MYUI::Label* Label20 = nullptr;
  MYUI::Picture* Picture30 = nullptr;
  MYUI::ListBoxAdv* InfoListBoxAdv = nullptr;
  MYUI::Button* Button1 = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::Label* Label8 = nullptr;
  MYUI::Label* Label7 = nullptr;
  MYUI::Label* Label6 = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Button* Button8 = nullptr;
  MYUI::Button* Button7 = nullptr;
  MYUI::Button* Button3 = nullptr;
  MYUI::Picture* Picture24 = nullptr;
  MYUI::Picture* Picture21 = nullptr;
  MYUI::Picture* Picture22 = nullptr;
  MYUI::Picture* Picture20 = nullptr;

  void OnLoaded() override;
  static std::span<const ScreenKit::ControlBinding<MsgBoxUI>> Bindings();
  static MYUI::Window* Create();
};

class MsgBoxUIImpl : public MsgBoxUI {
 public:
  static constexpr int32_t kRowHeight = 113;
  static constexpr int32_t kRowsInView = 4;
  // Name and text of a row share this width; the name gives way first.
  static constexpr int32_t kRowTextWidth = 900;
  static constexpr int32_t kMinNameWidth = 100;
  // A scroll this close to the end asks for the next page.
  static constexpr int32_t kMoreMargin = 100;

  static MsgBoxUIImpl* Create();
  MsgBoxUIImpl();

  void SetStage(GamePlay::MsgBoxStage* stage) { stage_ = stage; }
  void Init();
  void SetBadges(int32_t tab0, int32_t tab1, int32_t tab2);
  void SetTabName(int32_t index, const std::string& utf8Name);
  void SelectTab(int32_t index);
  void ClearList();
  void FillList(const std::vector<MsgBoxEntryInfo>& messages, int32_t firstIndex);
  void MarkNew(int32_t count, bool visible);
  void SetHighlightedRow(MYUI::Control* row);

  void OnTouchDown(MYUI::UIEventArgs* args) override;
  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnClick(MYUI::UIEventArgs* args) override;
  void OnScrollY(MYUI::UIEventArgs* args) override;

  // "2026-3-7 09:05": the date unpadded, the time padded, in the game's
  // time zone.
  static std::wstring FormatTime(uint32_t unixSeconds);
  MYUI::Control* HighlightedRow() const { return highlighted_; }
  int32_t LastTapped() const { return lastTapped_; }

 private:
  // The row (list item) that holds `control`, or null.
  MYUI::Control* RowOf(MYUI::Control* control) const;
  void FillRow(MYUI::Control* row, const MsgBoxEntryInfo& message);

  GamePlay::MsgBoxStage* stage_ = nullptr;
  int32_t lastTapped_ = -1;
  std::map<MYUI::Control*, int32_t> rowMessages_;  // a row's "SelectBtn" -> message index
  MYUI::Control* highlighted_ = nullptr;
};

// The weekly summary popup: the three best players of the week with their
// heads, names and values, and the player's own place in three digit
// pictures. Kind 1 is the weekly summary; any other kind is the winner
// reward's use of the same popup, whose values sit in boxes of their own
// and whose closing leads to the reward description.
//
// [SECTION] layout class
// [SECTION] behaviour class
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "ui/control_binding.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class MultiPicture;
class Panel;
class Picture;
}  // namespace MYUI

// [SECTION] layout class

// Layout class of "Tap/WeekRankSum.uilayout".
class WeekRankSum : public MYUI::PopupWindow {
 public:
  MYUI::Label* Label15 = nullptr;
  MYUI::Button* btnOnceMore = nullptr;
  MYUI::Picture* picMask = nullptr;
  MYUI::Panel* Panel1 = nullptr;
  MYUI::Panel* Panel2 = nullptr;
  MYUI::Panel* Panel3 = nullptr;
  MYUI::Picture* Picture2 = nullptr;
  MYUI::Picture* Picture6 = nullptr;
  MYUI::Picture* Picture11 = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Label* Label4 = nullptr;
  MYUI::Label* Label7 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Label* Label5 = nullptr;
  MYUI::Label* Label8 = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::Label* Label6 = nullptr;
  MYUI::Label* Label9 = nullptr;
  MYUI::Panel* Panel5 = nullptr;
  MYUI::Panel* Panel6 = nullptr;
  MYUI::Panel* Panel7 = nullptr;
  MYUI::Label* Label17 = nullptr;
  MYUI::Label* Label16 = nullptr;
  MYUI::Label* Label20 = nullptr;
  MYUI::Label* Label18 = nullptr;
  MYUI::Label* Label19 = nullptr;
  MYUI::Label* Label21 = nullptr;
  MYUI::Picture* Picture13 = nullptr;
  MYUI::Label* Label10 = nullptr;
  MYUI::Label* Label11 = nullptr;
  MYUI::Label* Label12 = nullptr;
  MYUI::Panel* Panel8 = nullptr;
  MYUI::Label* Label22 = nullptr;
  MYUI::Label* Label23 = nullptr;
  MYUI::MultiPicture* MultiPicture14 = nullptr;
  MYUI::MultiPicture* MultiPicture16 = nullptr;
  MYUI::MultiPicture* MultiPicture15 = nullptr;
  MYUI::Label* Label13 = nullptr;
  MYUI::Label* Label14 = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<WeekRankSum>> Bindings();
  static MYUI::Window* Create();
};

// [SECTION] behaviour class

class WeekRankSumImpl : public WeekRankSum {
 public:
  static constexpr int32_t kWeeklyKind = 1;

  static WeekRankSumImpl* Create();
  WeekRankSumImpl();

  // The fixed texts of `kind`; every row and box hidden.
  void SetTexts(int32_t kind);
  // Place `index` (0 to 2; others change nothing); a value of 0 hides it.
  void SetRankEntry(int32_t index, const std::string& openId, const std::string& nickname, int32_t value);
  void SetSelfEntry(int32_t rank, int32_t value);
  void OnTouchUp(MYUI::UIEventArgs* args) override;
  // Hides a shown popup and lets its textures go.
  void Close();

  int32_t Kind() const { return kind_; }
  int32_t OwnRank() const { return ownRank_; }
  std::string storedWeekKey;

 private:
  int32_t ownRank_ = 0;
  int32_t kind_ = kWeeklyKind;
};

// The layout class of the PaPa result screen (stage 37):
// "Tap/PaPaSummarize.uilayout" and its 72 named controls, bound in one
// table. The behaviour class fills and animates them; until the result
// stage is built it only names its sprite set.
#pragma once

#include <cstdint>
#include <span>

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

class PaPaSummarizeUI : public MYUI::FixedWindow {
 public:
  static constexpr const char* kScreen = "PaPaSummarize";
  static constexpr int kControlCount = 72;

  // The behaviour object, loaded with its sprite sets, added to the UI
  // root and hidden.
  static MYUI::Window* Create();
  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<PaPaSummarizeUI>> Bindings();

  MYUI::Picture* RankUpSfx = nullptr;
  MYUI::Picture* RankRise = nullptr;
  MYUI::MultiPicture* picIcon = nullptr;
  MYUI::Button* btnExp = nullptr;
  MYUI::Button* btnLevel = nullptr;
  MYUI::Picture* PictureShareSfx = nullptr;
  MYUI::Picture* Picture32 = nullptr;
  MYUI::Picture* Picture33 = nullptr;
  MYUI::Picture* Picture31 = nullptr;
  MYUI::Picture* Picture27 = nullptr;
  MYUI::Picture* Picture26 = nullptr;
  MYUI::Picture* Picture25 = nullptr;
  MYUI::Picture* Picture24 = nullptr;
  MYUI::Picture* Picture23 = nullptr;
  MYUI::Picture* Picture20 = nullptr;
  MYUI::Picture* Picture19 = nullptr;
  MYUI::Picture* Picture12 = nullptr;
  MYUI::Picture* Picture7 = nullptr;
  MYUI::Picture* Picture4 = nullptr;
  MYUI::Picture* Picture3 = nullptr;
  MYUI::Picture* Picture34 = nullptr;
  MYUI::Label* Label14 = nullptr;
  MYUI::Label* Label10 = nullptr;
  MYUI::Label* Label12 = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Button* Button3 = nullptr;
  MYUI::Picture* PaPaStar1Add = nullptr;
  MYUI::Picture* PaPaStar1 = nullptr;
  MYUI::Picture* PaPaStar3Add = nullptr;
  MYUI::Picture* PaPaStar3 = nullptr;
  MYUI::Picture* PaPaStar2Add = nullptr;
  MYUI::Picture* PaPaStar2 = nullptr;
  MYUI::Picture* PaPaStar5Add = nullptr;
  MYUI::Picture* PaPaStar5 = nullptr;
  MYUI::Picture* PaPaStar4Add = nullptr;
  MYUI::Picture* PaPaStar4 = nullptr;
  MYUI::Picture* Picture6 = nullptr;
  MYUI::Picture* Picture79 = nullptr;
  MYUI::Picture* Picture78 = nullptr;
  MYUI::Picture* Picture77 = nullptr;
  MYUI::Picture* Picture43 = nullptr;
  MYUI::Picture* Picture82 = nullptr;
  MYUI::Picture* Picture81 = nullptr;
  MYUI::Picture* Picture80 = nullptr;
  MYUI::Label* Label13 = nullptr;
  MYUI::Label* PaPaComboTxt = nullptr;
  MYUI::Label* PaPaLuckyTxt = nullptr;
  MYUI::Label* PaPaPerfectTxt = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::Label* Label4 = nullptr;
  MYUI::Label* Label5 = nullptr;
  MYUI::Label* Label6 = nullptr;
  MYUI::Label* Label9 = nullptr;
  MYUI::Picture* Picture1 = nullptr;
  MYUI::Picture* Picture5 = nullptr;
  MYUI::Label* Label15 = nullptr;
  MYUI::Label* Label8 = nullptr;
  MYUI::Label* Label11 = nullptr;
  MYUI::Label* Label16 = nullptr;
  MYUI::Button* Button1 = nullptr;
  MYUI::Button* btnOnceMore = nullptr;
  MYUI::Picture* picEnergyIcon = nullptr;
  MYUI::Button* Button2 = nullptr;
  MYUI::Label* Label7 = nullptr;
  MYUI::Panel* Panel1 = nullptr;
  MYUI::Picture* Picture22 = nullptr;
  MYUI::Panel* PanelRoleTip = nullptr;
  MYUI::ListBoxAdv* ListBoxAdvProperty = nullptr;
  MYUI::Picture* Picture29 = nullptr;
  MYUI::Panel* Panel2 = nullptr;
  MYUI::Picture* picBGEffect = nullptr;
};

class PaPaSummarizeUIImpl : public PaPaSummarizeUI {
 public:
  // The UI sprite roots set, the object made.
  static PaPaSummarizeUIImpl* Create();
  PaPaSummarizeUIImpl();
};

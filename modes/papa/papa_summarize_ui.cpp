#include "modes/papa/papa_summarize_ui.h"

#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

#define LB_BIND(name) LB_BIND_CONTROL(PaPaSummarizeUI, name)
const MYUI::ControlBinding<PaPaSummarizeUI> kBindings[] = {
    LB_BIND(RankUpSfx),      LB_BIND(RankRise),       LB_BIND(picIcon),      LB_BIND(btnExp),
    LB_BIND(btnLevel),       LB_BIND(PictureShareSfx), LB_BIND(Picture32),   LB_BIND(Picture33),
    LB_BIND(Picture31),      LB_BIND(Picture27),      LB_BIND(Picture26),    LB_BIND(Picture25),
    LB_BIND(Picture24),      LB_BIND(Picture23),      LB_BIND(Picture20),    LB_BIND(Picture19),
    LB_BIND(Picture12),      LB_BIND(Picture7),       LB_BIND(Picture4),     LB_BIND(Picture3),
    LB_BIND(Picture34),      LB_BIND(Label14),        LB_BIND(Label10),      LB_BIND(Label12),
    LB_BIND(Label1),         LB_BIND(Label2),         LB_BIND(Button3),      LB_BIND(PaPaStar1Add),
    LB_BIND(PaPaStar1),      LB_BIND(PaPaStar3Add),   LB_BIND(PaPaStar3),    LB_BIND(PaPaStar2Add),
    LB_BIND(PaPaStar2),      LB_BIND(PaPaStar5Add),   LB_BIND(PaPaStar5),    LB_BIND(PaPaStar4Add),
    LB_BIND(PaPaStar4),      LB_BIND(Picture6),       LB_BIND(Picture79),    LB_BIND(Picture78),
    LB_BIND(Picture77),      LB_BIND(Picture43),      LB_BIND(Picture82),    LB_BIND(Picture81),
    LB_BIND(Picture80),      LB_BIND(Label13),        LB_BIND(PaPaComboTxt), LB_BIND(PaPaLuckyTxt),
    LB_BIND(PaPaPerfectTxt), LB_BIND(Label3),         LB_BIND(Label4),       LB_BIND(Label5),
    LB_BIND(Label6),         LB_BIND(Label9),         LB_BIND(Picture1),     LB_BIND(Picture5),
    LB_BIND(Label15),        LB_BIND(Label8),         LB_BIND(Label11),      LB_BIND(Label16),
    LB_BIND(Button1),        LB_BIND(btnOnceMore),    LB_BIND(picEnergyIcon), LB_BIND(Button2),
    LB_BIND(Label7),         LB_BIND(Panel1),         LB_BIND(Picture22),    LB_BIND(PanelRoleTip),
    LB_BIND(ListBoxAdvProperty), LB_BIND(Picture29),  LB_BIND(Panel2),       LB_BIND(picBGEffect),
};
#undef LB_BIND
static_assert(std::size(kBindings) == PaPaSummarizeUI::kControlCount);

}  // namespace

void PaPaSummarizeUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, kBindings);
}

std::span<const MYUI::ControlBinding<PaPaSummarizeUI>> PaPaSummarizeUI::Bindings() { return kBindings; }

MYUI::Window* PaPaSummarizeUI::Create() { return ScreenKit::CreateScreen<PaPaSummarizeUIImpl>(kScreen); }

PaPaSummarizeUIImpl* PaPaSummarizeUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new PaPaSummarizeUIImpl();
}

PaPaSummarizeUIImpl::PaPaSummarizeUIImpl() { AddSpriteSet("Summarize"); }

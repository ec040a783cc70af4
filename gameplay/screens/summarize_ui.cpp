#include "gameplay/screens/summarize_ui.h"

#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

// In the order of declaration; the binding does not depend on it.
const MYUI::ControlBinding<SummarizeUI> kBindings[] = {
    LB_BIND_CONTROL(SummarizeUI, ModeLogo), LB_BIND_CONTROL(SummarizeUI, btnExp),
    LB_BIND_CONTROL(SummarizeUI, lblExp), LB_BIND_CONTROL(SummarizeUI, btnLevel),
    LB_BIND_CONTROL(SummarizeUI, PictureShareSfx), LB_BIND_CONTROL(SummarizeUI, Picture32),
    LB_BIND_CONTROL(SummarizeUI, Picture33), LB_BIND_CONTROL(SummarizeUI, Picture31),
    LB_BIND_CONTROL(SummarizeUI, Picture27), LB_BIND_CONTROL(SummarizeUI, Picture26),
    LB_BIND_CONTROL(SummarizeUI, Picture25), LB_BIND_CONTROL(SummarizeUI, Picture24),
    LB_BIND_CONTROL(SummarizeUI, Picture23), LB_BIND_CONTROL(SummarizeUI, Picture20),
    LB_BIND_CONTROL(SummarizeUI, Picture19), LB_BIND_CONTROL(SummarizeUI, Picture12),
    LB_BIND_CONTROL(SummarizeUI, Picture7), LB_BIND_CONTROL(SummarizeUI, Picture4),
    LB_BIND_CONTROL(SummarizeUI, Picture3), LB_BIND_CONTROL(SummarizeUI, Picture34),
    LB_BIND_CONTROL(SummarizeUI, Label14), LB_BIND_CONTROL(SummarizeUI, Label13),
    LB_BIND_CONTROL(SummarizeUI, Label10), LB_BIND_CONTROL(SummarizeUI, Label12),
    LB_BIND_CONTROL(SummarizeUI, Label1), LB_BIND_CONTROL(SummarizeUI, Label2),
    LB_BIND_CONTROL(SummarizeUI, Button3), LB_BIND_CONTROL(SummarizeUI, Label3),
    LB_BIND_CONTROL(SummarizeUI, Label4), LB_BIND_CONTROL(SummarizeUI, Label5),
    LB_BIND_CONTROL(SummarizeUI, Label6), LB_BIND_CONTROL(SummarizeUI, Label9),
    LB_BIND_CONTROL(SummarizeUI, Picture1), LB_BIND_CONTROL(SummarizeUI, Picture5),
    LB_BIND_CONTROL(SummarizeUI, Picture6), LB_BIND_CONTROL(SummarizeUI, Label15),
    LB_BIND_CONTROL(SummarizeUI, Label8), LB_BIND_CONTROL(SummarizeUI, Label11),
    LB_BIND_CONTROL(SummarizeUI, Label16), LB_BIND_CONTROL(SummarizeUI, Button1),
    LB_BIND_CONTROL(SummarizeUI, btnOnceMore), LB_BIND_CONTROL(SummarizeUI, picEnergyIcon),
    LB_BIND_CONTROL(SummarizeUI, Button2), LB_BIND_CONTROL(SummarizeUI, Label7),
    LB_BIND_CONTROL(SummarizeUI, Panel1), LB_BIND_CONTROL(SummarizeUI, Picture22),
    LB_BIND_CONTROL(SummarizeUI, PanelRoleTip), LB_BIND_CONTROL(SummarizeUI, ListBoxAdvProperty),
    LB_BIND_CONTROL(SummarizeUI, PictureRole), LB_BIND_CONTROL(SummarizeUI, Panel2),
    LB_BIND_CONTROL(SummarizeUI, picBGEffect),
};
static_assert(std::size(kBindings) == SummarizeUI::kControlCount);

}  // namespace

void SummarizeUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, kBindings);
}

std::span<const MYUI::ControlBinding<SummarizeUI>> SummarizeUI::Bindings() { return kBindings; }

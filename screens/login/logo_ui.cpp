/*
 * Binds the logo layout's two pictures to fields and builds the screen. LogoUI::Create asks
 * ScreenKit for a LogoUIImpl, whose constructor adds the "Logo" sprite set; OnLoaded then fills
 * the picture pointers from the table.
 */
#include "screens/login/logo_ui.h"

namespace {
const ScreenKit::ControlBinding<LogoUI> kBindings[] = {
    ScreenKit::Bind<&LogoUI::Picture2>("Picture2"),
    ScreenKit::Bind<&LogoUI::Picture1>("Picture1"),
};
}  // namespace

void LogoUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  ScreenKit::BindControls(*this, Bindings());
}

std::span<const ScreenKit::ControlBinding<LogoUI>> LogoUI::Bindings() { return kBindings; }

MYUI::Window* LogoUI::Create() { return ScreenKit::CreateScreen<LogoUIImpl>("Logo"); }

LogoUIImpl* LogoUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new LogoUIImpl();
}

// Made visible here; the create steps hide it again.
LogoUIImpl::LogoUIImpl() {
  AddSpriteSet("Logo");
  SetVisible(true);
}

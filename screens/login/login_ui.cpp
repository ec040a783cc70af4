/*
 * Drives the controls of the login screen for the login stage. The stage calls Reset on entry,
 * Tick on each update and the two intro steps at their times, while touches come in through
 * OnTouchUp. Whether the buttons or the waiting text show is not stored here but derived on each
 * Tick from gGame->loadingShownTime. The platform buttons follow two further inputs, the installed
 * app and the front login control, which RefreshLoginButtons reads again whenever it is called.
 */
#include "screens/login/login_ui.h"

#include "app/game.h"
#include "app/shell_bridge.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/text_format.h"
#include "ui/button.h"
#include "ui/text_util.h"

namespace {

using ScreenKit::Bind;
using namespace GamePlay;

// Ties the control names in the layout to the members; OnLoaded hands the table to BindControls. A
// renamed layout control needs its string changed here. PanelNatter and the Palaver controls go
// with the same platform, kPlatformPalaver.
const ScreenKit::ControlBinding<LoginUI> kBindings[] = {
    Bind<&LoginUI::pnlLoginButton>("pnlLoginButton"),
    Bind<&LoginUI::PanelGuest>("PanelGuest"),
    Bind<&LoginUI::BtnGuestMask>("BtnGuestMask"),
    Bind<&LoginUI::PictureGuest>("PictureGuest"),
    Bind<&LoginUI::PanelLumo>("PanelLumo"),
    Bind<&LoginUI::PicLumoIconGray>("PicLumoIconGray"),
    Bind<&LoginUI::PicLumoButtonHighlight>("PicLumoButtonHighlight"),
    Bind<&LoginUI::PicLumoText>("PicLumoText"),
    Bind<&LoginUI::PicLumoIcon>("PicLumoIcon"),
    Bind<&LoginUI::BtnLumoLogin>("BtnLumoLogin"),
    Bind<&LoginUI::BtnLumoLoginMask>("BtnLumoLoginMask"),
    Bind<&LoginUI::PanelNatter>("PanelNatter"),
    Bind<&LoginUI::PicPalaverIconGray>("PicPalaverIconGray"),
    Bind<&LoginUI::PicPalaverButtonHighlight>("PicPalaverButtonHighlight"),
    Bind<&LoginUI::PicPalaverText>("PicPalaverText"),
    Bind<&LoginUI::PicPalaverIcon>("PicPalaverIcon"),
    Bind<&LoginUI::BtnPalaverLogin>("BtnPalaverLogin"),
    Bind<&LoginUI::BtnPalaverLoginMask>("BtnPalaverLoginMask"),
    Bind<&LoginUI::Label4>("Label4"),
    Bind<&LoginUI::LabelCopyRight>("LabelCopyRight"),
    Bind<&LoginUI::Label2>("Label2"),
    Bind<&LoginUI::ButtonRace>("ButtonRace"),
    Bind<&LoginUI::Button38>("Button38"),
    Bind<&LoginUI::Button39>("Button39"),
    Bind<&LoginUI::Picture39>("Picture39"),
    Bind<&LoginUI::Picture311>("Picture311"),
    Bind<&LoginUI::Picture38>("Picture38"),
    Bind<&LoginUI::Picture310>("Picture310"),
    Bind<&LoginUI::Picture37>("Picture37"),
    Bind<&LoginUI::Picture1>("Picture1"),
    Bind<&LoginUI::Picture3>("Picture3"),
    Bind<&LoginUI::Picture2>("Picture2"),
};

constexpr int32_t kFrontLoginTipAlert = 30;
// Values of GameConfig's LoginTag that decide what ButtonRace does: 1 changes to the music race
// stage, 2 opens the configured page. With other values the button does nothing.
constexpr int32_t kLoginTagRace = 1, kLoginTagPage = 2;

// The number of the refused login answer shown in the version text.
int32_t gLoginAnswerNumber = 0;

// Used for pictures and button faces that are there to be looked at; the logins start from the
// separate mask buttons that OnTouchUp compares with.
void NoPresses(MYUI::Control* c) {
  if (c) c->SetCanPress(false);
}
// Without a game object this counts as no login running, so the buttons show.
bool LoadingShown() { return gGame && gGame->loadingShownTime != 0; }

void PlayLoop(MYUI::Control* c) {
  if (c == nullptr) return;
  c->SetVisible(true);
  c->SetLoopAnimPlaying(true);
}

}  // namespace

// [SECTION] LoginUI

void LoginUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  ScreenKit::BindControls(*this, Bindings());
}

std::span<const ScreenKit::ControlBinding<LoginUI>> LoginUI::Bindings() { return kBindings; }

MYUI::Window* LoginUI::Create() { return ScreenKit::CreateScreen<LoginUIImpl>("Login"); }

LoginUIImpl* LoginUIImpl::Create() {
  // Comes before the construction because the constructor already adds sprite sets by name.
  ScreenKit::SetUiSpriteRoots();
  return new LoginUIImpl();
}

LoginUIImpl::LoginUIImpl() {
  AddSpriteSet("Login_1");
  AddSpriteSet("Login_2");
}

// [SECTION] Entry state and tick

void LoginUIImpl::Reset() {
  if (Picture1) {
    Picture1->SetVisible(false);
    Picture1->SetLoopAnimOption(1);
    ScreenKit::SetShown(Picture3, false);
    NoPresses(Picture1);
    NoPresses(Picture3);
  }
  if (Picture2) {
    Picture2->SetVisible(false);
    NoPresses(Picture2);
  }
  // Calls that may stamp lastStep_ come before ResetTimers further down, so the entry ends with
  // the timers at zero.
  ShowLoginButtons(!LoadingShown());
  AnimateWaitingText(1);
  SetEventPanelState(kAfterEntry);
  if (Label4) {
    if (Label4->TextAlign != 3) {
      Label4->TextAlign = 3;
      Label4->Invalidate();
    }
    Label4->SetText(GameConfig::GetInstance()->GetTableTextW(TextId::kConnecting));
    Label4->SetVisible(false);
  }
  // The button panel and Label4 are now both hidden. ShowLoginButtons takes that as a mismatch for
  // either value of show, so the next Tick brings up whichever of the two fits.
  ScreenKit::SetShown(pnlLoginButton, false);
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{PicLumoText, PicPalaverText, PicLumoIcon, PicPalaverIcon,
                                                                PicLumoButtonHighlight, PicPalaverButtonHighlight,
                                                                BtnLumoLogin, BtnPalaverLogin})
    NoPresses(c);
  ResetTimers();
  // The panels are placed by whether the second platform's app is installed, since its panel is
  // left out otherwise.
  LayoutPlatformPanels(IsPlatformInstalled(kPlatformPalaver));
  RefreshLoginButtons();
  CloseOpenPopups();
}

void LoginUIImpl::Tick() {
  ShowLoginButtons(!LoadingShown());
  AnimateWaitingText(1);
}

void LoginUIImpl::ShowLoginButtons(bool show) {
  // Returning early when nothing changes is more than a saving: Tick calls this on each update,
  // and stamping lastStep_ every time would keep the waiting text from ever reaching its next
  // step.
  if (pnlLoginButton && Label4 && pnlLoginButton->Visible == show && Label4->Visible == !show) return;
  ScreenKit::SetShown(pnlLoginButton, show);
  ScreenKit::SetShown(Label4, !show);
  // Starts the interval at the moment the waiting text appears, so the first text stays for a full
  // kWaitingStepMs.
  if (!show) lastStep_ = GetTimeMs();
}

void LoginUIImpl::AnimateWaitingText(int32_t mode) {
  if (mode != 1) {
    ResetTimers();
    return;
  }
  const uint32_t now = GetTimeMs();
  // The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFF00 to
  // 0x00000300 it gives 0x400, which is 1024, and the step is due.
  if (now - lastStep_ < static_cast<uint32_t>(kWaitingStepMs)) return;
  // Runs 0, 1, 2 and back to 0, and the index is added to kLoggingIn below, so the three texts
  // must have consecutive ids. As it advances before it is used, the first text set after
  // ResetTimers is the one for index 1.
  waitingIndex_ = (waitingIndex_ + 1) % 3;
  lastStep_ = now;
  if (Label4) Label4->SetText(GameConfig::GetInstance()->GetTableTextW(TextId::kLoggingIn + waitingIndex_));
}

// A lastStep_ of 0 makes the next step due at once when the clock already reads kWaitingStepMs or
// more, unless ShowLoginButtons stamps it first.
void LoginUIImpl::ResetTimers() {
  waitingIndex_ = 0;
  lastStep_ = 0;
}

// [SECTION] Intro

void LoginUIImpl::StartIntro() {
  // Picture1 belongs to the second phase, so it is hidden here and Picture2 loops alone until
  // SwitchIntro.
  if (Picture1 == nullptr) return;
  Picture1->SetVisible(false);
  PlayLoop(Picture2);
}

void LoginUIImpl::SwitchIntro() {
  ScreenKit::SetShown(Picture2, false);
  PlayLoop(Picture1);
  PlayLoop(Picture3);
}

// [SECTION] Platform panels and locks

void LoginUIImpl::LayoutPlatformPanels(bool secondInstalled) {
  // With the second platform the three panels fit at fixed positions. Without it, the guest and
  // Lumo panels are each centred in one half of pnlLoginButton.
  ScreenKit::SetShown(PanelNatter, secondInstalled);
  if (secondInstalled) {
    ScreenKit::SetControlX(PanelLumo, kLumoPanelX);
    ScreenKit::SetControlX(PanelGuest, kGuestPanelX);
    return;
  }
  if (pnlLoginButton == nullptr) return;
  // For a panel 900 wide, half is 450; a guest panel of 250 goes to (450 - 250) / 2 = 100 and a
  // Lumo panel of 250 to 450 + 100 = 550.
  const int32_t half = pnlLoginButton->CurrentSize.width / 2;
  if (PanelGuest) ScreenKit::SetControlX(PanelGuest, (half - PanelGuest->CurrentSize.width) / 2);
  if (PanelLumo) ScreenKit::SetControlX(PanelLumo, half + (half - PanelLumo->CurrentSize.width) / 2);
}

// Reads the installed app and the locks anew, places the panels, switches each platform between
// its open and locked look, and may end with an alert that tells how long a lock still lasts.
void LoginUIImpl::RefreshLoginButtons() {
  GameConfig* config = GameConfig::GetInstance();
  const bool installed = IsPlatformInstalled(kPlatformPalaver);
  const bool allowedLumo = config->CheckFrontLoginControl(kPlatformLumo);
  const bool allowedNatter = config->CheckFrontLoginControl(kPlatformPalaver);
  const bool tip = config->IsFrontLoginControlTipEnabled();
  LayoutPlatformPanels(installed);
  const int32_t remainingLumo = config->GetFrontLoginRemaining(kPlatformLumo);
  const int32_t remainingNatter = config->GetFrontLoginRemaining(kPlatformPalaver);
  // Sets one platform's controls together: when locked, the gray icon replaces the coloured one
  // and the mask is hidden. The mask is the control whose touch starts the login, so hiding it
  // matters more than disabling the face.
  auto apply = [](bool allowed, MYUI::Control* face, MYUI::Control* highlight, MYUI::Control* icon,
                  MYUI::Control* gray, MYUI::Control* mask) {
    if (face) face->SetEnabled(allowed);
    if (highlight) highlight->SetEnabled(allowed);
    ScreenKit::SetShown(icon, allowed);
    ScreenKit::SetShown(gray, !allowed);
    ScreenKit::SetShown(mask, allowed);
  };
  apply(allowedLumo, BtnLumoLogin, PicLumoButtonHighlight, PicLumoIcon, PicLumoIconGray, BtnLumoLoginMask);
  if (installed)
    apply(allowedNatter, BtnPalaverLogin, PicPalaverButtonHighlight, PicPalaverIcon, PicPalaverIconGray,
          BtnPalaverLoginMask);
  // The buttons are already up to date at this point; the setting governs the alert alone.
  if (!tip) return;
  // Texts from a downloaded table: filled, never used as formats.
  std::string text;
  // Picks one text for the case at hand. The text for two locks needs both remaining times above
  // 0: with 120 left for one and 0 for the other, text stays empty and no alert appears.
  if (!allowedLumo && !allowedNatter) {
    if (remainingLumo > 0 && remainingNatter > 0)
      text = lb::FormatText(config->GetTableText(TextId::kLoginLockedBoth),
                            {config->FormatFrontLoginTip(remainingLumo), config->FormatFrontLoginTip(remainingNatter)});
  } else if (!allowedLumo) {
    if (remainingLumo > 0)
      text =
          lb::FormatText(config->GetTableText(TextId::kLoginLockedLumo), {config->FormatFrontLoginTip(remainingLumo)});
  } else if (!allowedNatter) {
    if (remainingNatter > 0)
      text = lb::FormatText(config->GetTableText(TextId::kLoginLockedNatter),
                            {config->FormatFrontLoginTip(remainingNatter)});
  }
  if (!text.empty()) ShowAlertWithId(kFrontLoginTipAlert, "", text, config->GetTableText(TextId::kLoginLockedOk));
}

// [SECTION] Touches

void LoginUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  // Finds the touched control by comparing pointers; a touch without a sender is ignored.
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr) return;
  // The tutorial pages come first.
  if (!GameConfig::GetInstance()->IsNoviceDone()) return;
  if (s == BtnPalaverLoginMask) {
    LoginNatter();
  } else if (s == BtnLumoLoginMask) {
    LoginLumo();
  } else if (s == BtnGuestMask) {
    LoginGuest();
  } else if (s == ButtonRace) {
    MessageManager* manager = MessageManager::GetInstance();
    // The event button works only while the player is logged in.
    if (!manager->m_bLoggedIn.load()) return;
    GameConfig* config = GameConfig::GetInstance();
    if (config->info.LoginTag == kLoginTagRace && gGame) gGame->ChangeStage(StageId::kMusicRace);
    else if (config->info.LoginTag == kLoginTagPage) OpenSdkUrl(config->info.LoingTagUrl.c_str());
  } else if (s == Button38) {
    // Button38 is visible while the panel is collapsed and opens it; Button39 is visible while it
    // is open and closes it.
    SetEventPanelState(kExpanded);
  } else if (s == Button39) {
    SetEventPanelState(kCollapsed);
  }
}

// [SECTION] Version, banner and event panel

std::string LoginUIImpl::VersionText() const {
  GameConfig* config = GameConfig::GetInstance();
  // With path number 3, server index 1, no answer number yet and version 1.2.0 this gives
  // "(3-1-0-1.2.0)".
  return lb::FormatText("(%d-%d-%d-%s)", {config->GetVersionPathNumber(), config->GetServerIndex(),
                                          gLoginAnswerNumber, config->GetVersion()});
}

// Fills the texts that Reset leaves alone. The answer number is kept outside the window, so a
// window created later shows the last one again.
void LoginUIImpl::ShowVersion() {
  if (Label2) Label2->SetTextA(VersionText());
  if (LabelCopyRight) LabelCopyRight->SetText(Utf8ToWString(GameConfig::GetInstance()->GetCopyright()));
  ScreenKit::SetShown(PanelGuest, true);
}

void LoginUIImpl::SetVersionText(int32_t first, int32_t second) {
  (void)first;
  // Stored before the label is filled, because VersionText reads it from there.
  gLoginAnswerNumber = second;
  if (Label2) Label2->SetTextA(VersionText());
}

void LoginUIImpl::ShowBanner(const std::string& fileName) {
  const std::string path = GetCachesResPath() + fileName;
  // A missing file or missing picture control leaves the panel as it is.
  if (!lb::IsRegularFile(path) || Picture37 == nullptr) return;
  // The banner is a picture of its own size; a file that is no picture
  // leaves the panel without it.
  const MYUI::ImageRef banner = MYUI::ImageRef::FromPicture(path);
  if (banner.IsEmpty()) {
    LB_LOG("LoginUIImpl::ShowBanner: %s is not a picture", fileName.c_str());
    return;
  }
  // Redraws only when the frame differs, so showing the same banner again costs nothing but the
  // visibility call.
  if (banner.frame != Picture37->BackImageA.frame) {
    Picture37->BackImageA = banner;
    Picture37->Invalidate();
  }
  Picture37->SetVisible(true);
}

// Switches two opposite groups of controls: one for the open panel, with ButtonRace and the
// closing button, and one for the collapsed panel, with the opening button. kAfterEntry counts as
// open except for the banner.
void LoginUIImpl::SetEventPanelState(EventPanelState state) {
  const bool expanded = state != kCollapsed;
  // After entry the banner stays as the layout or the download left it.
  if (state != kAfterEntry) ScreenKit::SetShown(Picture37, expanded);
  ScreenKit::SetShown(ButtonRace, expanded);
  ScreenKit::SetShown(Button38, !expanded);
  ScreenKit::SetShown(Button39, expanded);
  ScreenKit::SetShown(Picture38, expanded);
  ScreenKit::SetShown(Picture39, !expanded);
  ScreenKit::SetShown(Picture310, expanded);
  ScreenKit::SetShown(Picture311, !expanded);
}

// Hides both groups and the banner, so neither an opening nor a closing button remains. A later
// SetEventPanelState would bring parts back, so this comes after Reset.
void LoginUIImpl::HideEventPanel() {
  for (MYUI::Control* c : std::initializer_list<MYUI::Control*>{ButtonRace, Button38, Button39, Picture37, Picture38,
                                                                Picture39, Picture310, Picture311})
    ScreenKit::SetShown(c, false);
}

// These handlers do not look at the file name. The stage's banner download does not come here: it
// names the stage as its listener, and the stage passes the file on to ShowBanner.
void LoginUIImpl::OnFinish(const std::string&) { HideLoading(); }
void LoginUIImpl::OnError(const std::string&) { HideLoading(); }
void LoginUIImpl::OnFileError(const std::string&) { HideLoading(); }

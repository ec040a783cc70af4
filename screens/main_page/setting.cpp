/*
 * Shows the player's switches and turns touches on them into changes of GameConfig, which holds
 * the values; the window itself keeps no copy. Show loads the sprites, redraws each switch from
 * the configuration and fills the fixed texts the first time. OnTouchUp finds the touched control
 * by its pointer and either flips a value, opens a web page, starts a tutorial, shows the
 * downloads or logs out. Close hides the window and releases what Show loaded, so the two belong
 * together.
 */
#include "screens/main_page/setting.h"

#include "app/action_router.h"
#include "app/game.h"
#include "app/shell_bridge.h"
#include "core/login_platform.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "platform/log.h"
#include "platform/text_format.h"
#include "screenbase/song_download.h"
#include "ui/button.h"

namespace {

using ScreenKit::Bind;
using namespace GamePlay;

// Pairs each member with the name of its control in the layout. The strings must match the layout
// exactly, odd spellings such as LabelPriacy included.
const ScreenKit::ControlBinding<Setting> kBindings[] = {
    Bind<&Setting::LabelVersion>("LabelVersion"),
    Bind<&Setting::BtnPaPa>("BtnPaPa"),
    Bind<&Setting::ButtonNormal>("ButtonNormal"),
    Bind<&Setting::LabelService>("LabelService"),
    Bind<&Setting::LabelPriacy>("LabelPriacy"),
    Bind<&Setting::LabelContract>("LabelContract"),
    Bind<&Setting::MultiPictureUseRole>("MultiPictureUseRole"),
    Bind<&Setting::LabelUseRole>("LabelUseRole"),
    Bind<&Setting::MultiPictureNote>("MultiPictureNote"),
    Bind<&Setting::LabelNote>("LabelNote"),
    Bind<&Setting::LabelLogout>("LabelLogout"),
    Bind<&Setting::LabelDownload>("LabelDownload"),
    Bind<&Setting::ButtonLogout>("ButtonLogout"),
    Bind<&Setting::ButtonDown>("ButtonDown"),
    Bind<&Setting::MultiPicRotate>("MultiPicRotate"),
    Bind<&Setting::LabelShake>("LabelShake"),
    Bind<&Setting::LabelMusic>("LabelMusic"),
    Bind<&Setting::MultiPicShake>("MultiPicShake"),
    Bind<&Setting::MultiPicMusic>("MultiPicMusic"),
    Bind<&Setting::LabelRotate>("LabelRotate"),
    Bind<&Setting::lblTitle>("lblTitle"),
    Bind<&Setting::BtnBack>("BtnBack"),
    Bind<&Setting::LabelBack>("LabelBack"),
};

constexpr int kOpenUrlAction = 1, kTutorialAction = 11, kPaPaTutorialAction = 12;
constexpr const char* kContractPath = "/contract.shtml";
constexpr const char* kPrivacyPath = "/en-us/zc/privacypolicy.shtml";
constexpr const char* kTermsPath = "/en-us/zc/termsofservice.shtml";

// State 0 shows "on", 1 "off".
void SetSwitch(MYUI::MultiPicture* p, bool on) {
  if (p) p->SetState(on ? 0 : 1);
}

void OpenPage(const char* path) {
  const std::string address = GameConfig::WebAddress(GameConfig::GetInstance()->GetWebPageHost(), path);
  // An empty result means the configured host was not accepted, so the action is not started and
  // only the log tells why.
  if (address.empty()) {
    LB_LOG("SettingImpl: no page host (WebPageHost) that is http or https for %s", path);
    return;
  }
  ActionRouter::GetInstance()->DoAction(kOpenUrlAction, address);
}

}  // namespace

void Setting::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  ScreenKit::BindControls(*this, Bindings());
}

std::span<const ScreenKit::ControlBinding<Setting>> Setting::Bindings() { return kBindings; }

MYUI::Window* Setting::Create() { return ScreenKit::CreateScreen<SettingImpl>("Setting"); }

SettingImpl* SettingImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new SettingImpl();
}

// Only names the sprite set; Show loads it and Close releases it, so a hidden screen need not hold
// its textures.
SettingImpl::SettingImpl() { AddSpriteSet("Setting"); }

void SettingImpl::Show() {
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
  BringToFront();
  GameConfig* config = GameConfig::GetInstance();
  // The switches are read again at each showing, because the values live in the configuration and
  // may have changed since the last one.
  SetSwitch(MultiPicRotate, config->IsCanAppRotate());
  SetSwitch(MultiPicMusic, config->IsPlayMusic());
  SetSwitch(MultiPicShake, config->IsShake());
  SetSwitch(MultiPictureNote, config->IsUseDefaultNote());
  SetSwitch(MultiPictureUseRole, config->GetServerSkillSwitch());
  // These texts do not depend on the login, so they are set once in the life of the window. The
  // login platform's text below is set at every showing.
  if (!textsSet_) {
    textsSet_ = true;
    FillTexts();
  }
  int32_t text = 0;
  switch (GetLoginPlatform()) {
    case kPlatformLumo:
      text = TextId::kLoggedInLumo;
      break;
    case kPlatformPalaver:
      text = TextId::kLoggedInNatter;
      break;
    case kPlatformGuest:
      text = TextId::kPlayingAsGuest;
      break;
    default: break;
  }
  // For a platform outside the three cases text stays 0 and the label is emptied, so the text of
  // an earlier login does not remain.
  if (LabelLogout) LabelLogout->SetText(text ? config->GetTableTextW(text) : std::wstring());
}

void SettingImpl::FillTexts() {
  GameConfig* config = GameConfig::GetInstance();
  const std::pair<MYUI::Label*, int32_t> texts[] = {
      {BtnPaPa, TextId::kPaPaTutorial},        {ButtonNormal, TextId::kKeyModeTutorial},
      {LabelService, TextId::kTermsOfService}, {LabelPriacy, TextId::kPrivacyPolicy},
      {LabelContract, TextId::kUserAgreement}, {LabelUseRole, TextId::kUseRoleSkills},
      {LabelNote, TextId::kDefaultNotes},      {LabelDownload, TextId::kSongDownloads},
      {ButtonLogout, TextId::kLogOut},         {ButtonDown, TextId::kOpen},
      {LabelShake, TextId::kVibration},        {LabelMusic, TextId::kMusic},
      {LabelRotate, TextId::kTurnWithDevice},  {lblTitle, TextId::kSettingsTitle},
      {LabelBack, TextId::kSettingsBack}};
  // Buttons share the table with labels because their pointers convert to Label. A control that is
  // null is skipped.
  for (const auto& [label, id] : texts)
    if (label) label->SetText(config->GetTableTextW(id));
  if (LabelVersion) {
    // Kept from the first showing: a later login does not change it.
    const int32_t first = gGame ? gGame->versionTextNumbers[0] : 0;
    const int32_t second = gGame ? gGame->versionTextNumbers[1] : 0;
    // The four numbers are the version path number, the server index and the game's two version
    // text numbers. With path number 3, server index 1 and no game object, the text ends in
    // (3-1-0-0).
    LabelVersion->SetText(lb::FormatTextW("%s   %s(%d-%d-%d-%d)",
                                          {config->GetTableText(TextId::kVersion), config->GetVersion(),
                                           config->GetVersionPathNumber(), config->GetServerIndex(), first, second}));
  }
}

void SettingImpl::Close() {
  // The sprite sets are released even when the window is already hidden.
  if (Visible) SetVisible(false);
  ReleaseSpriteSets();
}

void SettingImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr) return;
  GameConfig* config = GameConfig::GetInstance();
  if (s == MultiPicRotate) {
    // This switch and those for music, vibration and notes work alike: the value is flipped in the
    // configuration and then read back, so the picture shows what the configuration really holds.
    config->SetCanAppRotate(!config->IsCanAppRotate());
    SetSwitch(MultiPicRotate, config->IsCanAppRotate());
    ScreenKit::PlayButtonSound();
  } else if (s == MultiPictureUseRole) {
    // The builder inverts it again on the wire, as the server expects.
    const bool on = !config->GetServerSkillSwitch();
    // The choice goes to the server as 1 or 0 and is stored and drawn at once, without waiting for
    // an answer.
    MessageManager::GetInstance()->SendSettingSwitch(on ? 1 : 0);
    config->SetServerSkillSwitch(on);
    SetSwitch(MultiPictureUseRole, on);
  } else if (s == MultiPicMusic) {
    config->SetPlayMusic(!config->IsPlayMusic());
    SetSwitch(MultiPicMusic, config->IsPlayMusic());
    ScreenKit::PlayButtonSound();
  } else if (s == MultiPicShake) {
    config->SetShake(!config->IsShake());
    SetSwitch(MultiPicShake, config->IsShake());
    ScreenKit::PlayButtonSound();
  } else if (s == MultiPictureNote) {
    config->SetUseDefaultNote(!config->IsUseDefaultNote());
    SetSwitch(MultiPictureNote, config->IsUseDefaultNote());
    ScreenKit::PlayButtonSound();
  } else if (s == ButtonDown) {
    ScreenKit::PlayButtonSound();
    SongDownloadProp::GetInstance()->ShowProgress();
  } else if (s == LabelContract || s == LabelPriacy || s == LabelService) {
    ScreenKit::PlayButtonSound();
    OpenPage(s == LabelContract ? kContractPath : s == LabelPriacy ? kPrivacyPath : kTermsPath);
  } else if (s == ButtonNormal || s == BtnPaPa) {
    // The window closes before the action runs, so the settings are hidden and their textures
    // released when the tutorial begins. The logout below keeps the same order.
    Close();
    ActionRouter::GetInstance()->DoAction(s == ButtonNormal ? kTutorialAction : kPaPaTutorialAction);
  } else if (s == ButtonLogout) {
    ScreenKit::PlayButtonSound();
    Close();
    LogoutAll();
  } else if (s == BtnBack || s == LabelBack) {
    Close();
  }
}

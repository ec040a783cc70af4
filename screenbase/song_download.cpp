/*
 * Downloads the audio of all known songs in one go and shows the progress in a popup. The
 * singleton SongDownload holds the name list and hears the download callbacks, which it passes
 * without the song name to the singleton SongDownloadProp. That one keeps the total, missing and
 * failed counts and forwards them to the popup, along with confirmed alerts and network changes.
 * The popup reads the counts back from it, so they have to be refreshed before the popup is reset
 * or started. Its downloading_ flag decides whether a callback may still redraw the popup or end
 * the download.
 */
#include "screenbase/song_download.h"

#include <algorithm>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/game_services.h"
#include "core/native_alert.h"
#include "data/download_file.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/text_ids.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/text_format.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/progress_bar.h"

namespace GamePlay {

namespace {

// Alert ids.
enum : int32_t { kAlertStop = 37, kAlertStopClose = 38, kAlertStartMobile = 39, kAlertRestartMobile = 40 };

// Read only while the song list is built, so the view must be installed before the first
// SongDownload::GetInstance; a later one adds no songs until the list is rebuilt.
const SongDownloadPaPaView* gPaPaView = nullptr;

std::string Text(int32_t id) { return GameConfig::GetInstance()->GetTableText(id); }
std::wstring TextW(int32_t id) { return GameConfig::GetInstance()->GetTableTextW(id); }

void Message(const std::string& text) { ShowMessageBox("", text, Text(TextId::kMessageOk)); }

// Falls back to the platform's own query while no game object exists.
int32_t Reachability() { return gGame ? gGame->Services().GetReachabilityStatus() : ::GetReachabilityStatus(); }

bool MobileDataAllowed() { return GameConfig::GetInstance()->info.DownloadNoWifi; }

}  // namespace

void SetSongDownloadPaPaView(const SongDownloadPaPaView* view) { gPaPaView = view; }

// [SECTION] song list and downloads

SongDownload* SongDownload::GetInstance() {
  static SongDownload* instance = new SongDownload();
  return instance;
}

// Earlier sources win: a song found in both the PaPa selection and the catalogue keeps its first
// position and is counted and fetched once. The catalogue has to be filled by then, since the
// constructor calls this just once.
void SongDownload::Build() {
  names_.clear();
  auto add = [this](const std::string& name) {
    if (name.empty() || std::find(names_.begin(), names_.end(), name) != names_.end()) return;
    // The name becomes a folder and a file name of the caches.
    if (!lb::IsSafeComponent(name)) {
      LB_LOG("SongDownload::Build song \"%s\" is not one path component, left out", name.c_str());
      return;
    }
    names_.push_back(name);
  };
  // Without the PaPa mode (a test of this list alone) there are no PaPa songs.
  if (gPaPaView)
    for (const std::string& name : gPaPaView->GetPaPaSongResNames()) add(name);
  SongCatalog* catalog = SongCatalog::GetInstance();
  for (const auto& song : catalog->GetSecondList()) add(song->resName);
  for (int32_t i = 0, n = catalog->GetSongCount(); i < n; ++i) add(catalog->GetSong(i)->resName);
}

// Looks at the disk on each call, one file per listed song, so total equals the list's length.
// With 120 names and 90 files present it yields 120 and 30.
void SongDownload::CountFiles(int32_t& total, int32_t& missing) const {
  total = 0;
  missing = 0;
  for (const std::string& name : names_) {
    DownloadFile::Song file;
    file.SetName(name);
    ++total;
    if (!file.IsLocalFilePresent()) ++missing;
  }
}

// Passes this object as the listener, which is also the key StopAll cancels by.
void SongDownload::StartAll() {
  for (const std::string& name : names_) {
    DownloadFile::Song file;
    file.SetName(name);
    file.StartDownload(this);
  }
}

void SongDownload::StopAll() { DownloadManager::GetInstance()->CancelRequestsOf(this); }

// Both kinds of error count as one failed song. The name is dropped because the counts don't
// record which song it was.
void SongDownload::OnFinish(const std::string&) { SongDownloadProp::GetInstance()->OnSongFinished(); }
void SongDownload::OnError(const std::string&) { SongDownloadProp::GetInstance()->OnSongFailed(); }
void SongDownload::OnFileError(const std::string&) { SongDownloadProp::GetInstance()->OnSongFailed(); }
void SongDownload::OnProgress(const std::string&, int percent) { SongDownloadProp::GetInstance()->SetProgress(percent); }

// [SECTION] counts and events

SongDownloadProp* SongDownloadProp::GetInstance() {
  static SongDownloadProp* instance = new SongDownloadProp();
  return instance;
}

// Registers for events at construction, so alerts and network changes arrive only once GetInstance
// has been called.
SongDownloadProp::SongDownloadProp() { EventManager::GetInstance()->AddHandler(this); }

// The cast holds because popup_ is filled only from DownLoad::Create, which builds a
// SongDownloadUIImpl. Null before the first show or once the window is gone.
SongDownloadUIImpl* SongDownloadProp::GetPopup() const { return static_cast<SongDownloadUIImpl*>(popup_.Get()); }

void SongDownloadProp::ShowProgress() {
  if (!popup_.Get()) popup_ = MYUI::WeakControl(DownLoad::Create());
  SongDownloadUIImpl* popup = GetPopup();
  if (!popup) return;
  // Counted before Reset below, which draws from these numbers.
  SongDownload::GetInstance()->CountFiles(total_, missing_);
  failed_ = 0;
  popup->LoadSpriteSets();
  if (!popup->Visible) popup->SetVisible(true);
  popup->Reset();
}

// Cancels a running download and hides the popup, whereas CloseProgress stops the download but
// leaves the popup on screen.
void SongDownloadProp::HideProgress() {
  if (SongDownloadUIImpl* popup = GetPopup()) popup->Close();
}

void SongDownloadProp::CloseProgress() {
  if (SongDownloadUIImpl* popup = GetPopup()) popup->Stop();
}

bool SongDownloadProp::IsProgressShown() const {
  const SongDownloadUIImpl* popup = GetPopup();
  return popup && popup->IsDownloading();
}

// The percentage belongs to the file in transfer, not to the whole set: with 120 songs, 30 missing
// and a file half done, the text gets 90, 120 and 50.
void SongDownloadProp::SetProgress(int32_t percent) {
  SongDownloadUIImpl* popup = GetPopup();
  if (!popup || !popup->lblExp) return;
  popup->lblExp->SetTextA(
      lb::FormatText(Text(TextId::kSongsDownloading), {total_ - missing_, total_, percent}));
}

// Every missing song has been stored or has failed: the download ends.
void SongDownloadProp::OnSongFinished() {
  // Counted before the popup is checked, so the number stays right when the popup is gone or no
  // longer downloading.
  --missing_;
  SongDownloadUIImpl* popup = GetPopup();
  if (!popup || !popup->IsDownloading()) return;
  // Failed songs stay in missing_, so the end is reached when only they are left. With 10 missing
  // and 2 failed, the eighth stored song brings missing_ down to 2 and ends the download.
  if (missing_ <= failed_) return popup->AllDone(failed_);
  popup->UpdateCounters(2);
}

void SongDownloadProp::OnSongFailed() {
  // missing_ stays as it is, because the file is still absent. This test also ends the download
  // when the last outstanding song fails rather than finishes.
  ++failed_;
  SongDownloadUIImpl* popup = GetPopup();
  if (popup && popup->IsDownloading() && missing_ <= failed_) popup->AllDone(failed_);
}

void SongDownloadProp::Recount() {
  SongDownload::GetInstance()->CountFiles(total_, missing_);
  failed_ = 0;
}

void SongDownloadProp::OnEvent(int eventId) {
  SongDownloadUIImpl* popup = GetPopup();
  if (eventId == GameEvent::kReachabilityChanged) {
    if (popup) popup->OnNetworkChanged();
    return;
  }
  // Alert ids are shared by the whole game: an id not listed below returns through default with
  // currentAlertId untouched, while a handled one is cleared so that it isn't acted on twice.
  if (eventId != GameEvent::kAlertConfirmed || !gGame || !popup) return;
  switch (gGame->currentAlertId) {
    case kAlertStop: popup->Stop(); break;
    case kAlertStopClose:
      popup->Cancel();
      popup->Close();
      break;
    case kAlertStartMobile:
    case kAlertRestartMobile: popup->Start(); break;
    default: return;
  }
  gGame->currentAlertId = 0;
}

// [SECTION] popup

ZRGL_DEFINE_CLASS(DownLoad, "DownLoad", MYUI::PopupWindow);
ZRGL_DEFINE_CLASS(SongDownloadUIImpl, "SongDownloadUIImpl", DownLoad);

// Builds the behaviour class, not DownLoad itself, under the layout's name; GetPopup relies on
// that.
MYUI::Window* DownLoad::Create() { return ScreenKit::CreateScreen<SongDownloadUIImpl>("DownLoad"); }

namespace {
const ScreenKit::ControlBinding<DownLoad> kBindings[] = {
    ScreenKit::Bind<&DownLoad::pnlExp>("pnlExp"),     ScreenKit::Bind<&DownLoad::ProgressBar1>("ProgressBar1"),
    ScreenKit::Bind<&DownLoad::lblExp>("lblExp"),     ScreenKit::Bind<&DownLoad::Label2>("Label2"),
    ScreenKit::Bind<&DownLoad::Button1>("Button1"),   ScreenKit::Bind<&DownLoad::Label1>("Label1"),
    ScreenKit::Bind<&DownLoad::btnClose>("btnClose"), ScreenKit::Bind<&DownLoad::lblTitle>("lblTitle"),
    ScreenKit::Bind<&DownLoad::picMask>("picMask"),
};
}  // namespace

std::span<const ScreenKit::ControlBinding<DownLoad>> DownLoad::Bindings() { return kBindings; }

// The control pointers are null until the binding here, and the popup's methods test each one
// before using it.
void DownLoad::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  ScreenKit::BindControls<DownLoad>(*this, Bindings());
}

SongDownloadUIImpl::SongDownloadUIImpl() { AddSpriteSet("Download"); }

SongDownloadUIImpl* SongDownloadUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new SongDownloadUIImpl();
}

// Puts back the idle captions and enables the button first; UpdateCounters(1) then overrides some
// of that when nothing is missing, so it has to come last.
void SongDownloadUIImpl::Reset() {
  if (lblTitle) lblTitle->SetText(TextW(TextId::kSongDownloadTitle));
  if (Button1) Button1->SetText(TextW(TextId::kSongDownloadStart));
  if (Label1) Label1->SetText(TextW(TextId::kSongDownloadExplain));
  if (Label2) Label2->SetText(TextW(TextId::kSongDownloadWifiHint));
  if (Button1) {
    Button1->SetEnabled(true);
    Button1->SetCanPress(true);
  }
  UpdateCounters(1);
}

void SongDownloadUIImpl::UpdateCounters(int32_t kind) {
  const SongDownloadProp* prop = SongDownloadProp::GetInstance();
  const int32_t total = prop->GetTotal(), missing = prop->GetMissing();
  // An empty list counts as complete, which also avoids dividing by zero. With 120 songs and 30
  // missing the share is 0.75.
  const float share = total > 0 ? float(total - missing) / float(total) : 1.0f;
  if (kind == 1) {
    // Nothing left to fetch: the bar is full and the start button is disabled, so no download can
    // be started from here.
    if (missing == 0) {
      if (Label1) Label1->SetText(TextW(TextId::kSongsAllStored));
      if (Label2) Label2->SetText(L"");
      if (ProgressBar1) ProgressBar1->Progress = 1.0f;
      if (lblExp) lblExp->SetTextA(lb::FormatText("%d/%d", {total, total}));
      if (Button1) {
        Button1->SetEnabled(false);
        Button1->SetCanPress(false);
      }
    } else if (total >= missing) {
      if (lblExp) lblExp->SetTextA(lb::FormatText(Text(TextId::kSongsMissing), {missing}));
      if (ProgressBar1) ProgressBar1->Progress = share;
    }
    return;
  }
  if (ProgressBar1) ProgressBar1->Progress = share;
  if (lblExp) lblExp->SetTextA(lb::FormatText("%d/%d", {total - missing, total}));
}

void SongDownloadUIImpl::Start() {
  // Counted again: the loading stage may have stored songs since the popup
  // was shown, and only what is missing now is queued.
  SongDownloadProp* prop = SongDownloadProp::GetInstance();
  prop->Recount();
  // Set before anything is queued, because the finish and failure callbacks end the download only
  // while it is true. AllDone below needs it too: Cancel clears the flag only when it finds it
  // set.
  downloading_ = true;
  if (Button1) Button1->SetText(TextW(TextId::kSongDownloadStop));
  if (prop->GetMissing() == 0) return AllDone(0);
  SongDownload::GetInstance()->StartAll();
  UpdateCounters(2);
}

void SongDownloadUIImpl::Cancel() {
  if (!downloading_) return;
  SongDownload::GetInstance()->StopAll();
  downloading_ = false;
}

// Ends the download but keeps the popup open in its idle state, ready for another start. On a
// hidden popup it does nothing.
void SongDownloadUIImpl::Stop() {
  if (!Visible) return;
  Cancel();
  Reset();
}

// Cancels even when the popup is already hidden, then releases the sprite sets that ShowProgress
// loads again on the next show.
void SongDownloadUIImpl::Close() {
  Cancel();
  if (Visible) SetVisible(false);
  ReleaseSpriteSets();
}

void SongDownloadUIImpl::AllDone(int32_t failed) {
  // Stopping first returns the popup to idle before the message appears. Failed songs still count
  // as missing, so the start button stays enabled for another try; with none missing, Reset
  // disables it.
  Stop();
  if (failed == 0)
    Message(Text(TextId::kSongDownloadDone));
  else
    Message(lb::FormatText(Text(TextId::kSongDownloadSomeFailed), {failed}));
}

void SongDownloadUIImpl::OnButton1() {
  if (downloading_) {
    ShowConfirmAlert(kAlertStop, "", Text(TextId::kSongDownloadAskStop), Text(TextId::kConfirmOk),
                     Text(TextId::kConfirmCancel));
    return;
  }
  // Remembered so that OnNetworkChanged can tell a move from Wi-Fi to mobile data from a download
  // begun on mobile data with the player's consent.
  networkType_ = Reachability();
  if (networkType_ == kNetMobile) {
    if (MobileDataAllowed())
      ShowConfirmAlert(kAlertStartMobile, "", Text(TextId::kSongDownloadAskMobile), Text(TextId::kBoxOk),
                       Text(TextId::kBoxCancel));
    else
      Message(Text(TextId::kSongDownloadWifiOnly));
  } else if (networkType_ == kNetWifi) {
    Start();
  }
}

void SongDownloadUIImpl::OnCloseButton() {
  if (downloading_)
    ShowConfirmAlert(kAlertStopClose, "", Text(TextId::kSongDownloadAskStop), Text(TextId::kConfirmOk),
                     Text(TextId::kConfirmCancel));
  else Close();
}

// Matters only during a download. A lost network stops it; a switch from Wi-Fi to mobile data
// stops it and asks before restarting, if the settings allow mobile data. Other changes are just
// recorded.
void SongDownloadUIImpl::OnNetworkChanged() {
  if (!downloading_) return;
  const int32_t status = Reachability();
  if (status == kNetNone) {
    Message(Text(TextId::kSongDownloadNetworkLost));
    Stop();
    networkType_ = kNetNone;
    return;
  }
  if (networkType_ == kNetWifi && status == kNetMobile) {
    Stop();
    if (MobileDataAllowed())
      ShowConfirmAlert(kAlertRestartMobile, "", Text(TextId::kSongDownloadAskMobileChanged), Text(TextId::kBoxOk),
                       Text(TextId::kBoxCancel));
    else
      Message(Text(TextId::kSongDownloadStoppedMobile));
  }
  // Recorded after the stop as well, so a restart confirmed on mobile data is not asked about
  // again by the next event that reports mobile.
  networkType_ = status;
}

void SongDownloadUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  if (!args) return;
  if (Button1 && args->Sender == Button1) OnButton1();
  else if (btnClose && args->Sender == btnClose) OnCloseButton();
  else return;
  // Reached only for the two buttons; touches on other controls return above without a sound.
  SoundManager::GetInstance()->PlaySound(SoundManager::kButtonClick);
}

}  // namespace GamePlay

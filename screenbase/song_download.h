// Fetching the audio of every song at once, from the settings screen, with
// a progress popup.
//
// SongDownload knows the songs (the PaPa selection's, then the catalogue's
// second and main lists, each name once) and queues the missing audio
// files; SongDownloadProp keeps the counts and the popup and answers the
// alerts and network changes; the popup (DownLoad, "Tap/DownLoad.uilayout",
// and its behaviour SongDownloadUIImpl) shows the counts, starts and stops,
// and guards the download against mobile data and a lost network.
//
// A song whose download fails is counted: once every missing song has been
// stored or has failed, the download ends and says how many failed.
// Stopping drops only the song download's own requests; other screens'
// downloads go on.
//
// [SECTION] song list and downloads | counts and events | popup
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/down_result_handler.h"
#include "core/event_manager.h"
#include "ui/weak_control.h"
#include "ui/window.h"
#include "ui/window_kit.h"

namespace MYUI {
class Button;
class Label;
class Panel;
class Picture;
class ProgressBar;
}  // namespace MYUI

namespace GamePlay {

// [SECTION] song list and downloads

// The PaPa selection's songs; the PaPa mode installs it at start-up.
class SongDownloadPaPaView {
 public:
  virtual ~SongDownloadPaPaView() = default;
  // Resource names of the selection list's songs, in list order (items
  // without a song row left out).
  virtual std::vector<std::string> GetPaPaSongResNames() const = 0;
};
// Not owned; null: no PaPa songs.
void SetSongDownloadPaPaView(const SongDownloadPaPaView* view);

class SongDownload : public DownResultHandler {
 public:
  // Builds the song list on first use.
  static SongDownload* GetInstance();

  void CountFiles(int32_t& total, int32_t& missing) const;
  // Queues every missing audio file (priority 0, 2 attempts).
  void StartAll();
  // Drops this download's requests; requests shared with other screens go
  // on for them.
  void StopAll();

  void OnFinish(const std::string& name) override;
  void OnError(const std::string& name) override;
  void OnFileError(const std::string& name) override;
  void OnProgress(const std::string& name, int percent) override;

  const std::vector<std::string>& GetNames() const { return names_; }
  // Tests: builds the list again from the views and the catalogue.
  void RebuildForTesting() { Build(); }

 private:
  SongDownload() { Build(); }
  void Build();

  std::vector<std::string> names_;
};

// [SECTION] counts and events

class SongDownloadUIImpl;

class SongDownloadProp : public EventManagerHandler {
 public:
  static SongDownloadProp* GetInstance();

  // Creates the popup on first use, counts the audio files, shows and
  // resets it.
  void ShowProgress();
  void HideProgress();
  // Stops a running download and resets the popup (the application going
  // inactive).
  void CloseProgress();
  // True while the popup's download runs.
  bool IsProgressShown() const;
  // "stored/total(percent%)" while a file transfers.
  void SetProgress(int32_t percent);
  void OnSongFinished();
  void OnSongFailed();
  void OnEvent(int eventId) override;

  int32_t GetTotal() const { return total_; }
  int32_t GetMissing() const { return missing_; }
  int32_t GetFailed() const { return failed_; }
  // Counts the audio files again (a start) and clears the failures.
  void Recount();
  SongDownloadUIImpl* GetPopup() const;

 private:
  SongDownloadProp();

  // Made on first show and kept; the UI root owns it (a test that rebuilds
  // the UI tree takes it away, and the next show makes it again).
  MYUI::WeakControl popup_;
  int32_t total_ = 0;
  int32_t missing_ = 0;
  int32_t failed_ = 0;
};

// [SECTION] popup

class DownLoad : public MYUI::PopupWindow {
  ZRGL_DECLARE_CLASS();

 public:
  // The behaviour window from "Tap/DownLoad.uilayout", hidden.
  static MYUI::Window* Create();
  static std::span<const ScreenKit::ControlBinding<DownLoad>> Bindings();
  void OnLoaded() override;

  MYUI::Panel* pnlExp = nullptr;
  MYUI::ProgressBar* ProgressBar1 = nullptr;
  MYUI::Label* lblExp = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Button* Button1 = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Button* btnClose = nullptr;
  MYUI::Label* lblTitle = nullptr;
  MYUI::Picture* picMask = nullptr;
};

class SongDownloadUIImpl : public DownLoad {
  ZRGL_DECLARE_CLASS();

 public:
  // Network types of GetReachabilityStatus.
  enum : int32_t { kNetNone = 0, kNetWifi = 1, kNetMobile = 2, kNetUnknown = 4 };

  SongDownloadUIImpl();
  static SongDownloadUIImpl* Create();

  void OnTouchUp(MYUI::UIEventArgs* args) override;

  void Reset();
  // Kind 1 after a reset, kind 2 after a start and each stored song.
  void UpdateCounters(int32_t kind);
  void Start();
  void Cancel();
  void Stop();
  void Close();
  // Every missing song stored or failed.
  void AllDone(int32_t failed);
  // The player pressed Button1 or btnClose.
  void OnButton1();
  void OnCloseButton();
  void OnNetworkChanged();

  bool IsDownloading() const { return downloading_; }
  int32_t GetNetworkType() const { return networkType_; }

 private:
  bool downloading_ = false;
  int32_t networkType_ = kNetNone;
};

}  // namespace GamePlay

// The PaPa song selection screen, the window of stage 34, in the form the
// stage needs before the song list is built: the champion panel, the
// player's own rank and the back button. The rows of the song list are not
// built yet: the list stays empty (GetListedCount answers 0, so the stage
// asks the server for no song results) and showing the screen says so once
// in the log. The operations the stage calls are virtual, so its tests drive
// it through a stand-in.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "screens/kit/screen_kit.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class Panel;
class Picture;
}  // namespace MYUI

namespace GamePlay::PaPaGaming {
struct PaPaSongItem;
}

// Layout class of "Tap/PaPaSelectSong.uilayout".
class PaPaSelectSong : public MYUI::FixedWindow {
 public:
  static constexpr const char* kScreen = "PaPaSelectSong";

  MYUI::Button* btnBack = nullptr;
  MYUI::Panel* pnlNoChampion = nullptr;
  MYUI::Label* lblNoChampionTips = nullptr;
  MYUI::Panel* pnlHaveChampion = nullptr;
  MYUI::Picture* picChampionProfile = nullptr;
  MYUI::Label* lblChampionName = nullptr;
  MYUI::Label* lblNoRankTips = nullptr;
  MYUI::Panel* pnlHaveRank = nullptr;
  MYUI::Label* lblSelfRank = nullptr;
  MYUI::Label* lblSelfRankDecription = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<PaPaSelectSong>> Bindings();
  // The behaviour object, loaded, added to the UI root and hidden.
  static MYUI::Window* Create();
};

namespace GamePlay {

class PaPaSelectSongUIImpl : public PaPaSelectSong {
 public:
  static constexpr int32_t kBackText = 160, kRankCaptionText = 617, kNoChampionText = 618, kNoRankText = 619;

  static PaPaSelectSongUIImpl* Create();
  PaPaSelectSongUIImpl();

  // Loads the sprite sets, sets the captions once, shows the window.
  virtual void Show();
  // Hides the window and releases its sprite sets.
  virtual void Hide();
  virtual void Update(int elapsedMs);
  // After a new login: neither champion nor rank is known any more.
  void Refresh() override;
  // The PaPa message list's count badge.
  virtual void SetMessageCount(int32_t count);
  // An empty open id shows the no-champion panel.
  virtual void SetChampion(const std::string& openId, const std::string& name);
  // 0: the player has no rank.
  virtual void SetSelfRank(int32_t rank);
  // Redraws the row of that song and difficulty when it is listed.
  virtual void RefreshSongItem(const PaPaGaming::PaPaSongItem& item);
  // Rows in the song list; the stage asks results for that many items.
  virtual int32_t GetListedCount() const;

  void OnTouchUp(MYUI::UIEventArgs* args) override;

  // A results request from this screen is unanswered; the stage clears it
  // once it has applied the answer.
  bool recordsRequested = false;

 private:
  bool captionsSet_ = false;
};

}  // namespace GamePlay

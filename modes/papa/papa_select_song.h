// The PaPa song selection screen, the window of stage 34: the PaPa songs of
// the selection's song list, one row per song and difficulty, with what the
// server reported of each (stars or achievement, the song's champion) and
// whether its music still has to be downloaded; above them the PaPa
// champion, the player's own PaPa rank, the message list's button with its
// count and the ranks' button. A row's button selects that song and opens
// its information (stage 38).
//
// The list fills lazily: ten rows on the first show, ten more whenever the
// player scrolls near the end, and results are asked (through the stage)
// only for rows near the screen whose results are not complete. Rows are
// only ever added and carry song id x 10 + difficulty as their tag, so they
// survive a rebuilt song list. The operations the stage calls are virtual,
// so its tests drive it through a stand-in.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "screens/kit/screen_kit.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class ListBoxAdv;
class Panel;
class Picture;
}  // namespace MYUI

namespace GamePlay {
struct PapaSongRow;
}
namespace GamePlay::PaPaGaming {
struct PaPaSongItem;
}

// Layout class of "Tap/PaPaSelectSong.uilayout".
class PaPaSelectSong : public MYUI::FixedWindow {
 public:
  static constexpr const char* kScreen = "PaPaSelectSong";

  MYUI::Button* btnBack = nullptr;
  MYUI::Button* btnRank = nullptr;
  MYUI::Button* btnMessageBox = nullptr;
  MYUI::Button* btnMessageBoxNum = nullptr;
  MYUI::Panel* pnlNoChampion = nullptr;
  MYUI::Label* lblNoChampionTips = nullptr;
  MYUI::Panel* pnlHaveChampion = nullptr;
  MYUI::Picture* picChampionProfile = nullptr;
  MYUI::Label* lblChampionName = nullptr;
  MYUI::Picture* picEffChampionCrown = nullptr;
  MYUI::Picture* picEffChampionLight = nullptr;
  MYUI::Label* lblNoRankTips = nullptr;
  MYUI::Panel* pnlHaveRank = nullptr;
  MYUI::Label* lblSelfRank = nullptr;
  MYUI::Label* lblSelfRankDecription = nullptr;
  MYUI::ListBoxAdv* lstSong = nullptr;
  MYUI::Picture* picEffVertBar = nullptr;
  MYUI::Picture* picEffBG = nullptr;
  // Bound for layouts that use them; this screen gives them no behaviour.
  MYUI::Button* btnFilter = nullptr;
  MYUI::Panel* pnlFilterList = nullptr;
  MYUI::ListBoxAdv* ListBoxAdv1 = nullptr;
  MYUI::Button* btnTab = nullptr;
  MYUI::Picture* picEffBGLight = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<PaPaSelectSong>> Bindings();
  // The behaviour object, loaded, added to the UI root and hidden.
  static MYUI::Window* Create();
};

namespace GamePlay {

class PaPaSelectSongUIImpl : public PaPaSelectSong {
 public:
  // Text colours (ARGB) of difficulty 1 to 3.
  static constexpr uint32_t kDifficultyColours[3] = {0xFF78EC1Bu, 0xFFFFD200u, 0xFFF00022u};
  static constexpr int32_t kRowsPerPage = 10;
  // A page is appended, and results asked, once the last visible row comes
  // within this many rows of the end of what is listed.
  static constexpr int32_t kRowsAhead = 5;
  // The badge shows at most this count.
  static constexpr int32_t kMaxMessageCount = 99;
  static constexpr const char* kSelectionButton = "btnSelection";

  static PaPaSelectSongUIImpl* Create();
  PaPaSelectSongUIImpl();

  // Prepares (once: captions, effects, the first page) and shows the window.
  virtual void Show();
  // Hides the window and releases its sprite sets.
  virtual void Hide();
  virtual void Update(int elapsedMs);
  // After a new login: neither champion nor rank is known any more, the
  // list is back at the top, the badge is gone. The rows stay.
  void Refresh() override;
  // The PaPa message list's count badge; 0 or less hides it.
  virtual void SetMessageCount(int32_t count);
  // An empty open id shows the no-champion panel.
  virtual void SetChampion(const std::string& openId, const std::string& name);
  // 0: the player has no rank.
  virtual void SetSelfRank(int32_t rank);
  // Redraws the row of that item's song and difficulty when it is listed.
  virtual void RefreshSongItem(const PaPaGaming::PaPaSongItem& item);
  // Rows in the song list; the stage asks results for that many items.
  virtual int32_t GetListedCount() const;

  // The listed row of that song and difficulty, or null.
  MYUI::Control* FindListItem(int32_t id, int32_t difficulty) const;

  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnClick(MYUI::UIEventArgs* args) override;
  void OnScrollY(MYUI::UIEventArgs* args) override;

  // A results request from this screen is unanswered; the stage clears it
  // once it has applied the answer.
  bool recordsRequested = false;
  // Captions, effects and the first page have been set up (the window is
  // made once per process, so this is once per process).
  bool selectSongPrepared = false;

 private:
  void Prepare();
  // Up to ten more rows, from the next item of the song list.
  void AppendSongPage();
  void RefreshAllItems();
  // Forgets the pictures this screen waits for and asks for them again.
  void RequeuePictures();
  void SelectRow(MYUI::Control* button);
  void SetDifficultyLabel(MYUI::Label* label, int32_t difficulty);
  void FillRow(MYUI::Control* row, const PapaSongRow& song);
};

}  // namespace GamePlay

// The PaPa song information screen, the window of stage 38: one PaPa song
// and difficulty (name, singer, length, level, title picture), the player's
// best evaluation, the song's top three and the player's own best, the
// more-ranks button and the start. Where plays cost energy, start spends one
// and flies it from the top bar to the start button; the stage fetches the
// cover once the screen reports it ready.
//
// [SECTION] layout class
// [SECTION] behaviour class
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "screens/kit/screen_kit.h"
#include "screens/kit/song_info_screen.h"
#include "ui/image_ref.h"

namespace MYUI {
class Button;
class Label;
class MultiPicture;
class Picture;
}  // namespace MYUI

namespace GamePlay {
struct PapaSongRow;
}  // namespace GamePlay

// [SECTION] layout class

// Layout class of "Tap/PaPaMusicInfo.uilayout".
class PaPaMusicInfoUI : public SongInfoScreenUI {
 public:
  static constexpr const char* kScreen = "PaPaMusicInfo";
  // The key-mode information screen's sprite set serves this layout too.
  static constexpr const char* kSpriteSet = "MusicInfo";
  static constexpr const char* kResultSpriteSet = "Summarize";

  MYUI::Picture* PicRank1 = nullptr;
  MYUI::Picture* PicRank2 = nullptr;
  MYUI::Picture* PicRank3 = nullptr;
  MYUI::Picture* PicSelfRank = nullptr;
  MYUI::Label* LabelRank1 = nullptr;
  MYUI::Label* LabelRank2 = nullptr;
  MYUI::Label* LabelRank3 = nullptr;
  MYUI::Label* LabelSelfRank = nullptr;
  MYUI::Picture* PicAllCombo = nullptr;
  MYUI::Picture* PicAllPerfect = nullptr;
  MYUI::MultiPicture* PicStars1 = nullptr;
  MYUI::MultiPicture* PicStars2 = nullptr;
  MYUI::MultiPicture* PicStars3 = nullptr;
  MYUI::MultiPicture* PicStars4 = nullptr;
  MYUI::MultiPicture* PicStars5 = nullptr;
  MYUI::MultiPicture* PicLevel = nullptr;
  MYUI::Label* LabelDiff = nullptr;
  MYUI::Label* LabelNote = nullptr;
  MYUI::Label* LabelSongTime = nullptr;
  MYUI::Label* LabelSingerName = nullptr;
  MYUI::Label* LabelSongName = nullptr;
  MYUI::Label* LabelMoreRank = nullptr;
  MYUI::Button* BtnStart = nullptr;
  MYUI::Button* BtnMoreRank = nullptr;

  void OnLoaded() override;
  static std::span<const ScreenKit::ControlBinding<PaPaMusicInfoUI>> Bindings();
  // Makes the behaviour object, loads the layout, adds the window hidden.
  static MYUI::Window* Create();
};

// [SECTION] behaviour class

namespace GamePlay {

class PaPaMusicInfoImpl : public PaPaMusicInfoUI {
 public:
  static constexpr int32_t kNameWidth = 170;
  static constexpr int32_t kRankRows = 4;
  static constexpr int32_t kSelfRow = 3;
  static constexpr int32_t kMaxShownScore = 999999;
  // The width a ranked player's name is cut to beside its head.
  static constexpr int32_t kRankNameWidth = 166;

  static PaPaMusicInfoImpl* Create();
  PaPaMusicInfoImpl();

  // Every entry, before the window is shown: resets the start and makes a
  // fresh flying unit.
  void Prepare();
  // Null shows no song and disables both buttons: a selection naming no
  // row of the table has nothing to start or rank.
  void ShowSongInfo(const PapaSongRow* row);
  void SetEvaluation(int32_t achievement, int32_t stars);
  // Rows 0 to 2 are the top three, row 3 the player's own; a score of 0 or
  // less hides the row's score, place and name and, for the top three,
  // puts the layout's picture back. The own row always names the player.
  void SetRankRow(int32_t index, const std::string& openId, const std::string& nickname, int32_t score);
  // Shows the title picture if its file is there now.
  void ApplyTitlePicture();
  void Cleanup();
  void OnTouchUp(MYUI::UIEventArgs* args) override;

  // "m:ss" of a length in seconds; nothing below 0:00.
  static std::string FormatSongTime(int32_t seconds);

  const PapaSongRow* ShownRow() const { return songRow; }

 private:
  void OnStart();
  void OnMoreRank();
  void ShowRankName(int32_t index, const std::string& nickname, bool ranked);
  MYUI::Picture* RankPicture(int32_t index) const;
  MYUI::Label* RankLabel(int32_t index) const;

  const PapaSongRow* songRow = nullptr;  // not owned: table 17's
  std::array<MYUI::ImageRef, kRankRows> savedRankPictures{};
  bool rankPicturesSaved = false;
};

}  // namespace GamePlay

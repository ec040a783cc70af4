// The race songs screen (window of stage 22): the back button, the note
// speed selector, the race's texts and one row per race song: name,
// singer, type mark, the player's grade, the level the race prescribes,
// the title picture and the download, secret and event marks. A row's
// select button chooses the song; the stage starts it on its next frame.
#pragma once

#include <cstdint>
#include <span>

#include "screens/kit/screen_kit.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class Label;
class ListBoxAdv;
class Picture;
}  // namespace MYUI

namespace GamePlay {
class RaceMusicListStage;
struct SongRecord;
}  // namespace GamePlay

// Layout class of "Tap/RaceMusicList.uilayout".
class RaceMusicListUI : public MYUI::FixedWindow {
 public:
  MYUI::Button* Button1 = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::ListBoxAdv* SelectSongListBoxAdv = nullptr;
  MYUI::Picture* Picture1 = nullptr;
  MYUI::Picture* Picture2 = nullptr;
  MYUI::Picture* Picture3 = nullptr;
  MYUI::Picture* Picture4 = nullptr;
  MYUI::Button* Button6 = nullptr;
  MYUI::Label* Label4 = nullptr;
  MYUI::Label* Label5 = nullptr;
  MYUI::Label* Label6 = nullptr;
  MYUI::Label* Label7 = nullptr;
  MYUI::Label* Label8 = nullptr;
  MYUI::Label* Label9 = nullptr;
  MYUI::Picture* Picture20 = nullptr;
  MYUI::Label* Label10 = nullptr;
  MYUI::Label* Label11 = nullptr;
  MYUI::Label* Label12 = nullptr;
  MYUI::Label* Label15 = nullptr;
  MYUI::Picture* Picture21 = nullptr;
  MYUI::Picture* Picture22 = nullptr;
  MYUI::Picture* Picture24 = nullptr;

  void OnLoaded() override;
  static std::span<const MYUI::ControlBinding<RaceMusicListUI>> Bindings();
  static MYUI::Window* Create();
};

class RaceMusicListUIImpl : public RaceMusicListUI {
 public:
  static constexpr int32_t kRowHeight = 135;
  static constexpr int32_t kRowsInView = 4;
  // Closer than this to the end of the list asks the stage for more rows.
  static constexpr int32_t kMoreRowsMargin = 100;

  static RaceMusicListUIImpl* Create();
  RaceMusicListUIImpl();

  // Every entry: the title, the speed and the race texts.
  void InitScreen();
  void ShowSpeed(int32_t speed);
  void ShowRaceTexts();
  void ClearSongList();
  void AddSongRow(GamePlay::SongRecord* song, int32_t index);
  // The level, the download mark and the title picture of a row; again
  // when the row's title picture arrives.
  void SetRowPictures(MYUI::Control* row, GamePlay::SongRecord* song);
  void Cleanup();

  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnClick(MYUI::UIEventArgs* args) override;
  void OnScrollY(MYUI::UIEventArgs* args) override;

  int32_t Speed() const { return speed_; }
  MYUI::Control* SelectedRow() const { return selectedRow_; }

  GamePlay::RaceMusicListStage* stage = nullptr;

 private:
  void ResetSongRow(MYUI::Control* row);
  // Forgets the catalogue's bindings to the rows about to be destroyed.
  void DestroyRows();

  MYUI::Control* selectedRow_ = nullptr;
  int32_t speed_ = 1;
};

// The song selection screen (the window of stage 7) and its song list.
//
// The list shows one row per song the stage ordered (select_song_stage.h).
// Every row item exists from the start, but a row is filled only once it
// has been in view (when the list is built, and at each scroll the five
// rows from the top one), so a long list costs what its window costs. The
// scroll anchor keeps the song last chosen, or the one below the top row
// at a difficulty change, at its place when the list is rebuilt, and it
// survives leaving the stage.
//
// [SECTION] layout class
// [SECTION] behaviour class: list state, rows, row selection, unlock panel
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "screens/kit/screen_kit.h"
#include "ui/label.h"
#include "ui/window.h"

namespace MYUI {
class Button;
class EditBox;
class ListBoxAdv;
}  // namespace MYUI

namespace GamePlay {
struct SongRecord;
}

// [SECTION] layout class

// Layout class of "Tap/SelectSong.uilayout".
class SelectSongUI : public MYUI::FixedWindow {
 public:
  MYUI::Panel* PanelSearch = nullptr;
  MYUI::Button* ButtonSearch = nullptr;
  MYUI::Button* BtnSearchClose = nullptr;
  MYUI::EditBox* EditBoxSearch = nullptr;
  MYUI::Button* ButtonShop = nullptr;
  MYUI::Panel* Panel2 = nullptr;
  MYUI::Button* btnReceiveEnergy = nullptr;
  MYUI::Label* Label9 = nullptr;
  MYUI::Label* Label5 = nullptr;
  MYUI::Label* Label4 = nullptr;
  MYUI::Label* Label10 = nullptr;
  MYUI::Button* Button5 = nullptr;
  MYUI::Label* Label11 = nullptr;
  MYUI::Picture* picMask = nullptr;
  MYUI::Button* btnSongType = nullptr;
  MYUI::Panel* Panel1 = nullptr;
  MYUI::ListBoxAdv* ListBoxAdv1 = nullptr;
  MYUI::Label* Label3 = nullptr;
  MYUI::ListBoxAdv* SelectSongListBoxAdv = nullptr;
  MYUI::Button* ButtonMsgBox = nullptr;
  MYUI::Picture* PictureMsgNumTips = nullptr;
  MYUI::Label* Label20 = nullptr;
  MYUI::Button* Button1 = nullptr;
  MYUI::Picture* Picture22 = nullptr;
  MYUI::Label* Label1 = nullptr;
  MYUI::Label* Label2 = nullptr;
  MYUI::Button* Button8 = nullptr;
  MYUI::Button* Button7 = nullptr;
  MYUI::Button* Button3 = nullptr;
  MYUI::Picture* Picture4 = nullptr;
  MYUI::Picture* Picture3 = nullptr;
  MYUI::Picture* Picture2 = nullptr;
  MYUI::Picture* Picture1 = nullptr;
  MYUI::Button* Button6 = nullptr;
  MYUI::Picture* Picture20 = nullptr;
  MYUI::Picture* Picture24 = nullptr;
  MYUI::Picture* Picture21 = nullptr;

  void OnLoaded() override;
  static std::span<const ScreenKit::ControlBinding<SelectSongUI>> Bindings();
  static MYUI::Window* Create();
};

// [SECTION] behaviour class

namespace GamePlay {

class SelectSongUIImpl : public SelectSongUI {
 public:
  // Rows are this high; the row of index i starts at i x kRowHeight.
  static constexpr int32_t kRowHeight = 135;
  // A row is in view from the top row index to the top row index + this.
  static constexpr int32_t kRowsInView = 4;
  // The title picture's sprite container (one key frame per song).
  static constexpr const char* kTitleContainer = "SongTitle";

  static SelectSongUIImpl* Create();
  SelectSongUIImpl();

  // [SECTION] screen (entry, speed, messages, song types, buttons, search)
  // Every entry, after the list is filled.
  void Init(bool playEntrySound);
  void SetSpeed(int32_t speed);
  int32_t GetSpeed() const { return speed_; }
  void SetMessageCount(int32_t count);
  void MarkSongType(int32_t type);
  int32_t MarkedType() const { return markedType_; }
  void CloseTypePanel();
  void ResetTypeText();
  void OnTouchUp(MYUI::UIEventArgs* args) override;
  void OnInputEnd(MYUI::UIEventArgs* args) override;

  // [SECTION] rows
  void AddSongRow(SongRecord* song, int32_t index, bool add);
  void ResetRow(MYUI::Control* row);
  void FillRowCover(MYUI::Control* row, SongRecord* song);
  void RefreshRowLock(int32_t songId);
  void ShowRows(int32_t scrollY);
  // A list left empty by the kind chosen or the search says so in one line.
  void ShowEmptyLine(bool empty);
  // Scrolls to the anchor song when it has a row, else to the top;
  // answers the offset set.
  int32_t RestoreScrollAnchor();
  void OnScrollY(MYUI::UIEventArgs* args) override;
  void ReleasePendingRow();
  void ClearSongRows();
  void ClearLists();
  // The list after the chart state's difficulty changed, keeping the song
  // below the top row where it stands.
  void RebuildForDifficulty();
  void ClearScrollAnchor();

  // [SECTION] row selection and the unlock panel
  void OnClick(MYUI::UIEventArgs* args) override;
  void ShowUnlockPanel(bool show);
  void FillUnlockPanel();

  // [SECTION] state the stage and tests read
  bool IsStartSet() const { return startFlag_; }
  void ClearStartFlag() { startFlag_ = false; }
  const std::vector<int32_t>& RowIds() const { return rowIds_; }
  const std::vector<int32_t>& FilledIds() const { return filledIds_; }
  MYUI::Control* PendingRow() const { return pendingRow_; }
  int32_t AnchorSongId() const { return anchorSongId_; }
  int32_t AnchorOffset() const { return anchorOffset_; }
  int32_t PendingUnlockSong() const { return pendingUnlockSong_; }
  // The search box's text; empty without a box.
  std::wstring SearchText() const;

 private:
  // The privilege kind of the song the player lacks (1 or 2), else 0.
  static int32_t MissingPrivilege(const SongRecord* song);
  static bool IsLevelLocked(const SongRecord* song);
  void SelectSongRow(MYUI::Control* button);
  void InitTexts();
  void BuildTypeList();
  // Starts the timed height change of the type drop-down.
  void ResizeTypePanel(bool open, int32_t frames);
  void ChangeDifficulty(int32_t difficulty, MYUI::Button* pressed);
  void SetDifficultyButtons(int32_t difficulty);
  // The header's key mode, in the key mode's colour.
  void ShowKeyMode(int32_t keyMode);
  void SetRowLock(MYUI::Control* row, const SongRecord* song);
  // Forgets the catalogue's bindings to the rows about to be destroyed.
  void UnbindRows();
  void DestroyRows();

  bool textsSet_ = false;
  int32_t speed_ = 1;
  int32_t markedType_ = 0;
  // The tap target ("Picture1") of each song type item, by type.
  std::vector<MYUI::Control*> typeItems_;
  std::vector<int32_t> rowIds_;
  std::vector<int32_t> filledIds_;
  MYUI::Control* pendingRow_ = nullptr;
  int32_t anchorSongId_ = -1;
  int32_t anchorOffset_ = 0;
  bool startFlag_ = false;
  int32_t pendingUnlockSong_ = -1;
};

}  // namespace GamePlay

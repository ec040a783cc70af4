// [SECTION] index: layout class | screen (entry, speed, race texts) |
// rows | touches, clicks and scrolling
#include "modes/race/race_music_list_ui.h"

#include <string>
#include <vector>

#include "app/game.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/song_files.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "modes/race/race_music_list_stage.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/utf8.h"
#include "screenbase/song_pictures.h"
#include "ui/button.h"
#include "ui/image_ref.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/text_util.h"

using GamePlay::SongCatalog;
using GamePlay::SongRecord;
using ScreenKit::SetShown;

namespace {

// OnLoaded passes this table to BindControls through Bindings, which returns a span over it, so it
// has to outlive the call. A control added to the layout class needs its entry here too, or its
// pointer stays null.
const MYUI::ControlBinding<RaceMusicListUI> kBindings[] = {
    LB_BIND_CONTROL(RaceMusicListUI, Button1),   LB_BIND_CONTROL(RaceMusicListUI, Label3),
    LB_BIND_CONTROL(RaceMusicListUI, SelectSongListBoxAdv),
    LB_BIND_CONTROL(RaceMusicListUI, Picture1),  LB_BIND_CONTROL(RaceMusicListUI, Picture2),
    LB_BIND_CONTROL(RaceMusicListUI, Picture3),  LB_BIND_CONTROL(RaceMusicListUI, Picture4),
    LB_BIND_CONTROL(RaceMusicListUI, Button6),   LB_BIND_CONTROL(RaceMusicListUI, Label4),
    LB_BIND_CONTROL(RaceMusicListUI, Label5),    LB_BIND_CONTROL(RaceMusicListUI, Label6),
    LB_BIND_CONTROL(RaceMusicListUI, Label7),    LB_BIND_CONTROL(RaceMusicListUI, Label8),
    LB_BIND_CONTROL(RaceMusicListUI, Label9),    LB_BIND_CONTROL(RaceMusicListUI, Picture20),
    LB_BIND_CONTROL(RaceMusicListUI, Label10),   LB_BIND_CONTROL(RaceMusicListUI, Label11),
    LB_BIND_CONTROL(RaceMusicListUI, Label12),   LB_BIND_CONTROL(RaceMusicListUI, Label15),
    LB_BIND_CONTROL(RaceMusicListUI, Picture21), LB_BIND_CONTROL(RaceMusicListUI, Picture22),
    LB_BIND_CONTROL(RaceMusicListUI, Picture24),
};

// The race's decoration, direct children of the window found by name.
constexpr const char* kDecorations[] = {"Picture9",  "Picture10", "Picture11", "Picture12", "Picture13",
                                        "Picture14", "Picture15", "Picture16", "Picture17"};
// What a row of the song list's template shows only on that list.
constexpr const char* kHiddenWithRow[] = {"SongNameTxt", "SingerTxt", "SelectBtn", "MultiTypeImg", "SelectImg",
                                          "TitleImg",    "DownImg",   "GoldImg",   "Buyed",        "Buy",
                                          "GlodTxt",     "SilverImg", "FreeImg",   "VIPImg",       "TimeFreeImg"};
// Grades run from 1 to 7 and the picture's states from 0 to 6, so a row shows state grade - 1.
constexpr int32_t kGrades = 7;  // D to SSS
constexpr uint8_t kLoopRepeats = 1;

MYUI::Control* Part(MYUI::Control* row, const char* name) { return row ? row->FindControlByName(name) : nullptr; }

SongCatalog* Catalog() { return SongCatalog::GetInstance(); }

void ShowState(MYUI::Control* c, uint32_t state) {
  if (auto* m = MYUI::ControlAs<MYUI::MultiPicture>(c)) {
    m->SetVisible(true);
    m->SetState(state);
  }
}

void NotPressable(MYUI::Control* c) {
  if (c) c->SetCanPress(false);
}

// Table texts are read within their fields; a character cut at the end of
// one is dropped.
void SetRowText(MYUI::Label* label, const GamePlay::RowText& text) {
  if (label) label->SetText(Utf8ToWString(text.view()));
}

}  // namespace

// [SECTION] layout class

void RaceMusicListUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<RaceMusicListUI>> RaceMusicListUI::Bindings() { return kBindings; }

// Names the Impl class rather than the layout class: RaceMusicListStage::Screen casts the window
// to it without a check.
MYUI::Window* RaceMusicListUI::Create() { return ScreenKit::CreateScreen<RaceMusicListUIImpl>("RaceMusicList"); }

RaceMusicListUIImpl* RaceMusicListUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new RaceMusicListUIImpl();
}

// The rows are the song list's own, drawn from its set.
RaceMusicListUIImpl::RaceMusicListUIImpl() {
  AddSpriteSet("RaceMusicList");
  AddSpriteSet("SelectSong");
}

// [SECTION] screen

void RaceMusicListUIImpl::InitScreen() {
  if (Label3) Label3->SetText(GamePlay::GameConfig::GetInstance()->GetTableTextW(TextId::kBack));
  if (const GamePlay::Game* game = GamePlay::Game::GetInstance()) ShowSpeed(game->playSpeed);
  ShowRaceTexts();
  if (Picture20) {
    Picture20->SetLoopAnimPlaying(true);
    Picture20->SetCanPress(false);
    Picture20->SetLoopAnimOption(kLoopRepeats);
  }
}

// Shows one of the four marks for a speed of 1 to 4, speed 3 showing Picture3, and none for any
// other value. The value is kept in speed_ either way, because the next touch steps on from it.
void RaceMusicListUIImpl::ShowSpeed(int32_t speed) {
  speed_ = speed;
  MYUI::Picture* marks[] = {Picture1, Picture2, Picture3, Picture4};
  for (MYUI::Picture* mark : marks) {
    SetShown(mark, false);
    NotPressable(mark);
  }
  SetShown(Button6, false);
  if (speed >= 1 && speed <= 4) SetShown(marks[speed - 1], true);
  SetShown(Button6, true);
}

void RaceMusicListUIImpl::ShowRaceTexts() {
  const GamePlay::Game* game = GamePlay::Game::GetInstance();
  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  // Without a game, the tables or a row for this division key, the labels and decorations stay as
  // they are.
  const GamePlay::MatchRow* row = game && tables ? tables->Find<GamePlay::MatchRow>(game->raceDivisionKey) : nullptr;
  if (row == nullptr) return;
  for (MYUI::Label* label : {Label6, Label7, Label8, Label9}) SetShown(label, true);
  for (const char* name : kDecorations)
    for (MYUI::Control* child : Children)
      if (child->name == name) SetShown(child, true);
  SetRowText(Label5, row->t3092);
  SetRowText(Label6, row->t3156);
  SetRowText(Label7, row->t3356);
  SetRowText(Label8, row->t3556);
  SetRowText(Label9, row->t3756);
  SetRowText(Label4, row->t3956);
  SetShown(Label4, false);
}

// [SECTION] rows

void RaceMusicListUIImpl::ResetSongRow(MYUI::Control* row) {
  // Starts each new row from a blank state; AddSongRow and SetRowPictures then show just the parts
  // that the song calls for. A part missing from the list of names keeps whatever the template
  // set.
  for (const char* name : kHiddenWithRow) SetShown(Part(row, name), false);
  NotPressable(Part(row, "MultiTypeImg"));
}

void RaceMusicListUIImpl::AddSongRow(SongRecord* song, int32_t index) {
  MYUI::ListBoxAdv* list = SelectSongListBoxAdv;
  if (list == nullptr) return;
  MYUI::Control* row = list->AddItem();
  if (row == nullptr || song == nullptr) return;
  ResetSongRow(row);
  MYUI::Control* button = Part(row, "SelectBtn");
  // Two links from the song back to its row: the stage's OnFinish finds the row through listItem,
  // and listControl names the select button for looking a song up by its control. DestroyRows has
  // to undo both.
  song->listItem = row;
  song->listControl = button;
  SetShown(button, true);
  // Scrolls so that one row stays visible above the chosen one: index 3 gives (3 - 1) x 135 = 270,
  // and index 0 stays at the top.
  if (stage && stage->ChosenSongId() == song->songId) list->SetScrollY(index > 0 ? (index - 1) * kRowHeight : 0);

  if (auto* name = MYUI::ControlAs<MYUI::Label>(Part(row, "SongNameTxt"))) {
    name->SetVisible(true);
    name->SetText(song->wideName);
    name->SetCanPress(false);
  }
  if (auto* singer = MYUI::ControlAs<MYUI::Label>(Part(row, "SingerTxt"))) {
    singer->SetVisible(true);
    TextUtil::GetInstance()->FitWTextToBox(singer, song->artist);
    singer->SetCanPress(false);
  }
  MYUI::Control* type = Part(row, "MultiTypeImg");
  // The first mark that is set wins, in the order mark1, mark3, mark2, and a song with none leaves
  // the picture hidden by ResetSongRow.
  if (song->mark1) ShowState(type, 0);
  else if (song->mark3) ShowState(type, 1);
  else if (song->mark2) ShowState(type, 2);

  if (MYUI::Control* eval = Part(row, "Eval")) {
    eval->SetCanPress(false);
    const int32_t grade = stage ? stage->GetRaceSongEval(song->songId) : 0;
    // A grade beyond SSS has no picture: shown as none.
    if (grade >= 1 && grade <= kGrades) ShowState(eval, static_cast<uint32_t>(grade - 1));
    else eval->SetVisible(false);
  }
  SetRowPictures(row, song);
  // Both blocks below write this same value to FreeImg, so their order does not matter; a row with
  // neither PicHide nor PicLevel keeps it hidden.
  const bool free = !song->hidden1 && !song->hidden3;
  if (MYUI::Control* secret = Part(row, "PicHide")) {
    SetShown(Part(row, "FreeImg"), free);
    SetShown(secret, song->hidden1);
  }
  if (MYUI::Control* event = Part(row, "PicLevel")) {
    SetShown(Part(row, "FreeImg"), free);
    SetShown(event, song->hidden3);
  }
  SetShown(Part(row, "LockImg"), false);
}

// Runs when the row is built and again from the stage's OnFinish, so it first hides the title and
// download parts and then decides afresh.
void RaceMusicListUIImpl::SetRowPictures(MYUI::Control* row, SongRecord* song) {
  if (row == nullptr || song == nullptr) return;
  MYUI::Control* button = Part(row, "SelectBtn");
  song->listControl = button;
  const int32_t key = stage ? stage->GetRaceLevelKey(song) : 0;
  if (MYUI::Control* level = Part(row, "MultiPicture1")) {
    // Levels start at 1 and picture states at 0, so level 7 shows state 6.
    ShowState(level, static_cast<uint32_t>(Catalog()->GetSongLevelByKey(song, key) - 1));
    level->SetCanPress(false);
  }
  MYUI::Control* title = Part(row, "TitleImg");
  MYUI::Control* down = Part(row, "DownImg");
  for (MYUI::Control* c : {title, down}) {
    SetShown(c, false);
    NotPressable(c);
  }
  SetShown(button, true);
  // The key comes from an updatable table and becomes a path.
  if (SongFiles::ShowPicture(title, song->resName, SongFiles::kTitle,
                             {.visibility = SongFiles::ShowOptions::kShowWhenShown,
                              .who = "RaceMusicListUIImpl::SetRowPictures"}) == SongFiles::Shown::kRefused)
    return;
  // Reached only if the picture key was not refused, so no path is built here from a refused one.
  // The mark means that the song's mp3 is not on the disk yet.
  if (!lb::IsRegularFile(SongFiles::LocalPath(song->resName, ".mp3"))) SetShown(down, true);
}

void RaceMusicListUIImpl::DestroyRows() {
  MYUI::ListBoxAdv* list = SelectSongListBoxAdv;
  if (list == nullptr) return;
  // A copy, because removing a row changes the list box's own Items while the loop below runs.
  const std::vector<MYUI::Control*> rows = list->Items;
  SongCatalog* catalog = Catalog();
  // Clears only links to rows of this list; a song whose listItem points elsewhere keeps it.
  // Without this pass the catalogue would go on holding pointers to destroyed rows.
  for (int32_t i = 0; i < catalog->GetSongCount(); ++i) {
    SongRecord* song = catalog->GetSong(i);
    if (song == nullptr || song->listItem == nullptr) continue;
    for (MYUI::Control* row : rows)
      if (song->listItem == row) {
        song->listItem = nullptr;
        song->listControl = nullptr;
      }
  }
  for (MYUI::Control* row : rows) list->RemoveChild(row, 1);
  // OnClick looks inside this row on the next click, so the pointer must not outlive the rows.
  selectedRow_ = nullptr;
  list->Invalidate();
}

void RaceMusicListUIImpl::ClearSongList() { DestroyRows(); }

void RaceMusicListUIImpl::Cleanup() {
  selectedRow_ = nullptr;
  // Unlike ClearSongList, leaving also returns to the top, so the next visit does not open
  // scrolled down.
  if (SelectSongListBoxAdv) SelectSongListBoxAdv->SetScrollY(0);
  DestroyRows();
}

// [SECTION] touches, clicks and scrolling

void RaceMusicListUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  // Nothing before the stage's first frame of this visit.
  if (s == nullptr || game == nullptr || stage == nullptr || !stage->IsReady()) return;
  if (s == Button1 || s == Label3) {
    ScreenKit::PlayBackSound();
    game->ChangeStage(GamePlay::StageId::kMusicRace);
  } else if (s == Button6 || s == Picture1 || s == Picture2 || s == Picture3 || s == Picture4) {
    int32_t speed = speed_;
    // Steps 1, 2, 3, 4 and back to 1, since 4 % 4 + 1 = 1. A speed outside that range is not
    // stepped.
    if (speed >= 1 && speed <= 4) speed = speed % 4 + 1;
    ShowSpeed(speed);
    game->SetPlaySpeed(speed);
    ScreenKit::PlayButtonSound();
  }
}

void RaceMusicListUIImpl::OnClick(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  SongRecord* song = s ? Catalog()->FindSongByControl(s) : nullptr;
  if (song == nullptr) return;
  // The earlier button is enabled before the new one is disabled, so a second choice of the same
  // row still ends with its button disabled.
  if (MYUI::Control* earlier = Part(selectedRow_, "SelectBtn")) earlier->SetEnabled(true);
  if (auto* row = static_cast<MYUI::Control*>(song->listItem)) {
    if (MYUI::Control* button = Part(row, "SelectBtn")) button->SetEnabled(false);
    selectedRow_ = row;
  }
  // Only leaves the id; the stage's next Update changes the stage, so the list is not torn down
  // inside its own click event.
  if (stage) stage->ChooseSong(song->songId);
}

void RaceMusicListUIImpl::OnScrollY(MYUI::UIEventArgs* args) {
  MYUI::ListBoxAdv* list = SelectSongListBoxAdv;
  if (list == nullptr || args == nullptr || args->Sender != list) return;
  list->ShowVisibleItems(kRowHeight, kRowsInView, 0);
  const GamePlay::Game* game = GamePlay::Game::GetInstance();
  // Asks shortly before the end: with MaxScrollY at 1000, from offset 900 on. Repeated scroll
  // events add nothing, since RequestMoreRows returns while a request for rows is pending.
  if (stage && game && game->GetCurrentStageId() == GamePlay::StageId::kRaceMusicList &&
      list->OffsetY() >= list->MaxScrollY - kMoreRowsMargin)
    stage->RequestMoreRows();
}

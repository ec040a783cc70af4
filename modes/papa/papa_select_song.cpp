// [SECTION] index: bindings | layout class | showing and preparing | the
// panels above the list | rows (appending, filling, redrawing, pictures) |
// touches, clicks and scrolling
#include "modes/papa/papa_select_song.h"

#include <algorithm>
#include <limits>
#include <string>

#include "app/game.h"
#include "core/login_platform.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "modes/papa/papa_select_song_stage.h"
#include "modes/papa/papa_song_files.h"
#include "modes/papa/select_song_info.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "screenbase/pic_download.h"
#include "screens/kit/player_data_helper.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/text_util.h"

namespace {

using GamePlay::PaPaGaming::PaPaSongItem;
using GamePlay::PaPaGaming::SelectSongInfo;

// [SECTION] bindings

const MYUI::ControlBinding<PaPaSelectSong> kBindings[] = {
    LB_BIND_CONTROL(PaPaSelectSong, btnBack),
    LB_BIND_CONTROL(PaPaSelectSong, btnRank),
    LB_BIND_CONTROL(PaPaSelectSong, btnMessageBox),
    LB_BIND_CONTROL(PaPaSelectSong, btnMessageBoxNum),
    LB_BIND_CONTROL(PaPaSelectSong, pnlNoChampion),
    LB_BIND_CONTROL(PaPaSelectSong, lblNoChampionTips),
    LB_BIND_CONTROL(PaPaSelectSong, pnlHaveChampion),
    LB_BIND_CONTROL(PaPaSelectSong, picChampionProfile),
    LB_BIND_CONTROL(PaPaSelectSong, lblChampionName),
    LB_BIND_CONTROL(PaPaSelectSong, picEffChampionCrown),
    LB_BIND_CONTROL(PaPaSelectSong, picEffChampionLight),
    LB_BIND_CONTROL(PaPaSelectSong, lblNoRankTips),
    LB_BIND_CONTROL(PaPaSelectSong, pnlHaveRank),
    LB_BIND_CONTROL(PaPaSelectSong, lblSelfRank),
    LB_BIND_CONTROL(PaPaSelectSong, lblSelfRankDecription),
    LB_BIND_CONTROL(PaPaSelectSong, lstSong),
    LB_BIND_CONTROL(PaPaSelectSong, picEffVertBar),
    LB_BIND_CONTROL(PaPaSelectSong, picEffBG),
    LB_BIND_CONTROL(PaPaSelectSong, btnFilter),
    LB_BIND_CONTROL(PaPaSelectSong, pnlFilterList),
    LB_BIND_CONTROL(PaPaSelectSong, ListBoxAdv1),
    LB_BIND_CONTROL(PaPaSelectSong, btnTab),
    LB_BIND_CONTROL(PaPaSelectSong, picEffBGLight),
};

// The champion's name leaves room for the crown beside it.
constexpr int32_t kChampionNameInset = 30;
constexpr int32_t kStars = 5;
// The state a multi-picture draws no state image in.
constexpr uint32_t kNoState = std::numeric_limits<uint32_t>::max();

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }
GamePlay::PlayerDataHelper* Pictures() { return GamePlay::PlayerDataHelper::GetInstance(); }

// Buttons are passed here as well as labels, and a null control is skipped.
void SetCaption(MYUI::Label* label, int32_t textId) {
  if (label) label->SetText(Config()->GetTableTextW(textId));
}

MYUI::Control* Child(MYUI::Control* row, const std::string& name) { return row ? row->FindControlByName(name) : nullptr; }
template <class T>
T* ChildAs(MYUI::Control* row, const std::string& name) {
  return MYUI::ControlAs<T>(Child(row, name));
}

// The states a multi-picture has images for (the layout may come from an
// update, so this is read, not assumed).
uint32_t FrameCount(const MYUI::MultiPicture& picture) {
  uint32_t frames = 0;
  // The count ends at the last state that has an image, so a gap still counts: images in states 0
  // and 2 give 3 frames.
  for (uint32_t i = 0; i < std::size(picture.StateImage); ++i)
    if (!picture.StateImage[i].IsEmpty()) frames = i + 1;
  return frames;
}

// A state from a table or the server, within the frames the picture has.
void SetStateWithin(MYUI::Control* control, int64_t state) {
  auto* picture = MYUI::ControlAs<MYUI::MultiPicture>(control);
  if (picture == nullptr) return;
  const uint32_t frames = FrameCount(*picture);
  // With no frames, the unsigned frames - 1 below would wrap to the largest value and let nearly
  // any state through.
  if (frames == 0) return;
  // With 5 frames, state 7 becomes 4 and state -1 becomes 0. The 64-bit parameter lets callers
  // subtract 1 from a table value without overflow.
  picture->SetState(static_cast<uint32_t>(std::clamp<int64_t>(state, 0, frames - 1)));
}

// Resource names come from a table the server can update and become cache
// paths and addresses: one safe path component only.
bool SafeResName(const GamePlay::PapaSongRow& song) {
  if (lb::IsSafeComponent(song.resName.view())) return true;
  LB_LOG("PaPaSelectSongUIImpl...PaPa song %d/%d: resource name is not one path component; no cover, no download mark",
         song.id, song.difficulty);
  return false;
}

// FillRow and RequeuePictures both build their cover request here, so a repeated request asks for
// the same kind and name as the first.
GamePlay::PicDownload Cover(const GamePlay::PapaSongRow& song, MYUI::Control* picture) {
  return GamePlay::PicDownload(GamePlay::PicDownload::kSongCoverBigThumb, song.resName.str(), picture);
}

// Song id x 10 + difficulty, or 0 (no song: the row cannot be chosen) for a
// difficulty a single digit cannot hold, which would name another song.
int32_t TagOf(const GamePlay::PapaSongRow& song) {
  // Song 123 with difficulty 12 would give 1242, which reads back as song 124, difficulty 2.
  if (song.difficulty > 9) {
    LB_LOG("PaPaSelectSongUIImpl...PaPa song %d has difficulty %d; its row cannot be chosen", song.id,
           song.difficulty);
    return 0;
  }
  // Song 123 with difficulty 3 gives 1233. FindListItem, RequeuePictures and SelectRow take it
  // apart again with / 10 and % 10, so the factor must change in all of them together.
  return song.id * 10 + song.difficulty;
}

}  // namespace

// [SECTION] layout class

void PaPaSelectSong::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  // The control members are null until this call fills them from the table, which is why much of
  // the code below tests them before use.
  MYUI::BindControls(*this, kBindings);
}

std::span<const MYUI::ControlBinding<PaPaSelectSong>> PaPaSelectSong::Bindings() { return kBindings; }

MYUI::Window* PaPaSelectSong::Create() { return ScreenKit::CreateScreen<GamePlay::PaPaSelectSongUIImpl>(kScreen); }

namespace GamePlay {

PaPaSelectSongUIImpl* PaPaSelectSongUIImpl::Create() {
  // This runs before the constructor, which registers the screen's sprite set.
  ScreenKit::SetUiSpriteRoots();
  return new PaPaSelectSongUIImpl();
}

// This registers the set under the screen's name. Show loads it and Hide releases it, so the two
// calls must stay paired.
PaPaSelectSongUIImpl::PaPaSelectSongUIImpl() { AddSpriteSet(kScreen); }

// [SECTION] showing and preparing

void PaPaSelectSongUIImpl::Show() {
  // A guest gets neither a visible nor a pressable rank button. This is decided again on each
  // show, so a login in between takes effect.
  const bool guest = GetLoginPlatform() == kPlatformGuest;
  if (btnRank) {
    btnRank->SetVisible(!guest);
    btnRank->SetCanPress(!guest);
  }
  LoadSpriteSets();
  Prepare();
  // Rows stay from earlier shows while the results in the song list may have changed, so they are
  // redrawn before the window becomes visible.
  RefreshAllItems();
  SetVisible(true);
}

void PaPaSelectSongUIImpl::Prepare() {
  // This stands before the early return because pictures are asked for again on each show. On the
  // first show the list has no rows yet, and FillRow queues the covers of the new ones.
  RequeuePictures();
  if (selectSongPrepared) return;
  selectSongPrepared = true;
  SetCaption(btnBack, TextId::kPaPaSongsBack);
  SetCaption(btnRank, TextId::kPaPaRanks);
  SetCaption(lblSelfRankDecription, TextId::kPaPaOwnRank);
  SetCaption(lblNoChampionTips, TextId::kPaPaNoChampion);
  SetCaption(lblNoRankTips, TextId::kPaPaNoRank);
  for (MYUI::Control* effect : {static_cast<MYUI::Control*>(picEffVertBar), static_cast<MYUI::Control*>(picEffBG),
                                static_cast<MYUI::Control*>(picEffChampionCrown),
                                static_cast<MYUI::Control*>(picEffChampionLight)}) {
    if (effect == nullptr) continue;
    effect->SetVisible(true);
    effect->SetLoopAnimPlaying(true);
    // The crown keeps the loop option it already has.
    if (effect != picEffChampionCrown) effect->SetLoopAnimOption(1);
  }
  // The page is taken from the song list as it stands at the first show. Later shows skip this
  // line, and further rows come from OnScrollY.
  AppendSongPage();
}

void PaPaSelectSongUIImpl::Hide() {
  // The window is hidden first, so it is no longer shown when its sprites are released.
  SetVisible(false);
  ReleaseSpriteSets();
}

void PaPaSelectSongUIImpl::Update(int) {}

// Not the base's refresh: that would empty the list, whose rows stay.
void PaPaSelectSongUIImpl::Refresh() {
  // Both champion panels go, and both rank displays below. Nothing is claimed either way until
  // SetChampion and SetSelfRank choose one of each pair.
  ScreenKit::SetShown(pnlHaveChampion, false);
  ScreenKit::SetShown(pnlNoChampion, false);
  ScreenKit::SetShown(lblNoRankTips, false);
  ScreenKit::SetShown(pnlHaveRank, false);
  if (lstSong) lstSong->SetScrollY(0);
  SetMessageCount(0);
}

// [SECTION] the panels above the list

void PaPaSelectSongUIImpl::SetMessageCount(int32_t count) {
  // Only the upper end is limited: 150 shows as 99, while 0 and negative counts pass through
  // unchanged to hide the badge.
  SetCountBadge(btnMessageBoxNum, std::min(count, kMaxMessageCount), 0, 0);
}

void PaPaSelectSongUIImpl::SetChampion(const std::string& openId, const std::string& name) {
  const bool known = !openId.empty();
  ScreenKit::SetShown(pnlNoChampion, !known);
  ScreenKit::SetShown(pnlHaveChampion, known);
  if (!known) return;
  if (picChampionProfile) {
    // The open id is kept on the control so that RequeuePictures can ask for this head again on
    // the next show.
    picChampionProfile->UserString = openId;
    Pictures()->SetHeadPicture(openId, picChampionProfile, 1);
  }
  if (lblChampionName)
    Pictures()->SetName(lblChampionName, name.c_str(), lblChampionName->CurrentSize.width - kChampionNameInset);
}

void PaPaSelectSongUIImpl::SetSelfRank(int32_t rank) {
  // Exactly one of the two displays is shown, and only 0 counts as having no rank.
  ScreenKit::SetShown(lblNoRankTips, rank == 0);
  ScreenKit::SetShown(pnlHaveRank, rank != 0);
  if (rank != 0 && lblSelfRank) lblSelfRank->SetText(std::to_wstring(rank));
}

// [SECTION] rows

int32_t PaPaSelectSongUIImpl::GetListedCount() const {
  return lstSong ? static_cast<int32_t>(lstSong->Items.size()) : 0;
}

MYUI::Control* PaPaSelectSongUIImpl::FindListItem(int32_t id, int32_t difficulty) const {
  if (lstSong == nullptr) return nullptr;
  for (MYUI::Control* row : lstSong->Items) {
    const int32_t tag = row->UserValue;
    // Tag 0 marks a row that cannot be chosen, and it must not match a search for song 0,
    // difficulty 0.
    if (tag != 0 && tag / 10 == id && tag % 10 == difficulty) return row;
  }
  return nullptr;
}

void PaPaSelectSongUIImpl::AppendSongPage() {
  if (lstSong == nullptr) return;
  const std::vector<PaPaSongItem>& list = SelectSongInfo::GetInstance()->songList;
  // Rows are added in song list order, so the number of rows is also the index of the next item.
  // With 25 items, successive pages take items 0 to 9, 10 to 19 and 20 to 24.
  const size_t first = lstSong->Items.size();
  for (size_t i = first; i < first + kRowsPerPage && i < list.size(); ++i) {
    MYUI::Control* row = lstSong->AddItem();
    if (row == nullptr) return;
    const PaPaSongItem& item = list[i];
    if (item.row == nullptr) return;
    // The tag must be set before RefreshSongItem runs, because that finds the row by its tag. A
    // row tagged 0 is not found and gets no results drawn.
    row->UserValue = TagOf(*item.row);
    FillRow(row, *item.row);
    // A row added while its results are known shows them at once.
    RefreshSongItem(item);
  }
}

void PaPaSelectSongUIImpl::FillRow(MYUI::Control* row, const PapaSongRow& song) {
  if (auto* name = ChildAs<MYUI::Label>(row, "lblSongName"))
    Pictures()->SetName(name, song.name.c_str(), name->CurrentSize.width);
  if (auto* artist = ChildAs<MYUI::Label>(row, "lblArtist"))
    Pictures()->SetName(artist, song.singer.c_str(), artist->CurrentSize.width);
  SetDifficultyLabel(ChildAs<MYUI::Label>(row, "lblDifficulty"), song.difficulty);
  // Table values count from 1 and picture states from 0, so difficulty 1 takes state 0. A value of
  // 0 becomes -1, which is clamped back to 0.
  SetStateWithin(Child(row, "mpicDifficultyBG"), int64_t{song.difficulty} - 1);
  SetStateWithin(Child(row, "mpicLevel"), int64_t{song.level} - 1);
  // The mark is unsigned in the table.
  SetStateWithin(Child(row, "mpicMark"), static_cast<uint32_t>(song.mark));
  MYUI::Control* cover = Child(row, "picSongCoverThumb");
  // The row's other picture, the champion's head, is requested by RefreshSongItem once a champion
  // is known.
  if (cover && SafeResName(song)) Pictures()->QueuePicture(Cover(song, cover), 0);
}

void PaPaSelectSongUIImpl::SetDifficultyLabel(MYUI::Label* label, int32_t difficulty) {
  if (label == nullptr) return;
  static constexpr int32_t kWords[] = {TextId::kEasy, TextId::kNormal, TextId::kHard};
  // This range protects the index into both kWords and kDifficultyColours. Any other difficulty
  // gets an empty text and keeps the label's colour.
  const bool known = difficulty >= 1 && difficulty <= 3;
  const std::string word = known ? Config()->GetTableText(kWords[difficulty - 1]) : std::string();
  TextUtil::GetInstance()->FitText(label, word.c_str(), label->CurrentSize.width);
  if (!known) return;
  const uint32_t colour = kDifficultyColours[difficulty - 1];
  // The colour is written straight into the label's field, so a change needs the Invalidate below.
  // An equal colour saves that redraw.
  if (label->BackTextDetail.textColor == colour) return;
  label->BackTextDetail.textColor = colour;
  label->Invalidate();
}

void PaPaSelectSongUIImpl::RefreshAllItems() {
  // Items that have no row yet cost a search and nothing more, since RefreshSongItem returns when
  // it finds none.
  for (const PaPaSongItem& item : SelectSongInfo::GetInstance()->songList) RefreshSongItem(item);
}

void PaPaSelectSongUIImpl::RefreshSongItem(const PaPaGaming::PaPaSongItem& item) {
  if (item.row == nullptr) return;
  // The row is looked up by song and difficulty, not by position, so an item may stand at another
  // index than its row.
  MYUI::Control* row = FindListItem(item.row->id, item.row->difficulty);
  if (row == nullptr) return;
  // The stars give way to any achievement other than 0, including the negative value that means
  // none is reported.
  ScreenKit::SetShown(Child(row, "pnlEvaluation"), item.stars >= 1 && item.achievement == 0);
  // State 0 is an earned star and state 1 a missing one: with 3 stars, mpicStar0 to mpicStar2 get
  // state 0 and the last two get state 1.
  for (int32_t i = 0; i < kStars; ++i)
    if (auto* star = ChildAs<MYUI::MultiPicture>(row, "mpicStar" + std::to_string(i)))
      star->SetState(item.stars <= i ? 1u : 0u);
  // While none is reported the picture shows no state at all.
  MYUI::Control* achievement = Child(row, "mpicAchievement");
  // SetStateWithin would clamp a negative value to state 0 and show the first achievement, so this
  // case sets the state directly.
  if (item.achievement < 0) {
    if (auto* picture = MYUI::ControlAs<MYUI::MultiPicture>(achievement)) picture->SetState(kNoState);
  } else {
    SetStateWithin(achievement, item.achievement);
  }
  const bool champion = !item.championOpenId.empty();
  ScreenKit::SetShown(Child(row, "pnlChampion"), champion);
  if (champion) Pictures()->SetHeadPicture(item.championOpenId, Child(row, "picPlayerProfile"), 0);
  MYUI::Control* download = Child(row, "picDownloadIcon");
  if (download == nullptr) return;
  const std::string res = item.row->resName.str();
  // The name is checked first, so a path built from a rejected name is never looked up on disk.
  // The file is looked for on each call, so a refresh after the download removes the mark.
  download->SetVisible(SafeResName(*item.row) &&
                       !lb::IsRegularFile(PaPaGaming::SongFolderPath(res) + res + ".mp3"));
}

void PaPaSelectSongUIImpl::RequeuePictures() {
  PlayerDataHelper* pictures = Pictures();
  // Cancelling comes before queueing, since the requests made below are for the same controls and
  // would otherwise be dropped too.
  pictures->CancelPicture(picChampionProfile, 0);
  pictures->CancelPicture(lstSong, 1);
  bool heads = false;
  if (picChampionProfile && !picChampionProfile->UserString.empty()) {
    pictures->QueuePicture(PicDownload(PicDownload::kProfile, picChampionProfile->UserString, picChampionProfile), 0);
    heads = true;
  }
  if (lstSong) {
    const SelectSongInfo* selection = SelectSongInfo::GetInstance();
    for (MYUI::Control* row : lstSong->Items) {
      const int32_t tag = row->UserValue;
      // The item comes from the current song list by its key. A row tagged 0, or one whose song is
      // no longer listed, is passed over.
      const PaPaSongItem* item = tag == 0 ? nullptr : selection->FindItem(tag / 10, tag % 10);
      if (item == nullptr || item->row == nullptr) continue;
      if (MYUI::Control* cover = Child(row, "picSongCoverThumb"); cover && SafeResName(*item->row))
        pictures->QueuePicture(Cover(*item->row, cover), 0);
      if (MYUI::Control* head = Child(row, "picPlayerProfile"); head && !item->championOpenId.empty()) {
        pictures->QueuePicture(PicDownload(PicDownload::kProfile, item->championOpenId, head), 0);
        heads = true;
      }
    }
  }
  // One request for every head waiting, not one per row.
  if (heads) pictures->RequestPendingHeads();
}

// [SECTION] touches, clicks and scrolling

void PaPaSelectSongUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  // A button missing from the layout is a null pointer, so a null sender would match it in the
  // comparisons below.
  if (s == nullptr) return;
  Game* game = Game::GetInstance();
  if (s == btnBack) {
    ScreenKit::PlayBackSound();
    if (game) game->ChangeStage(StageId::kSelectMode);
  } else if (s == btnRank) {
    ScreenKit::PlayButtonSound();
    if (game) game->ChangeStage(StageId::kPaPaRank);
  } else if (s == btnMessageBox) {
    ScreenKit::PlayButtonSound();
    // Opening the message list clears the badge at once, and it stays away until SetMessageCount
    // is called with a new count.
    SetMessageCount(0);
    if (game) game->ChangeStage(StageId::kPaPaMsgBox);
  }
}

void PaPaSelectSongUIImpl::OnClick(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  // Each row has its own selection button, so these are recognised by name and not by pointer as
  // in OnTouchUp.
  if (s == nullptr || s->name != kSelectionButton) return;
  ScreenKit::PlayButtonSound();
  SelectRow(s);
}

void PaPaSelectSongUIImpl::SelectRow(MYUI::Control* button) {
  // A button of the same name outside the song list is refused here. For one inside it, the climb
  // below ends at the row, the control whose parent is the list.
  if (lstSong == nullptr || !lstSong->ContainsDescendant(button)) return;
  MYUI::Control* row = button;
  while (row && row->Parent != lstSong) row = row->Parent;
  if (row == nullptr || row->UserValue == 0) return;
  // The source stays as the stage set it: a PaPa song.
  SelectSongInfo* selection = SelectSongInfo::GetInstance();
  // Tag 1233 gives song 123, difficulty 3. Both are written before the stage changes, so the
  // selection is already in place when the next stage starts.
  selection->songId = row->UserValue / 10;
  selection->difficulty = row->UserValue % 10;
  if (Game* game = Game::GetInstance()) game->ChangeStage(StageId::kPaPaMusicInfo);
}

void PaPaSelectSongUIImpl::OnScrollY(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Value < 1 || args->Sender == nullptr || args->Sender != lstSong) return;
  int32_t first = -1, last = -1;
  lstSong->GetVisibleRange(first, last);
  if (first == -1 || last == -1) return;
  const std::vector<PaPaSongItem>& list = SelectSongInfo::GetInstance()->songList;
  const int32_t listed = GetListedCount();
  // With 10 rows listed, a page is added once the last visible index reaches 6, because 10 - 5 <
  // 6. One event adds at most one page.
  if (static_cast<size_t>(listed) < list.size() && listed - kRowsAhead < last) AppendSongPage();
  // The count is read again because a page may just have been added. The smaller size is used
  // since a rebuilt song list can be shorter than the rows that stayed.
  const size_t rows = std::min(static_cast<size_t>(GetListedCount()), list.size());
  for (size_t i = 0; i < rows; ++i) {
    if (list[i].IsComplete()) continue;
    // Only the first incomplete item is judged, and the loop then ends whether or not a request
    // went out. With 7 as the last visible index, an incomplete item 11 is asked for (11 - 5 < 7)
    // and item 12 is not. While an answer is outstanding, no second request is made.
    if (static_cast<int32_t>(i) - kRowsAhead < last && !recordsRequested) {
      Game* game = Game::GetInstance();
      auto* stage = game ? dynamic_cast<PaPaSelectSongStage*>(game->FindStage(PaPaSelectSongStage::kStageId)) : nullptr;
      // Only a request that went out waits for its answer.
      if (stage && stage->RequestSongRecords()) recordsRequested = true;
    }
    return;
  }
}

}  // namespace GamePlay

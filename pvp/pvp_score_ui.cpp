// [SECTION] index: bindings | opening and closing | score and tickets |
// the exchange list | covers | touches
#include "pvp/pvp_score_ui.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/game.h"
#include "core/game_timer.h"
#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/song_files.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/text_format.h"
#include "platform/utf8.h"
#include "pvp/pvp_kit.h"
#include "pvp/pvp_score_stage.h"
#include "screenbase/song_pictures.h"
#include "screens/kit/floor_port.h"
#include "screens/kit/item_port.h"
#include "screens/kit/player_data_updater.h"
#include "screens/kit/role_port.h"
#include "screens/kit/account_request.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/image_ref.h"
#include "ui/text_util.h"
#include "ui/window_kit.h"

using GamePlay::ScoreExchangeRow;
using GamePlay::SongRecord;

namespace {

// [SECTION] bindings

const MYUI::ControlBinding<PvpScoreUI> kBindings[] = {
    LB_BIND_CONTROL(PvpScoreUI, PictureScoreEffect), LB_BIND_CONTROL(PvpScoreUI, ButtonReward),
    LB_BIND_CONTROL(PvpScoreUI, ButtonLotteryNum),   LB_BIND_CONTROL(PvpScoreUI, LabelCost),
    LB_BIND_CONTROL(PvpScoreUI, ButtonGetScore),     LB_BIND_CONTROL(PvpScoreUI, ListBoxAdvExchange),
    LB_BIND_CONTROL(PvpScoreUI, LabelTitle),         LB_BIND_CONTROL(PvpScoreUI, MultiPicScore0),
    LB_BIND_CONTROL(PvpScoreUI, MultiPicScore1),     LB_BIND_CONTROL(PvpScoreUI, MultiPicScore2),
    LB_BIND_CONTROL(PvpScoreUI, MultiPicScore3),     LB_BIND_CONTROL(PvpScoreUI, MultiPicScore4),
    LB_BIND_CONTROL(PvpScoreUI, MultiPicScore5),     LB_BIND_CONTROL(PvpScoreUI, MultiPicScore6),
    LB_BIND_CONTROL(PvpScoreUI, LabelScore),         LB_BIND_CONTROL(PvpScoreUI, LabelTip),
    LB_BIND_CONTROL(PvpScoreUI, PictureBgSfx),
};

// Applied once, in Init, to the size the digit pictures have at that moment.
constexpr float kDigitScale = 0.7f;
constexpr int32_t kEffectX = 8, kEffectY = 2;
constexpr int32_t kBadgeOffset = -25;
// Two digits fit the badge over the box button; more tickets show as 99.
constexpr int32_t kMostTicketsShown = 99;
constexpr int32_t kNameWidth = 200;
constexpr int32_t kCoverQueue = 1;
// A confirmation is at most this many bytes, cut on a character boundary.
constexpr size_t kMessageBytes = 255;
// Joined to a song's resName when a cover is asked for and stripped from the file name again in
// OnFinish, so both directions depend on this one spelling.
constexpr const char* kCoverSuffix = "_cover_hd";
// Stands between the picture id and ".png" in a role picture's file name; OnFinish recognises role
// files by it.
constexpr const char* kRolePictureKind = "_score";

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

void Vis(MYUI::Control* c, bool shown) {
  if (c) c->SetVisible(shown);
}
// Does nothing when the control gives no label, so callers can pass the result of a name lookup
// straight in.
void SetText(MYUI::Control* c, const std::wstring& text) {
  if (auto* label = MYUI::ControlAs<MYUI::Label>(c)) label->SetText(text);
}
void SetTextId(MYUI::Control* c, int32_t id) { SetText(c, Config()->GetTableTextW(id)); }
void FitText(MYUI::Control* c, const std::wstring& text, int32_t width) {
  if (auto* label = MYUI::ControlAs<MYUI::Label>(c)) TextUtil::GetInstance()->FitWText(label, text, width);
}

// Read from the player data at each use; the window keeps no copy of the score that could go stale
// between a refresh and a press.
int32_t Score() {
  return GamePlay::PlayerDataUpdater::GetInstance()->GetValue(GamePlay::PlayerDataUpdater::kVersusValue);
}

// An id of 0 or below gives null without a table search, which is how list items that were given
// no exchange id are turned away.
const ScoreExchangeRow* FindExchange(int32_t id) {
  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  return tables && id > 0 ? tables->Find<ScoreExchangeRow>(id) : nullptr;
}

SongRecord* FindSong(int32_t songId) { return GamePlay::SongCatalog::GetInstance()->FindSong(songId); }

// A song whose limited time is still active counts as not owned even though it is available, so
// its row keeps the exchange button. The song must not be null; callers check that first.
bool SongOwned(SongRecord* song) {
  GamePlay::SongCatalog* catalog = GamePlay::SongCatalog::GetInstance();
  return catalog->IsSongAvailable(song) && !catalog->IsLimitTimeActiveById(song->songId);
}

bool IsSongKind(int32_t kind) { return kind == PvpScoreUIImpl::kSong || kind == PvpScoreUIImpl::kTimeSong; }
bool IsRoleKind(int32_t kind) { return kind == PvpScoreUIImpl::kRole || kind == PvpScoreUIImpl::kTimeRole; }

// The list item (a direct child of the list) that holds `control`.
MYUI::Control* RowOf(MYUI::Control* list, MYUI::Control* control) {
  // Climbs the parents until one sits directly in the list. A control outside the list runs out of
  // parents and gives null; a direct child of the list gives itself.
  MYUI::Control* row = control;
  while (row != nullptr && row->Parent != list) row = row->Parent;
  return row;
}

// Gives null for a null item or a cover that is missing, and the picture helpers below accept that
// null.
MYUI::Picture* CoverOf(MYUI::Control* item) {
  return item ? MYUI::ControlAs<MYUI::Picture>(item->FindControlByName("PicCover")) : nullptr;
}

}  // namespace

void PvpScoreUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<PvpScoreUI>> PvpScoreUI::Bindings() { return kBindings; }

MYUI::Window* PvpScoreUI::Create() { return ScreenKit::CreateScreen<PvpScoreUIImpl>("PvpScore"); }

// An index outside 0 to 6 gives null, and so does a digit the layout did not bind, so callers test
// the pointer before they use it.
MYUI::MultiPicture* PvpScoreUI::Digit(int i) const {
  MYUI::MultiPicture* const digits[kDigits] = {MultiPicScore0, MultiPicScore1, MultiPicScore2, MultiPicScore3,
                                               MultiPicScore4, MultiPicScore5, MultiPicScore6};
  return i >= 0 && i < kDigits ? digits[i] : nullptr;
}

PvpScoreUIImpl* PvpScoreUIImpl::Create() {
  // Set before the constructor runs, because the constructor already adds its sprite set.
  ScreenKit::SetUiSpriteRoots();
  return new PvpScoreUIImpl();
}

PvpScoreUIImpl::PvpScoreUIImpl() {
  AddSpriteSet("PvpScore");
  // Registers a plain pointer to this window, which the destructor has to take out again.
  EventManager::GetInstance()->AddHandler(this);
}

// A window that goes away hears neither its downloads nor its events.
PvpScoreUIImpl::~PvpScoreUIImpl() {
  GamePlay::DownloadManager::GetInstance()->RemoveListener(this);
  EventManager::GetInstance()->RemoveHandler(this);
}

// [SECTION] opening and closing

void PvpScoreUIImpl::Init() {
  SetTextId(LabelTitle, TextId::kScoreExchangeTitle);
  SetTextId(LabelTip, TextId::kScoreExchangeTip);
  SetTextId(LabelScore, TextId::kScoreExchangeScore);
  if (PictureScoreEffect) {
    PictureScoreEffect->SetCanPress(false);
    PictureScoreEffect->SetLoopAnimOption(1);
    ScreenKit::SetControlX(PictureScoreEffect, kEffectX);
    ScreenKit::SetControlY(PictureScoreEffect, kEffectY);
  }
  // Scales from the current size and cuts the fraction: a 64 wide digit becomes 44 (64 * 0.7 =
  // 44.8). A second run would start from 44 and give 30, so Init must run once for each window.
  for (int i = 0; i < kDigits; ++i) {
    MYUI::MultiPicture* digit = Digit(i);
    if (digit == nullptr) continue;
    const auto size = digit->CurrentSize;
    ScreenKit::SetControlWidth(digit, static_cast<int32_t>(static_cast<float>(size.width) * kDigitScale));
    ScreenKit::SetControlHeight(digit, static_cast<int32_t>(static_cast<float>(size.height) * kDigitScale));
  }
  Vis(ButtonGetScore, true);
}

void PvpScoreUIImpl::Open() {
  pendingExchangeId_ = 0;
  // The sprite sets are loaded before the window shows and before Refresh fills it; Close goes the
  // other way and hides the window before it releases them.
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
  Refresh();
}

void PvpScoreUIImpl::Refresh() {
  if (PictureBgSfx) {
    PictureBgSfx->SetCanPress(false);
    PictureBgSfx->SetLoopAnimOption(1);
    PictureBgSfx->SetLoopAnimPlaying(true);
  }
  // A confirmation that comes after a refresh finds no pending exchange and sends nothing; the
  // player has to press the row again.
  pendingExchangeId_ = 0;
  RefreshExchangeList();
  ShowScore(Score());
  RefreshLottery();
}

void PvpScoreUIImpl::Close() {
  pendingExchangeId_ = 0;
  if (Visible) SetVisible(false);
  ReleaseSpriteSets();
}

void PvpScoreUIImpl::ConfirmExchange() {
  // Zero means nothing was asked for or the exchange was already sent, so a repeated confirmation
  // ends here.
  if (pendingExchangeId_ <= 0) return;
  // Copied to a local and captured by value, because the member is cleared before the request goes
  // out and must not be read by it later.
  const int32_t exchange = pendingExchangeId_;
  pendingExchangeId_ = 0;
  // Paid in versus score: one exchange per confirmation, the same serial
  // when the player asks again after a time-out.
  ScreenKit::SendConfirmedAccountRequest(
      [exchange] { GamePlay::MessageManager::GetInstance()->SendOpenPvpBox(exchange); });
}

void PvpScoreUIImpl::OnEvent(int eventId) {
  // A hidden window can skip the change, since Open runs Refresh, which reads the score afresh.
  if (eventId == GamePlay::PlayerDataUpdater::kVersusValueEvent && Visible) ShowScore(Score());
}

// [SECTION] score and tickets

void PvpScoreUIImpl::ShowScore(int32_t score) {
  // Keeps the number within the seven digit pictures and free of a minus sign. Without the upper
  // limit 12345678 would show as 1234567, its first seven digits, which is a wrong score and not a
  // capped one.
  if (score > kLargestScore) {
    LB_LOG("PvpScoreUIImpl::ShowScore...%d has more than seven digits: %d shown", score, kLargestScore);
    score = kLargestScore;
  } else if (score < 0) {
    LB_LOG("PvpScoreUIImpl::ShowScore...%d is below 0: 0 shown", score);
    score = 0;
  }
  LB_LOG("PvpScoreUIImpl::ShowScore %d", score);
  // Digits fill from the left and unused pictures are hidden: 305 puts 3, 0 and 5 into the first
  // three and hides the other four, while 0 shows a single 0.
  const std::string digits = std::to_string(score);
  for (int i = 0; i < kDigits; ++i) {
    MYUI::MultiPicture* digit = Digit(i);
    if (digit == nullptr) continue;
    const bool used = static_cast<size_t>(i) < digits.size();
    // The picture's state number is the digit itself ('7' - '0' = 7), so the states have to be
    // laid out in the order 0 to 9. It is set before the picture is shown, so no old digit
    // appears.
    if (used) digit->SetState(static_cast<uint32_t>(digits[static_cast<size_t>(i)] - '0'));
    digit->SetVisible(used);
  }
}

void PvpScoreUIImpl::RefreshLottery() {
  // Tickets come before score: with one or more, the badge, the ticket text and the effect show;
  // with none, the text names the price in score. OnTouchUp tests the same count when the box
  // button is pressed.
  const int32_t tickets = GamePlay::Items().GetOwnedItemCount(kLotteryItem);
  if (tickets > 0) {
    Vis(ButtonLotteryNum, true);
    // The count is capped for display, so 120 tickets show as 99 while the real count stays
    // untouched.
    if (auto* badge = MYUI::ControlAs<MYUI::Label>(ButtonLotteryNum))
      SetCountBadge(badge, std::min(tickets, kMostTicketsShown), 0, kBadgeOffset);
    SetTextId(LabelCost, TextId::kScoreBoxByTicket);
    if (PictureScoreEffect) {
      PictureScoreEffect->SetVisible(true);
      PictureScoreEffect->SetLoopAnimPlaying(true);
    }
  } else {
    Vis(ButtonLotteryNum, false);
    SetTextId(LabelCost, TextId::kScoreBoxByScore);
    Vis(PictureScoreEffect, false);
  }
}

// [SECTION] the exchange list

void PvpScoreUIImpl::RefreshExchangeList() {
  if (ListBoxAdvExchange == nullptr) return;
  // Covers this window still waits for are asked for again by this pass;
  // what other screens wait for is left alone.
  GamePlay::DownloadManager::GetInstance()->CancelRequestsOf(this);
  // The first pass creates one item per table row with an id above 0; later passes update those
  // items in place. A table row that appears after the first pass therefore gets no item in this
  // window.
  if (!listBuilt_) {
    listBuilt_ = true;
    ListBoxAdvExchange->RemoveAllChildren(1);
    ListBoxAdvExchange->InvalidateLayout();
    const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
    const int32_t rows = tables ? tables->GetRowCount(ScoreExchangeRow::kTable) : 0;
    for (int32_t i = 0; i < rows; ++i) {
      const ScoreExchangeRow* row = tables->Row<ScoreExchangeRow>(i);
      if (row != nullptr && row->id > 0) AddExchangeRow(*row);
    }
    return;
  }
  // Walks a copy of the child list, so the loop does not depend on the list's own container while
  // the rows are being changed.
  const std::vector<MYUI::Control*> items = ListBoxAdvExchange->Children;
  for (MYUI::Control* item : items) {
    // AddExchangeRow leaves the id unset on items whose song was not found or whose kind it does
    // not handle; those have nothing to refresh.
    if (item == nullptr || item->UserValue <= 0) continue;
    if (const ScoreExchangeRow* row = FindExchange(item->UserValue)) RefreshExchangeRow(item, *row);
  }
}

void PvpScoreUIImpl::ShowOwned(MYUI::Control* item, bool owned) {
  // The exchange button and the owned mark replace each other, so a row shows one or the other.
  // The mark is a button used as a plain picture and must not take presses.
  Vis(item->FindControlByName("BtnScore"), !owned);
  if (MYUI::Control* mark = item->FindControlByName("ButtonHasGot")) {
    mark->SetCanPress(false);
    mark->SetVisible(owned);
  }
}

void PvpScoreUIImpl::AddExchangeRow(const ScoreExchangeRow& row) {
  MYUI::Control* item = ListBoxAdvExchange->AddItem();
  if (item == nullptr) return;
  auto child = [item](const char* name) { return item->FindControlByName(name); };
  const std::wstring cost = TextUtil::IntToWString(row.scoreCost);
  // The kind decides what rewardId means: a song id for the song kinds, a role id for the role
  // kinds. Looking it up in the wrong place could find an unrelated record with the same number.
  if (IsSongKind(row.kind)) {
    SongRecord* song = FindSong(row.rewardId);
    // Leaves before the exchange id is stored, so a press on this item finds no exchange row and
    // does nothing.
    if (song == nullptr) return;
    SetText(child("LabelScore"), cost);
    SetTextId(child("LabelExchange"), TextId::kScoreExchangeButton);
    FitText(child("LabelName"), Utf8ToWString(song->name), kNameWidth);
    FitText(child("LabelSinger"), song->artist, kNameWidth);
    SetTextId(child("LabelHasGot"), TextId::kScoreExchangeOwned);
    ShowOwned(item, SongOwned(song));
    // This id is what ties the item to its table row: refreshes, presses and arriving files all
    // start from it.
    item->UserValue = row.id;
    MYUI::Picture* cover = CoverOf(item);
    if (cover) cover->UserValue = song->songId;
    SetCoverHD(cover, song, true);
  } else if (IsRoleKind(row.kind)) {
    const int32_t ownedLevel = GamePlay::Roles().GetOwnedRoleLevel(row.rewardId);
    std::string name;
    int32_t level = 0;
    if (row.kind == kTimeRole) {
      // A role that is not found still gets its row, with an empty name and level 0; the price and
      // the button do not depend on it.
      if (!GamePlay::Roles().FindTimeLimitRole(row.rewardId, name, level)) {
        name.clear();
        level = 0;
      }
      const std::string days = GamePlay::TimeUnitWord(TextId::kDays, row.amount);
      // Level, count and day word go in that order: level 3 and an amount of 7 read "Lv3 （7", then
      // the word for days, then the closing bracket.
      SetText(child("LabelSinger"), Utf8ToWString(lb::FormatText("Lv%d （%d%s）", {level, row.amount, days})));
    } else {
      if (!GamePlay::Roles().FindOwnedRoleName(row.rewardId, name)) name.clear();
      // A role without a time limit has no level and days to show, so the line is emptied to
      // remove the layout's own text.
      SetText(child("LabelSinger"), L"");
    }
    SetText(child("LabelScore"), cost);
    SetTextId(child("LabelExchange"), TextId::kScoreExchangeButton);
    FitText(child("LabelName"), Utf8ToWString(name), kNameWidth);
    SetTextId(child("LabelHasGot"), TextId::kScoreExchangeOwned);
    ShowOwned(item, ownedLevel > 0);
    item->UserValue = row.id;
    ShowRolePicture(item, row.rewardId);
  } else {
    // A kind that is neither song nor role cannot be exchanged here: its button is hidden and it
    // gets no id.
    Vis(child("BtnScore"), false);
    if (MYUI::Control* mark = child("ButtonHasGot")) mark->SetCanPress(false);
  }
}

void PvpScoreUIImpl::RefreshExchangeRow(MYUI::Control* item, const ScoreExchangeRow& row) {
  // Takes whatever is not a song for a role. That holds because only song and role rows are given
  // an id, and items without one do not get here.
  if (IsSongKind(row.kind)) {
    SongRecord* song = FindSong(row.rewardId);
    // A song that has left the catalogue keeps the look its row had after the last refresh.
    if (song == nullptr) return;
    ShowOwned(item, SongOwned(song));
    item->UserValue = row.id;
    MYUI::Picture* cover = CoverOf(item);
    if (cover) cover->UserValue = song->songId;
    SetCoverHD(cover, song, true);
  } else {
    ShowOwned(item, GamePlay::Roles().GetOwnedRoleLevel(row.rewardId) > 0);
    ShowRolePicture(item, row.rewardId);
  }
}

// [SECTION] covers

void PvpScoreUIImpl::ShowRolePicture(MYUI::Control* item, int32_t roleId) {
  MYUI::Picture* cover = CoverOf(item);
  if (cover == nullptr) return;
  // A role's cover carries 0 where a song's carries the song id, so a role id is not mistaken for
  // a song id.
  cover->UserValue = 0;
  const int32_t pictureId = GamePlay::Roles().GetRolePictureId(roleId);
  // Without a picture id there is no file to ask for, so the cover is hidden instead of showing a
  // picture that belongs to something else.
  if (pictureId == 0) {
    cover->SetVisible(false);
    return;
  }
  PvpKit::ShowRoleFile(pictureId, kRolePictureKind, cover, this);
}

// The window passes itself as the listener only when a download is allowed. OnFinish calls with
// false, so a file that has just arrived and still cannot be shown is not requested again in a
// loop.
void PvpScoreUIImpl::SetCoverHD(MYUI::Picture* picture, const SongRecord* song, bool downloadAllowed) {
  if (picture == nullptr || song == nullptr) return;
  const SongFiles::Shown shown =
      SongFiles::ShowPicture(picture, song->resName, kCoverSuffix,
                             {downloadAllowed ? this : nullptr, kCoverQueue,
                              SongFiles::ShowOptions::kHideUnlessShown, "PvpScoreUIImpl::SetCoverHD",
                              /*dropBroken=*/true});
  const std::string stem = song->resName + kCoverSuffix;
  // A broken file is logged as existing because it was found on disk, though it could not be
  // shown.
  if (shown == SongFiles::Shown::kShown || shown == SongFiles::Shown::kBroken)
    LB_LOG("PvpScoreUIImpl::SetCoverHD=%s.ExistFile=True", stem.c_str());
  else if (shown == SongFiles::Shown::kQueued)
    LB_LOG("PvpScoreUIImpl::SetCoverHD=%s.ExistFile=False", stem.c_str());
}

void PvpScoreUIImpl::OnFinish(const std::string& name) {
  LB_LOG("PvpScoreUIImpl::OnFinish=%s", name.c_str());
  // A file that arrives while the window is hidden needs no work: the next Open goes over the
  // covers again.
  if (!Visible || ListBoxAdvExchange == nullptr) return;
  const std::vector<MYUI::Control*> items = ListBoxAdvExchange->Children;
  const std::string roleSuffix = std::string(kRolePictureKind) + ".png";
  // Role files are named by picture id: id 12 gives "12_score.png". The size test demands
  // something before the suffix, and the return below keeps such names out of the song search.
  if (name.size() > roleSuffix.size() && name.ends_with(roleSuffix)) {
    for (MYUI::Control* item : items) {
      const ScoreExchangeRow* row = item ? FindExchange(item->UserValue) : nullptr;
      if (row == nullptr || !IsRoleKind(row->kind)) continue;
      const int32_t pictureId = GamePlay::Roles().GetRolePictureId(row->rewardId);
      // Compares the whole name, so 2 does not match "12_score.png". The loop goes on after a hit,
      // since several rows can use the same picture.
      if (pictureId != 0 && std::to_string(pictureId) + roleSuffix == name)
        PvpKit::ShowArrivedRoleFile(name, CoverOf(item));
    }
    return;
  }
  // Song keys hold "_" themselves: the key is what stands before the
  // cover's own suffix.
  const std::string coverSuffix = std::string(kCoverSuffix) + ".png";
  std::string key;
  // For "a_b_cover_hd.png" the 13 characters of the suffix come off and "a_b" is left; cutting at
  // the first "_" would give "a", a different song.
  if (name.size() > coverSuffix.size() && name.ends_with(coverSuffix)) {
    key = name.substr(0, name.size() - coverSuffix.size());
  } else {
    // Other names are cut at their first "_"; with no "_" in it the whole name is the key.
    key = name.substr(0, name.find('_'));
  }
  const SongRecord* song = GamePlay::SongCatalog::GetInstance()->FindSongByName(key);
  if (song == nullptr) return;
  for (MYUI::Control* item : items) {
    const ScoreExchangeRow* row = item ? FindExchange(item->UserValue) : nullptr;
    // Only song rows: a role's id may equal a song's.
    if (row == nullptr || !IsSongKind(row->kind) || row->rewardId != song->songId) continue;
    // Each row of this song is updated, as the table can list a song under more than one exchange.
    SetCoverHD(CoverOf(item), song, false);
  }
}

// A failed download is only logged. The next refresh of the list asks for the cover again.
void PvpScoreUIImpl::OnError(const std::string& name) { LB_LOG("PvpScoreUIImpl::OnError=%s", name.c_str()); }

void PvpScoreUIImpl::OnFileError(const std::string& name) {
  LB_LOG("PvpScoreUIImpl::OnFileError=%s", name.c_str());
}

// [SECTION] touches

void PvpScoreUIImpl::AskMoreScore() {
  // The answer does not come back here: the stage gets the confirmation and opens the offers'
  // popup.
  ShowConfirmAlert(GamePlay::PvpScoreStage::kScoreTooLowAlert, "", Config()->GetTableText(TextId::kScoreTooLow),
                   Config()->GetTableText(TextId::kConfirmOk), Config()->GetTableText(TextId::kConfirmCancel));
}

void PvpScoreUIImpl::PressExchange(MYUI::Control* button) {
  ScreenKit::PlayButtonSound();
  // The button is known by its name alone, so this makes sure it sits in the exchange list before
  // its parents are read as a row.
  if (ListBoxAdvExchange == nullptr || !ListBoxAdvExchange->ContainsDescendant(button)) return;
  MYUI::Control* item = RowOf(ListBoxAdvExchange, button);
  const ScoreExchangeRow* row = item ? FindExchange(item->UserValue) : nullptr;
  if (row == nullptr) return;
  // A score equal to the price is enough: 500 buys at 500, while 499 leads to the offers.
  if (row->scoreCost > Score()) {
    AskMoreScore();
    return;
  }
  // Stays false for a role already owned or a song already available, and the press then ends
  // without an alert.
  bool confirm = false;
  if (IsRoleKind(row->kind)) {
    confirm = GamePlay::Roles().GetOwnedRoleLevel(row->rewardId) <= 0;
  } else if (row->kind == kSong) {
    SongRecord* song = FindSong(row->rewardId);
    confirm = song != nullptr && !GamePlay::SongCatalog::GetInstance()->IsSongAvailable(song);
  }
  if (!confirm) return;
  // A downloaded text: filled as one number, never run as a format.
  std::string message =
      lb::FormatTextIfKinds(Config()->GetTableText(TextId::kScoreExchangeConfirm), "d", {row->scoreCost});
  lb::CutUtf8(message, kMessageBytes);
  // Stored before the alert goes up, so ConfirmExchange finds it however soon the player answers.
  // It holds the id and not the row, which a table reload could free in the meantime.
  pendingExchangeId_ = row->id;
  ShowConfirmAlert(GamePlay::PvpScoreStage::kExchangeAlert, "", message, Config()->GetTableText(TextId::kBoxOk),
                   Config()->GetTableText(TextId::kBoxCancel));
}

void PvpScoreUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender == nullptr) return;
  MYUI::Control* s = args->Sender;
  if (s == ButtonReward) {
    ScreenKit::PlayButtonSound();
    // One ticket is enough whatever the score; without tickets the score has to reach the
    // configured amount.
    if (GamePlay::Items().GetOwnedItemCount(kLotteryItem) >= 1 ||
        Score() >= Config()->info.PvpScoreRewardNeedScoreNum) {
      GamePlay::Floors().OpenVersusRewardBox();
    } else {
      AskMoreScore();
    }
  } else if (s == ButtonGetScore) {
    // The popup belongs to the stage, so the window reaches it through the game; if the stage is
    // not found the press does nothing.
    GamePlay::Game* game = GamePlay::Game::GetInstance();
    if (auto* stage = game ? dynamic_cast<GamePlay::PvpScoreStage*>(game->FindStage(GamePlay::StageId::kPvpScore))
                           : nullptr)
      stage->OpenScoreBuy();
  } else if (s->name == "BtnScore") {
    // Each row has its own button of this name, so row buttons are matched by name and the fixed
    // ones above by pointer.
    PressExchange(s);
  }
}

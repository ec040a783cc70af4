/*
 * Shows the songs of one pack in a popup and turns a press on a row's button into a pending trial.
 * Open has to run first: it looks the pack up, and FillSongList adds the rows and stores each
 * row's button in the pack record, at the index of its song id. That record is the link back:
 * OnTouchUp passes it on to get from a pressed control to a song, and RowOf reads it to get from a
 * song to its row. While no pack is held, a touch can only close the popup.
 */
#include "shop/buy_song_bag.h"

#include <string>
#include <vector>

#include "app/game.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/song_files.h"
#include "data/song_package.h"
#include "data/text_ids.h"
#include "gameplay/chart/song_chart.h"
#include "gameplay/play/play_context.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/utf8.h"
#include "screenbase/song_pictures.h"
#include "screens/kit/direct_child.h"
#include "screens/kit/screen_kit.h"
#include "shop/shopping_stage.h"
#include "shop/tried_song_pack.h"
#include "ui/button.h"
#include "ui/image_ref.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/text_util.h"

using GamePlay::PackageRecord;
using GamePlay::SongRecord;

namespace {

const MYUI::ControlBinding<BuySongBag> kBindings[] = {
    LB_BIND_CONTROL(BuySongBag, lstBuyGold), LB_BIND_CONTROL(BuySongBag, lblTitle),
    LB_BIND_CONTROL(BuySongBag, lblCoin),    LB_BIND_CONTROL(BuySongBag, BugLabel),
    LB_BIND_CONTROL(BuySongBag, btnClose),   LB_BIND_CONTROL(BuySongBag, picMask),
};

constexpr float kListInertia = 3.0f;

using ScreenKit::DirectChild;

void SetLabel(MYUI::Control* c, const std::wstring& text) {
  if (auto* label = MYUI::ControlAs<MYUI::Label>(c)) label->SetText(text);
}

GamePlay::SongCatalog* Catalog() { return GamePlay::SongCatalog::GetInstance(); }

}  // namespace

void BuySongBag::OnLoaded() {
  // The base class loads first; the binding then fills the control pointers, which are null until
  // it has run.
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<BuySongBag>> BuySongBag::Bindings() { return kBindings; }

BuySongBagImpl* BuySongBag::Create() {
  return static_cast<BuySongBagImpl*>(ScreenKit::CreateScreen<BuySongBagImpl>("BuySongBag"));
}

// Makes the bare object once the sprite roots are set. BuySongBag::Create is the call that builds
// the popup from its layout.
BuySongBagImpl* BuySongBagImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new BuySongBagImpl();
}

void BuySongBagImpl::Open(int32_t packId) {
  pack_ = nullptr;
  if (lstBuyGold) {
    // The rows of the pack shown before go first, since FillSongList only appends, and the list
    // starts again at its top.
    lstBuyGold->SetScrollY(0);
    lstBuyGold->RemoveAllChildren(1);
    lstBuyGold->InvalidateLayout();
    lstBuyGold->SetDragScrollY(true);
    lstBuyGold->SetInertiaY(kListInertia);
  }
  // An id the list does not know leaves pack_ null: no rows are added, and OnTouchUp then answers
  // only the close button and the mask.
  pack_ = GamePlay::SongPackageList::GetInstance()->FindById(packId);
  if (pack_ != nullptr) {
    SetLabel(lblTitle, Utf8ToWString(pack_->description));
    SetLabel(lblCoin, TextUtil::IntToWString(pack_->value1));
    FillSongList(*pack_);
  }
  ScreenKit::SetText(BugLabel, TextId::kBuy);
  GamePlay::TriedSongPack::GetInstance()->trialPackageId = packId;
}

void BuySongBagImpl::FillSongList(PackageRecord& pack) {
  if (lstBuyGold == nullptr) return;
  GamePlay::ShoppingStage* shop = GamePlay::ShoppingStage::GetInstance();
  const std::wstring tryText = GamePlay::GameConfig::GetInstance()->GetTableTextW(TextId::kShopTrySong);
  // The second bound holds even when songCount is larger than kMaxSongs; the songs beyond it get
  // no row.
  for (int32_t i = 0; i < pack.songCount && i < PackageRecord::kMaxSongs; ++i) {
    MYUI::Control* row = lstBuyGold->AddItem();
    if (row == nullptr) return;
    auto* tryButton = MYUI::ControlAs<MYUI::Button>(DirectChild(row, "btnBuy"));
    // A row without its trial button cannot be tried; it still lists the
    // song.
    pack.songControls[i] = tryButton;
    if (tryButton) tryButton->SetVisible(true);
    else LB_LOG("BuySongBagImpl::FillSongList...the row template lacks btnBuy: song %d cannot be tried", pack.songIds[i]);
    const SongRecord* song = Catalog()->FindSong(pack.songIds[i]);
    // The row stays even though the catalogue lacks the song, so row i still stands for song i of
    // the pack.
    if (song == nullptr) continue;
    SetLabel(DirectChild(row, "lblX"), Utf8ToWString(song->name));
    SetLabel(DirectChild(row, "lblCount"), song->artist);
    if (tryButton) tryButton->SetText(tryText);
    // Asked for without checking here whether the picture is already on disk; SetSongCover then
    // works with what is there now.
    if (shop) shop->DownloadSongTitle(song->resName);
    SetSongCover(row, song);
  }
}

void BuySongBagImpl::SetSongCover(MYUI::Control* row, const SongRecord* song) {
  if (song == nullptr) return;
  // A picture that does not decode leaves the row without it.
  SongFiles::ShowPicture(DirectChild(row, "picSong"), song->resName, SongFiles::kTitle,
                         {.visibility = SongFiles::ShowOptions::kShowWhenShown, .who = "BuySongBagImpl::SetSongCover"});
}

// Goes from the song to its stored button and from there to the row, the button's parent. A row
// without a trial button is therefore not found, and if a pack lists a song twice the first row
// with a button is returned.
MYUI::Control* BuySongBagImpl::RowOf(const SongRecord* song) const {
  if (pack_ == nullptr || song == nullptr) return nullptr;
  for (int32_t i = 0; i < pack_->songCount && i < PackageRecord::kMaxSongs; ++i) {
    auto* button = static_cast<MYUI::Control*>(pack_->songControls[i]);
    if (pack_->songIds[i] == song->songId && button != nullptr) return button->Parent;
  }
  return nullptr;
}

void BuySongBagImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  if (args == nullptr || args->Sender == nullptr) return;
  MYUI::Control* s = args->Sender;
  if (s == btnClose || s == picMask) {
    SetVisible(false);
    return;
  }
  if (pack_ == nullptr) return;
  const int32_t songId = GamePlay::SongPackageList::GetSongIdByControl(pack_, s);
  // An id of 0 means that the pressed control belongs to no song of the pack, so the touch is
  // dropped without a sound.
  if (songId == 0) return;
  if (const SongRecord* song = Catalog()->FindSong(songId)) {
    // Nothing starts here: the mode and the pending song are only set down for the shop stage, and
    // the popup stays visible.
    if (GamePlay::Game* game = GamePlay::Game::GetInstance()) game->playMode = GamePlay::kPlayTrial;
    if (GamePlay::ShoppingStage* shop = GamePlay::ShoppingStage::GetInstance()) shop->SetTrialPending(song->songId);
  }
  ScreenKit::PlayButtonSound();
}

// Presses are handled in OnTouchUp; the empty override keeps the base class's click handling from
// running.
void BuySongBagImpl::OnClick(MYUI::UIEventArgs*) {}

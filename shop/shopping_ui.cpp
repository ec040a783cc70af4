/*
 * Runs the song shop's window, in which songs and song packs take turns in one list box. Switching
 * tabs empties the list and asks the shopping stage to fill it; the stage calls back once for each
 * row to add. Each new row is written into its song or pack record, and through those records a
 * touch finds its pack and a title picture that arrives late finds its row. Sprite sets are loaded
 * before the window or the pack popup is shown and released after it is hidden.
 */
#include "shop/shopping_ui.h"

#include <vector>

#include "app/game.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/song_files.h"
#include "data/song_package.h"
#include "data/text_ids.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/utf8.h"
#include "screenbase/song_pictures.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/player_data_updater.h"
#include "screens/kit/direct_child.h"
#include "screens/kit/screen_kit.h"
#include "shop/buy_song_bag.h"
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

// Some names say little: the code below treats Button8 as the songs tab, Button2 as the song-pack
// tab, and Button3 with Label2 as the way back to song selection.
const MYUI::ControlBinding<ShoppingUI> kBindings[] = {
    LB_BIND_CONTROL(ShoppingUI, SelectSongListBoxAdv),
    LB_BIND_CONTROL(ShoppingUI, Button8),
    LB_BIND_CONTROL(ShoppingUI, Button2),
    LB_BIND_CONTROL(ShoppingUI, Button3),
    LB_BIND_CONTROL(ShoppingUI, Label2),
    LB_BIND_CONTROL(ShoppingUI, Label6),
    LB_BIND_CONTROL(ShoppingUI, Label3),
    LB_BIND_CONTROL(ShoppingUI, Label5),
    LB_BIND_CONTROL(ShoppingUI, Picture5),
    LB_BIND_CONTROL(ShoppingUI, Picture20),
    LB_BIND_CONTROL(ShoppingUI, Picture21),
    LB_BIND_CONTROL(ShoppingUI, Picture22),
    LB_BIND_CONTROL(ShoppingUI, Picture23),
    LB_BIND_CONTROL(ShoppingUI, lblPlayerName),
    LB_BIND_CONTROL(ShoppingUI, picPlayerProfile),
    LB_BIND_CONTROL(ShoppingUI, btnLevel),
    LB_BIND_CONTROL(ShoppingUI, SongPanel),
    LB_BIND_CONTROL(ShoppingUI, pnlPlayer),
    LB_BIND_CONTROL(ShoppingUI, Picture9),
    LB_BIND_CONTROL(ShoppingUI, Label7),
    LB_BIND_CONTROL(ShoppingUI, Label1),
    LB_BIND_CONTROL(ShoppingUI, GoldPanel),
    LB_BIND_CONTROL(ShoppingUI, SongPriceList),
    LB_BIND_CONTROL(ShoppingUI, JingPanel),
};

// Every new row starts with these hidden; each kind of row shows its own.
const char* const kRowParts[] = {"SongNameTxt", "SingerTxt",  "NewImg",    "HotImg",       "CommendImg", "Picture1",
                                 "TitleImg",    "TitleBagImg", "TitleImgTop", "DownImg",     "GoldImg",    "Picture2",
                                 "SongPrice",   "SilverImg",  "OldPrice",  "OldPriceTxt", "BuyBtn",     "SelectImg"};

// The shop's price buttons, which only click.
const char* const kPriceButtons[] = {"GoldBtn600",  "GoldBtn2000",  "GoldBtn3600",  "GoldBtn10000",
                                     "GoldBtn65000", "Jing1000Btn", "Jing3000Btn", "Jing5000Btn",
                                     "Jing10000Btn", "Jing30000Btn", "Jing50000Btn"};

constexpr float kListInertia = 3.0f;

// Null unless the shop is the current stage, even if the stage object exists. Init depends on this
// too: the game must already report the shop as current when Init runs, or SwitchTab leaves the
// list empty.
GamePlay::ShoppingStage* ShopStage() {
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  if (game == nullptr || game->GetCurrentStageId() != GamePlay::StageId::kShopping) return nullptr;
  return GamePlay::ShoppingStage::GetInstance();
}

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

using ScreenKit::DirectChild;

// A row's text: shown, and never taking a touch meant for the row.
void ShowText(MYUI::Control* c, const std::wstring& text) {
  auto* label = MYUI::ControlAs<MYUI::Label>(c);
  if (label == nullptr) return;
  label->SetText(text);
  label->SetVisible(true);
  label->SetCanPress(false);
}

}  // namespace

// [SECTION] layout class

void ShoppingUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  // Runs after the base class has loaded; the methods below use the bound members and so need this
  // to have happened.
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<ShoppingUI>> ShoppingUI::Bindings() { return kBindings; }

ShoppingUIImpl* ShoppingUI::Create() {
  // The downcast holds because the template argument names the same class, and a null result stays
  // null for the caller to check.
  return static_cast<ShoppingUIImpl*>(ScreenKit::CreateScreen<ShoppingUIImpl>("Shopping"));
}

// [SECTION] entering and the tabs

ShoppingUIImpl* ShoppingUIImpl::Create() {
  // The roots are set first, so they are in place when the constructor adds its sprite set.
  ScreenKit::SetUiSpriteRoots();
  return new ShoppingUIImpl();
}

ShoppingUIImpl::ShoppingUIImpl() { AddSpriteSet("Shopping"); }

void ShoppingUIImpl::ShowWindow() {
  // Loading does not depend on Visible, and neither does the release in HideWindow. ShoppingStage
  // asks IsWindowShown before calling either, which keeps loads and releases paired.
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
}

void ShoppingUIImpl::HideWindow() {
  // The popup goes first, then the window, and the sprites last, so nothing still visible loses
  // its pictures.
  CloseSongBag();
  if (Visible) SetVisible(false);
  ReleaseSpriteSets();
}

void ShoppingUIImpl::Init() {
  // The popup is made once and kept for later visits. It may be null, so each use checks it.
  if (songBag_ == nullptr) songBag_ = BuySongBag::Create();
  ScreenKit::SetPressable(Picture5, false);
  ScreenKit::SetPressable(Label3, false);
  ScreenKit::SetText(Label3, TextId::kShopListHead);
  ScreenKit::SetText(Label5, TextId::kShopPackNote);
  ResetView();
  // Set before SwitchTab, which returns without touching tab_ when there is no current shop stage.
  tab_ = kSongsTab;
  GamePlay::TriedSongPack* trial = GamePlay::TriedSongPack::GetInstance();
  // A player returning from a trial lands on the pack tab with the tried pack open. With the flag
  // at 1 and trialPackageId at 7, the packs are listed, the flag goes to 0 and pack 7 opens. The
  // flag is cleared even without a popup, so the next visit starts on the songs.
  if (trial->gotoShopRequest != 0) {
    SwitchTab(kSongPacksButton);
    trial->gotoShopRequest = 0;
    if (songBag_) {
      LB_LOG("ShoppingUIImpl: the tried pack opens again (pack %d)", trial->trialPackageId);
      songBag_->LoadSpriteSets();
      songBag_->SetVisible(true);
      songBag_->Open(trial->trialPackageId);
    }
    return;
  }
  SwitchTab(kSongsButton);
}

void ShoppingUIImpl::ResetView() {
  EmptyList();
  for (MYUI::Picture* sparkle : {Picture20, Picture21, Picture22, Picture23}) ScreenKit::PlayLoopAnimation(sparkle);
  ScreenKit::SetText(MYUI::ControlAs<MYUI::Label>(DirectChild(this, "Label2")), TextId::kBack);
  ScreenKit::SetText(MYUI::ControlAs<MYUI::Label>(DirectChild(this, "Label6")), TextId::kShopTitle);
  GamePlay::PlayerDataHelper* players = GamePlay::PlayerDataHelper::GetInstance();
  if (lblPlayerName) players->SetSelfName(lblPlayerName, kNameWidth);
  if (picPlayerProfile) players->SetSelfHead(picPlayerProfile);
  GamePlay::PlayerDataUpdater::GetInstance()->BindLabel(GamePlay::PlayerDataUpdater::kLevel, btnLevel);
}

void ShoppingUIImpl::EmptyList() {
  MYUI::ListBoxAdv* list = SelectSongListBoxAdv;
  if (list == nullptr) return;
  // Back to the top before the rows go, so the next tab does not start at the old tab's scroll
  // position.
  list->SetScrollY(0);
  list->RemoveAllChildren(1);
  list->InvalidateLayout();
  list->SetDragScrollY(true);
  list->SetInertiaY(kListInertia);
}

// Takes a button id, not a tab value. The list is emptied before the stage is looked up, so
// without a stage, or with an unknown id, it stays empty and tab_ keeps its value.
void ShoppingUIImpl::SwitchTab(int32_t button) {
  EmptyList();
  GamePlay::ShoppingStage* stage = ShopStage();
  if (stage == nullptr) return;
  if (button == kSongPacksButton) {
    if (Button8) Button8->SetEnabled(true);
    // The chosen tab's button is disabled and the other one enabled, so the player can only switch
    // away.
    if (Button2) Button2->SetEnabled(false);
    // Set before the fill, because the stage's OnFinish asks GetTab whether an arriving title
    // belongs to a song or a pack.
    tab_ = kSongPacksTab;
    stage->FillSongPacks();
  } else if (button == kSongsButton) {
    if (Button8) Button8->SetEnabled(false);
    if (Button2) Button2->SetEnabled(true);
    tab_ = kSongsTab;
    stage->ShowSongs();
  }
}

// [SECTION] rows

void ShoppingUIImpl::HideRowParts(MYUI::Control* row) {
  for (const char* part : kRowParts) ScreenKit::SetShown(DirectChild(row, part), false);
}

void ShoppingUIImpl::AddSongItem(SongRecord* song) {
  if (song == nullptr || SelectSongListBoxAdv == nullptr) return;
  LB_LOG("ShoppingUIImpl: song %d %s", song->songId, song->resName.c_str());
  int32_t price = 0, kind = 0, second = 0;
  GamePlay::SongCatalog::GetInstance()->GetSongCost(song, price, kind, second);
  MYUI::Control* row = SelectSongListBoxAdv->AddItem();
  if (row == nullptr) return;
  HideRowParts(row);
  ScreenKit::SetShown(DirectChild(row, "TitleImgTop"), true);
  MYUI::Control* buy = DirectChild(row, "BuyBtn");
  // A template without its buy button still lists the song.
  if (buy == nullptr) LB_LOG("ShoppingUIImpl::AddSongItem...the row template lacks BuyBtn (song %d)", song->songId);
  // For a song, listControl is the buy button and listItem the row; for a pack, listControl is the
  // row and buyButton the button. The stage passes the row to the title setters, so the two must
  // not be mixed up.
  song->listControl = buy;
  song->listItem = row;
  ScreenKit::SetShown(buy, true);
  ShowText(DirectChild(row, "SongNameTxt"), Utf8ToWString(song->name));
  ShowText(DirectChild(row, "SingerTxt"), song->artist);
  // A price of 0 is shown as 0. Below 0, the price and Picture2 stay hidden as HideRowParts left
  // them.
  if (price >= 0) {
    ShowText(DirectChild(row, "SongPrice"), TextUtil::IntToWString(price));
    ScreenKit::SetShown(DirectChild(row, "Picture2"), true);
    ScreenKit::SetPressable(DirectChild(row, "Picture2"), false);
  }
  ScreenKit::SetShown(DirectChild(row, "SelectImg"), true);
  SetSongTitle(row, song);
}

void ShoppingUIImpl::AddSongBagItem(PackageRecord* pack) {
  if (pack == nullptr || SelectSongListBoxAdv == nullptr) return;
  LB_LOG("ShoppingUIImpl: song pack %d %s", pack->packageId, pack->packageName.c_str());
  MYUI::Control* row = SelectSongListBoxAdv->AddItem();
  if (row == nullptr) return;
  HideRowParts(row);
  MYUI::Control* buy = DirectChild(row, "BuyBtn");
  if (buy == nullptr) LB_LOG("ShoppingUIImpl::AddSongBagItem...the row template lacks BuyBtn (pack %d)", pack->packageId);
  pack->buyButton = buy;
  pack->listControl = row;
  ScreenKit::SetShown(buy, true);
  ShowText(DirectChild(row, "SongNameTxt"), Utf8ToWString(pack->description));
  // The stated count is used, not songCount, and no space is added: 12 gives "12" directly
  // followed by the table's text.
  ShowText(DirectChild(row, "SingerTxt"),
           TextUtil::IntToWString(pack->statedSongCount) + Config()->GetTableTextW(TextId::kTrialPackSongs));
  if (pack->value1 >= 0) {
    ShowText(DirectChild(row, "SongPrice"), TextUtil::IntToWString(pack->value1));
    ScreenKit::SetShown(DirectChild(row, "Picture2"), true);
    ScreenKit::SetPressable(DirectChild(row, "Picture2"), false);
  }
  ScreenKit::SetShown(DirectChild(row, "NewImg"), pack->flag1);
  ScreenKit::SetShown(DirectChild(row, "HotImg"), pack->flag2);
  ScreenKit::SetShown(DirectChild(row, "SelectImg"), true);
  // Hidden by itself because kRowParts does not list it.
  ScreenKit::SetShown(DirectChild(row, "picEnergy"), false);
  SetSongBagTitle(row, pack);
}

// Runs when the row is built and again when the stage learns that the title has arrived. The item
// must be a MYUI::Control pointer, as the cast from void* is unchecked; a null one is ignored.
void ShoppingUIImpl::SetSongTitle(void* item, SongRecord* song) {
  auto* row = static_cast<MYUI::Control*>(item);
  if (row == nullptr || song == nullptr) return;
  LB_LOG("ShoppingUIImpl: title of song %s", song->resName.c_str());
  MYUI::Control* title = DirectChild(row, "TitleImg");
  ScreenKit::SetShown(title, false);
  SongFiles::ShowPicture(title, song->resName, SongFiles::kTitle,
                         {.visibility = SongFiles::ShowOptions::kShowWhenShown, .who = "ShoppingUIImpl::SetSongTitle"});
}

void ShoppingUIImpl::SetSongBagTitle(void* item, PackageRecord* pack) {
  auto* row = static_cast<MYUI::Control*>(item);
  if (row == nullptr || pack == nullptr) return;
  // Pack rows use TitleBagImg, so the song title parts go dark as well, and TitleBagImg itself
  // stays hidden until ShowPackTitle deals with it.
  for (const char* part : {"SelectBackG", "TitleImg", "TitleBagImg", "TitleImgTop"})
    ScreenKit::SetShown(DirectChild(row, part), false);
  SongFiles::ShowPackTitle(DirectChild(row, "TitleBagImg"), pack->packageName,
                           {.visibility = SongFiles::ShowOptions::kShowWhenShown, .who = "ShoppingUIImpl::SetSongBagTitle"});
}

void ShoppingUIImpl::SetLoadingText(const std::wstring& text) {
  auto* line = MYUI::ControlAs<MYUI::Label>(FindControlByName("lblLoading"));
  GamePlay::ShoppingStage* stage = ShopStage();
  // The line is visible only while a batch is pending in the current shop stage. The stage calls
  // this every frame, so visibility is set only when it changes.
  const bool loading = stage != nullptr && stage->SongBatchPending();
  if (line == nullptr) return;
  if (loading) line->SetText(text);
  if (line->Visible != loading) line->SetVisible(loading);
}

// [SECTION] the song-pack popup

PackageRecord* ShoppingUIImpl::OpenSongBag() const {
  // A hidden popup counts as closed even if it still holds a pack; the stage relies on this to
  // decide where a title goes.
  return songBag_ != nullptr && songBag_->Visible ? songBag_->GetPack() : nullptr;
}

void ShoppingUIImpl::SetSongBagSongTitle(SongRecord* song) {
  if (songBag_ == nullptr || song == nullptr) return;
  if (MYUI::Control* row = songBag_->RowOf(song)) songBag_->SetSongCover(row, song);
}

void ShoppingUIImpl::CloseSongBag() {
  // Returning early when already closed keeps the sprite release matched to the load made on
  // opening, so callers may close at any time.
  if (songBag_ == nullptr || !songBag_->Visible) return;
  songBag_->SetVisible(false);
  songBag_->ReleaseSpriteSets();
}

// [SECTION] touches and scrolling

void ShoppingUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr) return;
  if (s == Button3 || s == Label2) {
    ScreenKit::PlayBackSound();
    if (GamePlay::Game* game = GamePlay::Game::GetInstance()) game->ChangeStage(GamePlay::StageId::kSelectSong);
    // Nothing below may act on the touch once the stage change has been asked for.
    return;
  }
  if (s == Button8) SwitchTab(kSongsButton);
  else if (s == Button2) SwitchTab(kSongPacksButton);
  if (tab_ == kSongPacksTab && songBag_ != nullptr) {
    for (PackageRecord& pack : GamePlay::SongPackageList::GetInstance()->Packages()) {
      // The sender is not null here, so a pack whose buyButton is null cannot match.
      if (pack.buyButton != s) continue;
      songBag_->LoadSpriteSets();
      songBag_->SetVisible(true);
      songBag_->Open(pack.packageId);
      ScreenKit::PlayButtonSound();
      break;
    }
  }
  for (const char* name : kPriceButtons)
    if (s->name == name) ScreenKit::PlayButtonSound();
}

void ShoppingUIImpl::OnScrollY(MYUI::UIEventArgs* args) {
  ShoppingUI::OnScrollY(args);
  // The song list itself when the panel holds no price list of that name.
  auto* list = MYUI::ControlAs<MYUI::ListBoxAdv>(DirectChild(SongPanel, "SongPriceList"));
  if (list == nullptr) list = SelectSongListBoxAdv;
  if (list == nullptr) return;
  list->ShowVisibleItems(kRowHeight, kRowsInView, 0);
  // Asks for more only near the end of the list. The first test matters for a short list: with
  // ScrollY and MaxScrollY both 0, the margin test alone would let the request through.
  if (list->ScrollY < 1 || list->ScrollY < list->MaxScrollY - kMoreSongsMargin) return;
  if (tab_ != kSongsTab) return;
  // Scrolling on near the end repeats this call; RequestMoreSongs ignores it while a batch is
  // pending or once the catalogue is used up.
  if (GamePlay::ShoppingStage* stage = ShopStage()) stage->RequestMoreSongs();
}

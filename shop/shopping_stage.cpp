#include "shop/shopping_stage.h"

#include "app/game.h"
#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/song_files.h"
#include "data/song_package.h"
#include "data/text_ids.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/play_start.h"
#include "net/message_manager.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "shop/shopping_ui.h"
#include "shop/tried_song_pack.h"

namespace GamePlay {
namespace {

ShoppingStage* gStage = nullptr;

// Title pictures are fetched beside whatever else is queued; the trial's
// cover goes before them, since the player waits for it.
constexpr int32_t kTitlePriority = 0;
constexpr int32_t kCoverPriority = 1;
constexpr int32_t kDotsCycleMs = 4000;

SongCatalog* Catalog() { return SongCatalog::GetInstance(); }

bool Owned(int32_t songId) { return MessageManager::GetInstance()->IsSongBought(songId); }

bool Sellable(const SongRecord& song) {
  if (!song.shopFlag || Owned(song.songId) || song.IsFreeWindowRunning()) return false;
  int32_t price = 0, kind = 0, second = 0;
  Catalog()->GetSongCost(&song, price, kind, second);
  return kind != 0;
}

// A song id the catalogue does not know is not owned: the pack stays on
// sale rather than vanish for a table the client has not caught up with.
bool HoldsOwnedSong(const PackageRecord& pack) {
  for (int32_t i = 0; i < pack.songCount; ++i)
    if (Catalog()->FindSong(pack.songIds[i]) != nullptr && Owned(pack.songIds[i])) return true;
  return false;
}

const wchar_t* Dots(int32_t ms) {
  if (ms < 1000) return L"";
  if (ms < 2000) return L".";
  if (ms < 3000) return L"..";
  return L"...";
}

}  // namespace

ShoppingStage::ShoppingStage(Game* game) : IStage(game) { gStage = this; }

ShoppingStage::~ShoppingStage() {
  if (gStage == this) gStage = nullptr;
}

ShoppingStage* ShoppingStage::GetInstance() { return gStage; }

bool ShoppingStage::IsCurrent() const {
  Game* g = Game::GetInstance();
  return g != nullptr && g->GetCurrentStageId() == kStageId;
}

// [SECTION] Entering and leaving

void ShoppingStage::Enter() {
  // A trial that never started (its song did not download, or the player
  // backed out of the loading) comes back to the pack it was tried from.
  if (game != nullptr && game->playMode == kPlayTrial && game->GetPreviousStageId() == StageId::kLoading)
    TriedSongPack::GetInstance()->gotoShopRequest = 1;
  nextSongIndex_ = Catalog()->GetSongCount() - 1;
  if (window_ == nullptr) window_ = ShoppingUI::Create();
  if (window_ != nullptr && !window_->IsWindowShown()) window_->ShowWindow();
  SongPackageList::GetInstance()->Load();
  trialPending_ = false;
  coverDownloadStarted_ = false;
  dotsMs_ = 0;
  if (window_ != nullptr) window_->Init();
}

void ShoppingStage::Leave() {
  if (window_ != nullptr && window_->IsWindowShown()) window_->HideWindow();
}

// [SECTION] The lists

void ShoppingStage::ShowSongs() {
  nextSongIndex_ = Catalog()->GetSongCount() - 1;
  FillSongs();
}

void ShoppingStage::FillSongs() {
  int32_t added = 0;
  int32_t i = nextSongIndex_;
  for (; i >= 0; --i) {
    SongRecord* song = Catalog()->GetSong(i);
    if (song == nullptr || !Sellable(*song)) continue;
    if (window_ != nullptr) window_->AddSongItem(song);
    DownloadSongTitle(song->resName);
    if (++added == kSongBatch) break;
  }
  // After a full walk the loop leaves i at -1, one below the last index
  // considered, which makes -2: the catalogue is exhausted.
  nextSongIndex_ = i - 1;
  songBatchPending_ = false;
  HideLoading();
}

void ShoppingStage::FillSongPacks() {
  std::vector<PackageRecord>& packs = SongPackageList::GetInstance()->Packages();
  int32_t added = 0;
  for (auto it = packs.rbegin(); it != packs.rend() && added < kMaxSongPacks; ++it) {
    PackageRecord& pack = *it;
    pack.buyButton = nullptr;
    if (pack.owned) continue;
    if (HoldsOwnedSong(pack)) {
      pack.owned = true;
      continue;
    }
    if (window_ != nullptr) window_->AddSongBagItem(&pack);
    DownloadSongPackTitle(pack.packageName);
    ++added;
  }
  HideLoading();
}

void ShoppingStage::RequestMoreSongs() {
  if (songBatchPending_ || nextSongIndex_ < 0) return;
  ShowLoading();
  songBatchPending_ = true;
}

// [SECTION] Title pictures

void ShoppingStage::DownloadSongTitle(const std::string& key) {
  if (!lb::IsSafeComponent(key)) {
    LB_LOG("ShoppingStage::DownloadSongTitle...\"%s\" is not one path component; no title", key.c_str());
    return;
  }
  LB_LOG("down title check png = %s", SongFiles::LocalPath(key, std::string(SongFiles::kTitle) + ".png").c_str());
  SongFiles::RequestPicture(key, SongFiles::kTitle, this, kTitlePriority);
}

void ShoppingStage::DownloadSongPackTitle(const std::string& key) {
  SongFiles::RequestPackTitle(key, this, kTitlePriority);
}

void ShoppingStage::OnFinish(const std::string& fileName) {
  if (!IsCurrent() || window_ == nullptr) return;
  // Keys may hold "_" themselves: the key is what precedes the suffix.
  const std::string suffix = kTitleSuffix;
  if (fileName.size() <= suffix.size() || fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0)
    return;
  const std::string key = fileName.substr(0, fileName.size() - suffix.size());
  if (window_->GetTab() == ShoppingWindow::kSongPacksTab) {
    if (PackageRecord* open = window_->OpenSongBag()) {
      for (int32_t i = 0; i < open->songCount; ++i) {
        SongRecord* song = Catalog()->FindSong(open->songIds[i]);
        if (song != nullptr && song->resName == key) {
          window_->SetSongBagSongTitle(song);
          return;
        }
      }
    }
    if (PackageRecord* pack = SongPackageList::GetInstance()->FindByName(key))
      window_->SetSongBagTitle(pack->listControl, pack);
    return;
  }
  if (SongRecord* song = Catalog()->FindSongByName(key)) window_->SetSongTitle(song->listItem, song);
}

// [SECTION] The trial and every frame

void ShoppingStage::OnFileError(const std::string& fileName) {
  if (!IsCurrent() || window_ == nullptr) return;
  PackageRecord* open = window_->OpenSongBag();
  if (open == nullptr) return;
  for (int32_t i = 0; i < open->songCount; ++i) {
    const SongRecord* song = Catalog()->FindSong(open->songIds[i]);
    if (song == nullptr || fileName != song->resName + ".png") continue;
    // A cover the server cannot give still lets the trial start.
    trialPending_ = false;
    window_->CloseSongBag();
    HideLoading();
    if (game != nullptr) StartPlay(*game, SelectedPlay(*game, trialSongId_));
    return;
  }
}

void ShoppingStage::StartTrialWhenCoverReady() {
  const SongRecord* song = trialSongId_ < 0 ? nullptr : Catalog()->FindSong(trialSongId_);
  if (song == nullptr) return;
  const std::string& key = song->resName;
  if (!lb::IsSafeComponent(key)) {
    LB_LOG("ShoppingStage::Update...\"%s\" is not one path component; the trial has no cover", key.c_str());
  } else if (!lb::IsRegularFile(SongFiles::LocalPath(key, ".png"))) {
    if (coverDownloadStarted_) return;
    // The cover goes ahead of the queue; the lists' titles and icons
    // carry on after it.
    SongFiles::RequestPicture(key, SongFiles::kCover, this, kCoverPriority);
    coverDownloadStarted_ = true;
    ShowLoading();
    return;
  }
  trialPending_ = false;
  if (window_ != nullptr) window_->CloseSongBag();
  HideLoading();
  if (game != nullptr) StartPlay(*game, SelectedPlay(*game, trialSongId_));
}

void ShoppingStage::Update(int elapsedMs) {
  if (trialPending_) StartTrialWhenCoverReady();
  if (window_ != nullptr && window_->GetTab() == ShoppingWindow::kSongsTab && songBatchPending_) FillSongs();
  dotsMs_ += elapsedMs;
  const wchar_t* dots = Dots(dotsMs_);
  if (dotsMs_ >= kDotsCycleMs) dotsMs_ = 0;
  if (window_ != nullptr)
    window_->SetLoadingText(GameConfig::GetInstance()->GetTableTextW(TextId::kShopLoading) + dots);
}

}  // namespace GamePlay

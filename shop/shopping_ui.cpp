#include "shop/shopping_ui.h"

#include "app/game.h"
#include "app/stage_id.h"
#include "data/song_catalogue.h"
#include "data/song_package.h"
#include "data/text_ids.h"
#include "platform/log.h"
#include "screens/kit/screen_kit.h"
#include "shop/shopping_stage.h"
#include "ui/button.h"
#include "ui/label.h"

namespace {

const MYUI::ControlBinding<ShoppingUI> kBindings[] = {LB_BIND_CONTROL(ShoppingUI, Button3),
                                                     LB_BIND_CONTROL(ShoppingUI, Label2)};

constexpr int32_t kSongsButton = 2;
constexpr int32_t kSongPacksButton = 3;

GamePlay::ShoppingStage* ShopStage() {
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  if (game == nullptr || game->GetCurrentStageId() != GamePlay::StageId::kShopping) return nullptr;
  return GamePlay::ShoppingStage::GetInstance();
}

}  // namespace

void ShoppingUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
  ScreenKit::SetText(Label2, TextId::kBack);
}

std::span<const MYUI::ControlBinding<ShoppingUI>> ShoppingUI::Bindings() { return kBindings; }

ShoppingUIImpl* ShoppingUI::Create() {
  return static_cast<ShoppingUIImpl*>(ScreenKit::CreateScreen<ShoppingUIImpl>("Shopping"));
}

ShoppingUIImpl* ShoppingUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new ShoppingUIImpl();
}

ShoppingUIImpl::ShoppingUIImpl() = default;

void ShoppingUIImpl::ShowWindow() {
  LoadSpriteSets();
  if (!Visible) SetVisible(true);
}

void ShoppingUIImpl::HideWindow() {
  if (Visible) SetVisible(false);
  ReleaseSpriteSets();
}

void ShoppingUIImpl::Init() { SelectTab(kSongsButton); }

void ShoppingUIImpl::SelectTab(int32_t button) {
  tab_ = button == kSongPacksButton ? kSongPacksTab : kSongsTab;
  GamePlay::ShoppingStage* stage = ShopStage();
  if (stage == nullptr) return;
  if (tab_ == kSongsTab)
    stage->ShowSongs();
  else
    stage->FillSongPacks();
}

void ShoppingUIImpl::AddSongItem(GamePlay::SongRecord* song) {
  if (song) LB_LOG("ShoppingUIImpl: song %d %s", song->songId, song->resName.c_str());
}

void ShoppingUIImpl::AddSongBagItem(GamePlay::PackageRecord* pack) {
  if (pack) LB_LOG("ShoppingUIImpl: song pack %d %s", pack->packageId, pack->packageName.c_str());
}

void ShoppingUIImpl::SetSongTitle(void*, GamePlay::SongRecord* song) {
  if (song) LB_LOG("ShoppingUIImpl: title of song %s", song->resName.c_str());
}

void ShoppingUIImpl::SetSongBagTitle(void*, GamePlay::PackageRecord* pack) {
  if (pack) LB_LOG("ShoppingUIImpl: title of song pack %s", pack->packageName.c_str());
}

void ShoppingUIImpl::SetLoadingText(const std::wstring&) {}

void ShoppingUIImpl::SetSongBagSongTitle(GamePlay::SongRecord* song) {
  if (song) LB_LOG("ShoppingUIImpl: title of pack song %s", song->resName.c_str());
}

void ShoppingUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* sender = args ? args->Sender : nullptr;
  if (sender == nullptr || (sender != Button3 && sender != Label2)) return;
  ScreenKit::PlayBackSound();
  if (GamePlay::Game* game = GamePlay::Game::GetInstance()) game->ChangeStage(GamePlay::StageId::kSelectSong);
}

#include "modes/papa/papa_loading_ui.h"

#include "app/game.h"
#include "app/stage_id.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "engine/flash_display.h"
#include "engine/image_loader.h"
#include "gameplay/game_board.h"
#include "modes/papa/papa_song_files.h"
#include "net/request_sources.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/utf8.h"
#include "platform/util.h"
#include "screens/kit/player_data_updater.h"
#include "screens/kit/screen_links.h"
#include "ui/button.h"
#include "ui/label.h"

namespace {

using ScreenKit::Bind;

const ScreenKit::ControlBinding<PaPaLoadingUI> kBindings[] = {
    Bind<&PaPaLoadingUI::Picture2>("Picture2"), Bind<&PaPaLoadingUI::Label1>("Label1"),
    Bind<&PaPaLoadingUI::Label3>("Label3"),     Bind<&PaPaLoadingUI::Button1>("Button1"),
    Bind<&PaPaLoadingUI::Picture3>("Picture3"),
};

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

// A match is on while both words of its room id are set; it cannot be
// left from here.
bool InMatchRoom() {
  const LongId room = GamePlay::GetRequestSources().MatchRoomId();
  return room.word1 != 0 && room.word2 != 0;
}

}  // namespace

void PaPaLoadingUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  ScreenKit::BindControls(*this, Bindings());
}

std::span<const ScreenKit::ControlBinding<PaPaLoadingUI>> PaPaLoadingUI::Bindings() { return kBindings; }

MYUI::Window* PaPaLoadingUI::Create() { return ScreenKit::CreateScreen<PaPaLoadingUIImpl>(kScreen); }

PaPaLoadingUIImpl* PaPaLoadingUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new PaPaLoadingUIImpl();
}

PaPaLoadingUIImpl::PaPaLoadingUIImpl() {
  AddSpriteSet("Loading");
  SetVisible(true);
}

void PaPaLoadingUIImpl::SetProgressText(const std::string& utf8) {
  if (Label1) Label1->SetText(Utf8ToWString(utf8));
  if (Label3) Label3->SetText(Config()->GetTableTextW(TextId::kBack));
}

MYUI::Label* PaPaLoadingUIImpl::TipLabel() const {
  for (MYUI::Control* c : Children)
    if (c->name == "Label2") return MYUI::ControlAs<MYUI::Label>(c);
  return nullptr;
}

void PaPaLoadingUIImpl::Reset() {
  const bool canLeave = !InMatchRoom();
  ScreenKit::SetShown(Button1, canLeave);
  ScreenKit::SetShown(Label3, canLeave);
  if (Picture2) {
    Picture2->SetCanPress(false);
    Picture2->SetLoopAnimPlaying(true);
    Picture2->SetLoopAnimOption(1);
  }
  coverPath_.clear();
  MYUI::Label* tip = TipLabel();
  if (tip == nullptr) return;
  tip->SetVisible(true);
  tip->SetText(Config()->GetTableTextW(TextId::kFirstPaPaLoadingTip + RandomRange(0, TextId::kPaPaLoadingTipCount)));
}

void PaPaLoadingUIImpl::ShowCover() {
  const std::string res = GamePlay::PaPaGaming::SelectedResName("PaPaLoadingUIImpl::ShowCover");
  if (res.empty()) return;
  coverPath_ = GamePlay::PaPaGaming::SongFolderPath(res) + res + ".png";
  if (!lb::IsRegularFile(coverPath_)) return;
  // The file holds the server's bytes: one that does not decode makes no
  // board rather than a blank one.
  ZRGL::PixelBuffer* pixels = ZRGL::ImageLoader::GetInstance()->Load(coverPath_);
  if (pixels == nullptr) {
    LB_LOG("PaPaLoadingUIImpl::ShowCover...%s is not a picture; no cover", coverPath_.c_str());
    return;
  }
  ZRGL::Release(pixels);
  auto* board = new GamePlay::GameBoard(kCoverSprite);
  board->drawValue = 0;
  board->LoadImage(coverPath_, 1);
  board->SetFrame(kCoverFrame);
  board->scaleX = kCoverScale;
  board->scaleY = kCoverScale;
  FlashLayerManager::GetInstance()->AddLayer(board);
  coverBoard_ = board;
}

void PaPaLoadingUIImpl::ReleaseCover() {
  if (coverBoard_) {
    coverBoard_->SetTexture("");
    FlashLayerManager::GetInstance()->RemoveLayer(coverBoard_);
    coverBoard_ = nullptr;
  }
  if (Button1) Button1->SetCanPress(true);
  if (Label3) Label3->SetCanPress(true);
}

void PaPaLoadingUIImpl::DisableBack() {
  if (Button1) Button1->SetCanPress(false);
  if (Label3) Label3->SetCanPress(false);
}

void PaPaLoadingUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr || (s != Button1 && s != Label3)) return;
  // The play never began: the energy its start spent goes back.
  GamePlay::Links().GiveBackSpentEnergy();
  GamePlay::PlayerDataUpdater::GetInstance()->RefreshLabels(GamePlay::PlayerDataUpdater::kExtraEnergy);
  ScreenKit::PlayBackSound();
  GamePlay::DownloadManager::GetInstance()->CancelAll();
  GamePlay::Game::GetInstance()->ChangeStage(GamePlay::StageId::kPaPaMusicInfo);
}

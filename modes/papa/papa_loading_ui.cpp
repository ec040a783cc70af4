/*
 * Fills and drives the window shown while a play loads: it binds the controls, shows progress and
 * a random tip, draws the song's cover and handles the back button. Reset prepares a visit,
 * ShowCover then resolves the picture of the started song, and ReleaseCover drops it again. The
 * board pointer is the state they share, and each of the three refreshes pnlCoverWait from it.
 */
#include "modes/papa/papa_loading_ui.h"

#include "app/game.h"
#include "core/stage_id.h"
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
#include "screens/kit/direct_child.h"
#include "screens/kit/energy_port.h"
#include "screens/kit/loading_parts.h"
#include "screens/kit/player_data_updater.h"
#include "ui/button.h"
#include "ui/label.h"

namespace {

using ScreenKit::Bind;

const ScreenKit::ControlBinding<PaPaLoadingUI> kBindings[] = {
    Bind<&PaPaLoadingUI::Picture2>("Picture2"), Bind<&PaPaLoadingUI::Label1>("Label1"),
    Bind<&PaPaLoadingUI::Label3>("Label3"),     Bind<&PaPaLoadingUI::Button1>("Button1"),
    Bind<&PaPaLoadingUI::Picture3>("Picture3"), Bind<&PaPaLoadingUI::pnlCoverWait>("pnlCoverWait"),
};

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

}  // namespace

void PaPaLoadingUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  // The control members are null until this runs, so nothing may rely on them before the layout
  // has loaded.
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
  ScreenKit::ShowLoadingProgress(Label1, Label3, utf8);
}

MYUI::Label* PaPaLoadingUIImpl::TipLabel() const { return ScreenKit::DirectChild<MYUI::Label>(this, "Label2"); }

void PaPaLoadingUIImpl::Reset() {
  ScreenKit::PrepareLoadingBack(Button1, Label3, Picture2);
  // Only the path is forgotten here; a board still held stays until ReleaseCover.
  coverPath_.clear();
  ScreenKit::ShowCoverWait(pnlCoverWait, coverBoard_);
  MYUI::Label* tip = TipLabel();
  if (tip == nullptr) return;
  tip->SetVisible(true);
  // The tips sit at consecutive text ids, so a random offset from the first one picks a tip.
  tip->SetText(Config()->GetTableTextW(TextId::kFirstPaPaLoadingTip + RandomRange(0, TextId::kPaPaLoadingTipCount)));
}

void PaPaLoadingUIImpl::ShowCover() {
  const std::string res = GamePlay::PaPaGaming::StartedResName("PaPaLoadingUIImpl::ShowCover");
  // Without a resource name no path can be built; the path and the wait panel stay as they were.
  if (res.empty()) return;
  // No separator is added here, so the folder path must bring its own: a name abc gives that
  // folder plus abc.png.
  coverPath_ = GamePlay::PaPaGaming::SongFolderPath(res) + res + ".png";
  if (GamePlay::GameBoard* board = ScreenKit::ShowLoadingCover(coverPath_, "PaPaLoadingUIImpl::ShowCover"))
    coverBoard_ = board;
  ScreenKit::ShowCoverWait(pnlCoverWait, coverBoard_);
}

void PaPaLoadingUIImpl::ReleaseCover() {
  ScreenKit::DropLoadingCover(coverBoard_, "");
  ScreenKit::ShowCoverWait(pnlCoverWait, coverBoard_);
  // Undoes DisableBack, so that the back controls work again on the next visit.
  ScreenKit::SetLoadingBackPressable(Button1, Label3, true);
}

void PaPaLoadingUIImpl::DisableBack() { ScreenKit::SetLoadingBackPressable(Button1, Label3, false); }

void PaPaLoadingUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  // The button and its caption both act as back; touches on other controls are ignored.
  if (s == nullptr || (s != Button1 && s != Label3)) return;
  // The play never began: the energy its start spent goes back.
  GamePlay::Energy().GiveBackSpentEnergy();
  // Comes after the energy was returned, so that the label can show the restored amount.
  GamePlay::PlayerDataUpdater::GetInstance()->RefreshLabels(GamePlay::PlayerDataUpdater::kExtraEnergy);
  ScreenKit::PlayBackSound();
  GamePlay::DownloadManager::GetInstance()->CancelAll();
  GamePlay::Game::GetInstance()->ChangeStage(GamePlay::StageId::kPaPaMusicInfo);
}

/*
 * Runs the loading screen's window: progress text, song cover, the back controls, and either a
 * random tip or the goal of the play. LoadingStage calls Refresh on entry, then ShowSongCover
 * outside the tutorial mode, and OnLeave at the end. The cover's board and path are shared by
 * these three, so OnLeave can drop what ShowSongCover set up. A touch on a back control undoes the
 * start and changes the stage from here, without going through LoadingStage.
 */
#include "screens/loading/loading_ui.h"

#include <algorithm>

#include "app/game.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/song_files.h"
#include "data/table_helper.h"
#include "data/text_ids.h"
#include "engine/flash_display.h"
#include "engine/image_loader.h"
#include "gameplay/game_board.h"
#include "gameplay/play/mode_rules.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/score_calculator.h"
#include "net/request_sources.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/utf8.h"
#include "platform/util.h"
#include "screens/kit/direct_child.h"
#include "screens/kit/energy_port.h"
#include "screens/kit/floor_port.h"
#include "screens/kit/item_port.h"
#include "screens/kit/loading_parts.h"
#include "screens/kit/player_data_updater.h"
#include "ui/button.h"

namespace {

using ScreenKit::Bind;

// Pairs members with control names for BindControls. Refresh and ShowGoal still test the two floor
// labels for null before using them.
const ScreenKit::ControlBinding<LoadingUI> kBindings[] = {
    Bind<&LoadingUI::FloorTipHead>("FloorTipHead"),
    Bind<&LoadingUI::FloorTip>("FloorTip"),
    Bind<&LoadingUI::Picture2>("Picture2"),
    Bind<&LoadingUI::Picture1>("Picture1"),
    Bind<&LoadingUI::Label1>("Label1"),
    Bind<&LoadingUI::Button1>("Button1"),
    Bind<&LoadingUI::Label3>("Label3"),
    Bind<&LoadingUI::pnlCoverWait>("pnlCoverWait"),
};

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

}  // namespace

void LoadingUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  ScreenKit::BindControls(*this, Bindings());
}

std::span<const ScreenKit::ControlBinding<LoadingUI>> LoadingUI::Bindings() { return kBindings; }

MYUI::Window* LoadingUI::Create() { return ScreenKit::CreateScreen<LoadingUIImpl>("Loading"); }

// The sprite roots are set first because the constructor already adds a sprite set.
LoadingUIImpl* LoadingUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new LoadingUIImpl();
}

LoadingUIImpl::LoadingUIImpl() {
  AddSpriteSet("Loading");
  SetVisible(true);
}

void LoadingUIImpl::SetProgressText(const std::string& utf8) { ScreenKit::ShowLoadingProgress(Label1, Label3, utf8); }

// Label2 has no entry in kBindings, so it is looked up among the direct children on each call and
// may be null.
MYUI::Label* LoadingUIImpl::TipLabel() const { return ScreenKit::DirectChild<MYUI::Label>(this, "Label2"); }

void LoadingUIImpl::Refresh() {
  ScreenKit::PrepareLoadingBack(Button1, Label3, Picture2);
  // Cleared on every entry, so a visit that shows no cover does not hand an earlier song's path to
  // OnLeave.
  coverPath_.clear();
  ScreenKit::ShowCoverWait(pnlCoverWait, coverBoard_);
  MYUI::Label* tip = TipLabel();
  if (tip == nullptr) return;
  const int mode = GamePlay::CurrentPlayMode();
  if (mode == GamePlay::kPlayFloor || mode == GamePlay::kPlayFriendsFloor || mode == GamePlay::kPlayGuildSong) {
    ShowGoal(tip);
    return;
  }
  // Both this branch and ShowGoal set the visibility of all three labels, so nothing carries over
  // from an earlier Refresh that took the other way.
  tip->SetVisible(true);
  if (FloorTipHead) FloorTipHead->SetVisible(false);
  if (FloorTip) FloorTip->SetVisible(false);
  // The count comes with a downloaded file: bounded by what the table
  // holds.
  const int32_t count = std::clamp(Config()->info.LoadingTipCount, 0, GamePlay::GameConfig::kMaxLoadingTips);
  // The cap keeps r within the table even if RandomRange can return its upper bound: with a count
  // of 5, a 6 becomes 5. A count of 0 caps r at 1, and r = 1 gives kFirstLoadingTip itself.
  const int32_t r = std::min(RandomRange(1, count + 1), std::max(count, 1));
  tip->SetText(Config()->GetTableTextW(TextId::kFirstLoadingTip - 1 + r));
}

void LoadingUIImpl::ShowGoal(MYUI::Label* tip) {
  tip->SetVisible(false);
  if (FloorTipHead) {
    FloorTipHead->SetVisible(true);
    FloorTipHead->SetText(Config()->GetTableTextW(TextId::kGoal));
  }
  if (FloorTip == nullptr) return;
  FloorTip->SetVisible(true);
  // Stays empty when the mode has no selected row; setting it below then wipes the goal of an
  // earlier play.
  std::wstring goal;
  switch (GamePlay::CurrentPlayMode()) {
    case GamePlay::kPlayGuildSong:
      if (const GamePlay::GuildSongRow* row = GamePlay::GetGuildSongRow())
        GamePlay::ScoreCalculator::GetInstance()->FormatRequirement(goal, row->TargetKind(), row->TargetValue());
      break;
    case GamePlay::kPlayFriendsFloor:
      if (const GamePlay::MapRow* row = GamePlay::MapProgress::GetInstance()->GetSelectedStepRow())
        GamePlay::ScoreCalculator::GetInstance()->FormatRequirement(goal, row->GoalKind(), row->GoalValue());
      break;
    default:
      // Refresh lets only three modes in here, so this case is kPlayFloor.
      goal = GamePlay::Floors().GetFloorGoalText();
      break;
  }
  FloorTip->SetText(goal);
}

void LoadingUIImpl::ShowSongCover(const GamePlay::SongRecord* song) {
  if (song == nullptr) return;
  // A resource name from the tables becomes a path: one safe component.
  if (!SongFiles::IsSafeName(song->resName)) {
    // At most 64 bytes of the rejected name reach the log.
    LB_LOG("LoadingUIImpl::ShowSongCover...\"%.64s\" is not a safe resource name; no cover", song->resName.c_str());
    return;
  }
  coverPath_ = SongFiles::LocalPath(song->resName, ".png");
  // When no board comes back, coverBoard_ keeps its value, and the wait panel is set from that.
  if (GamePlay::GameBoard* board = ScreenKit::ShowLoadingCover(coverPath_, "LoadingUIImpl::ShowSongCover"))
    coverBoard_ = board;
  ScreenKit::ShowCoverWait(pnlCoverWait, coverBoard_);
}

// LoadingStage calls this once the server has accepted the start, when backing out is no longer
// offered. OnLeave makes the controls pressable again.
void LoadingUIImpl::DisableBack() { ScreenKit::SetLoadingBackPressable(Button1, Label3, false); }

void LoadingUIImpl::OnLeave() {
  // The cover goes first, so that the wait panel is set from what this leaves in coverBoard_.
  ScreenKit::DropLoadingCover(coverBoard_, coverPath_);
  ScreenKit::ShowCoverWait(pnlCoverWait, coverBoard_);
  ScreenKit::SetLoadingBackPressable(Button1, Label3, true);
}

void LoadingUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  // Touches from other controls, or without a sender, are ignored: only the back button and its
  // label count.
  if (s == nullptr || (s != Button1 && s != Label3)) return;
  ScreenKit::PlayBackSound();
  // Stops the downloads before the stage changes, as nobody waits for this song any more.
  GamePlay::DownloadManager::GetInstance()->CancelAll();
  const int mode = GamePlay::CurrentPlayMode();
  const GamePlay::ModeRules& rules = GamePlay::RulesOf(mode);
  if (mode == GamePlay::kPlayTrial) GamePlay::Items().SetTrialSongBackedOut();
  // The energy is returned before the labels are refreshed, so that they can show the restored
  // amount.
  if (rules.costsEnergy) GamePlay::Energy().GiveBackSpentEnergy();
  GamePlay::PlayerDataUpdater::GetInstance()->RefreshLabels(GamePlay::PlayerDataUpdater::kExtraEnergy);
  // Backing out leads to startStage, whereas LoadingStage::GiveUp uses cannotStartStage.
  GamePlay::Game::GetInstance()->ChangeStage(rules.startStage);
}

#include "screens/loading/loading_ui.h"

#include <algorithm>

#include "app/game.h"
#include "app/native_alert.h"
#include "data/text_ids.h"
#include "screens/kit/player_data_updater.h"
#include "app/stage_id.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/song_files.h"
#include "data/table_helper.h"
#include "engine/flash_display.h"
#include "engine/image_loader.h"
#include "gameplay/game_board.h"
#include "gameplay/play/play_context.h"
#include "gameplay/play/score_calculator.h"
#include "net/request_sources.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/utf8.h"
#include "platform/util.h"
#include "screens/kit/screen_links.h"
#include "ui/button.h"

namespace {

using ScreenKit::Bind;

const ScreenKit::ControlBinding<LoadingUI> kBindings[] = {
    Bind<&LoadingUI::FloorTipHead>("FloorTipHead"),
    Bind<&LoadingUI::FloorTip>("FloorTip"),
    Bind<&LoadingUI::Picture2>("Picture2"),
    Bind<&LoadingUI::Picture1>("Picture1"),
    Bind<&LoadingUI::Label1>("Label1"),
    Bind<&LoadingUI::Button1>("Button1"),
    Bind<&LoadingUI::Label3>("Label3"),
};

GamePlay::GameConfig* Config() { return GamePlay::GameConfig::GetInstance(); }

// Both words of the match's room set: a versus match is on, which the
// player cannot leave from here.
bool InVersusRoom() {
  const LongId room = GamePlay::GetRequestSources().MatchRoomId();
  return room.word1 != 0 && room.word2 != 0;
}

struct BackRule {
  int32_t playMode;
  bool refund;
  int32_t stage;
};
// Where backing out of the loading leads, by play mode; any other mode
// goes to the song selection without a refund.
constexpr BackRule kBackRules[] = {
    {GamePlay::kPlayNormal, true, GamePlay::StageId::kMusicInfo},
    {GamePlay::kPlayFloor, true, GamePlay::StageId::kFloorStart},
    {GamePlay::kPlayRace, false, GamePlay::StageId::kRaceMusicList},
    {GamePlay::kPlayTrial, false, GamePlay::StageId::kShopping},
    {GamePlay::kPlaySurvival, true, GamePlay::StageId::kSurviveBegin},
    {GamePlay::kPlayFriendsFloor, true, GamePlay::StageId::kFriendsFloorStart},
    {GamePlay::kPlayGuildSong, true, GamePlay::StageId::kGuildSongStart},
    {GamePlay::kPlayNovice, false, GamePlay::StageId::kLogin},
};

}  // namespace

void LoadingUI::OnLoaded() {
  MYUI::FixedWindow::OnLoaded();
  ScreenKit::BindControls(*this, Bindings());
}

std::span<const ScreenKit::ControlBinding<LoadingUI>> LoadingUI::Bindings() { return kBindings; }

MYUI::Window* LoadingUI::Create() { return ScreenKit::CreateScreen<LoadingUIImpl>("Loading"); }

LoadingUIImpl* LoadingUIImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new LoadingUIImpl();
}

LoadingUIImpl::LoadingUIImpl() {
  AddSpriteSet("Loading");
  SetVisible(true);
}

void LoadingUIImpl::SetProgressText(const std::string& utf8) {
  if (Label1) Label1->SetText(Utf8ToWString(utf8));
  if (Label3) Label3->SetText(Config()->GetTableTextW(TextId::kBack));
}

MYUI::Label* LoadingUIImpl::TipLabel() const {
  for (MYUI::Control* c : Children)
    if (c->name == "Label2") return MYUI::ControlAs<MYUI::Label>(c);
  return nullptr;
}

void LoadingUIImpl::Refresh() {
  const bool canLeave = !InVersusRoom();
  for (MYUI::Control* c : {static_cast<MYUI::Control*>(Button1), static_cast<MYUI::Control*>(Label3)})
    if (c) c->SetVisible(canLeave);
  if (Picture2) {
    Picture2->SetCanPress(false);
    Picture2->SetLoopAnimPlaying(true);
    Picture2->SetLoopAnimOption(1);
  }
  coverPath_.clear();
  MYUI::Label* tip = TipLabel();
  if (tip == nullptr) return;
  const int mode = GamePlay::CurrentPlayMode();
  if (mode == GamePlay::kPlayFloor || mode == GamePlay::kPlayFriendsFloor || mode == GamePlay::kPlayGuildSong) {
    ShowGoal(tip);
    return;
  }
  tip->SetVisible(true);
  if (FloorTipHead) FloorTipHead->SetVisible(false);
  if (FloorTip) FloorTip->SetVisible(false);
  // The count comes with a downloaded file: bounded by what the table
  // holds.
  const int32_t count = std::clamp(Config()->info.LoadingTipCount, 0, GamePlay::GameConfig::kMaxLoadingTips);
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
      goal = GamePlay::Links().GetFloorGoalText();
      break;
  }
  FloorTip->SetText(goal);
}

void LoadingUIImpl::ShowSongCover() {
  const GamePlay::SongRecord* song = GamePlay::SongCatalog::GetInstance()->GetCurrentSong();
  if (song == nullptr) return;
  // A resource name from the tables becomes a path: one safe component.
  if (!SongFiles::IsSafeName(song->resName)) {
    LB_LOG("LoadingUIImpl::ShowSongCover...\"%.64s\" is not a safe resource name; no cover", song->resName.c_str());
    return;
  }
  coverPath_ = SongFiles::LocalPath(song->resName, ".png");
  if (!lb::IsRegularFile(coverPath_)) return;
  // The file holds the server's JPEG bytes; one that does not decode (cut,
  // not a picture) makes no board.
  ZRGL::PixelBuffer* pixels = ZRGL::ImageLoader::GetInstance()->Load(coverPath_);
  if (pixels == nullptr) {
    LB_LOG("LoadingUIImpl::ShowSongCover...%s is not a picture; no cover", coverPath_.c_str());
    return;
  }
  ZRGL::Release(pixels);
  auto* board = new GamePlay::GameBoard(kCoverSprite);
  board->LoadImage(coverPath_, 1);
  board->SetFrame(kCoverFrame);
  board->scaleX = kCoverScale;
  board->scaleY = kCoverScale;
  FlashLayerManager::GetInstance()->AddLayer(board);
  coverBoard_ = board;
}

void LoadingUIImpl::DisableBack() {
  for (MYUI::Control* c : {static_cast<MYUI::Control*>(Button1), static_cast<MYUI::Control*>(Label3)})
    if (c) c->SetCanPress(false);
}

void LoadingUIImpl::OnLeave() {
  if (coverBoard_) {
    coverBoard_->SetTexture(coverPath_);
    FlashLayerManager::GetInstance()->RemoveLayer(coverBoard_);
    coverBoard_ = nullptr;
  }
  for (MYUI::Control* c : {static_cast<MYUI::Control*>(Button1), static_cast<MYUI::Control*>(Label3)})
    if (c) c->SetCanPress(true);
}

void LoadingUIImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr || (s != Button1 && s != Label3)) return;
  ScreenKit::PlayBackSound();
  GamePlay::DownloadManager::GetInstance()->CancelAll();
  const int mode = GamePlay::CurrentPlayMode();
  BackRule rule{mode, false, GamePlay::StageId::kSelectSong};
  for (const BackRule& r : kBackRules)
    if (r.playMode == mode) rule = r;
  GamePlay::ScreenLinks& links = GamePlay::Links();
  if (mode == GamePlay::kPlayTrial) links.SetTrialSongBackedOut();
  if (rule.refund) links.GiveBackSpentEnergy();
  GamePlay::PlayerDataUpdater::GetInstance()->RefreshLabels(GamePlay::PlayerDataUpdater::kExtraEnergy);
  GamePlay::Game::GetInstance()->ChangeStage(rule.stage);
}

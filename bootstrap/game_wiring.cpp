/*
 * Joins the game object's frame loop and start-up to the concrete engine, sound, network, shop,
 * social and screen classes. BootFrameSteps holds the steps of a frame and the engine's creation
 * and release, BootServices the creation of managers and stages and the requests that reach into
 * features; most methods pass straight on to a singleton. Hooks, queries and views are installed
 * as plain pointers, so what they point to is static or a singleton. Order matters in the creation
 * methods: the engine comes before touch listeners, the song catalogue before the tables' first
 * load, and the managers before the stages.
 */
#include "bootstrap/game_wiring.h"

#include <functional>
#include <unordered_map>
#include <string>

#include "core/stage_id.h"

#include "app/connection_flow.h"
#include "app/game.h"
#include "app/shell_bridge.h"
#include "app/sound/sound_engine.h"
#include "app/sound/sound_manager.h"
#include "app/sound/sound_player.h"
#include "bootstrap/novice_controller.h"
#include "bootstrap/request_sources.h"
#include "bootstrap/screen_ports_wiring.h"
#include "bootstrap/stage_registry.h"
#include "bootstrap/system_alert_view.h"
#include "core/event_manager.h"
#include "core/game_timer.h"
#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/table_helper.h"
#include "data/user_config.h"
#include "engine/camera.h"
#include "engine/flash_display.h"
#include "engine/flash_event.h"
#include "engine/game_display.h"
#include "engine/sprite_container_mgr.h"
#include "engine/sprite_resource_list.h"
#include "engine/touch_screen.h"
#include "gameplay/game_stage.h"
#include "gameplay/play/skill_effect_state.h"
#include "guild/guild_data_manager.h"
#include "modes/papa/papa_game_stage.h"
#include "modes/papa/select_song_info.h"
#include "modes/race/inner_race_manager.h"
#include "modes/trial/test_bag_song_manager.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "net/protocol/core_bodies.h"
#include "net/protocol/message_ids.h"
#include "net/recon_process.h"
#include "platform/clock.h"
#include "platform/gaps.h"
#include "platform/glview.h"
#include "platform/http.h"
#include "platform/late_start.h"
#include "platform/log.h"
#include "platform/services.h"
#include "pvp/pvp_state_stage.h"
#include "ranks/last_week_rank_manager.h"
#include "ranks/rank_change_stage.h"
#include "screenbase/icon_manager.h"
#include "screenbase/song_download.h"
#include "screens/dialog/dialog.h"
#include "screens/dialog/dialog_stage.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/player_data_updater.h"
#include "screens/level_up_stage.h"
#include "screens/login/login_stage.h"
#include "screens/login/zr_logo.h"
#include "screens/main_page/new_flag_manager.h"
#include "screens/popup_queue.h"
#include "screens/song_select/select_song_stage.h"
#include "screens/song_select/select_song_ui.h"
#include "screens/top_bar/top_bar_stage.h"
#include "sdk/push/hv_push.h"
#include "shell/sdk_overlay.h"
#include "shell/shell.h"
#include "shop/energy_monitor.h"
#include "shop/item_manager.h"
#include "shop/key_buy_manager.h"
#include "shop/lumo_vip_manager.h"
#include "shop/noble_data_manager.h"
#include "shop/play_shop_view.h"
#include "shop/star_manager.h"
#include "shop/wheel_fortune_manager.h"
#include "social/inner_public_notify_manager.h"
#include "social/player_level.h"
#include "social/public_notify_manager.h"
#include "social/role_data_manager.h"
#include "social/role_picture_loader.h"
#include "social/share_log.h"
#include "social/summarize_share_stage.h"
#include "ui/factory.h"
#include "ui/ime_controller.h"
#include "ui/label.h"
#include "ui/tween.h"
#include "ui/in_front.h"
#include "ui/ui_manager.h"

namespace GamePlay {

// ---------------------------------------------------------------- frame steps

namespace {
// Run by the display's engine start-up, once the sprite engine exists.
void InitUiToolkit() {
  MYUI::InitToolkit(nullptr);
  // Tweens report by event id; this poster carries the id to the EventManager, so the tween code
  // needs no link to it.
  TweenManager::GetInstance()->SetEventPoster([](int32_t id) { EventManager::GetInstance()->PostEvent(id); });
}

// The song download fetches the PaPa list's songs too, in list order.
class PaPaDownloadSongs : public SongDownloadPaPaView {
 public:
  // Built afresh from songList on every call, so it follows changes to the list. Entries without a
  // table row have no resource name and are left out, which can make the result shorter than the
  // list.
  std::vector<std::string> GetPaPaSongResNames() const override {
    std::vector<std::string> names;
    for (const PaPaGaming::PaPaSongItem& item : PaPaGaming::SelectSongInfo::GetInstance()->songList)
      if (item.row != nullptr) names.push_back(item.row->resName.str());
    return names;
  }
};

// A free function, because CreateEngine hands it to SoundManager as a query; the setting is read
// at the time of the question, not copied at start-up.
bool IsPlayMusicOn() { return GameConfig::GetInstance()->IsPlayMusic(); }

// The login answer's server time, for the game timer below the protocol.
bool ReadLoginAnswer(const MessageRecord* record, GameTimer::LoginAnswer* out) {
  // A null record, another message or a missing body gives false and leaves *out untouched; out is
  // filled when the answer is true.
  if (record == nullptr || record->head.msgId != MsgId::kLoginResponse) return false;
  const LoginResponse* body = record->Body<LoginResponse>();
  if (body == nullptr) return false;
  out->result = body->result;
  out->serverSeconds = body->player.elapsedSeconds;
  return true;
}
}  // namespace

void BootFrameSteps::CreateEngine() {
  // Must be set before the display below is started, since it is the display's engine start-up
  // that runs the hook.
  GameDisplay::SetToolkitInitHook(&InitUiToolkit);
  // The null tests here and for the touch screen let a repeated call keep the objects that already
  // exist.
  if (!gGameDisplay) {
    gGameDisplay = new GameDisplay();
    gGameDisplay->InitGL();
  }
  if (!gTouchScreen) {
    TouchScreen* touches = new TouchScreen();  // becomes gTouchScreen
    touches->SetInputBlockCheck([] {
      // inputBlocked has an effect on the two play stages alone; on any other stage, or without a
      // game, touches go through even when it is set.
      if (gGame == nullptr || !gGame->inputBlocked) return false;
      int stage = gGame->GetCurrentStageId();
      return stage == GameStage::kStageId || stage == PaPaGameStage::kStageId;
    });
  }
  // Without a display (headless start-up failed) the toolkit still runs.
  if (!MYUI::UIManager::GetInstance()) InitUiToolkit();
  // Used without a null test: this rests on the touch screen's constructor having set gTouchScreen
  // above.
  gTouchScreen->SetTouchProcessor(MYUI::TouchProc::GetInstance());
  FileDownload::SetListener(DownloadManager::GetInstance());
  InstallKeyboardTouchHooks();
  SetAlertPresenter(SystemAlertPresenter::GetInstance());
  SoundManager::SetPlayMusicQuery(&IsPlayMusicOn);
  SoundEngine::GetInstance();
  SoundPlayer::Instance();  // follows the engine's device from now on
  // The device waits until the first frame is on screen (or its first use);
  // each effect until its first play, or a play's entry.
  SoundManager::GetInstance()->LoadOnFirstPlay();
  // The static flag keeps a second CreateEngine from adding the late start step twice.
  static bool soundStepsAdded = false;
  if (!soundStepsAdded) {
    soundStepsAdded = true;
    lb::LateStart::Main().Add("sound device", [] { SoundEngine::GetInstance()->OpenOnFirstUse(); });
  }
}
void BootFrameSteps::StartLayersAndSound() {
  FlashLayerManager::GetInstance()->Init();
  // CreateEngine has already chosen loading on first play, so this has to come after it; otherwise
  // that choice would not yet hold for the effects.
  SoundManager::GetInstance()->LoadSounds();
}
void BootFrameSteps::LoadLayers() { FlashLayerManager::GetInstance()->Load(); }
void BootFrameSteps::AddTouchListener(ITouchEventHandler* listener) {
  // Without a touch screen the listener is dropped, not kept for later, so listeners must be added
  // after CreateEngine.
  if (gTouchScreen) gTouchScreen->AddListener(listener);
}
void BootFrameSteps::DispatchTouches(uint32_t now) {
  if (!gTouchScreen) return;
  // The waiting touches go out before the new time is set, so they are handled under the time of
  // the frame before: with frames at 1000 and 1016, the second one dispatches while 1000 is still
  // set.
  gTouchScreen->DispatchPending();
  gTouchScreen->SetTime(static_cast<int>(now));
}
void BootFrameSteps::TickDisplayTimers() { Flash::TimerList::GetInstance()->TickAll(); }
void BootFrameSteps::DispatchDisplayEvents() { Flash::EventQueue::GetInstance()->DispatchAll(); }
void BootFrameSteps::UpdateCamera() {
  if (gGameDisplay && gGameDisplay->GetCamera()) gGameDisplay->GetCamera()->UpdateTransform();
}
void BootFrameSteps::UpdateLayers(int deltaMs) { FlashLayerManager::GetInstance()->Update(deltaMs); }
void BootFrameSteps::FlushDisplayDeletes() { Flash::ObjectRegistry::GetInstance()->FlushPendingDeletes(); }
void BootFrameSteps::BuildRenderList() { Flash::Stage::GetInstance()->BuildRenderList(); }
void BootFrameSteps::UpdateHoverTarget(uint32_t now) {
  (void)now;  // the touch screen keeps its own frame time (set with the touches)
  if (gTouchScreen) gTouchScreen->UpdateHoverTarget();
}
namespace {
bool gStageLayerDrawn = false;  // this frame's layer over the screen
}  // namespace
void BootFrameSteps::BeginLayerRender() {
  // Opens a sequence that must run as BeginLayerRender, RenderUi, EndLayerRender; gStageLayerDrawn
  // tells the last of them whether the layer was already closed on the way.
  FlashLayerManager::GetInstance()->BeginRender();
  gStageLayerDrawn = false;
}
// The layer over the screen went in among the windows (RenderUi), under any
// alert; without windows it goes last.
void BootFrameSteps::EndLayerRender() {
  // When RenderUi has drawn the layer, a second EndRender here would draw it again, now over the
  // windows. The flag is cleared in either case, so nothing carries over to the next frame.
  if (!gStageLayerDrawn) FlashLayerManager::GetInstance()->EndRender();
  gStageLayerDrawn = false;
}
void BootFrameSteps::UpdateTweens(int deltaMs) { TweenManager::GetInstance()->Update(deltaMs); }
void BootFrameSteps::UpdateUi(float deltaSeconds) {
  shell::UpdateSdkOverlay(GetTimeMs());
  // There may be no UIManager; the SDK overlay above is updated all the same.
  if (MYUI::UIManager* ui = MYUI::UIManager::GetInstance()) ui->Update(deltaSeconds);
}
void BootFrameSteps::RenderUi() {
  if (MYUI::UIManager* ui = MYUI::UIManager::GetInstance()) {
    // RenderWithStageLayer picks the moment for the callback. Setting the flag inside it, not
    // after the call, means it is set only if the layer was really drawn.
    MYUI::RenderWithStageLayer(ui, [] {
      FlashLayerManager::GetInstance()->EndRender();
      gStageLayerDrawn = true;
    });
  }
  // Drawn after the windows and outside the UIManager test, so the spinner lies on top and also
  // shows without a toolkit.
  SystemAlertPresenter::GetInstance()->DrawSpinner(GetTimeMs());
}
void BootFrameSteps::LoadSpriteResources() {
  SpriteResourceList* list = SpriteResourceList::GetInstance();
  // The root folder is set before Load and LoadGroup, so it is in place when they run.
  // ReleaseEngine removes the group under the same name, "Default"; the two must stay alike.
  list->rootFolder = "data/res/";
  list->Load("data/config/SpriteConfig.xml");
  list->LoadGroup("", "Default");
}
void BootFrameSteps::ReleaseStageTextures() { SpriteContainerMgr::GetInstance()->ReleaseStageTextures(); }
// Queued events are cleared first, so none of them is left waiting for objects that go away below.
// The sound player is reset before the engine shuts down because it follows that engine's device.
void BootFrameSteps::ReleaseEngine() {
  Flash::EventQueue::GetInstance()->Clear();
  SpriteResourceList::GetInstance()->RemoveGroup("Default");
  UserConfig::Release();  // saves the accounts
  FlashLayerManager::DestroyInstance();
  SoundPlayer::Instance()->Reset();
  SoundEngine::GetInstance()->Shutdown();
}
void BootFrameSteps::BeginFrame() {
  if (gGameDisplay) gGameDisplay->BeginFrame();
}
// The display notes the drawn frame itself, so the window presents it.
void BootFrameSteps::EndFrame() {
  if (gGameDisplay)
    gGameDisplay->EndFrame();
  else
    lb::NoteFrameDrawn();
}
void BootFrameSteps::UpdateShareLog(int deltaMs) {
  // Answers are delivered ahead of the share log's own update, so that update already runs with
  // them in place.
  shell::DeliverDevShareAnswers();
  ShareLog::GetInstance()->Update(deltaMs);
}
void BootFrameSteps::UpdateTopBar(int deltaMs) { TopBarStage::GetInstance()->UpdateEnergyUnits(deltaMs); }
// HTTP outcomes are delivered first, so the download manager sees them in
// the same frame.
void BootFrameSteps::UpdateDownloads(int deltaMs) {
  lb::http::Pump();
  DownloadManager::GetInstance()->Update(deltaMs);
}
void BootFrameSteps::TickEnergy(int deltaMs) { EnergyMonitor::GetInstance()->Tick(deltaMs); }
// The first GetInstance makes the object, which is all that is wanted here; the per-frame work is
// in UpdatePlayerData.
void BootFrameSteps::CreatePlayerData() { PlayerDataUpdater::GetInstance(); }
void BootFrameSteps::UpdatePlayerData(int deltaMs) { PlayerDataUpdater::GetInstance()->Update(deltaMs); }
void BootFrameSteps::UpdateItems(uint32_t now) { ItemManager::GetInstance()->Update(now); }
void BootFrameSteps::UpdateTrialSongs(float now) { TestBagSongManager::GetInstance()->Update(now); }
void BootFrameSteps::UpdatePublicNotices(float deltaMs) { PublicNotifyManager::GetInstance()->Update(deltaMs); }
void BootFrameSteps::UpdateInnerNotices(float deltaMs) { InnerPublicNotifyManager::GetInstance()->Update(deltaMs); }
void BootFrameSteps::UpdateInnerRace(float deltaMs) { InnerRaceManager::GetInstance()->Update(deltaMs); }

void BootFrameSteps::PollLogoConfig(int deltaMs) {
  // The start-up logo stage object is polled whatever the current stage.
  if (gGame == nullptr) return;
  // The cast is unchecked and rests on ZRLogo being the stage registered under its own kStageId.
  // Before the stages are made, FindStage has nothing to give and the poll is skipped.
  if (auto* logo = static_cast<ZRLogo*>(gGame->FindStage(ZRLogo::kStageId))) logo->PollGameConfig(deltaMs);
}

void BootFrameSteps::TickWheelFortune(int deltaMs) { WheelFortuneManager::GetInstance()->Tick(deltaMs); }
void BootFrameSteps::UpdateKeyBuy(int deltaMs) { KeyBuyManager::GetInstance()->Update(deltaMs); }
void BootFrameSteps::UpdateLastWeekRank(int deltaMs) { LastWeekRankManager::GetInstance()->Update(deltaMs); }
void BootFrameSteps::TickNoble(int deltaMs) { NobleDataManager::GetInstance()->Tick(deltaMs); }
void BootFrameSteps::UpdatePopups(int deltaMs) { PopupQueue::GetInstance()->Update(deltaMs); }
void BootFrameSteps::UpdateGameTimer(int deltaMs) { GameTimer::GetInstance()->Update(deltaMs); }
void BootFrameSteps::UpdateSound() { SoundManager::GetInstance()->Update(); }
void BootFrameSteps::UpdateReconnect(int deltaMs) {
  // The reconnect process goes first, so the connection flow works in the same frame with the
  // state it leaves behind.
  ReconProcess::GetInstance()->Update(deltaMs);
  ConnectionFlow::GetInstance()->Update(deltaMs);
}
// The leading :: picks the free function; without it the method would call itself without end. The
// same goes for GetReachabilityStatus, HideLoading, RefreshNatterToken and OpenSdkUrl below.
void BootFrameSteps::HideLogo() { ::HideLogo(); }

// ---------------------------------------------------------------- services

GameSettings BootServices::Settings() {
  GameSettings s;
  GameConfig* config = GameConfig::GetInstance();
  s.minNatterTokenLength = config->GetMinNatterTokenLength();
  int32_t timeout = config->GetNormalTimeOutDuration();
  // Zero or a negative number keeps the default of GameSettings. Cast straight to unsigned, -1
  // would become 4294967295 ms, a timeout of more than 49 days.
  s.normalTimeOutMs = timeout > 0 ? static_cast<uint32_t>(timeout) : GameSettings{}.normalTimeOutMs;
  return s;
}

// The connection manager, driven by the network thread's 50 ms tick; made
// before the configuration, as the start-up order has it.
void BootServices::CreateConnection() {
  // Static, because SetRequestSources receives its address and the sources must outlive this call.
  static BootRequestSources sources;
  SetRequestSources(&sources);
  // The reports and the catalogue's host are set before the catalogue and the reconnect process
  // are made, so both find them in place.
  SetConnectionReports(ConnectionFlow::GetInstance());
  SongCatalog::SetHost(MessageManager::GetInstance());
  // The catalogue hands the table reader its loader when it is made: made
  // later than the tables' first load, the song list would stay empty.
  SongCatalog::GetInstance();
  ReconProcess::GetInstance();
  if (gGame) {
    gGame->SetNetworkTick([] {
      // The fixed interval is passed as the elapsed time, not a measured one. The update runs on
      // the network thread, so whatever it touches must allow for that.
      MessageManager::GetInstance()->Update(static_cast<int>(Game::kNetworkIntervalMs));
      return true;
    });
  }
}

void BootServices::SetMapRefreshPending() { MapProgress::GetInstance()->SetRefreshPending(true); }
void BootServices::OpenConnectFerry(int platform) { MessageManager::GetInstance()->OpenConnectFerry(platform); }
int BootServices::GetReachabilityStatus() { return ::GetReachabilityStatus(); }

// The loading indicator is the time the game object records: the frame
// loop's watchdog reads it, and hiding must clear it or the watchdog would
// fire again every frame.
void BootServices::ShowLoading() { ::ShowLoading(false); }
void BootServices::HideLoading() { ::HideLoading(); }

void BootServices::LoadConfig() {
  // The configuration is loaded before the hidden-song query is handed out. The query asks
  // GameConfig anew for every song id, so it keeps no copy of the list.
  GameConfig::GetInstance()->LoadAll();
  SongCatalog::SetHiddenSongFileQuery([](int32_t songId) { return GameConfig::GetInstance()->IsHiddenSong(songId); });
}

// The result screens' reach into the features above them: sharing, the
// level-up, rank-change and rank stages, the player's own name, head,
// level and role.
class BootResultLinks : public ResultLinks {
 public:
  bool CanShare(int32_t kind) const override { return ShareLog::GetInstance()->CanShare(kind); }
  void ResetShareState(int32_t kind) const override { ShareLog::GetInstance()->ResetShareState(kind); }
  void OpenShare(int32_t score, int32_t grade, bool newBest) const override {
    // Hands over the result and nothing more; if the stage does not exist, the call has no effect.
    if (auto* stage = StageOf<SummarizeShareStage>(StageId::kSummarizeShare)) stage->SetResult(score, grade, newBest);
  }
  void ShowLevelUp(int nextStage, const uint16_t values[5]) const override {
    LevelUpStage* stage = LevelUpStage::GetInstance();
    if (!stage) return;
    // Set before ShowLevelUp, so the stage already knows where to go next when it is shown. values
    // is a plain pointer despite the [5] in the signature: the caller must supply that many
    // entries.
    stage->SetNextStage(nextStage);
    stage->ShowLevelUp(values);
  }
  void ShowSongRankChange(const void* body, int fromStage) const override {
    auto* stage = StageOf<RankChangeStage>(StageId::kRankChange);
    // body arrives untyped and the cast is not checked: callers must pass a SongRankChangeNotify.
    // Null is allowed and shows nothing.
    if (stage && body) stage->ShowSongRankChange(*static_cast<const SongRankChangeNotify*>(body), fromStage);
  }
  void ShowRolePicture(MYUI::Picture* picture) const override {
    // If the role comes as a temporary smart pointer, it lives until this statement ends, so the
    // raw pointer is good for the length of the call. Do not split it off into a variable of its
    // own.
    RolePictureLoader::ForPicture(picture)->SetRolePicture(picture, RoleDataManager::GetInstance()->GetCurrentRole().get());
  }
  void ShowSelf(MYUI::Label* name, int32_t width, MYUI::Picture* head) const override {
    PlayerDataHelper* helper = PlayerDataHelper::GetInstance();
    // Name and head are independent: either may be null, and width matters only when there is a
    // name.
    if (name) helper->SetSelfName(name, width);
    if (head) helper->SetSelfHead(head);
  }
  void BindLevel(MYUI::Control* label) const override {
    // A control that is not a Label, or a null one, is quietly left unbound.
    if (auto* l = dynamic_cast<MYUI::Label*>(label)) PlayerDataUpdater::GetInstance()->BindLabel(PlayerDataUpdater::kLevel, l);
  }

 private:
  // Null stands for three cases: no game yet, no stage with this id, or a stage of another class.
  // Callers test the result once for all of them.
  template <class S>
  static S* StageOf(int id) {
    Game* game = Game::GetInstance();
    return game ? dynamic_cast<S*>(game->FindStage(id)) : nullptr;
  }
};

void InstallResultLinks() {
  // Static, since the result screens keep using it through the pointer after this function has
  // returned.
  static BootResultLinks resultLinks;
  SetResultLinks(&resultLinks);
}

// Makes the managers that stages and panels rely on, so it has to run before CreateStages. Where a
// manager is also installed as a view, the code using the view knows its interface and not the
// manager.
void BootServices::CreateManagers() {
  InstallScreenPorts();
  // The reader is set before the timer is made, so the timer has it from its first message on.
  GameTimer::SetLoginAnswerReader(&ReadLoginAnswer);
  GameTimer::GetInstance();
  ItemManager::GetInstance()->Init();
  EnergyMonitor::GetInstance()->Init();
  // Both managers above have been through Init by now, so the play code is not given a view of an
  // item store that is not set up.
  SetPlayItemView(ItemManager::GetInstance());
  SetPlayShopView(ShopPlayView::GetInstance());
  InstallResultLinks();
  SetSongSelectionView(PaPaGaming::SelectSongInfo::GetInstance());
  TestBagSongManager::GetInstance()->Init();
  PlayerLevel::GetInstance();
  SetPlayRoleView(RoleDataManager::GetInstance());
  // One RoleDataManager serves both views, so play and icons agree on the current role.
  SetIconRoleView(RoleDataManager::GetInstance());
  // Before the stage registry: the guild store must take every guild answer
  // before a stage or panel that handles the same answer reads it.
  SetGuildSongView(GuildDataManager::GetInstance());
  StarManager::GetInstance()->Init();
  NewFlagManager::GetInstance();
  PublicNotifyManager::GetInstance()->Init();
}

// The second batch, kept apart from CreateManagers so that the start-up can place other steps
// between the two.
void BootServices::CreateLateManagers() {
  InnerPublicNotifyManager::GetInstance()->Init();
  InnerRaceManager::GetInstance()->Init();
  WheelFortuneManager::GetInstance()->Init();
  KeyBuyManager::GetInstance()->Init();
  LastWeekRankManager::GetInstance()->Init();
  NobleDataManager::GetInstance()->Init();
  LumoVIPManager::GetInstance()->Init();
}

void BootServices::CreateStages(Game& game) {
  StageRegistry::CreateStages(&game);
  // The registry must have run first, or FindStage would have no versus stage to give. The cast
  // rests on the stage's class matching its id.
  SetVersusMatchView(static_cast<PvpStateStage*>(game.FindStage(PvpStateStage::kStageId)));
  // Static for the same reason as the other installed objects: the download code holds its
  // address.
  static PaPaDownloadSongs papaSongs;
  SetSongDownloadPaPaView(&papaSongs);
}

void BootServices::StorePlaySpeed(int speed) { GameConfig::GetInstance()->SetPlaySpeed(speed); }

int BootServices::GetVersionNumber() { return GameConfig::GetInstance()->GetVersionNumber(); }

void BootServices::PausePlay(int stageId, int /*reason: both plays pause the same way*/) {
  // The id decides the class, which is what makes the static casts valid; any other id does
  // nothing. gGame is used untested, so a game must exist.
  if (stageId == GameStage::kStageId) {
    if (auto* s = static_cast<GameStage*>(gGame->FindStage(stageId))) s->Pause(false, true);
  } else if (stageId == PaPaGameStage::kStageId) {
    if (auto* s = static_cast<PaPaGameStage*>(gGame->FindStage(stageId))) s->Pause(true, true);
  }
}

void BootServices::ResumePlay(int stageId) {
  // Mirrors PausePlay: the same two stages, told apart by id, and nothing for the rest.
  if (stageId == GameStage::kStageId) {
    if (auto* s = static_cast<GameStage*>(gGame->FindStage(stageId))) s->Resume();
  } else if (stageId == PaPaGameStage::kStageId) {
    if (auto* s = static_cast<PaPaGameStage*>(gGame->FindStage(stageId))) s->Resume();
  }
}

void BootServices::RelayoutGameBoard() {
  if (auto* s = static_cast<GameStage*>(gGame->FindStage(GameStage::kStageId))) s->OnMiss();
}

void BootServices::ResetReportedCount() {
  if (auto* s = static_cast<GameStage*>(gGame->FindStage(GameStage::kStageId))) s->ResetReportedCount();
}

void BootServices::ShowNovice() {
  NoviceController* book = NoviceController::GetInstance();
  // Set before the view is shown, so the novice mark is stored even if the book reports the end at
  // once.
  book->onDone = [] { GameConfig::GetInstance()->SetNoviceDone(); };
  book->ShowNoviceView();
}

void BootServices::ShowSystemAlert(int titleText, int messageText, int buttonText) {
  GameConfig* config = GameConfig::GetInstance();
  // A negative title id means no title: -1 gives an empty string. Message and button ids are
  // looked up as they are, so they must be real table ids.
  std::string title = titleText < 0 ? std::string() : config->GetTableText(titleText);
  ShowMessageAlert(title, config->GetTableText(messageText), config->GetTableText(buttonText));
}

std::string BootServices::GetTableText(int id) { return GameConfig::GetInstance()->GetTableText(id); }

bool BootServices::IsSongDownloadProgressShown() { return SongDownloadProp::GetInstance()->IsProgressShown(); }

void BootServices::LoadUserConfig() { UserConfig::GetInstance()->Load(); }
void BootServices::ClearSongList() { MessageManager::GetInstance()->ClearSongList(); }
void BootServices::SendRefreshToken() { MessageManager::GetInstance()->SendRefreshToken(); }
// The next player must not land on the song the last one scrolled to.
void BootServices::ClearSongSelectionEntry() {
  // Both the stage and its window may be missing, for example before song selection has been
  // opened; then there is no anchor to clear.
  SelectSongStage* stage = SelectSongStage::GetInstance();
  if (stage != nullptr && stage->GetWindow() != nullptr) stage->GetWindow()->ClearScrollAnchor();
}

// The game object's platform while a login stands; before that the one
// --dev-login stands in with, else the SDK's.
int BootServices::GetLoginPlatform() {
  if (gGame && gGame->loginPlatform != 0) return gGame->loginPlatform;
  if (sdkLoginPlatform_ != 0) return sdkLoginPlatform_;
  return ::GetSdkLoginPlatform();
}
void BootServices::RefreshNatterToken() { ::RefreshNatterToken(); }
void BootServices::SetPushTag(const std::string& tag) {
  // Push is started on demand here, ahead of the tag, because a tag may be the first thing asked
  // of it. DeletePushTag does the same.
  shell::EnsurePushStarted();
  HVPush::setTag(tag);
}
void BootServices::DeletePushTag(const std::string& tag) {
  shell::EnsurePushStarted();
  HVPush::delTag(tag);
}

// The value of role skill 7 read at the song's start.
int BootServices::GetSpeedBonus() { return SkillEffectState::GetInstance()->speedSkill; }

void BootServices::SendLoginRequest() { MessageManager::GetInstance()->SendLoginRequest(); }
void BootServices::SendLogout() { MessageManager::GetInstance()->SendLogout(); }
void BootServices::ReportConnectionLost() { ConnectionFlow::GetInstance()->LineLost(); }

void BootServices::LogoutAll() {
  if (gGame == nullptr) return;
  // Logout comes before the change of stage, so the login screen opens with the old session
  // already ended.
  gGame->Logout();
  gGame->ChangeStage(StageId::kLogin);
}

namespace {
// The answer of the box that ShowGameBox put up; a box shown by anyone
// else brings its own handler and never reaches this.
std::function<void(int)> gGameBoxAnswer;

void AnswerGameBox(MessageBoxParams, int32_t answer) {
  // The answer is taken out and the global emptied before the call, because the answer may itself
  // open another box through ShowGameBox. Cleared afterwards, the global would lose that new box's
  // answer.
  std::function<void(int)> answerOf = std::move(gGameBoxAnswer);
  // A moved-from std::function has no defined content, so it is emptied by hand; IsGameBoxShown
  // relies on the null.
  gGameBoxAnswer = nullptr;
  if (answerOf) answerOf(answer);
}
}  // namespace

// The box logs its text ids, which is what a headless run shows of it.
void BootServices::ShowGameBox(const GameBoxRequest& request) {
  LB_LOG("MessageBox: title %d message %d buttons %d %d", request.titleText, request.messageText,
         request.firstButtonText, request.secondButtonText);
  GameConfig* config = GameConfig::GetInstance();
  // A negative id means no text for the title and the buttons, so a request with a
  // secondButtonText of -1 passes an empty cancel text.
  auto text = [config](int id) { return id < 0 ? std::wstring() : config->GetTableTextW(id); };
  MessageBoxParams params;
  params.title = text(request.titleText);
  // Here a negative id means something else: the request's own message is used. With messageText
  // -1 the box shows request.message, otherwise the table's text.
  params.content = request.messageText < 0 ? request.message : config->GetTableText(request.messageText);
  params.okText = text(request.firstButtonText);
  params.cancelText = text(request.secondButtonText);
  // The handler also serves as a mark: IsGameBoxShown recognises this box by comparing against the
  // same function.
  params.handler = &AnswerGameBox;
  params.closeOnMask = request.closable ? 1 : 0;
  params.closeButton = request.closable ? 1 : 0;
  // Replaces the answer of an earlier request, which is then dropped without being called. Stored
  // before Show, so it is ready for the first tap.
  gGameBoxAnswer = request.onAnswer;
  MessageBoxStage* boxes = MessageBoxStage::GetInstance();
  boxes->GetWindow()->SetContent(params);
  boxes->Show();
}

// Pages open in the SDK's page window, as the main page's own links do.
void BootServices::OpenSdkUrl(const std::string& url) { ::OpenSdkUrl(url.c_str()); }

void BootServices::SetLoginVersionText(int first, int second) {
  // Without a game the stage counts as missing too, so an early call is ignored and the text is
  // not kept for later.
  if (auto* login = static_cast<LoginStage*>(gGame ? gGame->FindStage(LoginStage::kStageId) : nullptr))
    login->SetVersionText(first, second);
}

void BootServices::ClearNewFlag(int marker) { NewFlagManager::GetInstance()->ClearFlag(marker); }

void BootServices::OnSongListChanged() {
  // The list change is passed on only if the stage has been made; the same null chain as in
  // SetLoginVersionText covers a missing game.
  if (auto* songs = static_cast<SelectSongStage*>(gGame ? gGame->FindStage(SelectSongStage::kStageId) : nullptr))
    songs->OnSongListChanged();
}

void BootServices::SetGuildValue(int value) {
  // The value lands in the guild store's song id, which is unsigned: a negative value wraps, -1
  // becoming 4294967295.
  GuildDataManager::GetInstance()->guildSongId = static_cast<uint32_t>(value);
}

void BootServices::HideGameBox() {
  // Dropped first and not called: if hiding should lead to the handler, AnswerGameBox finds
  // nothing to run. Whoever asked for the box gets no answer in this case.
  gGameBoxAnswer = nullptr;
  MessageBoxUIImpl* box = MessageBoxStage::GetInstance()->GetWindow();
  if (box && box->Visible) box->SetVisible(false);
}

// Another request replaces the box's handler; an answer or HideGameBox
// takes the box away.
bool BootServices::IsGameBoxShown() {
  MessageBoxUIImpl* box = MessageBoxStage::GetInstance()->GetWindow();
  // All four must hold. A visible box from elsewhere fails on its handler, and one whose answer is
  // already taken fails on the empty function even while the window is still up.
  return box && box->Visible && box->Current().handler == &AnswerGameBox && gGameBoxAnswer != nullptr;
}

}  // namespace GamePlay

/*
 * Holds the game object together: start-up, stage changes, the login identity, the network thread
 * and the frame. Work that belongs to other layers goes through steps_ and services_, for which
 * the setters replace null by default objects. Update drives a frame in a fixed order, with
 * received messages before the stage and posted events near the end, and Render draws it. The
 * network thread runs beside this and shares its tick, interval and stop flag under netMutex_,
 * while Update watches whether it is still alive.
 */
#include "app/game.h"

#include <signal.h>

#include <algorithm>
#include <cstring>
#include <system_error>

#include "app/frame_steps.h"
#include "app/sound/sound_manager.h"
#include "app/wakeup_record.h"
#include "core/event_manager.h"
#include "core/game_services.h"
#include "core/login_platform.h"
#include "core/message_dispatcher.h"
#include "core/native_alert.h"
#include "core/stage.h"
#include "core/stage_id.h"
#include "data/text_ids.h"
#include "engine/gl_objects.h"
#include "engine/touch_screen.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/process_stats.h"
#include "platform/util.h"

GamePlay::Game* gGame = nullptr;

namespace {
double gStartTime = 0;

GamePlay::FrameSteps& NoSteps() {
  static GamePlay::FrameSteps steps;
  return steps;
}
GamePlay::GameServices& NoServices() {
  static GamePlay::GameServices services;
  return services;
}

constexpr uint32_t kWatchdogIntervalMs = 5000;
constexpr uint32_t kReachabilityIntervalMs = 8000;
constexpr uint32_t kTokenRefreshIntervalMs = 300000;
}  // namespace

void MarkStartTime() { gStartTime = static_cast<double>(GetTimeMs()); }

// Gives 0, not a negative number, when the clock reads at or below the start mark.
double GetMsSinceStartTime() {
  double t = static_cast<double>(GetTimeMs());
  return t > gStartTime ? t - gStartTime : 0;
}

namespace GamePlay {

Game::Game() : steps_(&NoSteps()), services_(&NoServices()) {
  // The first object made becomes the global one; a later one leaves it in place, and the
  // destructor clears the pointer only if it is its own.
  if (gGame == nullptr) gGame = this;
  MarkStartTime();
}

Game::~Game() {
  // The thread ticks singletons that outlive this object, but its tick may
  // read the game object: it ends before anything here is torn down.
  StopNetworkThread();
  // Stages go before the engine parts they draw with, and gGame is cleared last, so code run by
  // this tear-down can still find the game through GetInstance.
  DeleteStages();
  steps_->ReleaseEngine();
  if (gGame == this) gGame = nullptr;
}

Game* Game::GetInstance() { return gGame; }


void Game::SetFrameSteps(FrameSteps* steps) { steps_ = steps ? steps : &NoSteps(); }
void Game::SetServices(GameServices* services) { services_ = services ? services : &NoServices(); }

// The tick returns false to end the thread. The thread reads both values again each round, so a
// change needs no restart, but a wait already begun keeps its old length.
void Game::SetNetworkTick(std::function<bool()> tick, uint32_t intervalMs) {
  std::lock_guard<std::mutex> lock(netMutex_);
  netTick_ = std::move(tick);
  netIntervalMs_ = intervalMs;
}

void Game::DeleteStages() {
  for (IStage*& stage : stages) {
    delete stage;
    // FindStage skips null slots, so a later stage's destructor that searches the list does not
    // meet a deleted stage.
    stage = nullptr;
  }
  stages.clear();
  currentStage = nullptr;
  previousStage = nullptr;
}

void Game::InitEngine() {
  // Writing to a socket whose peer has closed raises SIGPIPE, which by default ends the process;
  // ignored, the write fails with an error instead.
  signal(SIGPIPE, SIG_IGN);
  steps_->CreateEngine();
  services_->CreateConnection();
  MessageDispatcher::GetInstance();
  services_->LoadConfig();
  services_->CreateManagers();
  FastRandomSeed();
  services_->CreateLateManagers();
  now = GetTimeMs();
  // The first frame measures its delta from here, so it does not start with a huge step.
  previousFrameTime = now;
  logoDone = false;
  noticesFetched = false;
  steps_->StartLayersAndSound();
}

void Game::InitResources() {
  steps_->LoadSpriteResources();
  services_->LoadUserConfig();
  steps_->CreatePlayerData();
  steps_->LoadLayers();
  services_->CreateStages(*this);
}

// ---------------------------------------------------------------- stages

IStage* Game::FindStage(int id) const {
  for (IStage* stage : stages) {
    if (stage != nullptr && stage->GetStageId() == id) return stage;
  }
  return nullptr;
}

// Update relies on kNone to hold a pending relogin back while there is no stage.
int Game::GetCurrentStageId() const { return currentStage ? currentStage->GetStageId() : StageId::kNone; }

int Game::GetPreviousStageId() const { return previousStage ? previousStage->GetStageId() : 0; }

void Game::ChangeStage(int id) {
  LB_LOG("Game::ChangeStage %d -> %d", GetCurrentStageId(), id);
  EventManager::GetInstance()->SendEvent(GameEvent::kStageChanging, id);
  // Fingers still down belong to the stage that is going: it hears them
  // lift, and the next stage starts with none.
  if (gTouchScreen) gTouchScreen->ReleaseAll();
  if (currentStage != nullptr) {
    // Entering the current stage again keeps the older previous stage: after moving from the login
    // stage to the main page and then to the main page again, the previous one is still the login
    // stage.
    if (currentStage->GetStageId() != id) previousStage = currentStage;
    currentStage->Leave();
    // Comes between Leave and Enter, so the old stage's textures are released before the next
    // stage loads its own.
    steps_->ReleaseStageTextures();
  }
  // An unknown id leaves no current stage: the old one has already been left, and frames run on
  // without a stage update.
  currentStage = FindStage(id);
  if (currentStage != nullptr) {
    currentStage->Enter();
  } else {
    LB_LOG("Game::ChangeStage no stage with id %d", id);
  }
  // What the loading needed only for a while goes back to the system.
  lb::ReturnFreeMemory();
  // A screen that leaves GL objects or memory behind shows here as figures
  // that climb each time the same stages come round.
  const ZRGL::LiveGLObjects& gl = ZRGL::GetLiveGLObjects();
  LB_LOG("Game: stage %d entered with %d GL textures (%lld KiB), %d GL buffers (%lld KiB), resident %lld KiB", id,
         gl.textures, static_cast<long long>(gl.textureBytes / 1024), gl.buffers,
         static_cast<long long>(gl.bufferBytes / 1024), static_cast<long long>(lb::ResidentKiB()));
  // Posted, not sent, so listeners hear it from EventManager::Update once this change is complete.
  // It is posted even when no stage has the id.
  EventManager::GetInstance()->PostEvent(GameEvent::kStageEntered);
}

// ---------------------------------------------------------------- login

void Game::ClearIdentity() {
  // The whole fields are zeroed, not just the used lengths, so a shorter value copied in later is
  // followed by zeros. HashOpenId needs this to find the end of the open id.
  openIdLength = 0;
  std::memset(openId, 0, sizeof(openId));
  accessTokenLength = 0;
  std::memset(accessToken, 0, sizeof(accessToken));
  payTokenLength = 0;
  std::memset(payToken, 0, sizeof(payToken));
}

namespace {
// A length equal to the field size passes, so a full field has no terminator and its length must
// be used. Length 0 passes even with a null pointer.
bool FitsField(int length, const char* bytes, int size) {
  return length >= 0 && length <= size && (length == 0 || bytes != nullptr);
}
}  // namespace

void Game::SetLoginIdentity(int openIdLen, const char* openIdBytes, int accessTokenLen,
                            const char* accessTokenBytes, int platform, int payTokenLen,
                            const char* payTokenBytes) {
  // These two calls take effect on every stage; the identity itself is replaced only on the login
  // stage. The checks run after ClearIdentity and before the first copy, so a refused login leaves
  // the fields empty rather than half filled.
  services_->SetMapRefreshPending();
  loginPlatform = platform;
  if (GetCurrentStageId() != StageId::kLogin) return;
  ClearIdentity();
  // Lengths come from the SDK: a value the fields cannot hold fails the
  // login instead of being cut or overrunning the field.
  const bool fits = FitsField(openIdLen, openIdBytes, kOpenIdSize) &&
                    FitsField(accessTokenLen, accessTokenBytes, kTokenSize) &&
                    FitsField(payTokenLen, payTokenBytes, kTokenSize);
  LB_FAIL_IF(!fits, , "Game::SetLoginIdentity refused: open id %d, tokens %d/%d bytes", openIdLen, accessTokenLen,
             payTokenLen);
  // A minimum of -1 turns the check off. With a minimum of 10, a Palaver token of 9 bytes is
  // refused and one of 10 passes.
  int minToken = services_->Settings().minNatterTokenLength;
  LB_FAIL_IF(platform == kPlatformPalaver && minToken != -1 && accessTokenLen < minToken, ,
             "Game::SetLoginIdentity token too short");
  openIdLength = openIdLen;
  // The pointer may be null when the length is 0, and memcpy must not be handed a null pointer.
  if (openIdLen > 0) std::memcpy(openId, openIdBytes, static_cast<size_t>(openIdLen));
  accessTokenLength = accessTokenLen;
  if (accessTokenLen > 0) std::memcpy(accessToken, accessTokenBytes, static_cast<size_t>(accessTokenLen));
  payTokenLength = payTokenLen;
  if (payTokenLen > 0) std::memcpy(payToken, payTokenBytes, static_cast<size_t>(payTokenLen));
  UpdateOpenIdHash();
  // Without an access token the identity is stored, but no connection is opened and no login is
  // sent.
  if (accessTokenLength > 0) {
    services_->ShowLoading();
    services_->ClearSongList();
    services_->OpenConnectFerry(platform);
    loggingIn = true;
    services_->SendLoginRequest();
    UpdatePushTags(platform);
  }
}

// Hashes the terminating zero too when the field has room for it. For "ab" the steps are 97, then
// 97 * 33 + 98 = 3299, then 3299 * 33 + 0 = 108867. An empty id gives 0, and larger values wrap at
// 32 bits.
uint32_t Game::HashOpenId(const char (&id)[kOpenIdSize]) {
  size_t n = strnlen(id, kOpenIdSize);
  size_t k = std::min<size_t>(n + 1, kOpenIdSize);
  uint32_t h = 0;
  for (size_t i = 0; i < k; ++i) h = h * 33u + static_cast<unsigned char>(id[i]);
  return h;
}

void Game::UpdateOpenIdHash() { openIdHash = HashOpenId(openId); }

void Game::Logout() {
  loginPlatform = 0;
  loggingIn = false;
  services_->ClearSongSelectionEntry();
  // Goes out before ClearIdentity, while the open id and tokens are still in their fields.
  services_->SendLogout();
  loginRefusedNotice = false;
  raceDivisionStep = 0;
  raceAccountFlag = 0;
  ClearIdentity();
  EventManager::GetInstance()->PostEvent(GameEvent::kLoggedOut);
}

void Game::UpdateNatterToken(const std::string& token) {
  // Other platforms keep their tokens. Here the one token fills both the access and the pay field,
  // and one that is too long is refused with the old values kept.
  if (services_->GetLoginPlatform() != kPlatformPalaver) return;
  LB_FAIL_IF(token.size() > static_cast<size_t>(kTokenSize), , "Game::UpdateNatterToken refused: %d bytes",
             static_cast<int>(token.size()));
  int len = static_cast<int>(token.size());
  accessTokenLength = len;
  std::memcpy(accessToken, token.data(), token.size());
  std::memset(payToken, 0, sizeof(payToken));
  payTokenLength = len;
  std::memcpy(payToken, token.data(), token.size());
  services_->SendRefreshToken();
}

// The two platform tags exclude each other, so changing the login platform removes the other's
// tag. Any other platform sets only the version tag.
void Game::UpdatePushTags(int platform) {
  services_->SetPushTag(std::to_string(services_->GetVersionNumber()));
  if (platform == kPlatformLumo) {
    services_->SetPushTag("PhoneLumo");
    services_->DeletePushTag("Palaver");
  } else if (platform == kPlatformPalaver) {
    services_->SetPushTag("Palaver");
    services_->DeletePushTag("PhoneLumo");
  }
}

void Game::SetPlaySpeed(int speed) {
  playSpeed = speed;
  services_->StorePlaySpeed(speed);
}

namespace {
// Looks the speed up without interpolating: 150 gives 1825 ms, but 175 matches no row and gives 0.
int TravelTimeAt(int speedPercent) {
  static constexpr struct {
    float factor;
    int ms;
  } kTravel[] = {{1.0f, 2200}, {1.5f, 1825}, {2.0f, 1450}, {2.5f, 1125},
                 {3.0f, 900},  {3.5f, 780},  {4.0f, 700},  {4.5f, 350}};
  float factor = static_cast<float>(speedPercent) / 100.0f;
  for (const auto& row : kTravel) {
    if (FloatEquals(factor, row.factor)) return row.ms;
  }
  return 0;
}
}  // namespace

// A play speed of 2 with a bonus of 50 looks up 250, which is 1125 ms; GetPlainNoteTravelTime
// leaves the bonus out and gives 1450 ms.
int Game::GetNoteTravelTime() { return TravelTimeAt(playSpeed * 100 + services_->GetSpeedBonus()); }

int Game::GetPlainNoteTravelTime() { return TravelTimeAt(playSpeed * 100); }

void Game::PlaySound(int soundId) { SoundManager::GetInstance()->PlaySound(soundId); }

void Game::RestartTitleMusic() { SoundManager::GetInstance()->RestartTitleMusic(); }

void Game::CheckHandedOverAccount() {
  WakeupRecord* wakeup = WakeupRecord::GetInstance();
  wakeup->Check();
  // Cleared straight after the check, so the same record is not acted on twice.
  wakeup->Clear();
}

void Game::ClearHandedOverAccount() { WakeupRecord::GetInstance()->Clear(); }

void Game::SetElapsedSeconds(int seconds) {
  elapsedSeconds = seconds;
  // Drops the part of a second already counted; with 900 ms carried over, the new value would step
  // up after only 100 ms.
  elapsedMsCarry_ = 0;
}

void Game::PauseGameplay(int reason) {
  // Outside the two play stages the call does nothing; the id tells the service which of them to
  // pause.
  int id = GetCurrentStageId();
  if (id == StageId::kGame || id == StageId::kPaPaGame) services_->PausePlay(id, reason);
}

void Game::ResumeGameplay() {
  int id = GetCurrentStageId();
  if (id == StageId::kGame || id == StageId::kPaPaGame) services_->ResumePlay(id);
}

void Game::RelayoutGameBoard() {
  if (GetCurrentStageId() == StageId::kGame) services_->RelayoutGameBoard();
}

void Game::ClearGameStageFlag() {
  if (GetCurrentStageId() == StageId::kGame) services_->ResetReportedCount();
}

// ---------------------------------------------------------------- network thread

void Game::StartNetworkThread() {
  // Marked alive before it runs so that a check right after the start
  // cannot mistake a thread that has not been scheduled yet for a dead one.
  netAlive_.store(true);
  {
    std::lock_guard<std::mutex> lock(netMutex_);
    // A stop left over from an earlier run would end the new thread at its first wait.
    netStop_ = false;
  }
  try {
    // Assigning over a joinable std::thread terminates the program, so CheckNetworkThread joins a
    // dead thread before it allows another start.
    networkThread = std::thread(&Game::NetworkThreadBody, this);
  } catch (const std::system_error& e) {
    // No thread: it counts as dead, so the watchdog tries again later.
    netAlive_.store(false);
    LB_LOG("Game::StartNetworkThread failed: %s", e.what());
  }
}

void Game::NetworkThreadBody() {
  for (;;) {
    std::function<bool()> tick;
    {
      std::unique_lock<std::mutex> lock(netMutex_);
      // Returns true as soon as netStop_ is set, so a stop does not sit out the interval. A plain
      // time-out returns false and the round goes on, which puts the first tick one interval after
      // the start.
      if (netWake_.wait_for(lock, std::chrono::milliseconds(netIntervalMs_), [this] { return netStop_; })) break;
      // Copied so that the tick runs without the lock; a slow tick does not block SetNetworkTick.
      tick = netTick_;
    }
    if (tick && !tick()) break;
  }
  netAlive_.store(false);
}

void Game::StopNetworkThread() {
  {
    std::lock_guard<std::mutex> lock(netMutex_);
    // Set under the lock, so the thread cannot miss the wake-up between testing the flag and going
    // to sleep. The join below then waits for a tick in progress to finish.
    netStop_ = true;
  }
  netWake_.notify_all();
  if (networkThread.joinable()) networkThread.join();
  netAlive_.store(false);
}

void Game::CheckNetworkThread() {
  // The first call only starts the interval.
  if (!watchdogStamped_) {
    watchdogStamped_ = true;
    lastWatchdogCheck_ = now;
  }
  if (lb::ElapsedMs(lastWatchdogCheck_, now) <= kWatchdogIntervalMs) return;
  lastWatchdogCheck_ = now;
  if (netStarted_ && !netAlive_.load()) {
    LB_LOG("Net Thread exit, restart!/n");
    if (networkThread.joinable()) networkThread.join();
    // This is what brings about the restart: the next Update finds the flag clear and starts a
    // thread. The join before it is short, because clearing netAlive_ is the last thing the thread
    // body does.
    netStarted_ = false;
  }
}

// ---------------------------------------------------------------- frame

uint32_t Game::FrameTime() const { return inFrame_ ? now : GetTimeMs(); }

void Game::Update() {
  now = GetTimeMs();
  // While the flag is up, FrameTime returns the frame's one clock reading, so callers within a
  // frame agree on the time. The destructor lowers it on every way out of Update.
  struct InFrame {
    bool& flag;
    explicit InFrame(bool& f) : flag(f) { flag = true; }
    ~InFrame() { flag = false; }
  } inFrame(inFrame_);
  if (!netStarted_) {
    netStarted_ = true;
    StartNetworkThread();
  }
  CheckNetworkThread();

  if (loginRefusedNotice) {
    // The notice flag can stay set over many frames; the count lets only the first of them show
    // the alert.
    if (loginRefusedAlertCount_++ == 0)
      services_->ShowSystemAlert(TextId::kSignInRefused, TextId::kSignInRefusedDetail, TextId::kMessageOk);
  }

  const int stageId = GetCurrentStageId();
  if (reloginPending.load() && stageId != StageId::kStartUpLogo && stageId != StageId::kLogo &&
      stageId != StageId::kNone) {
    // The request stays pending through the logo stages and while there is no stage. It is cleared
    // before the report, so one raised during that call is kept for a later frame.
    reloginPending.store(false);
    services_->ReportConnectionLost();
  }

  // The unsigned difference survives a clock wrap: from 4294967290 to 10 is 16 ms. A clock that
  // steps back from 100 to 90 gives -10, which becomes 0.
  int32_t delta = static_cast<int32_t>(now - previousFrameTime);
  if (delta < 0) delta = 0;
  previousFrameTime = now;

  steps_->DispatchTouches(now);
  steps_->TickDisplayTimers();
  steps_->UpdateGameTimer(delta);
  steps_->DispatchDisplayEvents();
  steps_->UpdateShareLog(delta);
  steps_->UpdateCamera();
  // Comes before the stage's update, so the stage sees a message's effects in the same frame. A
  // message may also change the stage, while stageId keeps the one the frame began with.
  MessageDispatcher::GetInstance()->DispatchOne();
  if (currentStage != nullptr) currentStage->Update(delta);

  // Frames shorter than a second would each add 0 without the carry. With 990 ms carried, a 16 ms
  // frame makes 1006: one second is added and 6 ms stay.
  elapsedMsCarry_ += static_cast<uint32_t>(delta);
  elapsedSeconds += static_cast<int32_t>(elapsedMsCarry_ / 1000);
  elapsedMsCarry_ %= 1000;

  steps_->UpdateTopBar(delta);
  steps_->UpdateDownloads(delta);
  steps_->UpdateLayers(delta);
  steps_->UpdateTweens(delta);
  steps_->UpdateUi(static_cast<float>(delta) * 0.001f);
  // The second dispatch delivers what the stage, layers, tweens and UI raised since the first,
  // before deletions are flushed and the render list is built.
  steps_->DispatchDisplayEvents();
  steps_->UpdateSound();
  steps_->FlushDisplayDeletes();
  steps_->BuildRenderList();
  steps_->UpdateHoverTarget(now);

  const float deltaF = static_cast<float>(delta);
  steps_->TickEnergy(delta);
  steps_->UpdateReconnect(delta);
  steps_->UpdatePlayerData(delta);
  // Ids posted earlier in the frame are delivered here; those posted by the steps below, such as
  // the reachability change, wait for the next frame.
  EventManager::GetInstance()->Update();
  steps_->UpdateItems(now);
  steps_->UpdateTrialSongs(static_cast<float>(now));
  steps_->UpdatePublicNotices(deltaF);
  steps_->UpdateInnerNotices(deltaF);
  steps_->UpdateInnerRace(deltaF);
  steps_->PollLogoConfig(delta);
  steps_->TickWheelFortune(delta);
  steps_->UpdateKeyBuy(delta);
  steps_->UpdateLastWeekRank(delta);
  steps_->TickNoble(delta);
  steps_->UpdatePopups(delta);

  if (stageId != StageId::kGame && stageId != StageId::kPaPaGame) {
    if (now - lastReachabilityCheck > kReachabilityIntervalMs) {
      if (services_->IsSongDownloadProgressShown()) {
        int status = services_->GetReachabilityStatus();
        if (status != reachabilityStatus) {
          reachabilityStatus = status;
          EventManager::GetInstance()->PostEvent(GameEvent::kReachabilityChanged);
        }
      }
      // Moves on even when no download is shown, so a download that has just begun can wait about
      // 8 seconds for its first check.
      lastReachabilityCheck = now;
    }
  }

  // A Palaver login refreshes its token at once, then every 300,000 ms.
  if (loginPlatform == kPlatformPalaver &&
      (lastTokenRefresh == 0 || now - lastTokenRefresh >= kTokenRefreshIntervalMs)) {
    lastTokenRefresh = now;
    services_->RefreshNatterToken();
  }

  // The login stage sets loadingShownTime to 1 to trip this at once, so the
  // plain unsigned difference is wanted here (it is wrap-safe on the
  // monotonic clock for any span a run can have).
  if (loadingShownTime != 0 && GetTimeMs() - loadingShownTime > services_->Settings().normalTimeOutMs) {
    NoteLoadingTimedOut();
    services_->HideLoading();
    services_->ShowSystemAlert(-1, TextId::kServerTooSlow, TextId::kMessageOk);
  }
}

void Game::Render() {
  const int stageId = GetCurrentStageId();
  if (stageId != StageId::kGame && stageId != StageId::kPaPaGame) {
    // Outside the play stages every second call draws nothing: the value alternates 1, 0, 1, 0, so
    // 60 calls give 30 drawn frames.
    renderParity_ = (renderParity_ + 1) % 2;
    if (renderParity_ == 0) return;
  }
  DrawFrame();
  // Reached only after a frame has been drawn, so the logo stays up until there is a picture to
  // replace it.
  if (!logoHidden_) {
    steps_->HideLogo();
    logoHidden_ = true;
  }
}

void Game::DrawFrame() {
  // The calls nest: the UI is drawn inside the layer pass, and the layer pass inside the frame.
  steps_->BeginFrame();
  steps_->BeginLayerRender();
  steps_->RenderUi();
  steps_->EndLayerRender();
  steps_->EndFrame();
}

}  // namespace GamePlay

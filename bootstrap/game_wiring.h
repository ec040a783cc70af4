// The game object's links to the concrete singletons of every layer.
//
// Every step the game object calls is declared here and wired to its owner.
// Nothing is left to the interfaces' silent defaults (the shipped-wiring
// test fails on any that is reached).
#pragma once

#include "app/frame_steps.h"
#include "core/game_services.h"

namespace GamePlay {

// Connects the game object to the singletons that do its work, through one set of frame steps and
// one set of services. GameRun in main.cpp owns one object of each class and hands their addresses
// to the game in the ULDelegate setup callback, registered before the launch. The game borrows
// them, so both are declared ahead of the lifecycle and outlive it. The frame steps declare no
// data of their own; the services keep one value, the login platform.
class BootFrameSteps : public FrameSteps {
 public:
  void CreateEngine() override;
  void StartLayersAndSound() override;
  void LoadLayers() override;
  void AddTouchListener(ITouchEventHandler* listener) override;
  // A moment, not a span like the deltaMs steps. As a uint32_t it wraps to 0, so elapsed time must
  // be an unsigned difference of two moments.
  void DispatchTouches(uint32_t now) override;
  void TickDisplayTimers() override;
  void DispatchDisplayEvents() override;
  void UpdateCamera() override;
  void UpdateLayers(int deltaMs) override;
  void FlushDisplayDeletes() override;
  void BuildRenderList() override;
  void UpdateHoverTarget(uint32_t now) override;
  void BeginLayerRender() override;
  void EndLayerRender() override;
  void UpdateTweens(int deltaMs) override;
  // Takes seconds where UpdateTweens takes whole milliseconds: a 16 ms frame is 0.016 here and 16
  // there.
  void UpdateUi(float deltaSeconds) override;
  void RenderUi() override;
  void LoadSpriteResources() override;
  void ReleaseStageTextures() override;
  void ReleaseEngine() override;
  void BeginFrame() override;
  void EndFrame() override;
  void UpdateShareLog(int deltaMs) override;
  void UpdateTopBar(int deltaMs) override;
  void UpdateDownloads(int deltaMs) override;
  void TickEnergy(int deltaMs) override;
  void CreatePlayerData() override;
  void UpdatePlayerData(int deltaMs) override;
  void UpdateItems(uint32_t now) override;
  void UpdateTrialSongs(float now) override;
  // Still milliseconds although a float, so a 16 ms frame is 16.0, not the 0.016 that UpdateUi
  // gets.
  void UpdatePublicNotices(float deltaMs) override;
  void UpdateInnerNotices(float deltaMs) override;
  void UpdateInnerRace(float deltaMs) override;
  void PollLogoConfig(int deltaMs) override;
  void TickWheelFortune(int deltaMs) override;
  void UpdateKeyBuy(int deltaMs) override;
  void UpdateLastWeekRank(int deltaMs) override;
  void TickNoble(int deltaMs) override;
  void UpdatePopups(int deltaMs) override;
  void UpdateGameTimer(int deltaMs) override;
  void UpdateSound() override;
  void UpdateReconnect(int deltaMs) override;
  void HideLogo() override;
};

class BootServices : public GameServices {
 public:
  GameSettings Settings() override;
  void CreateConnection() override;
  void SetMapRefreshPending() override;
  void OpenConnectFerry(int platform) override;
  int GetReachabilityStatus() override;
  void ShowLoading() override;
  void HideLoading() override;
  void LoadConfig() override;
  // Must run before a result screen needs its links, since InstallResultLinks is called from here.
  void CreateManagers() override;
  void CreateLateManagers() override;
  void CreateStages(Game& game) override;
  void StorePlaySpeed(int speed) override;
  int GetVersionNumber() override;
  void PausePlay(int stageId, int reason) override;
  void ResumePlay(int stageId) override;
  void RelayoutGameBoard() override;
  void ResetReportedCount() override;
  void ShowSystemAlert(int titleText, int messageText, int buttonText) override;
  void ShowNovice() override;
  bool IsSongDownloadProgressShown() override;
  void LoadUserConfig() override;
  void ClearSongList() override;
  void SendLoginRequest() override;
  void SendLogout() override;
  void SendRefreshToken() override;
  void ReportConnectionLost() override;
  void ClearSongSelectionEntry() override;
  int GetLoginPlatform() override;
  void RefreshNatterToken() override;
  void SetPushTag(const std::string& tag) override;
  void DeletePushTag(const std::string& tag) override;
  int GetSpeedBonus() override;
  // Returns the string by value: keep the string itself, as a c_str() taken from the temporary
  // dangles after the full expression.
  std::string GetTableText(int id) override;
  void LogoutAll() override;
  // --dev-login stands in for the game SDK with the guest platform.
  void SetSdkLoginPlatform(int platform) { sdkLoginPlatform_ = platform; }
  void OpenSdkUrl(const std::string& url) override;
  void SetLoginVersionText(int first, int second) override;
  void ClearNewFlag(int marker) override;
  void OnSongListChanged() override;
  void SetGuildValue(int value) override;
  void ShowGameBox(const GameBoxRequest& request) override;
  void HideGameBox() override;
  bool IsGameBoxShown() override;

 private:
  // Stays 0 through the whole launch: HandDevLogin sets it only after Launch returns, and only
  // with --dev-login. Without --dev-platform it then becomes kPlatformGuest.
  int sdkLoginPlatform_ = 0;
};

// The result screens' reach into sharing, the level-up, rank-change and
// rank stages and the player's own data (CreateManagers installs it).
void InstallResultLinks();

}  // namespace GamePlay

// Recording doubles of what the game object drives: the frame steps, the
// services of the upper layers and plain stages. Every call appends its
// name to one shared log, so a test sees the order across all of them.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/frame_steps.h"
#include "app/game.h"
#include "core/game_services.h"
#include "core/response_timeout_handler.h"
#include "core/stage.h"

namespace lbtest {

using CallLog = std::vector<std::string>;

// Writes the name of a call to a log the test owns, and drops the argument or keeps the latest one
// in a field. The services and stages below take the same CallLog by reference, so comparing one
// vector checks the order of steps, services and stage changes together. A test fills the answer
// fields of the services, drives the game, then reads the log. The services' plain getters leave
// no line, so asking for a setting or a text does not disturb the expected order.
class RecordingSteps : public GamePlay::FrameSteps {
 public:
  // Keeps a reference, not a copy: the log must be declared before the double and outlive it, and
  // clearing it between phases of a test affects all doubles that share it.
  explicit RecordingSteps(CallLog& log) : log_(log) {}
  void CreateEngine() override { log_.push_back("CreateEngine"); }
  void StartLayersAndSound() override { log_.push_back("StartLayersAndSound"); }
  void LoadSpriteResources() override { log_.push_back("LoadSpriteResources"); }
  void LoadLayers() override { log_.push_back("LoadLayers"); }
  void CreatePlayerData() override { log_.push_back("CreatePlayerData"); }
  // Keeps the raw pointer without owning it. The log line does not say which listener came, so a
  // test that cares looks in touchListeners, where registration order and duplicates are
  // preserved.
  void AddTouchListener(ITouchEventHandler* listener) override {
    touchListeners.push_back(listener);
    log_.push_back("AddTouchListener");
  }
  void ReleaseStageTextures() override { log_.push_back("ReleaseStageTextures"); }
  void ReleaseEngine() override { log_.push_back("ReleaseEngine"); }
  // The argument is dropped here and in the other steps with an unnamed parameter: the log proves
  // that the step ran and where, not what it was given.
  void DispatchTouches(uint32_t) override { log_.push_back("DispatchTouches"); }
  void TickDisplayTimers() override { log_.push_back("TickDisplayTimers"); }
  void UpdateGameTimer(int) override { log_.push_back("UpdateGameTimer"); }
  void DispatchDisplayEvents() override { log_.push_back("DispatchDisplayEvents"); }
  void UpdateShareLog(int) override { log_.push_back("UpdateShareLog"); }
  void UpdateCamera() override { log_.push_back("UpdateCamera"); }
  void UpdateTopBar(int) override { log_.push_back("UpdateTopBar"); }
  void UpdateDownloads(int) override { log_.push_back("UpdateDownloads"); }
  void UpdateLayers(int) override { log_.push_back("UpdateLayers"); }
  void UpdateTweens(int) override { log_.push_back("UpdateTweens"); }
  // Keeps the latest value in a field rather than in the line, so the log stays free of float
  // formatting and can be compared as plain names.
  void UpdateUi(float seconds) override {
    lastUiSeconds = seconds;
    log_.push_back("UpdateUi");
  }
  void UpdateSound() override { log_.push_back("UpdateSound"); }
  void FlushDisplayDeletes() override { log_.push_back("FlushDisplayDeletes"); }
  void BuildRenderList() override { log_.push_back("BuildRenderList"); }
  void UpdateHoverTarget(uint32_t) override { log_.push_back("UpdateHoverTarget"); }
  // The line stays the same for any delta. After calls with 16 and then 33 the log holds two equal
  // lines and lastDelta is 33.
  void TickEnergy(int delta) override {
    lastDelta = delta;
    log_.push_back("TickEnergy");
  }
  void UpdateReconnect(int) override { log_.push_back("UpdateReconnect"); }
  void UpdatePlayerData(int) override { log_.push_back("UpdatePlayerData"); }
  void UpdateItems(uint32_t) override { log_.push_back("UpdateItems"); }
  void UpdateTrialSongs(float) override { log_.push_back("UpdateTrialSongs"); }
  void UpdatePublicNotices(float) override { log_.push_back("UpdatePublicNotices"); }
  void UpdateInnerNotices(float) override { log_.push_back("UpdateInnerNotices"); }
  void UpdateInnerRace(float) override { log_.push_back("UpdateInnerRace"); }
  void PollLogoConfig(int) override { log_.push_back("PollLogoConfig"); }
  void TickWheelFortune(int) override { log_.push_back("TickWheelFortune"); }
  void UpdateKeyBuy(int) override { log_.push_back("UpdateKeyBuy"); }
  void UpdateLastWeekRank(int) override { log_.push_back("UpdateLastWeekRank"); }
  void TickNoble(int) override { log_.push_back("TickNoble"); }
  void UpdatePopups(int) override { log_.push_back("UpdatePopups"); }
  void BeginFrame() override { log_.push_back("BeginFrame"); }
  void BeginLayerRender() override { log_.push_back("BeginLayerRender"); }
  void RenderUi() override { log_.push_back("RenderUi"); }
  void EndLayerRender() override { log_.push_back("EndLayerRender"); }
  void EndFrame() override { log_.push_back("EndFrame"); }
  void HideLogo() override { log_.push_back("HideLogo"); }

  std::vector<ITouchEventHandler*> touchListeners;
  // The -1 lasts until the first UpdateUi, so a call that passed 0 seconds can be told from no
  // call at all. lastDelta works the same way.
  float lastUiSeconds = -1;
  int lastDelta = -1;

 private:
  CallLog& log_;
};

// Answers the game from public fields and logs the requests with their arguments. The game box is
// the one part with a small state of its own: ShowGameBox stores the request, and HideGameBox or
// AnswerBox closes it.
class RecordingServices : public GamePlay::GameServices {
 public:
  explicit RecordingServices(CallLog& log) : log_(log) {}
  // Returned by value: a later change to the field reaches the caller only when it asks again.
  GamePlay::GameSettings Settings() override { return settings; }
  void CreateConnection() override { log_.push_back("CreateConnection"); }
  void LoadConfig() override { log_.push_back("LoadConfig"); }
  void CreateManagers() override { log_.push_back("CreateManagers"); }
  void CreateLateManagers() override { log_.push_back("CreateLateManagers"); }
  void LoadUserConfig() override { log_.push_back("LoadUserConfig"); }
  // Adds no stage to the game. A test that needs stages constructs RecordingStage or WaitingStage
  // objects itself.
  void CreateStages(GamePlay::Game&) override { log_.push_back("CreateStages"); }
  void SetMapRefreshPending() override { log_.push_back("SetMapRefreshPending"); }
  void ClearSongList() override { log_.push_back("ClearSongList"); }
  void OpenConnectFerry(int platform) override { log_.push_back("OpenConnectFerry " + std::to_string(platform)); }
  void SendLoginRequest() override { log_.push_back("SendLoginRequest"); }
  void SendLogout() override {
    // The request is built from the identity: record what it still holds.
    GamePlay::Game* game = GamePlay::Game::GetInstance();
    // Reads openId at the moment of the call, so the line shows whether logout ran before the
    // identity was cleared. With openId "abc" it is "SendLogout abc"; with an empty one, or with
    // no game instance, it is "SendLogout " with the trailing space.
    log_.push_back("SendLogout " + std::string(game ? game->openId : ""));
  }
  void SendRefreshToken() override { log_.push_back("SendRefreshToken"); }
  void ReportConnectionLost() override {
    log_.push_back("ReportConnectionLost");
    // Runs after the line is logged, so whatever the hook causes is recorded behind
    // ReportConnectionLost. The check is needed because calling an empty std::function throws.
    if (onConnectionLost) onConnectionLost();
  }
  void ClearSongSelectionEntry() override { log_.push_back("ClearSongSelectionEntry"); }
  int GetLoginPlatform() override { return loginPlatform; }
  void RefreshNatterToken() override { log_.push_back("RefreshNatterToken"); }
  void SetPushTag(const std::string& tag) override { log_.push_back("SetPushTag " + tag); }
  void DeletePushTag(const std::string& tag) override { log_.push_back("DeletePushTag " + tag); }
  void StorePlaySpeed(int speed) override { log_.push_back("StorePlaySpeed " + std::to_string(speed)); }
  int GetVersionNumber() override { return versionNumber; }
  int GetSpeedBonus() override { return speedBonus; }
  void PausePlay(int stageId, int reason) override {
    log_.push_back("PausePlay " + std::to_string(stageId) + " " + std::to_string(reason));
  }
  void ResumePlay(int stageId) override { log_.push_back("ResumePlay " + std::to_string(stageId)); }
  void ShowLoading() override { log_.push_back("ShowLoading"); }
  void HideLoading() override { log_.push_back("HideLoading"); }
  // The three numbers are logged as given and not looked up in texts, so a test compares ids and
  // not wording: "ShowSystemAlert 1 2 3".
  void ShowSystemAlert(int title, int message, int button) override {
    log_.push_back("ShowSystemAlert " + std::to_string(title) + " " + std::to_string(message) + " " +
                   std::to_string(button));
  }
  bool IsSongDownloadProgressShown() override { return progressShown; }
  int GetReachabilityStatus() override { return reachability; }
  std::string GetTableText(int id) override {
    // Uses find and not operator[], which would insert an empty entry for each unknown id. An id
    // the test did not set gives an empty string.
    auto it = texts.find(id);
    return it == texts.end() ? std::string() : it->second;
  }
  void LogoutAll() override { log_.push_back("LogoutAll"); }
  void OpenSdkUrl(const std::string& url) override { log_.push_back("OpenSdkUrl " + url); }
  void SetLoginVersionText(int first, int second) override {
    log_.push_back("SetLoginVersionText " + std::to_string(first) + " " + std::to_string(second));
  }
  void ClearNewFlag(int marker) override { log_.push_back("ClearNewFlag " + std::to_string(marker)); }
  void OnSongListChanged() override { log_.push_back("OnSongListChanged"); }
  void SetGuildValue(int value) override { log_.push_back("SetGuildValue " + std::to_string(value)); }
  // The last box stays answerable through `box` until HideGameBox.
  void ShowGameBox(const GamePlay::GameBoxRequest& request) override {
    // Copies the whole request with its callback. A second request overwrites the first, whose
    // onAnswer can then no longer be reached through AnswerBox.
    box = request;
    boxShown = true;
    log_.push_back("ShowGameBox " + std::to_string(request.titleText) + " " + std::to_string(request.messageText) +
                   " " + std::to_string(request.firstButtonText) + " " + std::to_string(request.secondButtonText));
  }
  void HideGameBox() override {
    // Lowers only the flag and leaves the request in box, so a test can still inspect it, but
    // AnswerBox does nothing from here on. The line is logged even if no box was shown.
    boxShown = false;
    log_.push_back("HideGameBox");
  }
  bool IsGameBoxShown() override { return boxShown; }
  // What a touch on the shown box does: it goes away, then answers.
  void AnswerBox(int answer) {
    // An answer without a shown box is dropped, so answering the same box twice runs its callback
    // once.
    if (!boxShown) return;
    // Must come before the callback. The callback may show a follow-up box, and lowering the flag
    // afterwards would hide that new one.
    boxShown = false;
    // The callback runs from a copy because it may call ShowGameBox, which assigns to box and
    // would destroy the function while it is still running.
    GamePlay::GameBoxRequest shown = box;
    if (shown.onAnswer) shown.onAnswer(answer);
  }

  GamePlay::GameSettings settings;
  // These fields are the answers of the getters above. They are read afresh on each call, so a
  // test may change them between two frames.
  int loginPlatform = 0;
  int versionNumber = 0;
  int speedBonus = 0;
  bool progressShown = false;
  int reachability = 0;
  // Keyed by the id passed to GetTableText; empty unless the test adds entries.
  std::map<int, std::string> texts;
  GamePlay::GameBoxRequest box;
  bool boxShown = false;
  // Lets a test react in the middle of ReportConnectionLost, for example by changing the game's
  // state there. Left empty, the call is only logged.
  std::function<void()> onConnectionLost;

 private:
  CallLog& log_;
};

// A stage that records its stage operations as "<op> <id>".
class RecordingStage : public GamePlay::IStage {
 public:
  // The game goes to the IStage base; the id is kept here, both as the answer of GetStageId and as
  // the suffix that tells stages apart in the shared log. A change from stage 1 to stage 2 can
  // then be read as "Leave 1" and "Enter 2".
  RecordingStage(GamePlay::Game* game, int id, CallLog& log) : IStage(game), id_(id), log_(log) {}
  void Enter() override { log_.push_back("Enter " + std::to_string(id_)); }
  void Leave() override { log_.push_back("Leave " + std::to_string(id_)); }
  void Update(int) override { log_.push_back("StageUpdate " + std::to_string(id_)); }
  int GetStageId() override { return id_; }

 private:
  int id_;
  CallLog& log_;
};

// A stage that waits for answers: it records its time-out callbacks as
// "<callback> <id> <values>".
class WaitingStage : public RecordingStage, public ::ResponseTimeoutHandler {
 public:
  // The base's id_ and log_ are private, so this class keeps its own pair. Both pairs come from
  // the same arguments, and stage lines and time-out lines therefore carry the same id and land in
  // the same log.
  WaitingStage(GamePlay::Game* game, int id, CallLog& log) : RecordingStage(game, id, log), id_(id), log_(log) {}
  // The stage's own id comes first, then the values: stage 4 given time-out 7 with code 2 logs
  // "OnResponseTimeout 4 7 2".
  void OnResponseTimeout(int timeoutId, int code) override {
    log_.push_back("OnResponseTimeout " + std::to_string(id_) + " " + std::to_string(timeoutId) + " " +
                   std::to_string(code));
  }
  void OnReconnectResult(int result) override {
    log_.push_back("OnReconnectResult " + std::to_string(id_) + " " + std::to_string(result));
  }
  void StartReconnect() override { log_.push_back("StartReconnect " + std::to_string(id_)); }
  void OnReconnectPopup(int state) override {
    log_.push_back("OnReconnectPopup " + std::to_string(id_) + " " + std::to_string(state));
  }
  // Answers from the field without a log line, so being asked does not show up in the recorded
  // order.
  bool HoldsReconnectPrompt() override { return holdsPrompt; }
  // As a play stage answers while its song runs; false: its item page.
  bool holdsPrompt = true;

 private:
  int id_;
  CallLog& log_;
};

}  // namespace lbtest

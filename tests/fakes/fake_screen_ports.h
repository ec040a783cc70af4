// The features above the screens as a test sets them: values to read,
// and a record of what the screens asked for.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/game.h"
#include "core/stage_id.h"
#include "gameplay/play/rank_change_records.h"
#include "screens/kit/energy_port.h"
#include "screens/kit/energy_present_port.h"
#include "screens/kit/floor_port.h"
#include "screens/kit/guild_port.h"
#include "screens/kit/item_port.h"
#include "screens/kit/notice_port.h"
#include "screens/kit/papa_play_port.h"
#include "screens/kit/player_port.h"
#include "screens/kit/privilege_port.h"
#include "screens/kit/race_notice_port.h"
#include "screens/kit/rank_port.h"
#include "screens/kit/role_port.h"
#include "screens/kit/share_port.h"
#include "screens/kit/shop_popup_port.h"
#include "screens/kit/song_selection_port.h"
#include "screens/kit/start_lock_port.h"
#include "screens/kit/top_up_port.h"
#include "screens/kit/trial_port.h"
#include "screens/kit/winner_port.h"
#include "ui/ui_manager.h"
#include "ui/window.h"

namespace lbtest {

// The floor result card as stage 59 drives it: what it was told; its
// board opens when `opens` is set.
class RecordingFloorSumShare : public GamePlay::FloorSumShareView {
 public:
  void Show() override { calls.push_back("Show"); }
  void Hide() override { calls.push_back("Hide"); }
  // Joins the six values in parameter order, so SetResult(1, 2, 3, 4, 5, 6) is kept as "SetResult
  // 1 2 3 4 5 6". The entry is made whether or not the board opens.
  bool SetResult(int32_t shareId, int32_t floor, int32_t floorScore, int32_t total, int32_t songScore,
                 int32_t grade) override {
    calls.push_back("SetResult " + std::to_string(shareId) + " " + std::to_string(floor) + " " +
                    std::to_string(floorScore) + " " + std::to_string(total) + " " + std::to_string(songScore) + " " +
                    std::to_string(grade));
    return opens;
  }
  // The recorder has no control to give, so a test that needs one on screen sets floorSumShareCard
  // on the ports.
  MYUI::Control* CardControl() override { return nullptr; }
  bool opens = false;
  std::vector<std::string> calls;
};

// The rank-change share screen as the stage drives it: what it was told.
class RecordingRankChangeShare : public GamePlay::RankChangeShareView {
 public:
  void Show() override { calls.push_back("Show"); }
  void Hide() override { calls.push_back("Hide"); }
  void Update() override { calls.push_back("Update"); }
  // Of the record only the return stage is logged, so a test can tell which kind of data came and
  // where it leads back to, but none of its other values.
  void SetSongData(GamePlay::SongRankChangeRecord r) override {
    calls.push_back("SetSongData " + std::to_string(r.returnStage));
  }
  void SetFloorData(GamePlay::FloorRankChangeRecord r) override {
    calls.push_back("SetFloorData " + std::to_string(r.returnStage));
  }
  void SetSurviveData(GamePlay::SurviveRankChangeRecord r) override {
    calls.push_back("SetSurviveData " + std::to_string(r.returnStage));
  }
  void SetPaPaData(GamePlay::PaPaRankChangeRecord r) override {
    calls.push_back("SetPaPaData " + std::to_string(r.returnStage));
  }
  // Takes the same record type as SetPaPaData, so the name in the log is all that tells the two
  // apart.
  void SetPaPaFlaggedData(GamePlay::PaPaRankChangeRecord r) override {
    calls.push_back("SetPaPaFlaggedData " + std::to_string(r.returnStage));
  }
  std::vector<std::string> calls;
};

// Every port of the screens: a screen test sets them all on the one
// double.
class FakeScreenPorts : public GamePlay::EnergyPort,
                        public GamePlay::SharePort,
                        public GamePlay::RolePort,
                        public GamePlay::PaPaPlayPort,
                        public GamePlay::StartLockPort,
                        public GamePlay::FloorPort,
                        public GamePlay::ItemPort,
                        public GamePlay::PrivilegePort,
                        public GamePlay::TopUpPort,
                        public GamePlay::RankPort,
                        public GamePlay::WinnerPort,
                        public GamePlay::ShopPopupPort,
                        public GamePlay::NoticePort,
                        public GamePlay::RaceNoticePort,
                        public GamePlay::TrialPort,
                        public GamePlay::GuildPort,
                        public GamePlay::SongSelectionPort,
                        public GamePlay::EnergyPresentPort,
                        public GamePlay::PlayerPort {
 public:
  // Answers for every port; Uninstall restores the defaults.
  void Install() {
    // Each setter gets this object as its own port type, so all nineteen ports share one set of
    // fields and one log. The destructor does not uninstall, so a test calls Uninstall before the
    // object goes away.
    GamePlay::SetEnergyPort(this);
    GamePlay::SetSharePort(this);
    GamePlay::SetRolePort(this);
    GamePlay::SetPaPaPlayPort(this);
    GamePlay::SetStartLockPort(this);
    GamePlay::SetFloorPort(this);
    GamePlay::SetItemPort(this);
    GamePlay::SetPrivilegePort(this);
    GamePlay::SetTopUpPort(this);
    GamePlay::SetRankPort(this);
    GamePlay::SetWinnerPort(this);
    GamePlay::SetShopPopupPort(this);
    GamePlay::SetNoticePort(this);
    GamePlay::SetRaceNoticePort(this);
    GamePlay::SetTrialPort(this);
    GamePlay::SetGuildPort(this);
    GamePlay::SetSongSelectionPort(this);
    GamePlay::SetEnergyPresentPort(this);
    GamePlay::SetPlayerPort(this);
  }
  // Static, so a teardown can call it without the object; it clears the ports whoever set them. A
  // port added to Install needs its line here too, or a pointer to a destroyed double would stay
  // set.
  static void Uninstall() {
    GamePlay::SetEnergyPort(nullptr);
    GamePlay::SetSharePort(nullptr);
    GamePlay::SetRolePort(nullptr);
    GamePlay::SetPaPaPlayPort(nullptr);
    GamePlay::SetStartLockPort(nullptr);
    GamePlay::SetFloorPort(nullptr);
    GamePlay::SetItemPort(nullptr);
    GamePlay::SetPrivilegePort(nullptr);
    GamePlay::SetTopUpPort(nullptr);
    GamePlay::SetRankPort(nullptr);
    GamePlay::SetWinnerPort(nullptr);
    GamePlay::SetShopPopupPort(nullptr);
    GamePlay::SetNoticePort(nullptr);
    GamePlay::SetRaceNoticePort(nullptr);
    GamePlay::SetTrialPort(nullptr);
    GamePlay::SetGuildPort(nullptr);
    GamePlay::SetSongSelectionPort(nullptr);
    GamePlay::SetEnergyPresentPort(nullptr);
    GamePlay::SetPlayerPort(nullptr);
  }

  int32_t GetEnergyCount() override { return energy; }
  // Counts what lies above five: 7 gives "2", while 5 or less gives an empty text.
  std::wstring GetExtraEnergyText() override { return energy > 5 ? std::to_wstring(energy - 5) : L""; }
  // Returns a reference, so the empty text has to be a member and not a temporary. At 4 the
  // countdown shows; from 5 up it is empty.
  const std::wstring& GetEnergyCountdownText() override { return energy >= 5 ? none_ : countdownText; }
  int32_t GetPlayerLevel() override { return level; }
  bool IsPaPaItemPageShown() override { return papaItemPage; }
  void SendPaPaPlayRequest() override { ++papaPlayRequests; }
  // The suffix appears only for a refresh: item 3 gives "OnPaPaItemUsed 3 refresh" or plain
  // "OnPaPaItemUsed 3".
  void OnPaPaItemUsed(int32_t itemId, bool refreshSlots) override {
    calls.push_back("OnPaPaItemUsed " + std::to_string(itemId) + (refreshSlots ? " refresh" : ""));
  }
  void PlayPaPaStartEffect() override { calls.push_back("PlayPaPaStartEffect"); }
  void PlayPaPaBloodEffect() override { calls.push_back("PlayPaPaBloodEffect"); }
  bool IsEnergyCharged() override { return energyCharged; }
  // Writes the field that GetEnergyCount and both energy texts read, so a count set by a screen
  // shows in all three from the next read on.
  void SetEnergyCount(int32_t e) override { energy = e; }
  bool IsEnergySpent() override { return energySpent; }
  void SetEnergySpent(bool spent) override { energySpent = spent; }
  std::wstring GetFloorGoalText() override { return floorGoal; }
  void SetTrialSongBackedOut() override { ++trialBackedOut; }
  int32_t GetTrialPackageId() override { return trialPackageId; }
  void RequestShopForTrialPack() override { ++shopForTrialPack; }
  void StartTrial() override { ++trialsStarted; }
  // Ignores the notify and logs only the return stage. The entry goes to this object's calls, not
  // to rankChangeShare, which records what is told to the share view itself.
  void ShowFloorRankChange(const FloorPlayerInfoNotify&, int32_t returnStage) override {
    calls.push_back("ShowFloorRankChange " + std::to_string(returnStage));
  }
  void ShowSurviveRankChange(const SurviveRecordNotify&, int32_t returnStage) override {
    calls.push_back("ShowSurviveRankChange " + std::to_string(returnStage));
  }
  void ShowPaPaRankChange(const PaPaPlayerInfoNotify&, int32_t returnStage) override {
    calls.push_back("ShowPaPaRankChange " + std::to_string(returnStage));
  }
  void ShowPaPaFlaggedRankChange(const PaPaPlayerInfoNotify&, int32_t returnStage) override {
    calls.push_back("ShowPaPaFlaggedRankChange " + std::to_string(returnStage));
  }
  void ShowWinnerNotice(int32_t score, int32_t returnStage) override {
    calls.push_back("ShowWinnerNotice " + std::to_string(score) + " " + std::to_string(returnStage));
  }
  // Looks up with find, since the index operator would add an entry for each id asked about. An id
  // not in the map counts as none owned.
  int32_t GetOwnedItemCount(int32_t itemId) override {
    auto it = ownedItems.find(itemId);
    return it == ownedItems.end() ? 0 : it->second;
  }
  // Reads a map of its own and does not add up ownedItems, so a test that needs both counts to
  // agree sets both.
  int32_t GetItemCountByType(int32_t type) override {
    auto it = ticketsByType.find(type);
    return it == ticketsByType.end() ? 0 : it->second;
  }
  void ShowVipUI() override { calls.push_back("ShowVipUI"); }
  void ClearLifeRecoverType() override { calls.push_back("ClearLifeRecoverType"); }
  void RefreshBuyGold(MYUI::Window*) override { ++buyGoldRefreshed; }
  // Asking does not change the set, so a stage stays locked until the test takes it out.
  bool IsClickLocked(int32_t stageId) override { return lockedStages.count(stageId) != 0; }
  bool IsShortFloorStart() override { return shortFloor; }
  // The argument is ignored, so one level answers for whichever privilege is asked about.
  int32_t GetBestPrivilegeNobleLevel(int32_t) override { return nobleLevel; }
  // A plain popup stands for the shop's top-up window.
  MYUI::Window* CreateBuyGold() override {
    auto* w = new MYUI::PopupWindow();
    w->name = "BuyGold";
    w->LimitGroup = 115;
    // Without a UI manager the window is still made and returned, but it gets no parent here.
    if (MYUI::UIManager* root = MYUI::UIManager::GetInstance()) root->AddChild(w, 1);
    // Hidden until OpenBuyGold shows it, so a test can check creating and opening apart from each
    // other.
    w->SetVisible(false);
    ++buyGoldCreated;
    return w;
  }
  void OpenBuyGold(MYUI::Window* w, int32_t tab) override {
    // Noted before the null check, so a request to open without a window still leaves its tab in
    // the list.
    openedTabs.push_back(tab);
    if (w) w->SetVisible(true);
  }
  void ShowBuyEnergy() override { ++buyEnergyShown; }
  void RefreshActiveLoginPopup() override { ++activeLoginRefreshed; }
  void ShowOwnProfile() override { ++profileShown; }
  void ClearShareRecords() override { calls.push_back("ClearShareRecords"); }
  void SendShareReport() override { calls.push_back("SendShareReport"); }
  void ResetGuildData() override { calls.push_back("ResetGuildData"); }
  void SetFloorRefetch(bool refetch) override { calls.push_back(refetch ? "SetFloorRefetch 1" : "SetFloorRefetch 0"); }
  void SetSongSelectionKind(int32_t kind) override { songSelectionKind = kind; }
  int32_t GetSelectedSongId() override { return selectedSongId; }
  int32_t GetSelectedDifficulty() override { return selectedDifficulty; }
  std::string GetSelectedDifficultyText() override { return selectedDifficultyText; }
  std::string GetSelectedShortSongName() override { return selectedShortName; }
  int32_t GetSelectedSongSource() override { return selectedSource; }
  std::wstring GetSelectedSongNameW() override { return selectedSongName; }
  std::wstring GetSelectedSingerNameW() override { return selectedSinger; }
  std::string GetSelectedSongResName() override { return selectedResName; }
  // Gives papaBestScore only for the selected pair. With song 7 and difficulty 2 selected, asking
  // for 7 and 2 gives the score, while 7 and 1 gives 0.
  int32_t GetPaPaBestScore(int32_t songId, int32_t difficulty) override {
    return songId == selectedSongId && difficulty == selectedDifficulty ? papaBestScore : 0;
  }
  // Hands out the same member on each call, so its log runs on across several requests and the
  // caller must not delete it. The counter tells how often a screen asked.
  GamePlay::RankChangeShareView* CreateRankChangeShare() override {
    ++rankChangeSharesMade;
    return &rankChangeShare;
  }
  // Uses the test's own card when one is set, else the recording member. Neither is made here, so
  // repeated calls give the same view as long as the field stays the same.
  GamePlay::FloorSumShareView* CreateFloorSumShare() override {
    return floorSumShareCard ? floorSumShareCard : &floorSumShare;
  }
  // Keeps the song and counts the try even when it refuses, so a test can check what was asked for
  // in both outcomes.
  bool TryEnterPaPaLoading(int32_t songId, int32_t difficulty) override {
    ++papaLoadingTries;
    papaLoadingSong = {songId, difficulty};
    return papaLoadingEnters;
  }
  void ResetShareState(int32_t shareId) override { calls.push_back("ResetShareState " + std::to_string(shareId)); }
  // The handler is not part of the log text but is kept, so a test can play the share's answer
  // through it. A second call replaces it.
  void OpenShareBoard(int32_t shareId, GamePlay::IShareHandler* handler, int32_t target) override {
    calls.push_back("OpenShareBoard " + std::to_string(shareId) + " " + std::to_string(target));
    shareHandler = handler;
  }
  void ShowFriendsFloorInvite() override { calls.push_back("ShowFriendsFloorInvite"); }

  // Draws into neither picture; the result alone tells the screen whether there is a role to show.
  bool ShowCurrentRolePicture(MYUI::Picture*, MYUI::Picture*) override { return hasRole; }
  void HideWeekRankSummary() override { calls.push_back("HideWeekRankSummary"); }
  void ShowWinnerRewardDesc() override { calls.push_back("ShowWinnerRewardDesc"); }
  // Logs the kind, the number of places, the own rank and the own value: kind 1 with three places,
  // rank 4 and value 900 gives "ShowWeekRankSummary 1 3 4 900". The places themselves go to
  // summaryPlaces, where the next call replaces them.
  void ShowWeekRankSummary(int32_t kind, const std::vector<SummaryPlace>& places, int32_t ownRank,
                           int32_t ownValue) override {
    calls.push_back("ShowWeekRankSummary " + std::to_string(kind) + " " + std::to_string(places.size()) + " " +
                    std::to_string(ownRank) + " " + std::to_string(ownValue));
    summaryPlaces = places;
  }
  bool HasNewInnerNotices() override { return newInnerNotices; }
  bool HasRaceNotices() override { return raceNotices; }
  // Set apart from raceNotices, so a test that wants both the notices and their window sets both
  // fields.
  MYUI::Window* GetRaceNoticeWindow() override { return raceNoticeWindow; }
  bool IsNobleEnabled() override { return nobleEnabled; }
  bool HasUnreceivedNobleGift() override { return nobleGift; }
  void ShowNobleUI() override { calls.push_back("ShowNobleUI"); }
  int32_t CountReceivableStarTasks() override { return starTasks; }
  void ShowStarDailyUI() override { calls.push_back("ShowStarDailyUI"); }
  int32_t CountMarkedItems() override { return markedItems; }
  void EnterWheelFortune() override { calls.push_back("EnterWheelFortune"); }
  bool HasGuild() override { return hasGuild; }
  // Only ids in shareIds can be shared. At the start that is 122 alone, so a test adds the others
  // it needs.
  bool CanShare(int32_t shareId) override { return shareIds.count(shareId) != 0; }
  // Logs the share without asking CanShare, so an entry shows what the screen requested even for
  // an id that would be refused.
  void ShareFromMainPage(int32_t shareId, int32_t target, const std::string& text) override {
    calls.push_back("ShareFromMainPage " + std::to_string(shareId) + " " + std::to_string(target) + " " + text);
  }
  MYUI::Window* GetPublicNoticeWindow() override { return nullptr; }
  bool IsWheelFortuneOpen() override { return wheelOpen; }
  bool IsWheelFortuneReady() override { return wheelReady; }
  // The shop's, the ranks' and the notices' popups each close here.
  void CloseMainPagePopups() override { calls.push_back("CloseMainPagePopups"); }
  void SetFloorClosed(bool closed) override { floorClosed = closed; }
  // Leaves no trace in calls, so a test cannot tell from this double whether a screen called it.
  void EnsurePresentEnergy() override {}
  // Ids 1 to 50 give pictures 101 to 150; anything outside that range, such as 0 or 51, gives 0.
  int32_t GetRolePictureId(int32_t roleId) override { return roleId >= 1 && roleId <= 50 ? 100 + roleId : 0; }
  bool HasCurrentRole() override { return hasRole; }
  // The same picture GetRolePictureId gives for role 1, so the current role and role 1 look alike.
  int32_t GetCurrentRolePictureId() override { return hasRole ? 101 : 0; }
  int32_t GetCurrentRoleLevel() override { return hasRole ? 4 : 0; }
  void ShowRoleHead(MYUI::Picture*, int32_t pictureId) override {
    calls.push_back("ShowRoleHead " + std::to_string(pictureId));
  }
  void ResetRoleHead(MYUI::Picture*) override { calls.push_back("ResetRoleHead"); }
  void ShowCurrentRoleHd(MYUI::Picture*) override { calls.push_back("ShowCurrentRoleHd"); }
  // A role of 15 percent, as the shipped default role gives.
  int32_t ApplyRoleBonus(int32_t value) override { return hasRole ? value * 115 / 100 : value; }
  void ShowRolePicture(MYUI::Picture*, int32_t roleId) override {
    calls.push_back("ShowRolePicture " + std::to_string(roleId));
  }
  // Writes the name only when the role is found; on false the caller's string keeps its old text.
  bool FindOwnedRoleName(int32_t roleId, std::string& name) override {
    auto it = ownedRoles.find(roleId);
    if (it == ownedRoles.end()) return false;
    name = it->second;
    return true;
  }
  // Fills both outputs from one entry, or neither when the id is unknown.
  bool FindTimeLimitRole(int32_t id, std::string& name, int32_t& level) override {
    auto it = timeLimitRoles.find(id);
    if (it == timeLimitRoles.end()) return false;
    name = it->second.first;
    level = it->second.second;
    return true;
  }
  // Levels are kept apart from the names in ownedRoles, so a role that has a name but no level
  // entry reports 0.
  int32_t GetOwnedRoleLevel(int32_t roleId) override {
    auto it = ownedRoleLevels.find(roleId);
    return it == ownedRoleLevels.end() ? 0 : it->second;
  }
  void OpenVersusRewardBox() override {
    calls.push_back("OpenVersusRewardBox");
    // Goes on to the reward box stage, so a test can follow the flow past this call. Without a
    // running game only the log entry is made.
    if (GamePlay::Game* game = GamePlay::Game::GetInstance()) game->ChangeStage(GamePlay::StageId::kRewardBox);
  }
  bool IsEnergyReceiveOn() override { return receiveOn; }
  bool VipSignsOn() override { return vipSigns; }
  int32_t GetOwnVipKind() override { return ownVip; }
  // Offers a present on every row, as the present feature does before its
  // answers.
  void AddEnergyRow(MYUI::Control* row) override {
    // Counted before the button is looked up, so a row without one counts too.
    ++energyRows;
    if (MYUI::Control* present = row->FindControlByName("btnPresentEnergy")) present->SetVisible(true);
  }
  // Does not lower energyRows, which therefore counts the rows added so far, not the rows still
  // there.
  void RemoveEnergyRowsOf(MYUI::Control*) override { calls.push_back("RemoveEnergyRowsOf"); }
  void SetEnergyPresented(const std::string& openId) override { calls.push_back("SetEnergyPresented " + openId); }
  void PresentEnergyTo(const std::string& openId) override { calls.push_back("PresentEnergyTo " + openId); }
  void AskEnergyFrom(const std::string& openId) override { calls.push_back("AskEnergyFrom " + openId); }
  void SendFetchPresentList() override { calls.push_back("SendFetchPresentList"); }
  // The log names only the open id and nickname; the whole card is copied to playerCards for
  // checks on its other fields.
  void ShowPlayerInformation(const PlayerCard& card) override {
    calls.push_back("ShowPlayerInformation " + card.openId + " " + card.nickname);
    playerCards.push_back(card);
  }
  std::vector<PlayerCard> playerCards;

  // Starts below five, so the countdown text shows unless a test or a screen raises the count.
  int32_t energy = 0;
  std::wstring countdownText = L"04:59";
  // The empty text behind the reference GetEnergyCountdownText returns. It lives as long as the
  // double, so a screen may hold that reference while the ports stay installed.
  const std::wstring none_;
  int32_t level = 1;
  bool papaItemPage = false;
  int papaPlayRequests = 0;
  std::set<int32_t> lockedStages;
  bool shortFloor = false;
  int32_t nobleLevel = 0;
  int buyGoldCreated = 0;
  std::vector<int32_t> openedTabs;
  int buyEnergyShown = 0;
  int32_t selectedSongId = 0, selectedDifficulty = 0;
  std::string selectedDifficultyText, selectedShortName;
  int32_t selectedSource = 1;
  std::wstring selectedSongName, selectedSinger;
  std::string selectedResName;
  int32_t papaBestScore = 0;
  RecordingRankChangeShare rankChangeShare;
  RecordingFloorSumShare floorSumShare;
  // Not owned: the test keeps the card alive while screens may use it. Null leaves floorSumShare
  // in use.
  GamePlay::FloorSumShareView* floorSumShareCard = nullptr;  // a real card instead
  int rankChangeSharesMade = 0;
  int papaLoadingTries = 0;
  bool papaLoadingEnters = false;
  // Starts at -1, -1, so no try at all can be told from a try with song 0 and difficulty 0.
  std::pair<int32_t, int32_t> papaLoadingSong{-1, -1};  // the song the last try handed on
  int activeLoginRefreshed = 0;
  int profileShown = 0;
  // One log for all the ports, so a test can check the order of calls across features. Requests
  // with a counter of their own, such as papaPlayRequests, do not appear in it.
  std::vector<std::string> calls;
  bool hasRole = false;
  bool newInnerNotices = false;
  bool raceNotices = false;
  MYUI::Window* raceNoticeWindow = nullptr;
  // On from the start, so a test of the switched-off state has to clear it.
  bool nobleEnabled = true;
  bool nobleGift = false;
  int32_t starTasks = 0;
  int32_t markedItems = 0;
  bool hasGuild = false;
  std::set<int32_t> shareIds = {122};
  std::vector<SummaryPlace> summaryPlaces;
  bool wheelOpen = false;
  bool wheelReady = false;
  // Holds the last value a screen passed; no port method here reads it back, so it is there for
  // the test to check.
  bool floorClosed = false;
  bool receiveOn = true;
  bool vipSigns = false;
  int32_t ownVip = 0;
  int energyRows = 0;
  int32_t songSelectionKind = 0;
  // A flag of its own, not worked out from energy, so changing the count leaves it as it was.
  bool energyCharged = false;
  bool energySpent = false;
  std::wstring floorGoal;
  int trialBackedOut = 0;
  int32_t trialPackageId = 0;
  int shopForTrialPack = 0;
  int trialsStarted = 0;
  int buyGoldRefreshed = 0;
  std::map<int32_t, int32_t> ownedItems;
  std::map<int32_t, int32_t> ownedRoleLevels;
  std::map<int32_t, int32_t> ticketsByType;
  // Null until the first OpenShareBoard. The double does not own it, so a test uses it only while
  // the screen that passed it still keeps it alive.
  GamePlay::IShareHandler* shareHandler = nullptr;
  std::map<int32_t, std::string> ownedRoles;
  // Time-limited roles: name and level by id.
  std::map<int32_t, std::pair<std::string, int32_t>> timeLimitRoles;
  // Only logs the request; no count comes back through this call.
  void SendFetchMessageCount() override { calls.push_back("SendFetchMessageCount"); }
};

}  // namespace lbtest

#include "screens/kit/screen_links.h"

#include "platform/gaps.h"

namespace GamePlay {

int32_t ScreenLinks::GetPlayerLevel() {
  lb::LogUnwired("ScreenLinks::GetPlayerLevel");
  return 0;
}
std::wstring ScreenLinks::GetFloorGoalText() {
  lb::LogUnwired("ScreenLinks::GetFloorGoalText");
  return {};
}
void ScreenLinks::SetTrialSongBackedOut() { lb::LogUnwired("ScreenLinks::SetTrialSongBackedOut"); }
int32_t ScreenLinks::GetTrialPackageId() {
  lb::LogUnwired("ScreenLinks::GetTrialPackageId");
  return 0;
}
void ScreenLinks::RequestShopForTrialPack() { lb::LogUnwired("ScreenLinks::RequestShopForTrialPack"); }
void ScreenLinks::ShowFloorRankChange(const FloorPlayerInfoNotify&, int32_t) {
  lb::LogUnwired("ScreenLinks::ShowFloorRankChange");
}
void ScreenLinks::ShowSurviveRankChange(const SurviveRecordNotify&, int32_t) {
  lb::LogUnwired("ScreenLinks::ShowSurviveRankChange");
}
void ScreenLinks::ShowPaPaRankChange(const PaPaPlayerInfoNotify&, int32_t) {
  lb::LogUnwired("ScreenLinks::ShowPaPaRankChange");
}
void ScreenLinks::ShowPaPaFlaggedRankChange(const PaPaPlayerInfoNotify&, int32_t) {
  lb::LogUnwired("ScreenLinks::ShowPaPaFlaggedRankChange");
}
void ScreenLinks::ShowWinnerNotice(int32_t, int32_t) { lb::LogUnwired("ScreenLinks::ShowWinnerNotice"); }
int32_t ScreenLinks::GetOwnedItemCount(int32_t) {
  lb::LogUnwired("ScreenLinks::GetOwnedItemCount");
  return 0;
}
int32_t ScreenLinks::GetItemCountByType(int32_t) {
  lb::LogUnwired("ScreenLinks::GetItemCountByType");
  return 0;
}
void ScreenLinks::ShowVipUI() { lb::LogUnwired("ScreenLinks::ShowVipUI"); }
void ScreenLinks::ClearLifeRecoverType() { lb::LogUnwired("ScreenLinks::ClearLifeRecoverType"); }
void ScreenLinks::RefreshBuyGold(MYUI::Window*) { lb::LogUnwired("ScreenLinks::RefreshBuyGold"); }
bool ScreenLinks::IsClickLocked(int32_t) {
  lb::LogUnwired("ScreenLinks::IsClickLocked");
  return false;
}
bool ScreenLinks::IsShortFloorStart() {
  lb::LogUnwired("ScreenLinks::IsShortFloorStart");
  return false;
}
int32_t ScreenLinks::GetBestPrivilegeNobleLevel(int32_t) {
  lb::LogUnwired("ScreenLinks::GetBestPrivilegeNobleLevel");
  return 0;
}
MYUI::Window* ScreenLinks::CreateBuyGold() {
  lb::LogUnwired("ScreenLinks::CreateBuyGold");
  return nullptr;
}
void ScreenLinks::OpenBuyGold(MYUI::Window*, int32_t) { lb::LogUnwired("ScreenLinks::OpenBuyGold"); }
void ScreenLinks::SetSongSelectionKind(int32_t) { lb::LogUnwired("ScreenLinks::SetSongSelectionKind"); }
void ScreenLinks::ShowFriendsFloorInvite() { lb::LogUnwired("ScreenLinks::ShowFriendsFloorInvite"); }
void ScreenLinks::OpenVersusRewardBox() { lb::LogUnwired("ScreenLinks::OpenVersusRewardBox"); }
void ScreenLinks::RefreshActiveLoginPopup() { lb::LogUnwired("ScreenLinks::RefreshActiveLoginPopup"); }
void ScreenLinks::ResetGuildData() { lb::LogUnwired("ScreenLinks::ResetGuildData"); }
void ScreenLinks::SetFloorRefetch(bool) { lb::LogUnwired("ScreenLinks::SetFloorRefetch"); }
void ScreenLinks::ShowOwnProfile() { lb::LogUnwired("ScreenLinks::ShowOwnProfile"); }

void ScreenLinks::HideWeekRankSummary() { lb::LogUnwired("ScreenLinks::HideWeekRankSummary"); }
void ScreenLinks::ShowWeekRankSummary(int32_t, const std::vector<SummaryPlace>&, int32_t, int32_t) {
  lb::LogUnwired("ScreenLinks::ShowWeekRankSummary");
}
void ScreenLinks::ShowWinnerRewardDesc() { lb::LogUnwired("ScreenLinks::ShowWinnerRewardDesc"); }
bool ScreenLinks::HasNewInnerNotices() {
  lb::LogUnwired("ScreenLinks::HasNewInnerNotices");
  return false;
}
bool ScreenLinks::HasRaceNotices() {
  lb::LogUnwired("ScreenLinks::HasRaceNotices");
  return false;
}
MYUI::Window* ScreenLinks::GetRaceNoticeWindow() {
  lb::LogUnwired("ScreenLinks::GetRaceNoticeWindow");
  return nullptr;
}
bool ScreenLinks::IsNobleEnabled() {
  lb::LogUnwired("ScreenLinks::IsNobleEnabled");
  return false;
}
bool ScreenLinks::HasUnreceivedNobleGift() {
  lb::LogUnwired("ScreenLinks::HasUnreceivedNobleGift");
  return false;
}
void ScreenLinks::ShowNobleUI() { lb::LogUnwired("ScreenLinks::ShowNobleUI"); }
int32_t ScreenLinks::CountReceivableStarTasks() {
  lb::LogUnwired("ScreenLinks::CountReceivableStarTasks");
  return 0;
}
void ScreenLinks::ShowStarDailyUI() { lb::LogUnwired("ScreenLinks::ShowStarDailyUI"); }
int32_t ScreenLinks::CountMarkedItems() {
  lb::LogUnwired("ScreenLinks::CountMarkedItems");
  return 0;
}
void ScreenLinks::EnterWheelFortune() { lb::LogUnwired("ScreenLinks::EnterWheelFortune"); }
bool ScreenLinks::HasGuild() {
  lb::LogUnwired("ScreenLinks::HasGuild");
  return false;
}
MYUI::Window* ScreenLinks::GetPublicNoticeWindow() {
  lb::LogUnwired("ScreenLinks::GetPublicNoticeWindow");
  return nullptr;
}
bool ScreenLinks::IsWheelFortuneOpen() {
  lb::LogUnwired("ScreenLinks::IsWheelFortuneOpen");
  return false;
}
bool ScreenLinks::IsWheelFortuneReady() {
  lb::LogUnwired("ScreenLinks::IsWheelFortuneReady");
  return false;
}
void ScreenLinks::CloseMainPagePopups() { lb::LogUnwired("ScreenLinks::CloseMainPagePopups"); }
void ScreenLinks::SetFloorClosed(bool) { lb::LogUnwired("ScreenLinks::SetFloorClosed"); }
void ScreenLinks::EnsurePresentEnergy() { lb::LogUnwired("ScreenLinks::EnsurePresentEnergy"); }
bool ScreenLinks::IsEnergyReceiveOn() {
  lb::LogUnwired("ScreenLinks::IsEnergyReceiveOn");
  return false;
}
bool ScreenLinks::VipSignsOn() {
  lb::LogUnwired("ScreenLinks::VipSignsOn");
  return false;
}
int32_t ScreenLinks::GetOwnVipKind() {
  lb::LogUnwired("ScreenLinks::GetOwnVipKind");
  return 0;
}
void ScreenLinks::AddEnergyRow(MYUI::Control*) { lb::LogUnwired("ScreenLinks::AddEnergyRow"); }
void ScreenLinks::RemoveEnergyRowsOf(MYUI::Control*) { lb::LogUnwired("ScreenLinks::RemoveEnergyRowsOf"); }
void ScreenLinks::SetEnergyPresented(const std::string&) { lb::LogUnwired("ScreenLinks::SetEnergyPresented"); }
void ScreenLinks::PresentEnergyTo(const std::string&) { lb::LogUnwired("ScreenLinks::PresentEnergyTo"); }
void ScreenLinks::AskEnergyFrom(const std::string&) { lb::LogUnwired("ScreenLinks::AskEnergyFrom"); }
void ScreenLinks::SendFetchPresentList() { lb::LogUnwired("ScreenLinks::SendFetchPresentList"); }
void ScreenLinks::ShowPlayerInformation(const PlayerCard&) { lb::LogUnwired("ScreenLinks::ShowPlayerInformation"); }

namespace {
ScreenLinks gDefaults;
ScreenLinks* gLinks = &gDefaults;
}  // namespace

void SetScreenLinks(ScreenLinks* links) { gLinks = links ? links : &gDefaults; }
ScreenLinks& Links() { return *gLinks; }

int32_t ScreenLinks::GetSelectedSongId() {
  lb::LogUnwired("ScreenLinks::GetSelectedSongId");
  return 0;
}
int32_t ScreenLinks::GetSelectedDifficulty() {
  lb::LogUnwired("ScreenLinks::GetSelectedDifficulty");
  return 0;
}
std::string ScreenLinks::GetSelectedDifficultyText() {
  lb::LogUnwired("ScreenLinks::GetSelectedDifficultyText");
  return {};
}
std::string ScreenLinks::GetSelectedShortSongName() {
  lb::LogUnwired("ScreenLinks::GetSelectedShortSongName");
  return {};
}
int32_t ScreenLinks::GetSelectedSongSource() {
  lb::LogUnwired("ScreenLinks::GetSelectedSongSource");
  return 0;
}
std::wstring ScreenLinks::GetSelectedSongNameW() {
  lb::LogUnwired("ScreenLinks::GetSelectedSongNameW");
  return {};
}
std::wstring ScreenLinks::GetSelectedSingerNameW() {
  lb::LogUnwired("ScreenLinks::GetSelectedSingerNameW");
  return {};
}
std::string ScreenLinks::GetSelectedSongResName() {
  lb::LogUnwired("ScreenLinks::GetSelectedSongResName");
  return {};
}
int32_t ScreenLinks::GetPaPaBestScore(int32_t, int32_t) {
  lb::LogUnwired("ScreenLinks::GetPaPaBestScore");
  return 0;
}
bool ScreenLinks::TryEnterPaPaLoading() {
  lb::LogUnwired("ScreenLinks::TryEnterPaPaLoading");
  return false;
}

void ScreenLinks::SendFetchMessageCount() { lb::LogUnwired("ScreenLinks::SendFetchMessageCount"); }

}  // namespace GamePlay

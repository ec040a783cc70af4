/*
 * Answers the screens' requests to other features when no real implementation is installed. Each
 * ScreenLinks method here logs its own name as unwired and then returns false, zero, null or an
 * empty string, or just returns. Screens reach the current implementation through Links(), which
 * follows a pointer that SetScreenLinks moves between an installed object and the built-in
 * defaults. Since the methods are virtual and have bodies, an implementation may override some of
 * them and inherit these answers for the rest.
 */
#include "screens/kit/screen_links.h"

#include "platform/gaps.h"

namespace GamePlay {

int32_t ScreenLinks::GetPlayerLevel() {
  lb::LogUnwired("ScreenLinks::GetPlayerLevel");
  return 0;
}
// The kind is dropped, so the selection getters below still answer zero or empty afterwards.
void ScreenLinks::SetSongSelectionKind(int32_t) { lb::LogUnwired("ScreenLinks::SetSongSelectionKind"); }
void ScreenLinks::RefreshActiveLoginPopup() { lb::LogUnwired("ScreenLinks::RefreshActiveLoginPopup"); }
void ScreenLinks::ResetGuildData() { lb::LogUnwired("ScreenLinks::ResetGuildData"); }
void ScreenLinks::ShowOwnProfile() { lb::LogUnwired("ScreenLinks::ShowOwnProfile"); }

bool ScreenLinks::HasNewInnerNotices() {
  lb::LogUnwired("ScreenLinks::HasNewInnerNotices");
  return false;
}
bool ScreenLinks::HasRaceNotices() {
  lb::LogUnwired("ScreenLinks::HasRaceNotices");
  return false;
}
// Null also means there is no race notice, so callers have to check the result even when a feature
// is wired.
MYUI::Window* ScreenLinks::GetRaceNoticeWindow() {
  lb::LogUnwired("ScreenLinks::GetRaceNoticeWindow");
  return nullptr;
}
int32_t ScreenLinks::CountReceivableStarTasks() {
  lb::LogUnwired("ScreenLinks::CountReceivableStarTasks");
  return 0;
}
void ScreenLinks::ShowStarDailyUI() { lb::LogUnwired("ScreenLinks::ShowStarDailyUI"); }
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
void ScreenLinks::EnsurePresentEnergy() { lb::LogUnwired("ScreenLinks::EnsurePresentEnergy"); }
bool ScreenLinks::IsEnergyReceiveOn() {
  lb::LogUnwired("ScreenLinks::IsEnergyReceiveOn");
  return false;
}
// The row is not kept, so the default RemoveEnergyRowsOf has nothing to undo.
void ScreenLinks::AddEnergyRow(MYUI::Control*) { lb::LogUnwired("ScreenLinks::AddEnergyRow"); }
void ScreenLinks::RemoveEnergyRowsOf(MYUI::Control*) { lb::LogUnwired("ScreenLinks::RemoveEnergyRowsOf"); }
void ScreenLinks::SetEnergyPresented(const std::string&) { lb::LogUnwired("ScreenLinks::SetEnergyPresented"); }
void ScreenLinks::PresentEnergyTo(const std::string&) { lb::LogUnwired("ScreenLinks::PresentEnergyTo"); }
void ScreenLinks::AskEnergyFrom(const std::string&) { lb::LogUnwired("ScreenLinks::AskEnergyFrom"); }
void ScreenLinks::SendFetchPresentList() { lb::LogUnwired("ScreenLinks::SendFetchPresentList"); }
void ScreenLinks::ShowPlayerInformation(const PlayerCard&) { lb::LogUnwired("ScreenLinks::ShowPlayerInformation"); }

namespace {
ScreenLinks gDefaults;
// Starts at the defaults and is reassigned only by SetScreenLinks, which never stores null, so
// Links() can dereference it unchecked.
ScreenLinks* gLinks = &gDefaults;
}  // namespace

// Only the pointer changes hands: an installed object must stay alive until another call replaces
// it, or null puts the defaults back. A reference taken from Links() earlier keeps naming the
// earlier object.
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
// Zero is neither 1 (key-mode song) nor 2 (PaPa song), so a caller testing for either source finds
// no match.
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
// The same zero stands for a song without a score, so callers cannot tell the two apart.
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

/*
 * Gives the song selection's fallback answers and holds the slot for the port in use. Callers
 * reach it through SongSelection(), which returns a reference, so they need no null check. Each
 * fallback logs its own name and returns zero, false or an empty string where a result is due.
 */
#include "screens/kit/song_selection_port.h"

#include "platform/gaps.h"
#include "screens/kit/port_slot.h"

namespace GamePlay {

void SongSelectionPort::SetSongSelectionKind(int32_t) { lb::LogUnwired("SongSelectionPort::SetSongSelectionKind"); }
int32_t SongSelectionPort::GetSelectedSongId() {
  lb::LogUnwired("SongSelectionPort::GetSelectedSongId");
  return 0;
}
int32_t SongSelectionPort::GetSelectedDifficulty() {
  lb::LogUnwired("SongSelectionPort::GetSelectedDifficulty");
  return 0;
}
std::string SongSelectionPort::GetSelectedDifficultyText() {
  lb::LogUnwired("SongSelectionPort::GetSelectedDifficultyText");
  return {};
}
std::string SongSelectionPort::GetSelectedShortSongName() {
  lb::LogUnwired("SongSelectionPort::GetSelectedShortSongName");
  return {};
}
// False also means "not yet" to the caller, so one that keeps asking never enters the loading
// while the default answers.
bool SongSelectionPort::TryEnterPaPaLoading(int32_t, int32_t) {
  lb::LogUnwired("SongSelectionPort::TryEnterPaPaLoading");
  return false;
}
int32_t SongSelectionPort::GetSelectedSongSource() {
  lb::LogUnwired("SongSelectionPort::GetSelectedSongSource");
  return 0;
}
std::wstring SongSelectionPort::GetSelectedSongNameW() {
  lb::LogUnwired("SongSelectionPort::GetSelectedSongNameW");
  return {};
}
std::wstring SongSelectionPort::GetSelectedSingerNameW() {
  lb::LogUnwired("SongSelectionPort::GetSelectedSingerNameW");
  return {};
}
std::string SongSelectionPort::GetSelectedSongResName() {
  lb::LogUnwired("SongSelectionPort::GetSelectedSongResName");
  return {};
}
int32_t SongSelectionPort::GetPaPaBestScore(int32_t, int32_t) {
  lb::LogUnwired("SongSelectionPort::GetPaPaBestScore");
  return 0;
}

namespace {
// Constant-initialised, so setting a port during another file's static initialisation cannot be
// undone by this slot's own start-up.
constinit PortSlot<SongSelectionPort> gSlot;
}  // namespace

// The slot keeps a bare pointer: put null or another port in before destroying the one that is
// set.
void SetSongSelectionPort(SongSelectionPort* port) { gSlot.Set(port); }
SongSelectionPort& SongSelection() { return gSlot.Get(); }

}  // namespace GamePlay

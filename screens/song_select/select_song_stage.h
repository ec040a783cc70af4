// Song selection (stage 7): where the player picks a key-mode song.
//
// The stage orders the catalogue's songs into the rows its screen shows
// (select_song_ui.h), listens for the title pictures the rows ask for,
// answers the difficulty unlock (359/360), the new-message count (139)
// and the alerts its screen raises, and goes on to the song information
// (stage 15) once the screen has accepted a row.
//
// Row order: the songs the player was just given and has not yet seen in
// an activity (tagged, not active) first in catalogue order; then the
// activity songs and the listed songs with a key, sorted together by key;
// then the listed songs without a key, last first. Bought-only songs
// appear once bought.
//
// [SECTION] stage
// [SECTION] song list
// [SECTION] downloads
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/stage.h"

namespace GamePlay {

struct SongRecord;
class SelectSongUIImpl;

class SelectSongStage : public IStage {
 public:
  static constexpr int kStageId = StageId::kSelectSong;
  // Alert ids this stage raises or answers.
  static constexpr int32_t kLogoutAlertId = 12;
  static constexpr int32_t kUnlockedAlertId = 14;
  static constexpr int32_t kShopAlertId = 19;
  static constexpr int32_t kPrivilegeAlertId = 20;
  static constexpr int32_t kNoGoldAlertId = 35;
  static constexpr int32_t kSongTypeCount = 12;

  // [SECTION] stage
  explicit SelectSongStage(Game* game);
  ~SelectSongStage() override;
  // The stage the registry made (null before).
  static SelectSongStage* GetInstance();

  void Enter() override;
  void Leave() override;
  void Update(int elapsedMs) override;
  int GetStageId() override { return kStageId; }
  void HanderMessage(const MessageRecord* record) override;
  void OnEvent(int eventId) override;
  // Builds and shows the screen with the list.
  void Refresh(bool playEntrySound);
  // The application became active while this stage is current.
  void OnAppActive();
  // The connection manager received the song list.
  void OnSongListChanged();

  SelectSongUIImpl* GetWindow() const;
  bool IsUpdated() const { return updated_; }
  bool IsEntered() const { return entered_; }
  int32_t GetSongType() const { return songType_; }

  // The new-message count of the last 139, shown on the screen; the
  // screen's message button sets it back to 0.
  static int32_t messageCount;

  // [SECTION] song list
  void OrderSongs();
  void FillList();
  void RebuildList();
  void SearchSongs(const std::wstring& text);
  void SetSongType(int32_t type);
  // Null past the end.
  SongRecord* GetRowSong(uint32_t index) const;
  // The row the screen accepted, handed to the song information once the
  // screen has started; -1 while none is.
  void ChooseSong(int32_t songId) { chosenSongId_ = songId; }
  int32_t ChosenSongId() const { return chosenSongId_; }
  const std::vector<SongRecord*>& RowSongs() const { return rowSongs_; }
  // Queues the title picture of the song whose resource name is `resName`
  // when it is not in the caches.
  void RequestCover(const std::string& resName);

  // [SECTION] downloads
  void OnFinish(const std::string& name) override;
  void OnError(const std::string& name) override;
  void OnFileError(const std::string& name) override;

 private:
  void HandleUnlockAnswer(const MessageRecord& record);
  const SongRecord* ChosenSong() const;
  // Hands the chosen song to the song information and changes to it.
  void ShowChosenSong();

  std::vector<SongRecord*> rowSongs_;
  int32_t songType_ = 0;
  int32_t chosenSongId_ = -1;
  bool entered_ = false;
  bool built_ = false;
  bool updated_ = false;
};

}  // namespace GamePlay

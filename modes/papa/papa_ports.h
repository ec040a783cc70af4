// The PaPa mode's answers to the screens' ports: its play stage and layer,
// and its song selection record with its loading. Each finds the stage or
// record when called, so one made at start-up holds nothing stale.
#pragma once

#include "screens/kit/papa_play_port.h"
#include "screens/kit/song_selection_port.h"

namespace GamePlay {

class PaPaStagePort : public PaPaPlayPort {
 public:
  bool IsPaPaItemPageShown() override;
  void SendPaPaPlayRequest() override;
  void OnPaPaItemUsed(int32_t itemId, bool refreshSlots) override;
  void PlayPaPaStartEffect() override;
  void PlayPaPaBloodEffect() override;
};

class PaPaSongSelection : public SongSelectionPort {
 public:
  void SetSongSelectionKind(int32_t kind) override;
  int32_t GetSelectedSongId() override;
  int32_t GetSelectedDifficulty() override;
  std::string GetSelectedDifficultyText() override;
  std::string GetSelectedShortSongName() override;
  bool TryEnterPaPaLoading(int32_t songId, int32_t difficulty) override;
  int32_t GetSelectedSongSource() override;
  std::wstring GetSelectedSongNameW() override;
  std::wstring GetSelectedSingerNameW() override;
  std::string GetSelectedSongResName() override;
  int32_t GetPaPaBestScore(int32_t songId, int32_t difficulty) override;
};

}  // namespace GamePlay

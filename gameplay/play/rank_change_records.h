// What a result screen hands the rank-change stage (28): the server's notice
// of the change exactly as the codec decoded it, and the stage the popup's
// close button returns to. The popup and the share screen (which lives with
// the other share screens, above the ranks) read the same records, so they
// are declared here, below both.
#pragma once

#include <cstdint>

#include "net/protocol/bodies_161_216.h"
#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_391_417.h"
#include "net/protocol/subs_451_487.h"

namespace GamePlay {

// 216: the player passed another player in a key-mode song's ranks.
struct SongRankChangeRecord {
  SongRankChangeNotify body;
  int32_t returnStage = 0;
};

// 414 (sub): the same in a PaPa song's ranks; it carries no own score.
struct PaPaRankChangeRecord {
  PaPaPlayerInfoNotify body;
  int32_t returnStage = 0;
};

// 456 (sub): a survival result passed another player.
struct SurviveRankChangeRecord {
  SurviveRecordNotify body;
  int32_t returnStage = 0;
};

// 328 (sub): a floor result passed another player; its own rank is 16-bit.
struct FloorRankChangeRecord {
  FloorPlayerInfoNotify body;
  int32_t returnStage = 0;
};

// The rank-change share screen as the stage drives it: made hidden, filled
// with each record the popup gets, shown from the popup's share button.
class RankChangeShareView {
 public:
  virtual ~RankChangeShareView() = default;
  // Shows and fills itself and opens the share board with itself as the
  // board's handler.
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Update() = 0;
  virtual void SetSongData(SongRankChangeRecord record) = 0;
  virtual void SetFloorData(FloorRankChangeRecord record) = 0;
  virtual void SetSurviveData(SurviveRankChangeRecord record) = 0;
  virtual void SetPaPaData(PaPaRankChangeRecord record) = 0;
  virtual void SetPaPaFlaggedData(PaPaRankChangeRecord record) = 0;
};

}  // namespace GamePlay

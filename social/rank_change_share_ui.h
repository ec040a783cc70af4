// The rank-change share screen: the picture a player shares after passing
// another player. Its own layout is not built yet: the window is made
// hidden, keeps the last record it is given (the popup's), and on Show
// opens the share board for the rank change with itself as the board's
// handler, hiding again when the board closes or the share ends.
#pragma once

#include <cstdint>

#include "app/share_handler.h"
#include "gameplay/play/rank_change_records.h"
#include "ui/window.h"

class RankChangeShareUIImpl;

// The window class; RankChangeShareUIImpl derives it.
class RankChangeShareUI : public MYUI::FixedWindow {
 public:
  // Made hidden and added to the UI manager; the window of a new
  // RankChangeShareUIImpl (its second base).
  static MYUI::Window* Create();
};

class RankChangeShareUIImpl : public GamePlay::IShareHandler,
                              public RankChangeShareUI,
                              public GamePlay::RankChangeShareView {
 public:
  static constexpr int32_t kShareId = 118;
  // Which record the screen holds.
  enum class Kind { kNone, kSong, kFloor, kSurvive, kPaPa, kPaPaFlagged };

  static RankChangeShareUIImpl* Create();
  // The object behind a window Create made; null for any other window.
  static RankChangeShareUIImpl* Of(MYUI::Window* window);

  void Show() override;
  void Hide() override;
  void Update() override {}
  void SetSongData(GamePlay::SongRankChangeRecord record) override;
  void SetFloorData(GamePlay::FloorRankChangeRecord record) override;
  void SetSurviveData(GamePlay::SurviveRankChangeRecord record) override;
  void SetPaPaData(GamePlay::PaPaRankChangeRecord record) override;
  void SetPaPaFlaggedData(GamePlay::PaPaRankChangeRecord record) override;

  void OnShareBoardClose() override { Hide(); }
  void OnShareEnd() override { Hide(); }

  Kind kind() const { return kind_; }
  const GamePlay::SongRankChangeRecord& song() const { return song_; }
  const GamePlay::FloorRankChangeRecord& floor() const { return floor_; }
  const GamePlay::SurviveRankChangeRecord& survive() const { return survive_; }
  const GamePlay::PaPaRankChangeRecord& papa() const { return papa_; }

 private:
  RankChangeShareUIImpl() = default;

  Kind kind_ = Kind::kNone;
  GamePlay::SongRankChangeRecord song_;
  GamePlay::FloorRankChangeRecord floor_;
  GamePlay::SurviveRankChangeRecord survive_;
  GamePlay::PaPaRankChangeRecord papa_;
};

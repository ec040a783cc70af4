/*
 * Answers which player options apply to the coming or running song. Each query first picks an
 * option set by the current play mode, so the same stored options can give different answers as
 * the mode changes. A versus match overrides the player's own choice.
 */
#include "gameplay/play/play_style.h"

#include "gameplay/play/play_context.h"

namespace GamePlay {

PlayStyle* PlayStyle::GetInstance() {
  static PlayStyle* instance = new PlayStyle();
  return instance;
}

int32_t PlayStyle::GetActiveSuperTime() const {
  switch (CurrentPlayMode()) {
    case kPlayNormal:
      if (IsVersusMatchRunning()) return IsVersusRoomSkillBlocked() ? 0 : 2;
      return superTime_;
    case kPlayFloor:
    case kPlayFriendsFloor:
    case kPlayGuildSong:
      return modeSuperTime_;
    default:
      return 0;
  }
}

bool PlayStyle::IsModeNoteEffect(int32_t value) const {
  if (IsVersusMatchRunning()) return false;
  switch (CurrentPlayMode()) {
    case kPlayNormal: return noteEffect_ == value;
    case kPlayFloor:
    case kPlayFriendsFloor: return modeNoteEffect_ == value;
    default: return false;
  }
}

int32_t PlayStyle::GetNoteStyle() const {
  // All three tests compare the same option, so at most one matches; a versus match or a mode
  // without the option gives 0.
  for (int32_t style = 1; style <= 3; ++style)
    if (IsModeNoteEffect(style)) return style;
  return 0;
}

bool PlayStyle::GetChartMirror() const {
  if (IsVersusMatchRunning()) return false;
  switch (CurrentPlayMode()) {
    case kPlayNormal: return mirror_ == 1;
    case kPlayFloor:
    case kPlayFriendsFloor: return modeMirror_ == 1;
    default: return false;
  }
}

void PlayStyle::ResetOptions() {
  // Must stay equal to the member initialisers in the header.
  noteEffect_ = 0;
  superTime_ = 1;
  mirror_ = 0;
  modeNoteEffect_ = 0;
  modeSuperTime_ = 1;
  modeMirror_ = 0;
}

}  // namespace GamePlay

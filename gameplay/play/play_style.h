// The player's options for key-mode songs.
//
// Two sets: one for normal songs (play mode 0) and one shared by the floor
// modes (1 and 8), whose super-time value also serves guild songs (9). The
// derived queries answer for the game object's current play mode.
#pragma once

#include <cstdint>

namespace GamePlay {

class PlayStyle {
 public:
  static PlayStyle* GetInstance();
  virtual ~PlayStyle() = default;

  void SetNoteEffect(int32_t v) { noteEffect_ = v; }
  int32_t GetNoteEffect() const { return noteEffect_; }
  void SetSuperTime(int32_t v) { superTime_ = v; }
  int32_t GetSuperTime() const { return superTime_; }
  void SetMirror(uint8_t v) { mirror_ = v; }
  uint8_t GetMirror() const { return mirror_; }

  void SetModeNoteEffect(int32_t v) { modeNoteEffect_ = v; }
  int32_t GetModeNoteEffect() const { return modeNoteEffect_; }
  void SetModeSuperTime(int32_t v) { modeSuperTime_ = v; }
  int32_t GetModeSuperTime() const { return modeSuperTime_; }
  void SetModeMirror(uint8_t v) { modeMirror_ = v; }
  uint8_t GetModeMirror() const { return modeMirror_; }

  // Super-time option in force: the first set's in mode 0 (2 during a
  // versus match, 0 when its room forbids role skills), the second set's in
  // modes 1, 8 and 9, else 0.
  int32_t GetActiveSuperTime() const;
  // Whether the note effect option of the current mode equals `value`
  // (modes 0, 1 and 8 only; never during a versus match).
  bool IsModeNoteEffect(int32_t value) const;
  bool HasNoteEffect1() const { return IsModeNoteEffect(1); }
  bool HasNoteEffect2() const { return IsModeNoteEffect(2); }
  bool HasNoteEffect3() const { return IsModeNoteEffect(3); }
  // Note style 1, 2 or 3 by the first true query, else 0.
  int32_t GetNoteStyle() const;
  // The chart's mirror flag for the coming song: never in a versus match;
  // the second set's option in modes 1 and 8, the first set's in mode 0.
  bool GetChartMirror() const;

  // Back to a fresh process's options.
  void ResetOptions();

 protected:
  PlayStyle() = default;

 private:
  int32_t noteEffect_ = 0;
  int32_t superTime_ = 1;
  uint8_t mirror_ = 0;
  int32_t modeNoteEffect_ = 0;
  int32_t modeSuperTime_ = 1;
  uint8_t modeMirror_ = 0;
};

}  // namespace GamePlay

// What the result cards share (the song and floor cards, the overtaken
// player's card): the score in large digits centred on the 960-point
// screen, the grade picture, the song's name, artist, level, key mode and
// difficulty, and the song's cover from the caches folder or downloaded.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "core/down_result_handler.h"
#include "platform/member_of.h"
#include "ui/control_binding.h"
#include "ui/weak_control.h"

namespace MYUI {
class Control;
class Label;
class MultiPicture;
class Picture;
}  // namespace MYUI

namespace GamePlay {
struct SongRecord;
}
class RolePictureLoader;

namespace ShareCard {

inline constexpr int32_t kScreenWidth = 960;
inline constexpr int32_t kDigitStep = 45;
inline constexpr int32_t kUnitGap = 15;
inline constexpr int32_t kGradePictures = 7;

// One element of a layout class's array of controls, bound by name and
// class as LB_BIND_CONTROL binds a member.
template <auto Member, size_t I>
constexpr auto BindAt(const char* name) {
  using W = typename lb::MemberOf<Member>::Class;
  using Array = std::remove_reference_t<decltype(std::declval<W&>().*Member)>;
  using T = std::remove_pointer_t<typename Array::value_type>;
  return MYUI::ControlBinding<W>{name, [](W& w, MYUI::Control* found) { (w.*Member)[I] = MYUI::ControlAs<T>(found); },
                                 [](const W& w) -> MYUI::Control* { return (w.*Member)[I]; }};
}

// Every digit of `score` (most significant first) in `digits`, the rest
// hidden; the panel centred by the digits' width and the unit mark after
// them. Positions move only when they differ. Null controls are skipped.
void ShowScore(MYUI::Control* panel, std::span<MYUI::MultiPicture* const> digits, MYUI::Control* unit,
               int32_t score);
// Grade g (1 to 7) shows picture g - 1; any other grade shows none.
void ShowGrade(std::span<MYUI::Picture* const> pictures, int32_t grade);
// "4KEY", "5KEY", "6KEY" for key modes 0 to 2; empty otherwise.
std::wstring KeyText(int32_t keyMode);
// Texts 68 to 70 for chart difficulties 0 to 2; empty otherwise.
std::wstring DifficultyText(int32_t difficulty);
// Texts 900 to 902 for PaPa difficulties 1 to 3; empty otherwise.
std::wstring PaPaDifficultyText(int32_t difficulty);

// The song fields of a card from the song of the play last started and
// the loaded chart: name and artist shown and cut (the artist to its box),
// level state rating - 1, key mode and difficulty shown. The song shown;
// null (nothing changed) without a played song.
struct SongFields {
  MYUI::Label* name = nullptr;
  MYUI::Label* artist = nullptr;
  MYUI::MultiPicture* level = nullptr;
  MYUI::Label* key = nullptr;
  MYUI::Label* difficulty = nullptr;
  int32_t nameWidth = 175;
};
const GamePlay::SongRecord* FillSongFields(const SongFields& fields);

// One card's cover: "<caches>/res/song/K/K.png" shown through the sprite
// container "MusicBg", else fetched from the song address's "song/K/K.jpg"
// into "res/song/K" and shown when it arrives, also after the card was
// hidden. Only the cover last asked for is taken when a download ends. A
// name that is not one safe path component, or a file that does not
// decode, hides the cover with a log line.
class CoverLoader : public GamePlay::DownResultHandler {
 public:
  explicit CoverLoader(const char* owner) : owner_(owner) {}
  ~CoverLoader() override;
  CoverLoader(const CoverLoader&) = delete;
  CoverLoader& operator=(const CoverLoader&) = delete;

  void Load(MYUI::Picture* picture, const std::string& name, bool downloadAllowed);
  void OnFinish(const std::string& fileName) override;

  const std::string& name() const { return name_; }

 private:
  const char* owner_;
  MYUI::WeakControl picture_;  // tests rebuild the UI tree
  std::string name_;
};

// The sharing player: the name fitted to `nameWidth`, the head and, where
// role skills apply, the current role (`loader` made on first use);
// elsewhere the role is hidden.
struct CardPlayer {
  MYUI::Label* name = nullptr;
  MYUI::Picture* head = nullptr;
  MYUI::Picture* role = nullptr;
  int32_t nameWidth = 0;
};
void ShowPlayer(const CardPlayer& player, RolePictureLoader*& loader);

// The played song's fields, then its cover (downloaded when missing);
// nothing without a played song.
void ShowPlayedSong(const SongFields& fields, CoverLoader& cover, MYUI::Picture* picture);

}  // namespace ShareCard

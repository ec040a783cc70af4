// What the play rules read of the running game: the game object's play
// mode, and views of the match, the current role, the player's items, the
// floor and the guild song. Those belong to higher layers, which install
// their views at start-up; a view not installed answers as if that feature
// had nothing to say (no match, no role, no item, no floor, no guild song).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/play_mode.h"

namespace MYUI {
class Control;
class Label;
class Picture;
}  // namespace MYUI

namespace GamePlay {

struct GuildSongRow;
struct PapaSongRow;

// Game kinds of the song selection.
enum GameKind : int {
  kGameKeyMode = 1,
  kGamePaPa = 2,
};

// Implemented by the match state of the versus screens.
class VersusMatchView {
 public:
  virtual ~VersusMatchView() = default;
  // Both running flags of the match state are set.
  virtual bool IsMatchRunning() const = 0;
  // The match state's room flag (a room is chosen though no match runs).
  virtual bool IsRoomFlagSet() const { return false; }
  // Key of the matched room in the room table.
  virtual int32_t GetRoomId() const { return 0; }
  // The matched room forbids role skills: while a match runs or the room
  // flag is set, the room's row exists and its skills byte is 0.
  virtual bool IsRoomSkillBlocked() const;
  // The kind the match was started with: 10 a guild match.
  virtual int32_t GetMatchKind() const { return 0; }
  // What a song of the match leaves behind in the match state: the song
  // ended (its result shows on the match screens), or the room is gone.
  virtual void MarkSongEnded() const {}
  virtual void ClearRoomId() const {}
  // The opponent's head picture in a control of the play screen.
  virtual void ShowOpponentHead(MYUI::Picture* picture) const { (void)picture; }
  // The match state holds a matched room (both halves of its 64-bit room
  // id set): the chart of that song is never mirrored.
  virtual bool HoldsMatchedRoom() const { return false; }
  // The match state holds a room id at all: either half set.
  virtual bool HoldsRoomId() const { return false; }
};

// Installs the match view (null: no match ever runs). Not owned.
void SetVersusMatchView(const VersusMatchView* view);
// The installed match view, or one in which no match runs.
const VersusMatchView& CurrentMatchView();
bool IsVersusMatchRunning();
bool IsVersusRoomSkillBlocked();
// True when the room table has the row and its skills byte is 0; a missing
// row blocks nothing.
bool RoomForbidsSkills(int32_t roomId);

// The game object's current play mode.
int CurrentPlayMode();

// Implemented by the song selection: key-mode or PaPa song.
class SongSelectionView {
 public:
  virtual ~SongSelectionView() = default;
  virtual int GetGameKind() const = 0;
  virtual void SetGameKind(int kind) { (void)kind; }
  // The PaPa song table's row of the selected song and difficulty, or null.
  virtual const PapaSongRow* GetSelectedPaPaRow() const { return nullptr; }
  // The PaPa song table's row of any song and difficulty, or null.
  virtual const PapaSongRow* FindPaPaRow(int32_t songId, int32_t difficulty) const {
    (void)songId;
    (void)difficulty;
    return nullptr;
  }
  // Makes that PaPa song and difficulty (1 to 3) the selection, with the
  // game kind naming where it came from.
  virtual void SelectPaPaSong(int32_t songId, int32_t difficulty, int kind) {
    (void)songId;
    (void)difficulty;
    (void)kind;
  }
};
void SetSongSelectionView(SongSelectionView* view);
// The installed selection view, or null.
SongSelectionView* CurrentSelectionView();
// The selected PaPa song's row; null without a view or a row.
const PapaSongRow* SelectedPaPaSongRow();
// Marks the next play as one of that game kind (nothing without a view).
void SetCurrentGameKind(int kind);
// The selection's game kind; without a view, PaPa in the PaPa play modes
// and key mode otherwise.
int CurrentGameKind();

// Implemented by the role data: the player's current role.
class PlayRoleView {
 public:
  virtual ~PlayRoleView() = default;
  virtual bool HasCurrentRole() const = 0;
  // Value of the first property of that type of the current role when the
  // role is usable (no time limit, or one not yet run out); 0 otherwise.
  virtual int32_t GetCurrentRoleProperty(int32_t type) const = 0;
  // What the play screen shows of the current role; empty without one.
  virtual int32_t GetCurrentRoleId() const { return 0; }
  virtual std::wstring GetCurrentRoleName() const { return {}; }
  virtual int32_t GetCurrentRolePictureId() const { return 0; }  // 0: none
  // The role's note picture names (at most three); how many there are.
  virtual int GetNotePictureNames(std::string names[3]) const {
    (void)names;
    return 0;
  }
  // The current role is the one every player starts with (its notes are
  // the game's own).
  virtual bool IsDefaultRole() const { return false; }
  // Name and value text of the current role's property of that type; false
  // when the role has none.
  virtual bool GetPropertyTexts(int32_t type, std::wstring& name, std::wstring& value) const {
    (void)type; (void)name; (void)value;
    return false;
  }
  // Types of the current role's properties of a group (2: skills), in the
  // role's order; none without a role.
  virtual std::vector<int32_t> GetPropertyTypes(int32_t group) const {
    (void)group;
    return {};
  }
};
void SetPlayRoleView(const PlayRoleView* view);
bool HasCurrentRole();
int32_t GetCurrentRoleProperty(int32_t type);
// The installed role view, or one that has no role.
const PlayRoleView& CurrentRoleView();

// Implemented by the item manager: the items chosen for this play.
class PlayItemView {
 public:
  virtual ~PlayItemView() = default;
  // True when a chosen item of that id was left and is now used up.
  virtual bool UseItem(int32_t itemId) = 0;
  // A key-mode grade, possibly improved by protect items (which record
  // their saves and upgrades in the play statistics themselves).
  virtual int ApplyProtectItems(int grade, int lane) = 0;
  // A PaPa grade, possibly improved by upgrade items.
  virtual int ApplyUpgradeItems(int grade) = 0;
  // A timed item effect runs: misses cost no HP.
  virtual bool IsItemEffectRunning() const = 0;
  // What the play stage asks of the items around a song.
  virtual void ClearSelectedItems() {}
  // Every running frame once the start delay is over.
  virtual void ShowItemPanels() {}
  // The play-start request through the sender of the current play mode.
  virtual void SendPlayMessage() {}
  // The pre-play item page of the play screen: made (hidden, its pictures
  // loaded) at every play start, shown in the modes that take items,
  // hidden when the play stage is left.
  virtual void PrepareItemPage() {}
  virtual void ShowItemPage() {}
  virtual void HideItemPage() {}
  // The item page while it is open: the item list came again (419), an
  // item was bought (323, by its buy-list entry).
  virtual void RefreshItemPage() {}
  virtual void OnItemBought(int32_t goodsId) { (void)goodsId; }
  // The page's buy effect (the caller decides for which item).
  virtual void PlayItemPageBuyEffect() {}
  // The items the play-start answer granted, and how many were chosen for
  // the play.
  virtual void SetSelectedItems(const uint16_t* ids, int count) {
    (void)ids;
    (void)count;
  }
  virtual int GetSelectedCount() const { return 0; }
  // The ids chosen for the play, in the order chosen (as many as the
  // count); the play takes them into its intent when it starts.
  virtual std::vector<uint16_t> GetSelectedIds() const { return {}; }
  // What remains for the play of the three items of the HUD's item slots,
  // in slot-id order.
  virtual std::array<int32_t, 3> GetPlayItemCounts() const { return {}; }
};
void SetPlayItemView(PlayItemView* view);
// The installed item view, or one that has no items.
PlayItemView& CurrentItemView();
bool UsePlayItem(int32_t itemId);
int ApplyProtectItems(int grade, int lane);
int ApplyUpgradeItems(int grade);
bool IsItemEffectRunning();

// Implemented by the shop: energy and the noble privileges the play
// screens read.
class PlayShopView {
 public:
  virtual ~PlayShopView() = default;
  virtual int32_t GetEnergy() const { return 0; }
  virtual void SetEnergy(int32_t count) { (void)count; }
  // The balances: gold less what is spent and not yet confirmed, diamonds.
  virtual int32_t GetGold() const { return 0; }
  virtual int32_t GetDiamonds() const { return 0; }
  // The play took energy (its start spent one).
  virtual bool IsEnergySpent() const { return false; }
  // Plays cost energy (the server can switch the charge off).
  virtual bool IsEnergyCostOn() const { return false; }
  // The noble feature is on and one of the held nobles has level 2.
  virtual bool HasNobleLevelTwo() const { return false; }
  // The largest value of that privilege over the held nobles (0 when the
  // feature is off or nothing is held).
  virtual int32_t GetMaxPrivilegeValue(int32_t type) const {
    (void)type;
    return 0;
  }
};
void SetPlayShopView(PlayShopView* view);
// The installed shop view, or one without energy or nobles.
PlayShopView& CurrentShopView();

// The figures of a finished floor play as the server counted them.
struct FloorServerResult {
  int32_t maxCombo = 0;
  int32_t perfectCount = 0;
  int32_t lesserCount = 0;
  int32_t missCount = 0;
};

// Implemented by the floor screens.
class FloorPlayView {
 public:
  virtual ~FloorPlayView() = default;
  // Key of the current floor node's row in the floor-node table; false
  // when no node is chosen.
  virtual bool GetCurrentNodeId(int32_t& nodeId) const = 0;
  // The server's counts of the finished floor play (zeros before one).
  virtual FloorServerResult GetServerResult() const = 0;
  // What a floor play's start request carries: the floor value (0 unless
  // the floor flag is set) and the challenge id (0: none).
  virtual int32_t GetFloorValue() const { return 0; }
  virtual int32_t GetChallengeId() const { return 0; }
  // A restart from the pause popup starts the floor play afresh.
  virtual void ClearStartFlag() const {}
};
void SetFloorPlayView(const FloorPlayView* view);
// The installed floor view, or one without a floor.
const FloorPlayView& CurrentFloorView();

// Implemented by the guild data: the guild song's row, or null.
class GuildSongView {
 public:
  virtual ~GuildSongView() = default;
  virtual const GuildSongRow* GetGuildSongRow() const = 0;
};
void SetGuildSongView(const GuildSongView* view);

bool GetCurrentFloorNodeId(int32_t& nodeId);
FloorServerResult GetFloorServerResult();
const GuildSongRow* GetGuildSongRow();

// What the result and game-over stages reach of the screens and features
// above them: sharing, the level-up and rank-change stages, the rank
// list's way back, the player's own name, head and level.
class ResultLinks {
 public:
  virtual ~ResultLinks() = default;
  virtual bool CanShare(int32_t kind) const {
    (void)kind;
    return false;
  }
  virtual void ResetShareState(int32_t kind) const { (void)kind; }
  // Stage 58 is current when this is called.
  virtual void OpenShare(int32_t score, int32_t grade, bool newBest) const {
    (void)score;
    (void)grade;
    (void)newBest;
  }
  // Stage 29 is current; its continue button returns to `nextStage`.
  virtual void ShowLevelUp(int nextStage, const uint16_t values[5]) const {
    (void)nextStage;
    (void)values;
  }
  // Stage 28 is current; `body` is the kept 216 notice.
  virtual void ShowSongRankChange(const void* body, int fromStage) const {
    (void)body;
    (void)fromStage;
  }
  // The player's nickname (fitted to `width`) and head picture.
  virtual void ShowSelf(MYUI::Label* nameLabel, int32_t width, MYUI::Picture* headPicture) const {
    (void)nameLabel;
    (void)width;
    (void)headPicture;
  }
  virtual void BindLevel(MYUI::Control* label) const { (void)label; }
  // The current role's large picture; without roles, none.
  virtual void ShowRolePicture(MYUI::Picture* picture) const;
};
void SetResultLinks(const ResultLinks* links);
const ResultLinks& CurrentResultLinks();

}  // namespace GamePlay

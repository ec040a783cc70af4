// Doubles of the views the play rules read: a role with chosen properties,
// items with counts and a protect rule, a match, a floor and a guild song.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "core/event_manager.h"
#include "data/table_records.h"
#include "gameplay/play/play_context.h"

namespace lbtest {

class FakeRole : public GamePlay::PlayRoleView {
 public:
  bool has = false;
  std::map<int32_t, int32_t> properties;
  int32_t roleId = 0;
  std::vector<std::string> notePictures;
  bool HasCurrentRole() const override { return has; }
  int32_t GetCurrentRoleProperty(int32_t type) const override {
    auto it = properties.find(type);
    return it == properties.end() ? 0 : it->second;
  }
  int32_t GetCurrentRoleId() const override { return roleId; }
  int GetNotePictureNames(std::string names[3]) const override {
    int n = 0;
    for (const std::string& p : notePictures)
      if (n < 3) names[n++] = p;
    return n;
  }
};

// A role whose group-2 properties (skills) come in a chosen order.
class FakeRoleSkills : public FakeRole {
 public:
  std::vector<int32_t> skillTypes;
  std::vector<int32_t> GetPropertyTypes(int32_t group) const override {
    return group == 2 ? skillTypes : std::vector<int32_t>{};
  }
  std::wstring name;
  std::map<int32_t, std::pair<std::wstring, std::wstring>> texts;  // type -> name, value
  std::wstring GetCurrentRoleName() const override { return name; }
  bool GetPropertyTexts(int32_t type, std::wstring& n, std::wstring& v) const override {
    auto it = texts.find(type);
    if (it == texts.end()) return false;
    n = it->second.first;
    v = it->second.second;
    return true;
  }
};

class FakeItems : public GamePlay::PlayItemView {
 public:
  std::map<int32_t, int> counts;  // items left by id
  std::vector<int32_t> used;      // ids in the order they were used
  int protectFrom = -2, protectTo = -2;  // a protect item turns this grade into that
  int upgradeFrom = -2, upgradeTo = -2;
  bool effectRunning = false;
  bool UseItem(int32_t id) override {
    auto it = counts.find(id);
    if (it == counts.end() || it->second <= 0) return false;
    --it->second;
    used.push_back(id);
    return true;
  }
  int ApplyProtectItems(int grade, int) override { return grade == protectFrom ? protectTo : grade; }
  int ApplyUpgradeItems(int grade) override { return grade == upgradeFrom ? upgradeTo : grade; }
  bool IsItemEffectRunning() const override { return effectRunning; }
  void SetSelectedItems(const uint16_t* ids, int count) override { selected.assign(ids, ids + count); }
  int GetSelectedCount() const override { return selectedCount; }
  std::vector<uint16_t> GetSelectedIds() const override { return chosen; }
  std::array<int32_t, 3> GetPlayItemCounts() const override { return playCounts; }
  std::array<int32_t, 3> playCounts{};  // what the HUD's item slots count
  void SendPlayMessage() override { ++playMessages; }
  std::vector<uint16_t> selected;  // what the play-start answer granted
  std::vector<uint16_t> chosen;    // what the item page chose for the play
  int selectedCount = 0;
  int playMessages = 0;
};

// A match as the match state holds it: `running` is its room id (both
// words) held, from the opponent found to the match's end; `roomFlag` the
// entry's wait for an opponent, which ends once the room id is there.
// `roomId` is the room's key in the room table.
class FakeMatchState : public GamePlay::VersusMatchView {
 public:
  bool running = false;
  bool roomFlag = false;
  int32_t roomId = 0;
  bool IsMatchRunning() const override { return running; }
  bool IsRoomFlagSet() const override { return roomFlag && !running; }
  bool HoldsMatchedRoom() const override { return running; }
  bool HoldsRoomId() const override { return running; }
  int32_t GetRoomId() const override { return roomId; }
  int32_t GetMatchKind() const override { return kind; }
  void MarkSongEnded() const override { ++songsEnded; }
  void ClearRoomId() const override { ++roomsCleared; }
  int32_t kind = 0;
  mutable int songsEnded = 0;
  mutable int roomsCleared = 0;
};

class FakeFloor : public GamePlay::FloorPlayView {
 public:
  bool hasNode = false;
  int32_t nodeId = 0;
  GamePlay::FloorServerResult server;
  bool GetCurrentNodeId(int32_t& id) const override {
    id = nodeId;
    return hasNode;
  }
  GamePlay::FloorServerResult GetServerResult() const override { return server; }
  int32_t GetFloorValue() const override { return floorValue; }
  int32_t GetChallengeId() const override { return challengeId; }
  int32_t floorValue = 0;
  int32_t challengeId = 0;
};

class FakeGuild : public GamePlay::GuildSongView {
 public:
  const GamePlay::GuildSongRow* row = nullptr;
  const GamePlay::GuildSongRow* GetGuildSongRow() const override { return row; }
};

// Collects delivered event ids.
class EventRecorder : public EventManagerHandler {
 public:
  EventRecorder() { EventManager::GetInstance()->AddHandler(this); }
  ~EventRecorder() override { EventManager::GetInstance()->RemoveHandler(this); }
  void OnEvent(int id) override { ids.push_back(id); }
  // Delivers what is queued and hands the ids over.
  std::vector<int> Take() {
    EventManager::GetInstance()->Update();
    std::vector<int> out;
    out.swap(ids);
    return out;
  }
  std::vector<int> ids;
};

}  // namespace lbtest

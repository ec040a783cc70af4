// A role the server lists for the player and its properties (skills and
// bonuses). The server sends levels, prices and values; the catalogues add
// what it does not send: titles, pictures and note images (tables 24 and
// 28), names, icons and signs of the property types (table 25).
//
// Ownership: the role data holds its records through std::shared_ptr, and
// each record holds its properties the same way. A screen that shows a
// role keeps the shared pointer (or only the role id, looked up again); a
// record that leaves the list lives on with its last values until its last
// holder lets go, so a stale row never reads freed memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct RoleInfo;
struct RolePropertyEntry;

namespace GamePlay {

struct CharacterPropertyRow;

class RolePropertyInfo {
 public:
  RolePropertyInfo() = default;
  virtual ~RolePropertyInfo() = default;

  int32_t Type = 0;  // 0: the catalogue has no such type
  int32_t DisplayId = 0;
  int32_t SignKind = 0;  // 2 "+", 3 "-", 4 no sign
  std::string Name;
  std::string UpgradeDesc;
  int32_t Group = 0;  // 1 base property, 2 skill
  int32_t Value = 0;
  int32_t NextValue = 0;
  int32_t MaxValue = 0;

  void SetInfo(const RolePropertyEntry& entry);
  // The first catalogue row of this property type, or null.
  const CharacterPropertyRow* FindPropertyRow() const;
  // `value` with the unit of this type ("1.5", "20%", "2 times").
  std::string GetValueText(int32_t value) const;
  // The value text behind this type's sign; empty for an unknown sign.
  std::string GetSignedValueText(int32_t value) const;
};

class RoleDetailInfo {
 public:
  RoleDetailInfo() = default;
  virtual ~RoleDetailInfo() = default;

  int32_t RoleId = 0;
  int32_t BaseRoleId = 0;  // the catalogue role a time-limited role lends
  int32_t PictureId = 0;   // 0: none
  int32_t Level = 0;       // 0: not owned
  int32_t MaxLevel = 0;
  int32_t BuyCostType = 0;
  int32_t BuyPrice = 0;
  int32_t DiscountPercent = 100;
  int32_t DiscountedPrice = 0;
  int32_t UpgradeCostType = 0;
  int32_t UpgradeCost = 0;
  uint32_t TimeLimitMs = 0;  // what was left when the entry came
  uint32_t ReceivedAt = 0;   // GetTimeMs when the entry came
  bool IsNew = false;
  bool IsTimeLimited = false;
  bool Unopened = false;
  std::string Name;  // UTF-8, never ending inside a character
  std::string Title;
  std::string NoteDesc;
  std::string NoteImage1, NoteImage2, NoteImage3;
  std::vector<std::shared_ptr<RolePropertyInfo>> Properties;
  bool Filled = false;

  bool IsUnopened() const { return Unopened; }

  // Names, kinds, the maximum level and the catalogue's part are taken from
  // the first entry only; later entries change level, prices and values.
  void SetInfo(const RoleInfo& entry);
  // All properties for a group of 0 or below, else those of that group.
  std::vector<std::shared_ptr<RolePropertyInfo>> GetProperties(int32_t group) const;
  const RolePropertyInfo* FindProperty(int32_t type) const;
  // A property's value while the role is usable, else 0.
  int32_t GetPropertyValue(int32_t type) const;
  // False once a time-limited role's time has run out.
  bool IsUsable() const;
  uint32_t GetRemainingTime() const;
};

// The role name field: up to its end when unterminated, and never ending
// in a cut character.
std::string RoleNameOf(const char* field, size_t size);

}  // namespace GamePlay

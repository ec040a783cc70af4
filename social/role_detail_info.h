// A role the player holds and its properties (skills and bonuses), as the
// role list gives them. The property catalogue (table 25) holds what the
// server does not send: the icon and the sign of each property type.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace GamePlay {

struct CharacterPropertyRow;

class RolePropertyInfo {
 public:
  int32_t Type = 0;
  int32_t Group = 0;  // 2: skills
  std::string Name;
  int32_t Value = 0;

  // The first catalogue row of this property type, or null.
  const CharacterPropertyRow* FindPropertyRow() const;
};

class RoleDetailInfo {
 public:
  int32_t RoleId = 0;
  std::string Name;
  // Above 0 for a role the player owns.
  int32_t Level = 0;
  std::vector<RolePropertyInfo> Properties;
  // The role's large picture; 0: none.
  int32_t PictureId = 0;
  // A role not yet opened shows its "hd_unopen" picture.
  bool Unopened = false;
  bool IsUnopened() const { return Unopened; }

  // The role's properties of a group, in the role's order.
  void GetProperties(std::vector<const RolePropertyInfo*>& out, int32_t group) const;
  // The first property of a type, or null.
  const RolePropertyInfo* FindProperty(int32_t type) const;
};

}  // namespace GamePlay

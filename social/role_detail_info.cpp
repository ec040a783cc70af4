/*
 * Turns the role entries the server sends into the records the screens read.
 * RoleDetailInfo::SetInfo takes the identity and the catalogue's texts and pictures from the first
 * entry, then renews level, prices, time left and properties with each one; it reaches the
 * catalogue through RoleDataManager and TableHelper. Time is kept as what was left plus the tick
 * it arrived at, so running out needs no timer: IsUsable and GetRemainingTime work it out when
 * asked.
 */
#include "social/role_detail_info.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "data/game_config.h"
#include "data/table_helper.h"
#include "data/text_ids.h"
#include "net/protocol/shared_structs.h"
#include "net/received_value.h"
#include "platform/clock.h"
#include "social/role_data_manager.h"

namespace GamePlay {

namespace {

// Length of the UTF-8 sequence a lead byte starts; 0 for a continuation
// byte.
size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

}  // namespace

std::string RoleNameOf(const char* field, size_t size) {
  std::string name(field, strnlen(field, size));
  // A name the server cut at the field's end may stop inside a character:
  // that character goes, the rest stays as sent.
  size_t start = name.size();
  // Steps back over at most three continuation bytes, as many as a four-byte character can have,
  // so start ends just behind the byte that should be the lead.
  while (start > 0 && (static_cast<unsigned char>(name[start - 1]) & 0xC0) == 0x80 && name.size() - start < 3)
    --start;
  if (start > 0) {
    const size_t lead = start - 1;
    const size_t need = SequenceLength(static_cast<unsigned char>(name[lead]));
    // "ab" followed by E4 BD: the lead E4 at index 2 needs 3 bytes and has 2, so the name is cut
    // back to "ab". A whole last character, or a plain ASCII one, stays.
    if (need > 1 && name.size() - lead < need) name.resize(lead);
  }
  return name;
}

void RolePropertyInfo::SetInfo(const RolePropertyEntry& entry) {
  // Set before the lookup, which searches by Type. An unknown type is put back to 0 below, and
  // RoleDetailInfo::SetInfo drops such a property.
  Type = entry.propertyId;
  if (const CharacterPropertyRow* row = FindPropertyRow()) {
    SignKind = row->signKind;
    Name = row->t7.c_str();
    UpgradeDesc = row->t39.c_str();
    DisplayId = row->displayId;
  } else {
    Type = 0;
  }
  Group = entry.flag;
  Value = static_cast<int32_t>(entry.value1);
  NextValue = static_cast<int32_t>(entry.value2);
  MaxValue = static_cast<int32_t>(entry.value3);
}

const CharacterPropertyRow* RolePropertyInfo::FindPropertyRow() const {
  return TableHelper::GetInstance()->FindCharacterProperty(Type);
}

std::string RolePropertyInfo::GetValueText(int32_t value) const {
  constexpr int32_t kRatioType = 7, kTimesTypes[] = {8, 9, 10, 13, 17}, kSecondsType = 16;
  if (Type == kRatioType) {
    char text[32];
    // The value is in hundredths: 150 reads "1.5".
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(static_cast<float>(value) / 100.0f));
    return text;
  }
  const std::string text = std::to_string(value);
  // One reads "1 time", "1 second"; a table without the singular row keeps
  // the plural.
  auto withUnit = [&](int32_t plural, int32_t singular) {
    GameConfig* config = GameConfig::GetInstance();
    const std::string one = value == 1 ? config->GetTableText(singular) : std::string();
    return text + (one.empty() ? config->GetTableText(plural) : one);
  };
  for (const int32_t t : kTimesTypes)
    if (Type == t) return withUnit(TextId::kTimesUnit, TextId::kTimeUnit);
  if (Type == kSecondsType) return withUnit(TextId::kSeconds, TextId::kSecond);
  return text + "%";
}

std::string RolePropertyInfo::GetSignedValueText(int32_t value) const {
  switch (SignKind) {
    case 2:
      return "+" + GetValueText(value);
    case 3:
      return "-" + GetValueText(value);
    case 4:
      return GetValueText(value);
    default:
      return std::string();
  }
}

void RoleDetailInfo::SetInfo(const RoleInfo& entry) {
  constexpr uint8_t kKindNew = 1, kKindUnopened = 2;
  if (!Filled) {
    Filled = true;
    RoleId = entry.roleId;
    BaseRoleId = entry.baseRoleId;
    Name = RoleNameOf(entry.name, sizeof entry.name);
    MaxLevel = entry.value4;
    IsNew = entry.state == kKindNew;
    Unopened = entry.state == kKindUnopened;
    IsTimeLimited = BaseRoleId != 0;
    RoleDataManager* roles = RoleDataManager::GetInstance();
    const CharacterRow* row = nullptr;
    if (IsTimeLimited) {
      // A lent role has its title in its own row, but its picture and notes in the row of its base
      // role.
      if (const TimeLimitCharacterRow* lent = roles->FindTimeLimitRoleRow(RoleId)) {
        Title = lent->name.c_str();
        row = roles->FindCharacterRow(BaseRoleId);
        if (!row) PictureId = 0;
      }
    } else {
      row = roles->FindCharacterRow(RoleId);
      if (row) Title = row->title.c_str();
    }
    if (row) {
      PictureId = row->pictureId;
      NoteDesc = row->description.c_str();
      NoteImage1 = row->noteImage1.c_str();
      NoteImage2 = row->noteImage2.c_str();
      NoteImage3 = row->noteImage3.c_str();
    }
  }
  Level = entry.value3;
  UpgradeCostType = entry.value5;
  UpgradeCost = static_cast<int32_t>(entry.value6);
  BuyCostType = entry.value7;
  BuyPrice = static_cast<int32_t>(entry.value8);
  // The percentage still to pay, not the one taken off: a price of 200 at 80 gives 160.
  DiscountPercent = entry.percent;
  // In 64 bits and clamped: a list price near the int range must not wrap
  // to a negative price.
  const int64_t discounted = static_cast<int64_t>(BuyPrice) * DiscountPercent / 100;
  DiscountedPrice = static_cast<int32_t>(std::clamp<int64_t>(discounted, std::numeric_limits<int32_t>::min(),
                                                              std::numeric_limits<int32_t>::max()));
  if (IsTimeLimited) {
    // Counted in uint32 milliseconds: at most what those hold (some 49 days).
    constexpr uint32_t kMaxSeconds = std::numeric_limits<uint32_t>::max() / 1000u;
    TimeLimitMs = static_cast<uint32_t>(
        ReceivedSecondsAsMs("RoleDetailInfo::SetInfo", "timeLeft", entry.timeLeft, kMaxSeconds));
    // Must be renewed together with TimeLimitMs, since the time passed is counted from here.
    ReceivedAt = GetTimeMs();
  }
  // New objects at each entry: whoever holds an old shared pointer keeps the old values, while a
  // raw pointer from FindProperty may dangle after this.
  Properties.clear();
  // A count above the array's size is cut, so the loop stays within the entry.
  const size_t count = entry.propertyCount < std::size(entry.properties) ? entry.propertyCount : std::size(entry.properties);
  for (size_t i = 0; i < count; ++i) {
    auto property = std::make_shared<RolePropertyInfo>();
    property->SetInfo(entry.properties[i]);
    if (property->Type > 0) Properties.push_back(std::move(property));
  }
}

std::vector<std::shared_ptr<RolePropertyInfo>> RoleDetailInfo::GetProperties(int32_t group) const {
  std::vector<std::shared_ptr<RolePropertyInfo>> out;
  for (const auto& p : Properties)
    if (group <= 0 || p->Group == group) out.push_back(p);
  return out;
}

const RolePropertyInfo* RoleDetailInfo::FindProperty(int32_t type) const {
  for (const auto& p : Properties)
    if (p->Type == type) return p.get();
  return nullptr;
}

int32_t RoleDetailInfo::GetPropertyValue(int32_t type) const {
  const RolePropertyInfo* p = FindProperty(type);
  return p && IsUsable() ? p->Value : 0;
}

bool RoleDetailInfo::IsUsable() const {
  // A limit of 0 counts as no limit here, though GetRemainingTime also gives 0 for it; ask this
  // method whether the role has run out.
  if (!IsTimeLimited || TimeLimitMs == 0) return true;
  return GetTimeMs() - ReceivedAt < TimeLimitMs;
}

uint32_t RoleDetailInfo::GetRemainingTime() const {
  if (!IsTimeLimited) return 0;
  // Unsigned arithmetic keeps this right when the tick counter wraps: from 0xFFFFFF00 to 0x100 is
  // 0x200, 512 ms.
  const uint32_t passed = GetTimeMs() - ReceivedAt;
  return TimeLimitMs <= passed ? 0 : TimeLimitMs - passed;
}

}  // namespace GamePlay

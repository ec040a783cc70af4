// Text numbers of the daily rewards (the daily stars, the star mall's
// exchange, quests, the login reward, the noble tips), beside the shared
// ones of data/text_ids.h, whose names they extend.
#pragma once

#include <cstdint>

#include "data/text_ids.h"

namespace TextId {

// The daily-task popup: title, star-mall button, a row's captions and its
// button by state (go, claim, done), the day's stars caption; the star
// mall's exchange done and a task reward taken.
inline constexpr int32_t kStarDailyTitle = 1725;
inline constexpr int32_t kStarDailyMall = 1726;
inline constexpr int32_t kStarDailyReward = 1727;
inline constexpr int32_t kStarDailyHonor = 1728;
inline constexpr int32_t kStarDailyGo = 1729;
inline constexpr int32_t kStarDailyClaim = 564;
inline constexpr int32_t kStarDailyDone = 104;
inline constexpr int32_t kStarDailyToday = 1730;
inline constexpr int32_t kStarMallExchanged = 1731;
inline constexpr int32_t kStarTaskRewarded = 549;
// Quests: the two kinds (ids from 10000 up, below), the
// prize buttons, the noble lines (1630 holds one integer).
inline constexpr int32_t kQuestSpecial = 771;
inline constexpr int32_t kQuestDaily = 772;
inline constexpr int32_t kQuestClaim = 773;
inline constexpr int32_t kQuestClaimed = 774;
inline constexpr int32_t kQuestNobleNotice = 1629;
inline constexpr int32_t kQuestNobleAdvert = 1630;
inline constexpr int32_t kNobleAdvertFirst = 1685;
inline constexpr int32_t kNobleAdvertSecond = 1686;
// The login reward: day names 92 to 98, the member line, the info line,
// the accept caption, the title, the noble caption.
inline constexpr int32_t kLoginRewardDay1 = 92;
inline constexpr int32_t kLoginRewardMember = 99;
inline constexpr int32_t kLoginRewardInfo = 100;
inline constexpr int32_t kLoginRewardAccept = 101;
inline constexpr int32_t kLoginRewardTitle = 102;
inline constexpr int32_t kLoginRewardNoble = 1604;
// Noble tips: the expiry tip's lines and button, the opened tip's.
inline constexpr int32_t kNobleExpireHead = 1655;
inline constexpr int32_t kNobleExpireTail = 1679;
inline constexpr int32_t kNobleExpireRenew = 1714;
inline constexpr int32_t kNobleOpenLine = 1678;
inline constexpr int32_t kNobleOpenSee = 1715;

}  // namespace TextId

// What several versus screens share: the noble panel of the room list and
// the match screen, the prize raised by the current role's bonus, the
// system parameters they read, and the role pictures that may have to be
// downloaded first.
#pragma once

#include <cstdint>
#include <string>

namespace MYUI {
class Label;
class Panel;
class Picture;
}  // namespace MYUI

namespace GamePlay {
class DownResultHandler;
}  // namespace GamePlay

namespace PvpKit {

inline constexpr int32_t kGuildRoom = 10;
inline constexpr int32_t kParamNobleOff = 191;
inline constexpr int32_t kNobleScorePrivilege = 9;
inline constexpr int32_t kGold = 1, kDiamonds = 7;
// What a drawn match gave back, as the server's result (437: the own
// play's value9 and value11) and list (441: value6 and value7) say it, a
// reward type and a count: gold, diamonds, or the room's entry ticket. 0:
// not said; the room's cost in its cost kind stands for it.
inline constexpr uint32_t kBackGold = 1, kBackTicket = 5, kBackDiamonds = 7;

// The system parameter's value; false when the table has no such row.
bool FindParam(int32_t id, int32_t& value);
// The nobles' feature is switched off (parameter 191 present and not 0).
bool NobleFeatureOff();
// A room's prize raised by the current role's score bonus (in percent).
int32_t RaisePrize(int32_t prize);

// The noble panel: the held nobles' score bonus, or the offer of the
// second noble level with its rate; neither while the feature is off.
struct NoblePanel {
  MYUI::Panel* noble = nullptr;
  MYUI::Panel* notNoble = nullptr;
  MYUI::Picture* mark = nullptr;
  MYUI::Label* scoreDesc = nullptr;
  MYUI::Label* scoreRate = nullptr;
  MYUI::Label* offer1 = nullptr;
  MYUI::Label* offer2 = nullptr;
  MYUI::Label* offerRate = nullptr;
};
void ShowNoblePanel(const NoblePanel& panel);

// A role picture ("<picture id><kind>.png" under the caches' icon/role/)
// into `picture`: shown at once when the file is there, else hidden and
// downloaded for `listener`. A name that is not one safe path component
// hides the picture and logs.
void ShowRoleFile(int32_t pictureId, const char* kind, MYUI::Picture* picture, GamePlay::DownResultHandler* listener);
// The same for a file that just arrived: shown when it decodes.
bool ShowArrivedRoleFile(const std::string& fileName, MYUI::Picture* picture);

}  // namespace PvpKit

// The floor ranks' list row ("FloorRankRow") and the own-rank corner, as
// the floor's and the friends' floor's rank screens show them alike.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace MYUI {
class Control;
class Label;
class ListBoxAdv;
class ListBoxAdvItem;
class MultiPicture;
class Picture;
}  // namespace MYUI

namespace ScreenKit {

inline constexpr int32_t kFloorRankNameWidth = 200;

// A row's player: the name fitted to kFloorRankNameWidth, the head picture
// (queued; the caller asks for the pending heads once the page is in), the
// score under the `scoreCaption` text, the place `index + 1` in the
// row's four digit pictures, and no "send" button. The row's background
// "bgImg4" is the caller's: whether a row answers a touch differs.
void FillFloorRankRow(MYUI::ListBoxAdvItem* row, const std::string& openId, const std::string& nickname,
                      long long score, int32_t scoreCaption, int32_t index);

struct OwnFloorRank {
  MYUI::Label* notRanked = nullptr;
  MYUI::Label* before = nullptr;  // the words around the digits
  MYUI::Label* after = nullptr;
  MYUI::MultiPicture* digits[4] = {};
};
// Opening a floor rank screen: the corner's words set and hidden, with its
// digits, until the own rank comes; the list dragged with inertia; the
// player's own name and head.
void OpenFloorRankCorner(const OwnFloorRank& own, MYUI::ListBoxAdv* list, MYUI::Label* selfName,
                         MYUI::Picture* selfHead);
// Rank 0 says "not ranked"; a negative rank shows nothing; else the digits
// between their words. `frame` (the corner's pictures, head and name, the
// jump button) shows in every case.
void ShowOwnFloorRank(const OwnFloorRank& own, std::initializer_list<MYUI::Control*> frame, int32_t rank);

}  // namespace ScreenKit

// A friends' rank row that carries the energy presents (the main page's
// ranks, the short floor's total ranks): the row registered under the
// player's open id, then either the own row's background and its receive
// switch, or another's background, its present button (naming the friend)
// and, once presented today, the mark that says so.
#pragma once

#include <string>

namespace MYUI {
class ListBoxAdvItem;
}

namespace ScreenKit {

void ShowEnergyRowButtons(MYUI::ListBoxAdvItem* row, const std::string& openId, bool own, bool presented);

}  // namespace ScreenKit

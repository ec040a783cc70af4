/*
 * Decides from a list's scroll position when the next page of rows is due.
 */
#include "screens/kit/paged_list.h"

#include "ui/list_box.h"

namespace ScreenKit {

bool ScrolledNearEnd(MYUI::ListBoxAdv* list, const MYUI::UIEventArgs* args, int32_t rowHeight, int32_t rowsAround) {
  if (list == nullptr || args == nullptr || args->Sender != list) return false;
  list->ShowVisibleItems(rowHeight, rowsAround, 0);
  return list->ScrollY >= list->MaxScrollY - kNextPageMargin;
}

bool PulledPastEnd(MYUI::ListBoxAdv* list, const MYUI::UIEventArgs* args, int32_t& pullOffset) {
  if (args == nullptr || list == nullptr || args->Sender != list || !list->Visible) return false;
  if (args->Value < 1) return false;
  if (list->ScrollY <= list->MaxScrollY) {
    pullOffset = -1;
    return false;
  }
  // With MaxScrollY 500, a first pull to 530 asks and is remembered; 540 is then ignored, while
  // 520 asks again and becomes the new mark.
  if (pullOffset != -1 && list->ScrollY >= pullOffset) return false;
  pullOffset = list->ScrollY;
  return true;
}

}  // namespace ScreenKit

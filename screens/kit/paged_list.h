// Lists whose rows come from the server a page at a time. Two ways of
// asking for the next page: a rank list asks whenever a scroll brings its
// view near the end, and a list with a pull asks once for each pull past
// its end.
#pragma once

#include <cstdint>

namespace MYUI {
class ListBoxAdv;
struct UIEventArgs;
}  // namespace MYUI

namespace ScreenKit {

// How close to the end a view must come before the next page is asked.
inline constexpr int32_t kNextPageMargin = 100;

// For a scroll event of `list`: shows the rows around the view (rows of
// `rowHeight`, `rowsAround` of them) and tells whether the view is within
// kNextPageMargin of the end. False for an event of another control.
bool ScrolledNearEnd(MYUI::ListBoxAdv* list, const MYUI::UIEventArgs* args, int32_t rowHeight, int32_t rowsAround);

// For a scroll event of the shown `list`: true when it is a new pull past
// the end (the first, or one that reaches less far than the last one
// asked), which the caller answers with one page. `pullOffset` remembers
// the pull that asked and is cleared (-1) once the view is back in range.
bool PulledPastEnd(MYUI::ListBoxAdv* list, const MYUI::UIEventArgs* args, int32_t& pullOffset);

}  // namespace ScreenKit

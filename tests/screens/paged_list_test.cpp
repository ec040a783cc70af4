// A list with a pull asks for one page per pull past its end: a deeper or
// equal pull while the last one is still out asks nothing more, a
// shallower new pull asks again, and coming back within range forgets the
// pull. Events of another control, of a hidden list, or without a drag
// ask nothing and forget nothing.
#include <gtest/gtest.h>

#include "screens/kit/paged_list.h"
#include "ui/list_box.h"

namespace {

TEST(PagedList, OnePagePerPullPastTheEnd) {
  MYUI::ListBoxAdv list;
  list.MaxScrollY = 500;
  MYUI::UIEventArgs drag;
  drag.Sender = &list;
  drag.Value = 1;
  int32_t pull = -1;
  const struct {
    int32_t scrollY;
    bool asks;
    int32_t pullAfter;
  } steps[] = {
      {400, false, -1},  // within range
      {530, true, 530},  // the first pull past the end
      {560, false, 530}, // the same pull, deeper
      {530, false, 530}, // back to where it asked
      {520, true, 520},  // a new, shallower pull
      {500, false, -1},  // at the end is within range: forgotten
      {540, true, 540},
  };
  for (const auto& s : steps) {
    list.ScrollY = s.scrollY;
    EXPECT_EQ(ScreenKit::PulledPastEnd(&list, &drag, pull), s.asks) << s.scrollY;
    EXPECT_EQ(pull, s.pullAfter) << s.scrollY;
  }

  // What asks nothing and leaves the remembered pull alone.
  list.ScrollY = 510;
  MYUI::ListBox other;
  MYUI::UIEventArgs otherSender = drag;
  otherSender.Sender = &other;
  MYUI::UIEventArgs noDrag = drag;
  noDrag.Value = 0;
  const MYUI::UIEventArgs* asksNothing[] = {nullptr, &otherSender, &noDrag};
  for (const MYUI::UIEventArgs* args : asksNothing) {
    EXPECT_FALSE(ScreenKit::PulledPastEnd(&list, args, pull));
    EXPECT_EQ(pull, 540);
  }
  list.Visible = false;
  EXPECT_FALSE(ScreenKit::PulledPastEnd(&list, &drag, pull));
  EXPECT_EQ(pull, 540);
  EXPECT_FALSE(ScreenKit::PulledPastEnd(nullptr, &drag, pull));
}

}  // namespace

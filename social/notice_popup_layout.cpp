/*
 * Ties the controls of a notice popup's layout to named members and passes the paging ones on to a
 * NoticePager. Loading runs the popup base first, then the binding table; BindPager copies the
 * resulting pointers.
 */
#include "social/notice_popup_layout.h"

#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace {

const MYUI::ControlBinding<NoticePopupLayout> kBindings[] = {
    LB_BIND_CONTROL(NoticePopupLayout, ListBoxAdv1),   LB_BIND_CONTROL(NoticePopupLayout, MultiPicture1),
    LB_BIND_CONTROL(NoticePopupLayout, MultiPicture2), LB_BIND_CONTROL(NoticePopupLayout, MultiPicture3),
    LB_BIND_CONTROL(NoticePopupLayout, MultiPicture4), LB_BIND_CONTROL(NoticePopupLayout, MultiPicture5),
    LB_BIND_CONTROL(NoticePopupLayout, Button1),       LB_BIND_CONTROL(NoticePopupLayout, Button4),
    LB_BIND_CONTROL(NoticePopupLayout, Button2),       LB_BIND_CONTROL(NoticePopupLayout, Button3),
    LB_BIND_CONTROL(NoticePopupLayout, btnClose),      LB_BIND_CONTROL(NoticePopupLayout, picMask),
    LB_BIND_CONTROL(NoticePopupLayout, lblTitle),      LB_BIND_CONTROL(NoticePopupLayout, pnlLogoutPalaver),
};

}  // namespace

void NoticePopupLayout::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls<NoticePopupLayout>(*this, Bindings());
}

std::span<const MYUI::ControlBinding<NoticePopupLayout>> NoticePopupLayout::Bindings() { return kBindings; }

// Call it after OnLoaded: the pointers are copied as they stand, so an earlier call hands over
// nulls. The local array must hold kDots entries, in page order from left to right, as the pager
// indexes them by page.
void NoticePopupLayout::BindPager(GamePlay::NoticePager& pager) {
  pager.list = ListBoxAdv1;
  MYUI::MultiPicture* const dots[] = {MultiPicture1, MultiPicture2, MultiPicture3, MultiPicture4, MultiPicture5};
  for (int k = 0; k < GamePlay::NoticePager::kDots; ++k) pager.dots[k] = dots[k];
  pager.previous[0] = Button1;
  pager.previous[1] = Button4;
  pager.next[0] = Button2;
  pager.next[1] = Button3;
}

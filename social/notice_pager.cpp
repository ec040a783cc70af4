/*
 * Turns a horizontal list into pages and keeps the dots and arrows in step with it. An opening
 * empties the list, adds pages and arranges the controls for their number. Two paths then change
 * the page: an arrow scrolls at once through GoToPage, while a drag only sets flags on touch up
 * and is finished by Tick, which ends in OnPageChanged. Both work from pageCount, which the owner
 * sets, and from the page index read back from the list's scroll position.
 */
#include "screens/kit/direct_child.h"
#include "social/notice_pager.h"

#include <vector>

#include "core/native_alert.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "engine/sprite_container_mgr.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/utf8.h"
#include "screens/kit/screen_kit.h"
#include "ui/button.h"
#include "ui/image_ref.h"
#include "ui/label.h"
#include "ui/list_box.h"

namespace GamePlay {

using ScreenKit::SetShown;

namespace {

constexpr int kLineSpacing = 15;

// The position is written directly, so the control must be told it moved; an unchanged x sends no
// notice.
void MoveX(MYUI::Control* c, int32_t x) {
  if (c == nullptr || c->Position.x == x) return;
  c->Position.x = x;
  MYUI::UIEventArgs a;
  a.Sender = c;
  c->NotifyMoved(&a);
}

}  // namespace

// Leaves noticeCount and pageCount as they are, since the owner sets them. The scroll goes back to
// 0 once the old pages are gone.
void NoticePager::ResetList() {
  pageBeforeSlide = 0;
  sliding = false;
  if (list == nullptr) return;
  SetShown(list, true);
  list->Vertical = false;
  list->MultiCol = false;
  list->SetDragScrollY(false);
  list->SetDragScrollX(false);
  RemovePages();
  list->SetScrollX(0);
}

void NoticePager::RemovePages() {
  if (list == nullptr) return;
  // A copy of the children, so that removing a page cannot disturb the loop. Children that are not
  // list items stay.
  const std::vector<MYUI::Control*> items = list->Children;
  for (MYUI::Control* item : items)
    if (MYUI::ControlAs<MYUI::ListBoxAdvItem>(item)) list->RemoveChild(item, 1);
  list->Invalidate();
  list->InvalidateLayout();
}

MYUI::ListBoxAdvItem* NoticePager::AddPage() { return list ? list->AddItem() : nullptr; }

void NoticePager::ShowPageDots(int n) {
  for (int k = 0; k < kDots; ++k) {
    if (k < n) SetShown(dots[k], true);
    else if (n <= kDots - 1) SetShown(dots[k], false);
  }
}

// State 1 marks the current page and 0 the others. With more pages than dots, say 6, no dot
// changes.
void NoticePager::SetPageDot(int page) {
  if (page >= kDots || pageCount < 1 || pageCount > kDots) return;
  for (int k = 0; k < pageCount; ++k)
    if (dots[k]) dots[k]->SetState(k == page ? 1 : 0);
}

void NoticePager::LayoutPageDots(int n) {
  // Dots start n / 2 steps left of the centre: 3 pages give x 460, 480 and 500.
  for (int k = 0; k < n && k < kDots; ++k) MoveX(dots[k], kDotsCentreX - kDotStep * (n / 2) + kDotStep * k);
  for (int k = n; k < noticeCount && k < kDots; ++k) SetShown(dots[k], false);
}

void NoticePager::ShowPrevious(bool shown) {
  for (MYUI::Button* b : previous) SetShown(b, shown);
}

void NoticePager::ShowNext(bool shown) {
  for (MYUI::Button* b : next) SetShown(b, shown);
}

void NoticePager::ArrangeFor(int pages) {
  // No page (a popup opened on an empty list) shows no way to page either.
  if (pages <= 1) {
    ShowPrevious(false);
    ShowNext(false);
    ShowPageDots(0);
  } else {
    LayoutPageDots(pages);
    ShowPrevious(false);
    ShowNext(true);
  }
}

// Whole widths scrolled, rounded down: at width 800 a scroll of 1700 is page 2. A missing list or
// one with no width counts as page 0.
int NoticePager::PageIndex() const {
  const int w = list ? list->CurrentSize.width : 0;
  return w > 0 ? list->ScrollX / w : 0;
}

void NoticePager::GoToPage(int page) {
  if (list) list->SetScrollX(page * list->CurrentSize.width);
  SetPageDot(page);
}

bool NoticePager::OnTouchUp(MYUI::Control* sender) {
  if (sender == nullptr) return false;
  if (sender == previous[0] || sender == previous[1]) {
    int page = PageIndex();
    pageBeforeSlide = page;
    // At page 0 the index stays put, so a further press scrolls to the same page. From page 2 both
    // page and pageBeforeSlide become 1.
    if (page > 0) pageBeforeSlide = --page;
    GoToPage(page);
    if (page == 0) ShowPrevious(false);
    if (pageCount > 1) ShowNext(true);
    return true;
  }
  if (sender == next[0] || sender == next[1]) {
    int page = PageIndex();
    pageBeforeSlide = page;
    if (page + 1 < pageCount) pageBeforeSlide = ++page;
    GoToPage(page);
    if (page == pageCount - 1) ShowNext(false);
    ShowPrevious(true);
    return true;
  }
  // A swipe ends here: Tick takes over the settling. The result is still false, so the caller can
  // handle the touch itself.
  if (dragged) {
    dragged = false;
    sliding = true;
  }
  return false;
}

void NoticePager::OnScrollY() {
  if (list) list->ShowVisibleItems(kItemHeight, kItemsInView, 0);
}

void NoticePager::Tick(float elapsedMs) {
  if (!sliding || list == nullptr) return;
  // pageBeforeSlide is still the page the swipe began on. Until the list answers 1 the slide goes
  // on, and only then is the new page read from the scroll.
  if (list->UpdatePageSlide(elapsedMs, list->MaxScrollX, pageBeforeSlide) != 1) return;
  sliding = false;
  pageBeforeSlide = PageIndex();
  OnPageChanged(pageBeforeSlide);
}

void NoticePager::OnPageChanged(int page) {
  if (pageCount == 1) {
    ShowPrevious(false);
    ShowNext(false);
    return;
  }
  // Both directions are opened first and the ends closed after: of 3 pages, page 0 keeps next,
  // page 1 both, page 2 previous.
  ShowPrevious(true);
  ShowNext(true);
  SetPageDot(page);
  if (page == pageCount - 1) ShowNext(false);
  if (page == 0) {
    ShowPrevious(false);
    if (pageCount >= 2) ShowNext(true);
  }
}

MYUI::Control* NoticePager::Child(MYUI::Control* page, const char* name) {
  return ScreenKit::DirectChild(page, name);
}

void NoticePager::SetPageText(MYUI::Control* page, const std::string& text, bool takesPresses) {
  auto* label = MYUI::ControlAs<MYUI::Label>(Child(page, "Label1"));
  if (label == nullptr) return;
  // Hidden and shown again so the label lays the new text out afresh.
  SetShown(label, false);
  SetShown(label, true);
  label->LineSpacing = kLineSpacing;
  label->SetText(Utf8ToWString(text));
  label->AcceptInput = takesPresses;
}

void NoticePager::SetPageTitle(MYUI::Control* page, const std::string& title) {
  MYUI::Control* c = Child(page, "LabelTitle");
  SetShown(c, false);
  if (title.empty()) return;
  SetShown(c, true);
  if (auto* label = MYUI::ControlAs<MYUI::Label>(c)) label->SetText(Utf8ToWString(title));
}

// Null also comes back when the page has no "Button2", so a caller must check the result even if
// the notice has a link.
MYUI::Control* NoticePager::ShowPageLink(MYUI::Control* page, bool hasLink) {
  MYUI::Control* link = Child(page, "Button2");
  if (!hasLink) {
    SetShown(link, false);
    return nullptr;
  }
  if (link == nullptr) return nullptr;
  SetShown(link, true);
  if (auto* label = MYUI::ControlAs<MYUI::Label>(link))
    label->SetText(GamePlay::GameConfig::GetInstance()->GetTableTextW(TextId::kNoticeLink));
  return link;
}

bool NoticePager::SetNoticePicture(MYUI::Picture* picture, const std::string& name) {
  if (picture == nullptr) return false;
  const std::string path = GetCachesResPath() + "/" + name;
  if (!lb::IsRegularFile(path)) return false;
  // The image is decoded before the picture is touched, so a failure leaves the old one showing.
  const MYUI::ImageRef image = MYUI::ImageRef::FromPicture(path);
  LB_FAIL_IF(image.IsEmpty(), false, "NoticePager::SetNoticePicture...%s does not decode: the page shows no picture",
             name.c_str());
  picture->BackImageA = image;
  picture->Invalidate();
  SetShown(picture, true);
  return true;
}

void NoticePager::ForgetPicture(const std::string& name) {
  // The path must be built exactly as in SetNoticePicture, because the container and the texture
  // are looked up by it.
  const std::string path = GetCachesResPath() + "/" + name;
  SpriteContainerMgr* sprites = SpriteContainerMgr::GetInstance();
  if (SpriteContainer* old = sprites->GetContainer(path, 0, path, {}, 0)) sprites->DestroyContainer(old);
  SpriteTextureCache::GetInstance()->ReleaseTexture(path);
}

bool NoticePager::IsWebAddress(const std::string& address) {
  return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

}  // namespace GamePlay

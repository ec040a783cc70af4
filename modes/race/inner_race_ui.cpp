/*
 * Shows the race notices as pages of a sideways list, one row per notice, with arrows and dots to
 * tell the place. ShowNotices resets the paging, has BuildNoticeList fill the rows, then stores
 * the notices as seen. The rows are written back into the manager's notices, so that finished
 * downloads and clicks find their way to the right one. The next arrows and released drags set
 * `snapPending`, and Update runs the slide until it ends and then brings arrows and dots in line
 * with the page reached.
 */
#include "modes/race/inner_race_ui.h"

#include <vector>

#include "app/game.h"
#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "engine/sprite_container_mgr.h"
#include "modes/race/inner_race_manager.h"
#include "net/message_manager.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/utf8.h"
#include "screens/kit/direct_child.h"
#include "ui/button.h"
#include "ui/image_ref.h"
#include "ui/label.h"
#include "ui/list_box.h"

using GamePlay::InnerRaceManager;
using ScreenKit::SetShown;

namespace {

const MYUI::ControlBinding<InnerRace> kBindings[] = {
    LB_BIND_CONTROL(InnerRace, Button1),       LB_BIND_CONTROL(InnerRace, Button4),
    LB_BIND_CONTROL(InnerRace, Button2),       LB_BIND_CONTROL(InnerRace, Button3),
    LB_BIND_CONTROL(InnerRace, ListBoxAdv1),   LB_BIND_CONTROL(InnerRace, MultiPicture1),
    LB_BIND_CONTROL(InnerRace, MultiPicture2), LB_BIND_CONTROL(InnerRace, MultiPicture3),
    LB_BIND_CONTROL(InnerRace, MultiPicture4), LB_BIND_CONTROL(InnerRace, MultiPicture5),
    LB_BIND_CONTROL(InnerRace, pnlLogoutPalaver), LB_BIND_CONTROL(InnerRace, btnClose),
    LB_BIND_CONTROL(InnerRace, lblTitle),      LB_BIND_CONTROL(InnerRace, picMask),
};

// Vertical scrolling is off; the list's own item size for the rare call.
constexpr int32_t kItemHeight = 105;
constexpr int32_t kItemsInView = 5;

void MoveX(MYUI::Control* c, int32_t x) {
  // An unchanged position sends no event. Otherwise the field is written directly, so the move has
  // to be announced by hand below.
  if (c == nullptr || c->Position.x == x) return;
  c->Position.x = x;
  MYUI::UIEventArgs a;
  a.Sender = c;
  c->NotifyMoved(&a);
}

}  // namespace

void InnerRace::OnLoaded() {
  MYUI::PopupWindow::OnLoaded();
  MYUI::BindControls(*this, Bindings());
}

std::span<const MYUI::ControlBinding<InnerRace>> InnerRace::Bindings() { return kBindings; }

MYUI::Window* InnerRace::Create() { return ScreenKit::CreateScreen<InnerRaceImpl>("InnerRace"); }

InnerRaceImpl* InnerRaceImpl::Create() {
  // The sprite roots are set first, so they are in place while the window is constructed.
  ScreenKit::SetUiSpriteRoots();
  return new InnerRaceImpl();
}

MYUI::MultiPicture* InnerRaceImpl::Dot(int k) const {
  MYUI::MultiPicture* const dots[kDots] = {MultiPicture1, MultiPicture2, MultiPicture3, MultiPicture4, MultiPicture5};
  // Null outside the range, so callers test the pointer rather than the index.
  return k >= 0 && k < kDots ? dots[k] : nullptr;
}

// A page is as wide as the list itself; without a list the width is 0.
int InnerRaceImpl::PageWidth() const { return ListBoxAdv1 ? ListBoxAdv1->CurrentSize.width : 0; }

int InnerRaceImpl::PageShown() const {
  const int w = PageWidth();
  // Whole pages only: at a width of 600, a scroll of 750 is page 1. The width test also keeps the
  // division from meeting 0 before layout.
  return w > 0 && ListBoxAdv1 ? ListBoxAdv1->ScrollX / w : 0;
}

void InnerRaceImpl::ShowNotices() {
  currentPage = 0;
  // A slide left over from the last showing would otherwise move the new list.
  snapPending = false;
  if (ListBoxAdv1) {
    SetShown(ListBoxAdv1, true);
    ListBoxAdv1->Vertical = false;
    ListBoxAdv1->MultiCol = false;
    ListBoxAdv1->SetDragScrollY(false);
    ListBoxAdv1->SetDragScrollX(false);
    // Walked over a copy, because RemoveChild changes Children during the loop. Only list rows are
    // removed; other children stay.
    const std::vector<MYUI::Control*> items = ListBoxAdv1->Children;
    for (MYUI::Control* item : items)
      if (MYUI::ControlAs<MYUI::ListBoxAdvItem>(item)) ListBoxAdv1->RemoveChild(item, 1);
    ListBoxAdv1->Invalidate();
    ListBoxAdv1->InvalidateLayout();
    ListBoxAdv1->SetScrollX(0);
  }
  noticeCount = 0;
  BuildNoticeList();
  // Stored after the build, and without touching `newNotice`: the ids seen and the pictures still
  // to fetch are kept apart.
  InnerRaceManager::GetInstance()->StoreSeenNotices();
  GamePlay::GameConfig::GetInstance()->SaveInnerRace();
}

void InnerRaceImpl::BuildNoticeList() {
  if (!Visible) SetVisible(true);
  // Made on the game's first frame, before the screens it opens over.
  BringToFront();
  InnerRaceManager* manager = InnerRaceManager::GetInstance();
  const int n = static_cast<int>(manager->notices.size());
  noticeCount = n;
  ShowDots(n);
  if (ListBoxAdv1) {
    // Removed here as well, so that a build by itself does not add its rows behind the old ones.
    const std::vector<MYUI::Control*> items = ListBoxAdv1->Children;
    for (MYUI::Control* item : items)
      if (MYUI::ControlAs<MYUI::ListBoxAdvItem>(item)) ListBoxAdv1->RemoveChild(item, 1);
    ListBoxAdv1->Invalidate();
  }
  // The rows are gone from the list, so the notices must let go of them before new ones are made.
  manager->ClearNoticeRows();
  if (lblTitle) lblTitle->SetText(GamePlay::GameConfig::GetInstance()->GetTableTextW(TextId::kRaceNoticesTitle));
  // Zeroed before the loop below counts the requests of this build.
  manager->pendingDownloads = 0;
  if (manager->newNotice) {
    // The files are about to be fetched again under the same names: the
    // pictures made from the old ones must not be found for the new ones.
    for (int p = 1; p <= n; ++p) {
      // The same path that SetNoticePicture loads from; another spelling would miss the old
      // picture.
      const std::string path = GetCachesResPath() + "/" + InnerRaceManager::PictureName(p);
      SpriteContainerMgr* sprites = SpriteContainerMgr::GetInstance();
      if (SpriteContainer* old = sprites->GetContainer(path, 0, path, {}, 0)) sprites->DestroyContainer(old);
      SpriteTextureCache::GetInstance()->ReleaseTexture(path);
    }
  }
  for (int i = 0; i < n && ListBoxAdv1; ++i) {
    GamePlay::InnerRaceInfo& notice = manager->notices[static_cast<size_t>(i)];
    MYUI::ListBoxAdvItem* row = ListBoxAdv1->AddItem();
    // Notices after a failed row keep a null row pointer.
    if (row == nullptr) break;
    // Noted before a download is requested, since OnFinish places the picture through this
    // pointer.
    notice.row = row;
    const std::string file = InnerRaceManager::PictureName(i + 1);
    if (notice.kind == InnerRaceManager::kTextNotice) {
      SetNoticeText(row, notice.content);
      SetNoticeTitle(row, notice.title);
      if (MYUI::Control* enter = ScreenKit::DirectChild(row, "Button2")) {
        SetShown(enter, true);
        if (auto* label = MYUI::ControlAs<MYUI::Label>(enter))
          label->SetText(GamePlay::GameConfig::GetInstance()->GetTableTextW(TextId::kRaceNoticeEnter));
        // A picture notice has no second button to match, as its Button2 is hidden below.
        notice.secondButton = enter;
      }
      SetShown(ScreenKit::DirectChild(row, "Picture2"), true);
    } else {
      if (!manager->newNotice) {
        SetNoticePicture(ScreenKit::DirectChild<MYUI::Picture>(row, "Picture1"), file);
      } else {
        const std::string url = InnerRaceManager::PictureUrl(notice.content);
        if (!url.empty()) {
          // Only requests that go out are counted: a rejected address would otherwise keep the
          // finished count from ever reaching the pending one. Counting first also covers a
          // callback that comes at once.
          ++manager->pendingDownloads;
          GamePlay::DownloadManager::GetInstance()->AddRequest(url, file, "res", manager, 1, 2, 0, 0);
        }
      }
      // These parts belong to text notices and would lie over the picture.
      for (const char* name : {"Picture2", "Label1", "Button2", "LabelTitle"}) SetShown(ScreenKit::DirectChild(row, name), false);
    }
    row->UserValue = notice.id;
    notice.firstButton = ScreenKit::DirectChild(row, "Button1");
  }
  dragged = false;
  // A single page needs neither arrows nor dots, so the dots shown above are hidden again.
  if (n == 1) {
    ShowPrevious(false);
    ShowNext(false);
    ShowDots(0);
  } else {
    PlaceDots(n);
    ShowPrevious(false);
    ShowNext(true);
  }
  // Set before SetCurrentDot, which does nothing while the page count is 0.
  pageCount = n;
  SetCurrentDot(0);
}

void InnerRaceImpl::ShowPrevious(bool shown) {
  SetShown(Button1, shown);
  SetShown(Button4, shown);
}

void InnerRaceImpl::ShowNext(bool shown) {
  SetShown(Button2, shown);
  SetShown(Button3, shown);
}

void InnerRaceImpl::ShowDots(int n) {
  // ShowDots(3) shows dots 0 to 2 and hides 3 and 4; ShowDots(0) hides the whole row.
  for (int k = 0; k < kDots; ++k) {
    if (k < n) SetShown(Dot(k), true);
    else if (n <= kDots - 1) SetShown(Dot(k), false);
  }
}

void InnerRaceImpl::PlaceDots(int n) {
  // The halving is in whole numbers: 3 dots stand one step left of the centre, on it and one step
  // right, while 4 start two steps left and end one step right.
  for (int k = 0; k < n && k < kDots; ++k) MoveX(Dot(k), kDotsCentreX - kDotStep * (n / 2) + kDotStep * k);
  for (int k = n; k < noticeCount && k < kDots; ++k) SetShown(Dot(k), false);
}

void InnerRaceImpl::SetCurrentDot(int page) {
  // A page without a dot, or a count the dots cannot show, leaves the dots as they are.
  if (page >= kDots || pageCount < 1 || pageCount > kDots) return;
  for (int k = 0; k < pageCount; ++k)
    if (MYUI::MultiPicture* dot = Dot(k)) dot->SetState(k == page ? 1 : 0);
}

void InnerRaceImpl::RefreshPager(int page) {
  if (pageCount == 1) {
    ShowPrevious(false);
    ShowNext(false);
    return;
  }
  // Both arrows are shown first and then taken away at the ends: of 3 pages, page 0 loses the
  // previous arrow and page 2 the next one.
  ShowPrevious(true);
  ShowNext(true);
  SetCurrentDot(page);
  if (pageCount == page + 1) ShowNext(false);
  if (page == 0) {
    ShowPrevious(false);
    if (pageCount >= 2) ShowNext(true);
  }
}

void InnerRaceImpl::GoToPage(int page) {
  currentPage = page;
  // The list jumps at once: page 2 at a width of 600 scrolls to 1200. The arrows are left to the
  // caller.
  if (ListBoxAdv1) ListBoxAdv1->SetScrollX(page * PageWidth());
  SetCurrentDot(page);
}

void InnerRaceImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr) return;
  if (s == btnClose || s == picMask) {
    // The window is hidden, not destroyed, so the manager hands out the same one at the next
    // opening.
    SetVisible(false);
    ReleaseSpriteSets();
    return;
  }
  if (s == Button1 || s == Button4) {
    // Read from the scroll position, because a drag may have moved the list since `currentPage`
    // was set.
    const int page = PageShown();
    currentPage = page;
    if (page <= 0) return;
    GoToPage(page - 1);
    // The arrow goes on arrival at the first page; from page 2 of 3 it stays, as page 1 still has
    // one before it.
    if (page - 1 == 0) ShowPrevious(false);
    if (pageCount > 1) ShowNext(true);
    return;
  }
  if (s == Button2 || s == Button3) {
    // Set before the last-page test, so Update also settles the list when there is no further
    // page.
    snapPending = true;
    const int page = PageShown();
    currentPage = page;
    if (page >= noticeCount - 1) return;
    GoToPage(page + 1);
    if (page + 1 == pageCount - 1) ShowNext(false);
    ShowPrevious(true);
    return;
  }
  // A lift elsewhere matters only after a sideways scroll: the slide starts once the finger has
  // let go, not during the drag.
  if (dragged) {
    dragged = false;
    snapPending = true;
  }
}

void InnerRaceImpl::OnClick(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  GamePlay::InnerRaceInfo* notice = InnerRaceManager::GetInstance()->FindNoticeByButton(s);
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  // Controls that belong to no notice, such as the arrows, end here.
  if (notice == nullptr || game == nullptr) return;
  // Every race request carries the division: it is the notice's before
  // the request goes.
  game->raceId = notice->id;
  GamePlay::MessageManager::GetInstance()->SendEnterRace(notice->id);
}

// Only leaves a mark; OnTouchUp turns it into a slide.
void InnerRaceImpl::OnScrollX(MYUI::UIEventArgs*) { dragged = true; }

void InnerRaceImpl::OnScrollY(MYUI::UIEventArgs*) {
  if (ListBoxAdv1) ListBoxAdv1->ShowVisibleItems(kItemHeight, kItemsInView, 0);
}

void InnerRaceImpl::Update(int frameMs) {
  if (!snapPending || ListBoxAdv1 == nullptr) return;
  // A result of 0 keeps the snap pending, and the next frame carries the slide on.
  if (ListBoxAdv1->UpdatePageSlide(static_cast<float>(frameMs), ListBoxAdv1->MaxScrollX, currentPage) == 0) return;
  snapPending = false;
  // Taken from where the list came to rest, which need not be the page the slide started from.
  currentPage = PageShown();
  RefreshPager(currentPage);
}

void InnerRaceImpl::SetNoticeText(MYUI::Control* row, const std::string& text) {
  auto* label = ScreenKit::DirectChild<MYUI::Label>(row, "Label1");
  if (label == nullptr) return;
  SetShown(label, true);
  label->LineSpacing = 15;
  label->SetText(Utf8ToWString(text));
}

void InnerRaceImpl::SetNoticeTitle(MYUI::Control* row, const std::string& title) {
  MYUI::Control* c = ScreenKit::DirectChild(row, "LabelTitle");
  // Hidden first, so an empty title leaves no template text in the row.
  SetShown(c, false);
  if (title.empty()) return;
  SetShown(c, true);
  if (auto* label = MYUI::ControlAs<MYUI::Label>(c)) label->SetText(Utf8ToWString(title));
}

void InnerRaceImpl::SetRowTextVisible(MYUI::Control* row, bool visible) { SetShown(ScreenKit::DirectChild(row, "Label1"), visible); }

void InnerRaceImpl::SetNoticePicture(MYUI::Picture* picture, const std::string& fileName) {
  if (picture == nullptr) return;
  InnerRaceManager* manager = InnerRaceManager::GetInstance();
  const std::string path = GetCachesResPath() + "/" + fileName;
  if (!lb::IsRegularFile(path)) {
    // No saved file: the raised flag lets a later build download the picture.
    manager->newNotice = true;
    return;
  }
  const MYUI::ImageRef image = MYUI::ImageRef::FromPicture(path);
  if (image.IsEmpty()) {
    LB_LOG("InnerRaceImpl::SetNoticePicture...%s does not decode: the template picture stays", fileName.c_str());
    manager->newNotice = true;
    return;
  }
  // The image is in place before the control is shown, so the template picture does not appear
  // first.
  picture->BackImageA = image;
  picture->Invalidate();
  SetShown(picture, true);
}

void InnerRaceImpl::SetRowPicture(MYUI::Control* row, const std::string& fileName) {
  // Reached when a download finishes; a row without a Picture1 is passed over.
  if (auto* picture = ScreenKit::DirectChild<MYUI::Picture>(row, "Picture1")) SetNoticePicture(picture, fileName);
}

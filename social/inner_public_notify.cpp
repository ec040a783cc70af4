#include "social/inner_public_notify.h"

#include "app/action_router.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "platform/log.h"
#include "screens/kit/screen_kit.h"
#include "screens/main_page/main_page.h"
#include "screens/main_page/main_page_stage.h"
#include "screens/popup_queue.h"
#include "social/inner_public_notify_manager.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"

using GamePlay::InnerNotice;
using GamePlay::InnerPublicNotifyManager;
using GamePlay::NoticePager;
using ScreenKit::SetShown;

namespace {

// A web address shorter than this is no address.
constexpr size_t kShortestAddress = 4;

void HideMainPageMarker() {
  if (GamePlay::MainPageStage* stage = GamePlay::MainPageStage::GetInstance())
    if (MainPageUIImpl* page = stage->GetWindow()) page->SetNoticeNewVisible(false);
}

}  // namespace

MYUI::Window* InnerPublicNotify::Create() {
  return ScreenKit::CreateScreen<InnerPublicNotifyImpl>("InnerPublicNotify");
}

InnerPublicNotifyImpl* InnerPublicNotifyImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new InnerPublicNotifyImpl();
}

void InnerPublicNotifyImpl::OnLoaded() {
  InnerPublicNotify::OnLoaded();
  BindPager(pager_);
}

void InnerPublicNotifyImpl::ShowNotices() {
  pager_.ResetList();
  pager_.noticeCount = 0;
  Populate();
  InnerPublicNotifyManager* manager = InnerPublicNotifyManager::GetInstance();
  manager->newFlag = false;
  manager->RecordSeenNotices();
  GamePlay::GameConfig::GetInstance()->SaveInnerNotify();
}

void InnerPublicNotifyImpl::Populate() {
  InnerPublicNotifyManager* manager = InnerPublicNotifyManager::GetInstance();
  if (!Visible) SetVisible(true);
  // Made after the main page: it must lie over it.
  BringToFront();
  const int n = static_cast<int>(manager->notices.size());
  pager_.noticeCount = n;
  pager_.ShowPageDots(n);
  pager_.SetPageDot(0);
  pager_.RemovePages();
  manager->ClearPageRefs();
  if (lblTitle) lblTitle->SetText(GamePlay::GameConfig::GetInstance()->GetTableTextW(TextId::kNoticesTitle));
  manager->picturesRequested = 0;
  // Taken once: a picture found missing on this layout is fetched at the
  // next opening, not by the pages after it.
  const bool download = manager->downloadFlag;
  for (int i = 0; i < n; ++i) {
    InnerNotice& notice = manager->notices[static_cast<size_t>(i)];
    MYUI::ListBoxAdvItem* page = pager_.AddPage();
    if (page == nullptr) break;
    notice.page = page;
    LayoutPage(page, notice, i + 1, download);
  }
  pager_.dragged = false;
  pager_.ArrangeFor(n);
  pager_.pageCount = n;
  pager_.SetPageDot(0);
}

void InnerPublicNotifyImpl::LayoutPage(MYUI::Control* page, InnerNotice& notice, int position, bool download) {
  InnerPublicNotifyManager* manager = InnerPublicNotifyManager::GetInstance();
  if (notice.contentKind == InnerPublicNotifyManager::kTextNotice) {
    // The text keeps taking presses, so a press on it is no jump.
    NoticePager::SetPageText(page, notice.content, true);
    manager->popupPending = false;
    NoticePager::SetPageTitle(page, notice.title);
    if (MYUI::Control* link = NoticePager::ShowPageLink(page, !notice.link.empty())) notice.itemButton2 = link;
    SetShown(NoticePager::Child(page, "Picture2"), true);
  } else {
    auto* picture = MYUI::ControlAs<MYUI::Picture>(NoticePager::Child(page, "Picture1"));
    const std::string name = InnerPublicNotifyManager::PictureName(position);
    if (!download) {
      SetNoticePicture(picture, name);
    } else if (const std::string url = InnerPublicNotifyManager::PictureUrl(notice.content); !url.empty()) {
      // Fetched again under the same name: what was made of the old file
      // must not be found for the new one.
      NoticePager::ForgetPicture(name);
      ++manager->picturesRequested;
      GamePlay::DownloadManager::GetInstance()->AddRequest(url, name, "res", manager, 1, 2, 0, 0);
    }
    for (const char* child : {"Picture2", "Label1", "Button2", "LabelTitle"})
      SetShown(NoticePager::Child(page, child), false);
  }
  notice.itemButton1 = NoticePager::Child(page, "Button1");
}

void InnerPublicNotifyImpl::SetNoticePicture(MYUI::Picture* picture, const std::string& name) {
  if (picture == nullptr) return;
  // A missing or unusable file is fetched again at the next opening.
  if (!NoticePager::SetNoticePicture(picture, name)) InnerPublicNotifyManager::GetInstance()->downloadFlag = true;
}

void InnerPublicNotifyImpl::SetItemPicture(MYUI::Control* page, const std::string& name) {
  if (page == nullptr) return;
  SetNoticePicture(MYUI::ControlAs<MYUI::Picture>(NoticePager::Child(page, "Picture1")), name);
}

void InnerPublicNotifyImpl::Close() {
  if (!Visible) return;
  SetVisible(false);
  ReleaseSpriteSets();
}

void InnerPublicNotifyImpl::Dismiss() {
  SetVisible(false);
  ReleaseSpriteSets();
  HideMainPageMarker();
  PopupQueue::GetInstance()->PopFront(InnerPublicNotifyManager::GetInstance());
}

void InnerPublicNotifyImpl::Tick(float elapsedMs) { pager_.Tick(elapsedMs); }

void InnerPublicNotifyImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr) return;
  if (s == btnClose || s == picMask) {
    ScreenKit::PlayButtonSound();
    Dismiss();
    return;
  }
  if (pager_.OnTouchUp(s)) ScreenKit::PlayButtonSound();
}

void InnerPublicNotifyImpl::OnClick(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  InnerNotice* notice = InnerPublicNotifyManager::GetInstance()->FindNoticeByButton(s);
  if (notice == nullptr) return;
  GamePlay::ActionRouter* router = GamePlay::ActionRouter::GetInstance();
  if (notice->jumpAction == InnerPublicNotifyManager::kOpenLink) {
    if (notice->link.size() < kShortestAddress) return;
    ScreenKit::PlayButtonSound();
    router->DoAction(notice->jumpAction, notice->link);
    return;
  }
  ScreenKit::PlayButtonSound();
  // Copied first: the jump may rebuild the notices.
  const int action = notice->jumpAction;
  // The queue goes on on this way out too, or the popups behind this one
  // (the login reward among them) would wait for the rest of the session.
  Dismiss();
  router->DoAction(action);
}

void InnerPublicNotifyImpl::OnScrollX(MYUI::UIEventArgs*) { pager_.OnScrollX(); }

void InnerPublicNotifyImpl::OnScrollY(MYUI::UIEventArgs*) { pager_.OnScrollY(); }

/*
 * Shows the due notices as pages of one popup. The first showing requests the picture notices'
 * files and waits until each has arrived or failed before building the pages; later showings build
 * them at once. The notice list belongs to the manager, and each notice keeps pointers to its
 * page's buttons so that a click can be traced back to it. Closing the popup, or having nothing to
 * show, tells the manager that the notices are done.
 */
#include "social/public_notify.h"

#include <cstdio>

#include "app/game.h"
#include "app/shell_bridge.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "net/message_manager.h"
#include "platform/log.h"
#include "screens/kit/screen_kit.h"
#include "social/public_notify_manager.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/list_box.h"

using GamePlay::NoticePager;
using GamePlay::PublicNotice;
using GamePlay::PublicNotifyManager;
using ScreenKit::SetShown;

namespace {

// Links shorter than this are no address.
constexpr size_t kShortestLink = 3;

bool OnLoginOrLogo() {
  GamePlay::Game* game = GamePlay::Game::GetInstance();
  const int stage = game ? game->GetCurrentStageId() : -1;
  return stage == GamePlay::StageId::kLogin || stage == GamePlay::StageId::kStartUpLogo;
}

}  // namespace

MYUI::Window* PublicNotify::Create() { return ScreenKit::CreateScreen<PublicNotifyImpl>("PublicNotify"); }

PublicNotifyImpl* PublicNotifyImpl::Create() {
  ScreenKit::SetUiSpriteRoots();
  return new PublicNotifyImpl();
}

void PublicNotifyImpl::OnLoaded() {
  PublicNotify::OnLoaded();
  BindPager(pager_);
}

// Positions count from 1 in the due list. The download request, the arrival check and the page
// layout each rebuild the name from the position, so they must number alike.
std::string PublicNotifyImpl::PictureName(int position) {
  char name[32];
  std::snprintf(name, sizeof name, "publicnotify%d.png", position);
  return name;
}

void PublicNotifyImpl::ShowNotices() {
  PublicNotifyManager* manager = PublicNotifyManager::GetInstance();
  std::vector<PublicNotice>& due = manager->DueNotices();
  pager_.ResetList();
  picturesRequested_ = picturesFinished_ = 0;
  waiting_ = false;
  pager_.noticeCount = static_cast<int>(due.size());
  if (lblTitle) lblTitle->SetText(GamePlay::GameConfig::GetInstance()->GetTableTextW(TextId::kNoticesTitle));
  pager_.ShowPageDots(0);
  pager_.SetPageDot(0);
  SetVisible(false);
  pager_.ShowPrevious(false);
  pager_.ShowNext(false);
  // Later showings skip the downloads and keep race invitations, which the first may leave out.
  if (!firstShowing_) {
    SetVisible(true);
    pager_.ShowPageDots(pager_.noticeCount);
    pager_.SetPageDot(0);
    Populate(false);
    return;
  }
  for (size_t u = 0; u < due.size(); ++u) {
    const PublicNotice& notice = due[u];
    if (notice.contentKind != PublicNotice::kDownloadedPicture) continue;
    if (!NoticePager::IsWebAddress(notice.content)) {
      LB_LOG("PublicNotifyImpl::ShowNotices...notice %d names no http or https picture address: not downloaded",
             notice.id);
      // The notice is not counted as requested, so the wait below is not held up by a file that
      // will never come. It still keeps its number in the list.
      continue;
    }
    GamePlay::DownloadManager::GetInstance()->AddRequest(notice.content, PictureName(static_cast<int>(u) + 1), "res",
                                                         manager, 1, 2, 0, 0);
    ++picturesRequested_;
  }
  if (picturesRequested_ > 0) ShowLoading(false);
  firstShowing_ = false;
  if (picturesRequested_ > 0) {
    waiting_ = true;
    return;
  }
  if (due.empty()) PublicNotifyManager::SetNoticesDone();
  else Populate();
}

void PublicNotifyImpl::OnPictureDownloaded(const std::string& name) { PictureArrived(name); }

void PublicNotifyImpl::OnPictureFailed(const std::string& name) { PictureArrived(name); }

// A failure counts like a success, so one broken picture cannot keep the popup back. With three
// notices and two requested pictures, the second result of either kind ends the wait.
void PublicNotifyImpl::PictureArrived(const std::string& name) {
  if (!waiting_) return;
  for (int k = 1; k <= pager_.noticeCount; ++k)
    if (name == PictureName(k)) ++picturesFinished_;
  if (picturesFinished_ < picturesRequested_) return;
  waiting_ = false;
  HideLoading();
  Populate();
}

void PublicNotifyImpl::Populate(bool leaveOutRaces) {
  PublicNotifyManager* manager = PublicNotifyManager::GetInstance();
  std::vector<PublicNotice>& due = manager->DueNotices();
  picturesFinished_ = 0;
  if (!Visible) SetVisible(true);
  // Made after the login screen: it must lie over it.
  BringToFront();
  pager_.noticeCount = static_cast<int>(due.size());
  pager_.ShowPageDots(pager_.noticeCount);
  pager_.SetPageDot(0);
  pager_.RemovePages();
  // The old pages have just been removed, so the button pointers into them must be cleared before
  // a click is looked up by them.
  for (PublicNotice& notice : due) notice.itemButton1 = notice.itemButton2 = nullptr;
  int pages = 0;
  const bool hideRaces = leaveOutRaces && OnLoginOrLogo();
  for (size_t i = 0; i < due.size(); ++i) {
    PublicNotice& notice = due[i];
    if (hideRaces && notice.IsRaceInvitation()) continue;
    MYUI::ListBoxAdvItem* page = pager_.AddPage();
    if (page == nullptr) break;
    ++pages;
    // The position comes from the due list, not from the pages made. If the second notice is a
    // hidden race, the third becomes the second page but still uses publicnotify3.png.
    LayoutPage(page, notice, static_cast<int>(i) + 1);
    manager->MarkNoticeShown(notice);
  }
  pager_.dragged = false;
  // Reached, for example, when only race invitations are due on the login screen. The popup hides
  // itself and reports done, as no close button will be pressed.
  if (pages == 0) {
    SetVisible(false);
    PublicNotifyManager::SetNoticesDone();
  } else {
    pager_.ArrangeFor(pages);
  }
  pager_.pageCount = pages;
  pager_.SetPageDot(0);
}

void PublicNotifyImpl::LayoutPage(MYUI::Control* page, PublicNotice& notice, int position) {
  if (notice.contentKind == PublicNotice::kTextNotice) {
    NoticePager::SetPageText(page, notice.content, false);
    NoticePager::SetPageTitle(page, notice.title);
    if (MYUI::Control* link = NoticePager::ShowPageLink(page, !notice.link.empty())) notice.itemButton2 = link;
    SetShown(NoticePager::Child(page, "Picture2"), true);
  } else {
    NoticePager::SetNoticePicture(MYUI::ControlAs<MYUI::Picture>(NoticePager::Child(page, "Picture1")),
                                  PictureName(position));
    for (const char* name : {"Picture2", "Label1", "Button2", "LabelTitle"})
      SetShown(NoticePager::Child(page, name), false);
  }
  // Set for both kinds of notice, since OnClick finds the notice through its buttons.
  notice.itemButton1 = NoticePager::Child(page, "Button1");
}

void PublicNotifyImpl::Tick(float elapsedMs) { pager_.Tick(elapsedMs); }

void PublicNotifyImpl::OnTouchUp(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  if (s == nullptr) return;
  if (s == btnClose || s == picMask) {
    ScreenKit::PlayButtonSound();
    SetVisible(false);
    PublicNotifyManager::SetNoticesDone();
    return;
  }
  if (pager_.OnTouchUp(s)) ScreenKit::PlayButtonSound();
}

void PublicNotifyImpl::OnClick(MYUI::UIEventArgs* args) {
  MYUI::Control* s = args ? args->Sender : nullptr;
  PublicNotifyManager* manager = PublicNotifyManager::GetInstance();
  PublicNotice* notice = manager->FindNoticeByButton(s);
  if (notice == nullptr) return;
  if (notice->IsRaceInvitation()) {
    ScreenKit::PlayButtonSound();
    // The race id is stored in the game before the request to enter is sent.
    if (GamePlay::Game* game = GamePlay::Game::GetInstance()) game->raceId = notice->value;
    GamePlay::MessageManager::GetInstance()->SendEnterRace(notice->value);
    return;
  }
  // A link that is too short does nothing, and the notice is not marked as read either.
  if (notice->link.size() < kShortestLink) return;
  ScreenKit::PlayButtonSound();
  // Handed to the web view as its argument, scheme and all.
  OpenSdkUrl(notice->link.c_str());
  manager->MarkNoticeRead(*notice);
}

void PublicNotifyImpl::OnScrollX(MYUI::UIEventArgs*) { pager_.OnScrollX(); }

void PublicNotifyImpl::OnScrollY(MYUI::UIEventArgs*) { pager_.OnScrollY(); }

/*
 * Turns the notice table into a sorted list, queues the popup for it and follows the download of
 * its pictures. The tables-loaded event runs LoadNotices, the popup queue later calls ShowPopup,
 * and the popup lays out one page per notice and stores the page and button pointers back in the
 * list. Those pointers lead a finished picture to its page and a pressed button to its notice.
 * downloadFlag tells the popup whether to fetch pictures or use the stored files.
 */
#include "social/inner_public_notify_manager.h"

#include <algorithm>
#include <cstdio>

#include "data/game_config.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "social/inner_public_notify.h"
#include "social/notice_pager.h"
#include "ui/control.h"

namespace GamePlay {

InnerPublicNotifyManager* InnerPublicNotifyManager::GetInstance() {
  static InnerPublicNotifyManager* instance = new InnerPublicNotifyManager();
  return instance;
}

// The window, pages and buttons are held as plain pointers, so each is set to null when its
// control is destroyed; Update or a finished download would otherwise use a dead one. The listener
// may keep `this`, since the instance is never deleted.
InnerPublicNotifyManager::InnerPublicNotifyManager() {
  // A test that starts a fresh UI tree takes the popup and its pages away.
  MYUI::AddControlDestroyedListener([this](MYUI::Control* c) {
    if (window_ == c) window_ = nullptr;
    for (InnerNotice& notice : notices) {
      if (notice.page == c) notice.page = nullptr;
      if (notice.itemButton1 == c) notice.itemButton1 = nullptr;
      if (notice.itemButton2 == c) notice.itemButton2 = nullptr;
    }
  });
}

int InnerPublicNotifyManager::Init() {
  EventManager::GetInstance()->AddHandler(this);
  downloadFlag = false;
  newFlag = false;
  popupPending = false;
  picturesRequested = 0;
  return 1;
}

void InnerPublicNotifyManager::OnEvent(int eventId) {
  if (eventId == GameEvent::kTablesLoaded) LoadNotices();
}

void InnerPublicNotifyManager::LoadNotices() {
  notices.clear();
  const TableReader* tables = TableReader::GetInstance();
  const int32_t rows = tables ? tables->Count<InnerPublicNotifyRow>() : 0;
  for (int32_t i = 0; i < rows; ++i) {
    const InnerPublicNotifyRow* row = tables->Row<InnerPublicNotifyRow>(i);
    if (row == nullptr || row->id == 0 || row->f920 == kWithdrawn) continue;
    InnerNotice notice;
    notice.id = row->id;
    notice.order = row->f4;
    notice.jumpAction = row->f8;
    notice.contentKind = row->f12;
    notice.title = row->t16.str();
    notice.content = row->t316.str();
    notice.link = row->t616.str();
    // A page's link may name a path of the game's page host, so the table
    // works whatever server serves the pages.
    if (notice.jumpAction == kOpenLink) notice.link = LinkAddress(notice.link);
    notice.popupFlag = row->f916;
    if (notice.popupFlag != 0) popupPending = true;
    // Before the first of a greater order: equal orders keep table order.
    auto at = std::upper_bound(notices.begin(), notices.end(), notice.order,
                               [](int32_t order, const InnerNotice& n) { return order < n.order; });
    // The search needs a sorted list, and inserting at its result keeps it sorted. With orders 1,
    // 3, 3 a new 3 goes to the end, and a new 2 goes before the first 3.
    notices.insert(at, std::move(notice));
  }
  // Cut only after sorting, so the notices left out are those with the highest orders.
  if (notices.size() > kMaxNotices) {
    std::string left;
    for (size_t k = kMaxNotices; k < notices.size(); ++k) left += (left.empty() ? "" : ", ") + std::to_string(notices[k].id);
    LB_LOG("InnerPublicNotifyManager::LoadNotices...%zu notices listed; the popup shows the first %zu, not %s",
           notices.size(), kMaxNotices, left.c_str());
    notices.resize(kMaxNotices);
  }
  if (popupPending) PopupQueue::GetInstance()->Add(this);
  // Runs after the cut, so a notice left out cannot count as new. One unseen id is enough to have
  // the pictures fetched at the next opening; an empty list gives false.
  const bool anyNew =
      std::any_of(notices.begin(), notices.end(), [this](const InnerNotice& n) { return IsNewNotice(n.id); });
  newFlag = anyNew;
  downloadFlag = anyNew;
}

InnerPublicNotifyImpl* InnerPublicNotifyManager::GetNotifyWindow() {
  if (window_ == nullptr) {
    // The cast relies on Create making an InnerPublicNotifyImpl. The popup is handed out with its
    // sprite sets released, so ShowNotices loads them before filling the pages.
    window_ = static_cast<InnerPublicNotifyImpl*>(InnerPublicNotify::Create());
    if (window_) window_->ReleaseSpriteSets();
  }
  return window_;
}

void InnerPublicNotifyManager::Update(float elapsedMs) {
  // Made on its first opening, not here: made on the first frame, its
  // release would take the shared sprite sets from the screens drawn next.
  if (window_) window_->Tick(elapsedMs);
}

void InnerPublicNotifyManager::ShowNotices() {
  InnerPublicNotifyImpl* popup = GetNotifyWindow();
  if (popup == nullptr) return;
  popup->LoadSpriteSets();
  popup->ShowNotices();
}

void InnerPublicNotifyManager::ShowPopup() { ShowNotices(); }

void InnerPublicNotifyManager::Close() {
  if (window_) window_->Close();
}

std::string InnerPublicNotifyManager::PictureName(int position) {
  // Positions count from 1, so the first notice gives innerpublicnotify1.png. Even the longest int
  // needs only 33 of the 40 bytes, the closing zero included.
  char name[40];
  std::snprintf(name, sizeof name, "innerpublicnotify%d.png", position);
  return name;
}

std::string InnerPublicNotifyManager::LinkAddress(const std::string& link) {
  if (link.empty() || NoticePager::IsWebAddress(link)) return link;
  // A page's path ("pages/x.html"): whole components, no way up, a file
  // name with its kind; anything else is left for the router to judge.
  const size_t name = link.find_last_of('/') + 1;
  // The dot must lie in the last component. In "pages/x.html" the name starts at 6 and the dot is
  // at 7; "pages.d/x" has none from 8 on and is returned unchanged. Without a slash, npos + 1
  // wraps to 0 and the whole link is searched.
  const bool page = link.size() < 300 && link.find(':') == std::string::npos &&
                    link.find('.', name) != std::string::npos && lb::IsSafeRelativePath(link);
  if (!page) return link;
  const std::string address = GameConfig::WebAddress(GameConfig::GetInstance()->GetWebPageHost(), "/" + link);
  if (address.empty()) LB_LOG("InnerPublicNotifyManager::LinkAddress...no page host (WebPageHost) for %s", link.c_str());
  return address.empty() ? link : address;
}

std::string InnerPublicNotifyManager::PictureUrl(const std::string& content) {
  if (NoticePager::IsWebAddress(content)) return content;
  // A path below the game's resource address, so the table works whatever
  // server serves it: whole components, no way up, no scheme.
  const bool ok = !content.empty() && content.size() < 300 && content.find(':') == std::string::npos &&
                  lb::IsSafeRelativePath(content);
  if (!ok) {
    LB_LOG("InnerPublicNotifyManager::PictureUrl...\"%s\" is no picture address: not downloaded", content.c_str());
    // The popup takes an empty address as a sign to request nothing for this page.
    return {};
  }
  // The two parts are joined as they stand, with no slash put between them.
  return GameConfig::GetInstance()->GetSongResUrl() + content;
}

void InnerPublicNotifyManager::OnFinish(const std::string& name) {
  for (size_t i = 0; i < notices.size(); ++i) {
    if (PictureName(static_cast<int>(i) + 1) != name) continue;
    ++picturesFinished;
    if (window_) window_->SetItemPicture(notices[i].page, name);
  }
  // Counting from 0 with 3 requested, the first two pictures leave the flag alone and the third
  // clears it, so that the next opening uses the stored files.
  if (picturesFinished >= picturesRequested) {
    downloadFlag = false;
    picturesFinished = picturesRequested = 0;
  }
}

void InnerPublicNotifyManager::OnError(const std::string& name) {
  LB_LOG("InnerPublicNotifyManager::OnError...%s could not be downloaded: its page stays without it", name.c_str());
  picturesFinished = picturesRequested = 0;
  downloadFlag = true;
}

void InnerPublicNotifyManager::OnFileError(const std::string& name) { OnError(name); }

InnerNotice* InnerPublicNotifyManager::FindNoticeByButton(const MYUI::Control* control) {
  // Buttons a page lacks are stored as null, so a null control would match the wrong notice. The
  // pointer returned leads into the list and is good only until that is rebuilt.
  if (control == nullptr) return nullptr;
  for (InnerNotice& notice : notices)
    if (notice.itemButton1 == control || notice.itemButton2 == control) return &notice;
  return nullptr;
}

bool InnerPublicNotifyManager::IsNewNotice(int32_t id) const {
  const std::vector<int32_t>& seen = GameConfig::GetInstance()->innerNotifyList;
  return std::find(seen.begin(), seen.end(), id) == seen.end();
}

void InnerPublicNotifyManager::RecordSeenNotices() {
  std::vector<int32_t>& seen = GameConfig::GetInstance()->innerNotifyList;
  // The old ids are replaced, not added to: a notice that leaves the table is forgotten and counts
  // as new if it returns. The popup saves the configuration afterwards.
  seen.clear();
  for (const InnerNotice& notice : notices) seen.push_back(notice.id);
}

void InnerPublicNotifyManager::ClearPageRefs() {
  // Called once the popup has removed its pages, so that no notice keeps a pointer to an old page
  // or button.
  for (InnerNotice& notice : notices) notice.page = notice.itemButton1 = notice.itemButton2 = nullptr;
}

}  // namespace GamePlay

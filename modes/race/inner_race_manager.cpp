/*
 * Turns the race notice table into an ordered list of at most five notices and tracks whether
 * their pictures must be fetched. A tables-loaded event rebuilds the list; the popup then fills in
 * the row and button pointers and counts the downloads it starts. The download callbacks find a
 * notice by the file name made from its position, so the list order ties pictures to notices.
 * `newNotice` links the two sides: while it is set, the popup downloads pictures instead of
 * reading the saved ones.
 */
#include "modes/race/inner_race_manager.h"

#include <algorithm>
#include <cstdio>

#include "core/event_manager.h"
#include "data/game_config.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "modes/race/inner_race_ui.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "screens/main_page/main_page.h"
#include "screens/main_page/main_page_stage.h"
#include "ui/control.h"

namespace GamePlay {

InnerRaceManager* InnerRaceManager::GetInstance() {
  static InnerRaceManager* instance = new InnerRaceManager();
  return instance;
}

InnerRaceManager::InnerRaceManager() {
  // A test that starts a fresh UI tree takes the popup and its rows away.
  MYUI::AddControlDestroyedListener([this](MYUI::Control* c) {
    // With the pointer cleared, GetRaceWindow makes a new popup instead of handing out a destroyed
    // one.
    if (c == window_) window_ = nullptr;
    for (InnerRaceInfo& notice : notices) {
      if (notice.row == c) notice.row = nullptr;
      if (notice.firstButton == c) notice.firstButton = nullptr;
      if (notice.secondButton == c) notice.secondButton = nullptr;
    }
  });
}

int InnerRaceManager::Init() {
  // Registering is what brings the tables-loaded event here; the list stays empty until that event
  // or a direct RebuildNotices.
  EventManager::GetInstance()->AddHandler(this);
  newNotice = false;
  pendingDownloads = 0;
  return 1;
}

void InnerRaceManager::OnEvent(int eventId) {
  if (eventId == GameEvent::kTablesLoaded) RebuildNotices();
}

void InnerRaceManager::RebuildNotices() {
  // The control pointers go with the old entries, so a rebuilt notice has no row until the popup
  // builds one.
  notices.clear();
  const TableReader* tables = TableReader::GetInstance();
  const int32_t rows = tables ? tables->Count<InnerRaceRow>() : 0;
  size_t dropped = 0;
  for (int32_t i = 0; i < rows; ++i) {
    const InnerRaceRow* row = tables->Row<InnerRaceRow>(i);
    if (row == nullptr || row->id == 0 || row->state == kHiddenState) continue;
    InnerRaceInfo info;
    info.id = row->id;
    info.order = row->order;
    info.kind = row->kind;
    info.state = row->state;
    info.title = row->title.str();
    info.content = row->content.str();
    // Before the first of a greater order: equal orders keep table order.
    auto at = std::upper_bound(notices.begin(), notices.end(), info.order,
                               [](int32_t order, const InnerRaceInfo& n) { return order < n.order; });
    // Table orders 2, 1, 2 end up as 1, then the first 2, then the second.
    notices.insert(at, std::move(info));
  }
  // Cut after the ordering, so the lowest orders survive wherever they stand in the table. Seven
  // notices leave 5 listed and 2 dropped.
  if (notices.size() > kMaxNotices) {
    dropped = notices.size() - kMaxNotices;
    notices.resize(kMaxNotices);
    LB_LOG("InnerRaceManager::RebuildNotices...%zu notices listed; the %zu after the first %zu are left out",
           kMaxNotices + dropped, dropped, kMaxNotices);
  }
  // One unseen id is enough to set the flag, and an empty list sets it too.
  newNotice = notices.empty() ||
              std::any_of(notices.begin(), notices.end(), [this](const InnerRaceInfo& n) { return IsNewNotice(n.id); });
  if (MainPageStage* mainPage = MainPageStage::GetInstance())
    if (MainPageUIImpl* page = mainPage->GetWindow()) page->SetMatchVisible(!notices.empty());
}

InnerRaceImpl* InnerRaceManager::GetRaceWindow() {
  if (window_ == nullptr) {
    window_ = static_cast<InnerRaceImpl*>(InnerRace::Create());
    if (window_) window_->ReleaseSpriteSets();
  }
  return window_;
}

void InnerRaceManager::Update(float elapsedMs) {
  // Made on its first opening, not here: made on the first frame, its
  // release would take the shared sprite sets from the screens drawn next.
  if (InnerRaceImpl* popup = window_) popup->Update(static_cast<int>(elapsedMs));
}

std::string InnerRaceManager::PictureName(int position) {
  char name[32];
  // The longest int takes 11 characters, so name, suffix and terminator need 25 of the 32 bytes.
  std::snprintf(name, sizeof name, "innerrace%d.png", position);
  return name;
}

std::string InnerRaceManager::PictureUrl(const std::string& content) {
  // Searching backwards from position 0 can match only at the start, so this is a plain prefix
  // test.
  if (content.rfind("http://", 0) == 0 || content.rfind("https://", 0) == 0) return content;
  // A path below the game's resource address, so the table works whatever
  // server serves it: whole components, no way up, no scheme.
  const bool ok = content.size() < 300 && content.find(':') == std::string::npos && lb::IsSafeRelativePath(content);
  if (!ok) {
    LB_LOG("InnerRaceManager::PictureUrl...\"%s\" is no picture address: not downloaded", content.c_str());
    return {};
  }
  // The two parts are joined as they are, with no slash put between them.
  return GameConfig::GetInstance()->GetSongResUrl() + content;
}

void InnerRaceManager::OnFinish(const std::string& name) {
  InnerRaceImpl* popup = GetRaceWindow();
  for (size_t i = 0; i < notices.size(); ++i) {
    // Positions count from 1 in file names and from 0 in the list: "innerrace2.png" belongs to
    // notices[1].
    if (PictureName(static_cast<int>(i) + 1) != name) continue;
    ++finishedDownloads;
    if (popup) popup->SetRowPicture(notices[i].row, name);
  }
  // With 3 downloads pending, the third finish clears the flag, and the next build reads the saved
  // files.
  if (finishedDownloads >= pendingDownloads) {
    newNotice = false;
    finishedDownloads = 0;
    pendingDownloads = 0;
  }
}

void InnerRaceManager::OnError(const std::string&) {
  // One failure drops the whole count, and the flag makes the next build fetch the pictures again.
  finishedDownloads = 0;
  pendingDownloads = 0;
  newNotice = true;
}

void InnerRaceManager::OnFileError(const std::string& name) { OnError(name); }

InnerRaceInfo* InnerRaceManager::FindNoticeByButton(const MYUI::Control* control) {
  // Notices without buttons hold null pointers, which a null control would match.
  if (control == nullptr) return nullptr;
  for (InnerRaceInfo& notice : notices)
    if (notice.firstButton == control || notice.secondButton == control) return &notice;
  return nullptr;
}

bool InnerRaceManager::IsNewNotice(int32_t id) const {
  const std::vector<int32_t>& seen = GameConfig::GetInstance()->innerRaceList;
  return seen.empty() || std::find(seen.begin(), seen.end(), id) == seen.end();
}

void InnerRaceManager::StoreSeenNotices() {
  std::vector<int32_t>& seen = GameConfig::GetInstance()->innerRaceList;
  // Replaced, not extended: an id that has left the list is forgotten and counts as new if it
  // returns. Writing the configuration out is left to the caller.
  seen.clear();
  for (const InnerRaceInfo& notice : notices) seen.push_back(notice.id);
}

void InnerRaceManager::ClearNoticeRows() {
  for (InnerRaceInfo& notice : notices) notice.row = nullptr;
}

}  // namespace GamePlay

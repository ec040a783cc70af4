/*
 * Puts icons on controls, sharing one lookup or download among all controls that want the same
 * icon. RequestIcon finds or makes the task for a key and adds the control; the first control
 * starts it. The task turns kind and id into a file name and folder, then fills its controls from
 * the stored file or waits for a download callback. Each outcome ends in Done, which makes the
 * manager erase the task, so no member may be used after Done or after a call that can reach it.
 */
#include "screenbase/icon_manager.h"

#include <algorithm>

#include "data/download_file.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "data/table_helper.h"
#include "data/table_records.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "screenbase/pic_download.h"
#include "ui/control.h"

namespace GamePlay {

namespace {

// A plain pointer read whenever a role icon task starts, so the installed view must stay alive
// until it is replaced or set to null.
const IconRoleView* gRoleView = nullptr;

constexpr int32_t kIconPriority = 1;
constexpr int32_t kAttempts = 2;

}  // namespace

void SetIconRoleView(const IconRoleView* view) { gRoleView = view; }

// [SECTION] IconTask

IconTask::~IconTask() { DownloadManager::GetInstance()->RemoveListener(this); }

void IconTask::Init(IconTaskEvent* owner, const IconKey& key) {
  owner_ = owner;
  kind_ = key.first;
  id_ = key.second;
}

// Counts living controls only; entries of destroyed ones stay in the list until the next
// AddControl removes them.
size_t IconTask::WaitingCount() const {
  return size_t(std::count_if(waiting_.begin(), waiting_.end(), [](const auto& w) { return w.Get() != nullptr; }));
}

void IconTask::AddControl(MYUI::Control* control) {
  if (!control) return;
  // Controls destroyed since they asked have left.
  waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(), [](const auto& w) { return !w.Get(); }),
                 waiting_.end());
  if (std::any_of(waiting_.begin(), waiting_.end(), [control](const auto& w) { return w.Get() == control; }))
    return;
  waiting_.emplace_back(control);
  if (started_) return;
  // Set before the call because Start can delete this task; writing it afterwards would touch
  // freed memory.
  started_ = true;
  Start();  // may end the task: nothing of it is touched afterwards
}

void IconTask::Start() {
  switch (kind_) {
    case kSongBg:
    case kSongBg2: {
      const SongRecord* song = SongCatalog::GetInstance()->FindSong(id_);
      if (!song) {
        LB_LOG("IconTask::Start no song %d for icon kind %d", id_, kind_);
        return Done();
      }
      // A song's resName is both folder and file: "abc" is stored as song/abc/abc.png and fetched
      // from song/abc/abc.jpg.
      return BuildPath("MusicBg", song->resName, "song/" + song->resName, false);
    }
    case kItem: {
      // An item without a buy-list row shows icon 0.
      const BuyNewRow* row = TableHelper::GetInstance()->FindBuyNewByItem(id_);
      const int32_t icon = row ? row->iconId : 0;
      if (icon < 0) {
        LB_LOG("IconTask::Start item %d has icon number %d", id_, icon);
        return Done();
      }
      return BuildPath("ItemIcon", std::to_string(icon), "icon/item", true);
    }
    case kOwnRoleHead: {
      int32_t picture = 0;
      if (!gRoleView || !gRoleView->FindOwnRolePictureId(id_, picture)) {
        LB_LOG("IconTask::Start the player has no role %d", id_);
        return Done();
      }
      return BuildPath("RoleHead", std::to_string(picture) + "_head", "icon/role", true);
    }
    case kRoleHead: {
      const int32_t picture = gRoleView ? gRoleView->GetRolePictureId(id_) : 0;
      return BuildPath("RoleHead", std::to_string(picture) + "_head", "icon/role", true);
    }
    default:
      return BuildPath("WheelFortuneIcon", std::to_string(id_), "icon/luckyturn", true);
  }
}

void IconTask::BuildPath(const std::string& setName, const std::string& fileName, const std::string& folder,
                         bool png) {
  // The name becomes part of a local path and of a URL, so a separator in it could lead to another
  // folder. For songs the check covers the folder too, as it ends in the same name.
  if (!lb::IsSafeComponent(fileName)) {
    LB_LOG("IconTask::BuildPath icon name \"%s\" is not one path component", fileName.c_str());
    return Done();
  }
  setName_ = setName;
  fileName_ = fileName;
  localPath_ = DownloadFile::CachesResRoot() + "/" + folder + "/" + fileName + ".png";
  if (FileExists(localPath_.c_str())) {
    FillControls();
    return Done();
  }
  // The remote suffix varies, but the file is requested under a .png name, so the lookup above
  // finds it next time.
  const std::string url = GameConfig::GetInstance()->GetSongResUrl() + folder + "/" + fileName + (png ? ".png" : ".jpg");
  DownloadManager::GetInstance()->AddRequest(url, fileName + ".png", "res/" + folder, this, kIconPriority, kAttempts,
                                             0, 0);
}

void IconTask::FillControls() {
  // The picture is loaded once and shared by all waiting controls. Those destroyed meanwhile give
  // null, which SetBackImage ignores.
  const MYUI::ImageRef image = MYUI::ImageRef::FromPicture(localPath_);
  if (image.IsEmpty()) return;  // does not decode: the controls keep what they show
  for (const MYUI::WeakControl& w : waiting_) SetBackImage(w.Get(), image);
}

bool IconTask::IsMine(const std::string& name) const {
  // Downloads of other tasks are reported here too. For "12_head" the name "12_head.png" matches,
  // 11 characters against 7 + 4, while "112_head.png" is too long. The suffix itself is not
  // compared.
  return name.size() == fileName_.size() + 4 && name.compare(0, fileName_.size(), fileName_) == 0;
}

void IconTask::OnFinish(const std::string& name) {
  if (!IsMine(name)) return;
  FillControls();
  Done();
}

// The controls keep what they showed; the next request tries again.
void IconTask::OnError(const std::string& name) {
  if (IsMine(name)) Done();
}
void IconTask::OnFileError(const std::string& name) {
  if (IsMine(name)) Done();
}

// The key is built as a temporary, so it stays valid while the manager erases the task that held
// its values. The destructor then removes the task as a download listener.
void IconTask::Done() { owner_->OnTaskDone({kind_, id_}); }

// [SECTION] IconManager

IconManager* IconManager::GetInstance() {
  static IconManager* instance = new IconManager();
  return instance;
}

void IconManager::RequestIcon(int32_t kind, int32_t id, MYUI::Control* control) {
  if (!control) return;
  // Indexing creates an empty slot for a new key. The reference is dead once AddControl has ended
  // the task, so that call comes last.
  std::unique_ptr<IconTask>& slot = tasks_[{kind, id}];
  if (!slot) {
    slot = std::make_unique<IconTask>();
    slot->Init(this, {kind, id});
  }
  slot->AddControl(control);  // may end and delete the task
}

void IconManager::OnTaskDone(const IconKey& key) { tasks_.erase(key); }

}  // namespace GamePlay

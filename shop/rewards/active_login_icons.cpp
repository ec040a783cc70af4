/*
 * Turns the login reward rows of the table into pictures for the popup's day columns. LoadIcons
 * works out a name for each row and either hands the cached file to the popup at once or passes
 * the day to AddPending. The downloader later reports back by file name, and OnFinish gives the
 * file to the days still waiting for it. Two collections carry the state between these calls:
 * pending_ lists days, downloading_ lists files.
 */
#include "shop/rewards/active_login_icons.h"

#include <string_view>

#include "data/download_file.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "platform/byte_reader.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "shop/rewards/active_login_ui.h"

namespace {

// Must stay equal to kDailyKind in the popup's source, or a column's icon and its amount would
// come from different rows.
constexpr uint8_t kLoginRewardKind = 1;
constexpr int32_t kIconPriority = 1;
constexpr int32_t kIconAttempts = 2;
constexpr std::string_view kPng = ".png";

struct IconOfType {
  int32_t type;
  const char* name;
};
// Each number's picture shows its kind (assets/sprites/server/
// wheel_pictures.sprite): 1 gold, 2 energy, 4 the wheel's keys, 7
// diamonds; songs (3, 8) and roles (9, 10) share one picture each.
constexpr IconOfType kWheelIcons[] = {{1, "3001"}, {2, "3006"}, {3, "3008"},  {4, "3004"}, {7, "3002"},
                                      {8, "3008"}, {9, "3007"}, {10, "3007"}, {11, "3009"}};

bool IsItem(int32_t type) { return type == ActiveLoginIcomMgr::kItemReward; }

}  // namespace

// AddRequest was given this object as listener, so it has to be taken off before its memory goes.
ActiveLoginIcomMgr::~ActiveLoginIcomMgr() { GamePlay::DownloadManager::GetInstance()->RemoveListener(this); }

// [SECTION] names and places

std::string ActiveLoginIcomMgr::GetIconName(int32_t type, int32_t id) {
  // Only items use the id. For a wheel reward the type alone decides: type 7 gives "3002" whatever
  // the id is.
  if (IsItem(type)) return GetItemIconName(id);
  for (const IconOfType& icon : kWheelIcons)
    if (icon.type == type) return icon.name;
  return "";
}

std::string ActiveLoginIcomMgr::GetItemIconName(int32_t itemId) {
  // The first row with the item's id wins. Without tables the row count is 0, so the null pointer
  // is never followed.
  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  const int32_t rows = tables ? tables->Count<GamePlay::BuyNewRow>() : 0;
  for (int32_t i = 0; i < rows; ++i) {
    const GamePlay::BuyNewRow* row = tables->Row<GamePlay::BuyNewRow>(i);
    if (row && row->itemId == itemId) return std::to_string(row->iconId);
  }
  return "";
}

std::string ActiveLoginIcomMgr::GetLocalIconPath(int32_t type, int32_t id) {
  // The subfolder has to agree with GetLocalFolder, since the finished download is shown from this
  // path. Type 1 gives "/icon/luckyturn/3001.png" under the caches root.
  return GamePlay::DownloadFile::CachesResRoot() + (IsItem(type) ? "/icon/item/" : "/icon/luckyturn/") +
         GetIconName(type, id) + std::string(kPng);
}

std::string ActiveLoginIcomMgr::GetIconUrl(int32_t type, int32_t id) {
  // Unlike the local path, no slash is put between the base and the folder.
  return GamePlay::GameConfig::GetInstance()->GetSongResUrl() + (IsItem(type) ? "icon/item/" : "icon/luckyturn/") +
         GetIconName(type, id) + std::string(kPng);
}

std::string ActiveLoginIcomMgr::GetLocalFolder(int32_t type) {
  return IsItem(type) ? "res/icon/item" : "res/icon/luckyturn";
}

// [SECTION] loading

void ActiveLoginIcomMgr::LoadIcons() {
  // Starting from an empty list keeps a second refresh from listing a day twice.
  pending_.clear();
  const GamePlay::TableReader* tables = GamePlay::TableReader::GetInstance();
  const int32_t rows = tables ? tables->Count<GamePlay::ActiveRow>() : 0;
  for (int32_t i = 0; i < rows; ++i) {
    const GamePlay::ActiveRow* row = tables->Row<GamePlay::ActiveRow>(i);
    if (row == nullptr || row->f2 != kLoginRewardKind || row->f3 < 1 || row->f3 > ActiveLoginUI::kDays) continue;
    const int32_t type = row->b17[0];
    // Byte 0 of b17 is the reward type and the 32-bit id starts right behind it, at offset 1.
    const int32_t id = lb::ByteReader(row->b17.data(), row->b17.size()).I32At(1);
    const std::string name = GetIconName(type, id);
    // A name from the tables becomes a file name: one plain component only.
    // A day without one shows that its picture is missing, never the
    // picture an earlier refresh gave it.
    if (name.empty() || !lb::IsSafeComponent(name)) {
      LB_LOG("ActiveLoginIcomMgr::LoadIcons...day %d has no picture (reward type %d, id %d)", row->f3, type, id);
      if (popup_) popup_->ShowNoDayIcon(row->f3);
      continue;
    }
    const std::string path = GetLocalIconPath(type, id);
    if (FileExists(path.c_str())) {
      if (popup_) popup_->SetDayIcon(row->f3, name, path, IsItem(type) ? 1 : 0);
      continue;
    }
    AddPending({row->f3, IsItem(type), GetIconUrl(type, id), path, name + std::string(kPng), GetLocalFolder(type)});
  }
}

// Has to look for the name before adding the entry, or the entry would find itself and nothing
// would be requested. If days 2 and 5 both need "3001.png", both wait in pending_ but one request
// goes out.
void ActiveLoginIcomMgr::AddPending(const ActiveLoginPendingIcon& entry) {
  bool queued = downloading_.count(entry.fileName) != 0;
  for (const ActiveLoginPendingIcon& p : pending_) queued = queued || p.fileName == entry.fileName;
  pending_.push_back(entry);
  if (queued) return;
  downloading_.insert(entry.fileName);
  GamePlay::DownloadManager::GetInstance()->AddRequest(entry.url, entry.fileName, entry.localFolder, this,
                                                       kIconPriority, kIconAttempts, 0, 0);
}

void ActiveLoginIcomMgr::OnFinish(const std::string& fileName) {
  downloading_.erase(fileName);
  // Walking backwards lets entries be erased without skipping one. The copy is needed because
  // erasing ends the life of the reference. Cutting ".png" turns "3001.png" back into the name
  // "3001".
  for (size_t i = pending_.size(); i-- > 0;) {
    if (pending_[i].fileName != fileName) continue;
    const ActiveLoginPendingIcon done = pending_[i];
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    if (popup_)
      popup_->SetDayIcon(done.day, done.fileName.substr(0, done.fileName.size() - kPng.size()), done.localPath,
                         done.isItem ? 1 : 0);
  }
}

// The day keeps its picture; the next refresh asks for the file again.
void ActiveLoginIcomMgr::OnError(const std::string& fileName) { downloading_.erase(fileName); }

// The waiting entry stays in pending_ until LoadIcons clears it.
void ActiveLoginIcomMgr::OnFileError(const std::string& fileName) { downloading_.erase(fileName); }

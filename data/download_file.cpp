/*
 * Turns a resource name into its address, stored path and download request by reading one table
 * row per kind. The getters compose the strings on demand from the name and that row, so the name
 * (and, outside the song family, the address) must be set before StartDownload. That call checks
 * address, name and disk, then hands everything to DownloadManager, which does the transfer.
 */
#include "data/download_file.h"

#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/md5.h"
#include "data/song_files.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/services.h"

namespace GamePlay::DownloadFile {

namespace {

// Indexed by Kind.
constexpr KindInfo kKinds[] = {
    // infix, remote suffix, local suffix, sub-folder, song family, priority, size, hashed
    {"", "", "", "", false, 0, 0, 0, false},                          // Base
    {"", "", ".png", "UserIcon", false, 0, 64, 64, true},             // Profile
    {"", "", ".png", "icon/item", false, 0, 0, 0, false},             // ItemPic
    {"", ".mp3", ".mp3", "song", true, 0, 0, 0, false},               // Song
    {"", ".jpg", ".png", "song", true, 0, 0, 0, false},               // SongCover
    {"_title_ipad", ".jpg", ".png", "song", true, 1, 0, 0, false},    // SongCoverThumb
    {"_title_140_90", ".jpg", ".png", "song", true, 1, 0, 0, false},  // SongCoverBigThumb
};

constexpr int32_t kAttempts = 2;

}  // namespace

std::string CachesResRoot() {
  // The separators go because GetLocalPath adds its own; the size test keeps a lone "/" whole.
  std::string path = GetCachesResPath();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The cast is an unchecked index, so a new Kind needs its row at the same position in the table.
const KindInfo& InfoOf(Kind kind) { return kKinds[static_cast<int32_t>(kind)]; }

// The caches root is read once here, while the name and address can still be changed later.
Base::Base(Kind kind)
    : kind_(kind), info_(&InfoOf(kind)), localRoot_(CachesResRoot()), downloadFolderRoot_("res") {}

// A hashed name may hold separators or dots, since only its digest reaches the disk; it just must
// not be empty.
bool Base::HasSafeName() const { return info_->hashedName ? !name_.empty() : SongFiles::IsSafeName(name_); }

std::string Base::GetSubFolder() const {
  if (!info_->songFamily) return info_->subFolder;
  return std::string(info_->subFolder) + "/" + name_;
}

// A kSongCoverThumb named "12" is "12_title_ipad.jpg" on the server and "12_title_ipad.png" on the
// device, both below "song/12".
std::string Base::GetRemoteFileName() const { return name_ + info_->infix + info_->remoteSuffix; }

std::string Base::GetLocalFileName() const {
  if (!info_->hashedName) return name_ + info_->infix + info_->localSuffix;
  MD5 digest;
  digest.Update(name_.data(), name_.size());
  return digest.ToString() + info_->infix + info_->localSuffix;
}

std::string Base::GetDownloadFolder() const {
  const std::string sub = GetSubFolder();
  return sub.empty() ? downloadFolderRoot_ : downloadFolderRoot_ + "/" + sub;
}

std::string Base::GetRemoteUrl() const {
  // Other kinds use the address given to SetRemoteUrl; for the song family that address is
  // ignored.
  if (!info_->songFamily) return remoteUrl_;
  return GameConfig::GetInstance()->GetSongResUrl() + GetSubFolder() + "/" + GetRemoteFileName();
}

std::string Base::GetLocalPath() const {
  if (!HasSafeName()) return {};
  const std::string sub = GetSubFolder();
  return localRoot_ + "/" + (sub.empty() ? "" : sub + "/") + GetLocalFileName();
}

bool Base::IsLocalFilePresent() const {
  const std::string path = GetLocalPath();
  return !path.empty() && FileExists(path.c_str());
}

void Base::StartDownload(DownResultHandler* listener) {
  const std::string url = GetRemoteUrl();
  if (url.empty()) return;
  LB_FAIL_IF(!HasSafeName(), , "DownloadFile::StartDownload name \"%s\" is not one path component, not queued",
             name_.c_str());
  // The listener is not called for a file already stored, so a caller that waits for an outcome
  // has to check IsLocalFilePresent itself.
  if (IsLocalFilePresent()) return;
  DownloadManager::GetInstance()->AddRequest(url, GetLocalFileName(), GetDownloadFolder(), listener,
                                             info_->priority, kAttempts, info_->width, info_->height);
}

}  // namespace GamePlay::DownloadFile

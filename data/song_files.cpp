#include "data/song_files.h"

#include "app/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace SongFiles {

namespace {
constexpr int32_t kAttempts = 2;
}

std::string LocalPath(const std::string& resName, const std::string& suffix) {
  return GetCachesResPath() + "song/" + resName + "/" + resName + suffix;
}

bool RequestPicture(const std::string& resName, const char* picture, GamePlay::DownResultHandler* listener,
                    int32_t priority) {
  if (!lb::IsSafeComponent(resName)) {
    LB_LOG("SongFiles::RequestPicture...\"%s\" is not one path component; no picture", resName.c_str());
    return false;
  }
  const std::string name = resName + picture;
  if (lb::IsRegularFile(LocalPath(resName, std::string(picture) + ".png"))) return false;
  const std::string url = GamePlay::GameConfig::GetInstance()->GetSongResUrl() + "song/" + resName + "/" + name + ".jpg";
  GamePlay::DownloadManager::GetInstance()->AddRequest(url, name + ".png", "res/song/" + resName, listener, priority,
                                                       kAttempts, 0, 0);
  return true;
}

std::string PackTitlePath(const std::string& key, const char* who) {
  if (!lb::IsSafeComponent(key)) {
    LB_LOG("%s...\"%s\" is not one path component; no pack picture", who, key.c_str());
    return {};
  }
  return GetCachesResPath() + "bagsong/" + key + "/" + key + kTitle + ".png";
}

bool RequestPackTitle(const std::string& key, GamePlay::DownResultHandler* listener, int32_t priority) {
  const std::string path = PackTitlePath(key, "SongFiles::RequestPackTitle");
  if (path.empty() || lb::IsRegularFile(path)) return false;
  const std::string name = key + kTitle + ".png";
  const std::string url = GamePlay::GameConfig::GetInstance()->GetSongResUrl() + "bagsong/" + key + "/" + name;
  GamePlay::DownloadManager::GetInstance()->AddRequest(url, name, "res/bagsong/" + key, listener, priority, kAttempts,
                                                       0, 0);
  return true;
}

std::string ResourceNameOf(const std::string& fileName) {
  const std::string ext = ".png";
  if (fileName.size() <= ext.size() || fileName.compare(fileName.size() - ext.size(), ext.size(), ext) != 0)
    return fileName.substr(0, fileName.find('_'));
  const std::string stem = fileName.substr(0, fileName.size() - ext.size());
  const std::string title = kTitle;
  if (stem.size() > title.size() && stem.compare(stem.size() - title.size(), title.size(), title) == 0)
    return stem.substr(0, stem.size() - title.size());
  return stem;
}

}  // namespace SongFiles

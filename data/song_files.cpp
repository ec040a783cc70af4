/*
 * Builds the cache paths and download addresses of song and pack pictures, and queues those not
 * stored yet. The two Request functions check the name, then look for the file, and only then
 * queue. The path, address and Queue helpers check nothing themselves, so a name from a table must
 * pass IsSafeName first. IsPictureFile and ResourceNameOf go the other way, from a finished file
 * name back to the song.
 */
#include "data/song_files.h"

#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace SongFiles {

namespace {
constexpr int32_t kAttempts = 2;
}  // namespace

// The address ends in ".jpg" but the file is saved as ".png": song "abc" with kTitle fetches
// abc_title_ipad.jpg and stores abc_title_ipad.png.
void QueueSongPicture(const std::string& resName, const char* picture, GamePlay::DownResultHandler* listener,
                      int32_t priority) {
  const std::string name = resName + picture;
  GamePlay::DownloadManager::GetInstance()->AddRequest(PictureUrl(resName, picture), name + ".png",
                                                       "res/song/" + resName, listener, priority, kAttempts, 0, 0);
}

void QueuePackTitle(const std::string& key, GamePlay::DownResultHandler* listener, int32_t priority) {
  const std::string name = key + kTitle + ".png";
  const std::string url = GamePlay::GameConfig::GetInstance()->GetSongResUrl() + "bagsong/" + key + "/" + name;
  GamePlay::DownloadManager::GetInstance()->AddRequest(url, name, "res/bagsong/" + key, listener, priority, kAttempts,
                                                       0, 0);
}

std::string PackPath(const std::string& key) {
  return GetCachesResPath() + "bagsong/" + key + "/" + key + kTitle + ".png";
}

// Refuses ".." anywhere, so "a..b" fails too. The limit counts bytes, not characters.
bool IsSafeName(const std::string& name) {
  return name.size() <= kMaxNameBytes && lb::IsSafeComponent(name) && name.find("..") == std::string::npos;
}

std::string LocalPath(const std::string& resName, const std::string& suffix) {
  return GetCachesResPath() + "song/" + resName + "/" + resName + suffix;
}

std::string FileUrl(const std::string& resName, const std::string& fileName) {
  return GamePlay::GameConfig::GetInstance()->GetSongResUrl() + "song/" + resName + "/" + fileName;
}

std::string PictureUrl(const std::string& resName, const char* picture) {
  return FileUrl(resName, resName + picture + ".jpg");
}

// False covers both a refused name and a picture already stored; in neither case is a download
// queued for the listener.
bool RequestPicture(const std::string& resName, const char* picture, GamePlay::DownResultHandler* listener,
                    int32_t priority) {
  if (!IsSafeName(resName)) {
    LB_LOG("SongFiles::RequestPicture...\"%.64s\" is not a safe resource name; no picture", resName.c_str());
    return false;
  }
  if (lb::IsRegularFile(LocalPath(resName, std::string(picture) + ".png"))) return false;
  QueueSongPicture(resName, picture, listener, priority);
  return true;
}

// The empty result is the refusal signal that RequestPackTitle tests before it looks for the file.
std::string PackTitlePath(const std::string& key, const char* who) {
  if (!IsSafeName(key)) {
    LB_LOG("%s...\"%.64s\" is not a safe pack key; no pack picture", who, key.c_str());
    return {};
  }
  return PackPath(key);
}

bool RequestPackTitle(const std::string& key, GamePlay::DownResultHandler* listener, int32_t priority) {
  const std::string path = PackTitlePath(key, "SongFiles::RequestPackTitle");
  if (path.empty() || lb::IsRegularFile(path)) return false;
  QueuePackTitle(key, listener, priority);
  return true;
}

bool IsPictureFile(const std::string& fileName, const std::string& resName, const char* picture) {
  // Without the empty check, an empty resource name with kCover would match a file called ".png".
  return !resName.empty() && fileName == resName + picture + ".png";
}

// For a ".png" name, removes the extension and then a kTitle ending, so underscores in the song's
// own name survive: "my_song_title_ipad.png" gives "my_song". Other names are cut at the first
// underscore, or returned whole when they have none.
std::string ResourceNameOf(const std::string& fileName) {
  const std::string ext = ".png";
  if (fileName.size() <= ext.size() || fileName.compare(fileName.size() - ext.size(), ext.size(), ext) != 0)
    return fileName.substr(0, fileName.find('_'));
  const std::string stem = fileName.substr(0, fileName.size() - ext.size());
  const std::string title = kTitle;
  // Strictly longer, so a stem that is nothing but the title suffix is returned as it is, not as
  // an empty name.
  if (stem.size() > title.size() && stem.compare(stem.size() - title.size(), title.size(), title) == 0)
    return stem.substr(0, stem.size() - title.size());
  return stem;
}

}  // namespace SongFiles

#include "modes/papa/papa_song_files.h"

#include "data/download_file.h"
#include "modes/papa/select_song_info.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace GamePlay::PaPaGaming {

std::string SongFolderPath(const std::string& resName) {
  return DownloadFile::CachesResRoot() + "/song/" + resName + "/";
}

std::string SongDownloadFolder(const std::string& resName) { return "res/song/" + resName; }

std::string SelectedResName(const char* who) {
  const SelectSongInfo* info = SelectSongInfo::GetInstance();
  const PapaSongRow* row = info->GetSelectedSongRow();
  if (!row) {
    LB_LOG("%s...no PaPa song %d of difficulty %d in table 17", who, info->songId, info->difficulty);
    return {};
  }
  std::string name = row->resName.str();
  if (!lb::IsSafeComponent(name)) {
    LB_LOG("%s...the resource name of PaPa song %d is not one path component; no play", who, info->songId);
    return {};
  }
  return name;
}

std::string ChartStem(const std::string& resName) {
  std::string stem = resName;
  SelectSongInfo::GetInstance()->AppendDifficultySuffix(stem);
  return stem;
}

}  // namespace GamePlay::PaPaGaming

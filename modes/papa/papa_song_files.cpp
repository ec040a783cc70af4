/*
 * Turns a PaPa song's resource name into its local and download folders, and gets that name from a
 * table row. The two path builders join whatever they are given, so the check in ResNameOf has to
 * come first, and an empty name must not be joined.
 */
#include "modes/papa/papa_song_files.h"

#include "data/download_file.h"
#include "data/table_records.h"
#include "gameplay/play/play_start.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace GamePlay::PaPaGaming {

std::string SongFolderPath(const std::string& resName) {
  return DownloadFile::CachesResRoot() + "/song/" + resName + "/";
}

std::string SongDownloadFolder(const std::string& resName) { return "res/song/" + resName; }

std::string ResNameOf(const PapaSongRow* row, const char* who) {
  if (!row) {
    LB_LOG("%s...no PaPa song of that id and difficulty in table 17", who);
    return {};
  }
  std::string name = row->resName.str();
  if (!lb::IsSafeComponent(name)) {
    LB_LOG("%s...the resource name of PaPa song %d is not one path component; no play", who, row->id);
    return {};
  }
  return name;
}

std::string StartedResName(const char* who) {
  // A missing row is caught here and not in ResNameOf, so the log can name the song and
  // difficulty.
  const PapaSongRow* row = StartedPaPaSongRow();
  if (!row) {
    const PlayIntent& play = StartedPlay();
    LB_LOG("%s...no PaPa song %d of difficulty %d in table 17", who, play.songId, play.difficulty);
    return {};
  }
  return ResNameOf(row, who);
}

}  // namespace GamePlay::PaPaGaming

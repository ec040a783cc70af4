// Where the files of a PaPa song live. Everything of a song whose resource
// name is N lies in the caches folder's "res/song/N/": its audio "N.mp3",
// its large cover "N_ipad.png" (fetched as ".jpg") and, unpacked from the
// package "N_Papa_<Difficulty>.zip", its chart "N_Papa_<Difficulty>.mde".
// The server holds them under the song resource address + "song/N/".
//
// N comes from table 17, which the server can update: only a name that is
// exactly one safe path component is ever joined into a path.
#pragma once

#include <cstdint>
#include <string>

#include "gameplay/chart/papa_chart_stem.h"  // ChartStem

namespace GamePlay {
struct PapaSongRow;
}

namespace GamePlay::PaPaGaming {

// "<caches>/res/song/N/".
std::string SongFolderPath(const std::string& resName);
// "res/song/N": the folder the download manager writes into.
std::string SongDownloadFolder(const std::string& resName);
// The resource name of `row`; empty when there is no row or the name is
// not one safe path component (a log line that begins with `who` says
// which).
std::string ResNameOf(const PapaSongRow* row, const char* who);
// ResNameOf the started play's row.
std::string StartedResName(const char* who);
}  // namespace GamePlay::PaPaGaming

// The files of a song whose resource name is N, where they are fetched
// from and kept: the title picture "N_title_ipad" and the cover "N". The
// server holds them as ".jpg" under the song resource address
// + "song/N/"; they are stored as ".png" in the caches folder's
// "res/song/N" (holding the JPEG bytes: they are decoded by content).
// Showing them in a control is screenbase/song_pictures.h's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace GamePlay {
class DownResultHandler;
}

namespace SongFiles {

inline constexpr const char* kTitle = "_title_ipad";
inline constexpr const char* kCover = "";
inline constexpr const char* kBigTitle = "_title_140_90";

// Resource names and pack keys come from downloaded tables and become a
// folder of the caches and a part of an address. One that is empty, holds a
// slash, a backslash, "..", a NUL, or is longer than this (the stored file
// name adds a suffix and must stay within the file system's 255 bytes) is
// refused before any path is built.
inline constexpr size_t kMaxNameBytes = 128;
bool IsSafeName(const std::string& name);

// "<caches>/res/song/N/N" + suffix: a song file in the caches folder.
std::string LocalPath(const std::string& resName, const std::string& suffix);
// The server's address of a file of the song: the song resource address +
// "song/N/" + the file name.
std::string FileUrl(const std::string& resName, const std::string& fileName);
// The server's address of a picture of the song (`kCover`, `kTitle` or
// `kBigTitle`): the server holds them as JPEG.
std::string PictureUrl(const std::string& resName, const char* picture);
// Queues the picture (`kTitle` or `kCover`) when it is not in the caches
// folder: two attempts, the listener told. A resource name that is not one
// safe path component (names come from downloaded tables) asks for
// nothing and is logged. True when a request was queued.
bool RequestPicture(const std::string& resName, const char* picture, GamePlay::DownResultHandler* listener,
                    int32_t priority);
// A song pack's title picture, "<caches>/res/bagsong/K/K_title_ipad.png"
// for the pack key K; the server holds it at the song resource address +
// "bagsong/K/" under the same name. Empty for a key that is not one safe
// path component (keys come from a downloadable table), with a log line
// naming `who`.
std::string PackTitlePath(const std::string& key, const char* who);
// Queues the pack's title picture when it is not in the caches folder;
// true when a request was queued.
bool RequestPackTitle(const std::string& key, GamePlay::DownResultHandler* listener, int32_t priority);

// Queue the download of a song picture or a pack title without looking
// for a stored one; the name is taken as safe.
void QueueSongPicture(const std::string& resName, const char* picture, GamePlay::DownResultHandler* listener,
                      int32_t priority);
void QueuePackTitle(const std::string& key, GamePlay::DownResultHandler* listener, int32_t priority);
// "<caches>/res/bagsong/K/K_title_ipad.png", the key taken as safe.
std::string PackPath(const std::string& key);

// True when a finished download's file name is this song's picture.
bool IsPictureFile(const std::string& fileName, const std::string& resName, const char* picture);

// The song whose picture `fileName` ("N_title_ipad.png" or "N.png") is.
std::string ResourceNameOf(const std::string& fileName);

}  // namespace SongFiles

// The pictures of a song whose resource name is N, as the song screens
// fetch and show them: the title picture "N_title_ipad" and the cover "N".
// The server holds them as ".jpg" under the song resource address
// + "song/N/"; they are stored as ".png" in the caches folder's
// "res/song/N" (holding the JPEG bytes: they are decoded by content).
#pragma once

#include <cstdint>
#include <string>

namespace GamePlay {
class DownResultHandler;
}

namespace SongFiles {

inline constexpr const char* kTitle = "_title_ipad";
inline constexpr const char* kCover = "";

// "<caches>/res/song/N/N" + suffix: a song file in the caches folder.
std::string LocalPath(const std::string& resName, const std::string& suffix);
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

// The song whose picture `fileName` ("N_title_ipad.png" or "N.png") is.
std::string ResourceNameOf(const std::string& fileName);

}  // namespace SongFiles

// The pictures of a song whose resource name is N, as the song screens
// fetch and show them: the title picture "N_title_ipad" and the cover "N".
// The server holds them as ".jpg" under the song resource address
// + "song/N/"; they are stored as ".png" in the caches folder's
// "res/song/N" (holding the JPEG bytes: they are decoded by content).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace GamePlay {
class DownResultHandler;
}
namespace MYUI {
class Control;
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

// The one way a screen shows a song's (or a pack's) picture in a control.
enum class Shown {
  kShown,    // the stored picture is in the control, which is made visible
  kQueued,   // not stored: its download is queued, the listener hears it
  kMissing,  // not stored and no listener: nothing asked
  kBroken,   // stored but it does not decode (one log line)
  kRefused,  // the name is unsafe: no path, no request (one log line)
};
struct ShowOptions {
  // Told when a queued picture arrives (its OnFinish names the file, see
  // IsPictureFile); null shows only what is stored.
  GamePlay::DownResultHandler* listener = nullptr;
  int32_t priority = 0;
  // What the control's visibility does: kKeep leaves it alone (the control
  // keeps what it showed, a frame of the layout's own, say); kShowWhenShown
  // makes it visible with the picture; kHideUnlessShown also hides it when
  // no picture is shown.
  enum Visibility { kKeep, kShowWhenShown, kHideUnlessShown } visibility = kKeep;
  // Names the caller in the log lines.
  const char* who = "SongFiles::ShowPicture";
  // Remove a stored picture that does not decode, so that a later showing
  // fetches it again (never the same showing: a server that keeps sending
  // a broken picture cannot make a loop).
  bool dropBroken = false;
};
// A control that shows a song's picture keeps the picture's aspect: it
// crops the picture to fill its box, never squeezes it, and a crop keeps
// off the title band. ShowPicture does this itself.
void KeepCoverAspect(MYUI::Control* control);
// `picture` is kCover, kTitle or kBigTitle of the song `resName`.
Shown ShowPicture(MYUI::Control* control, const std::string& resName, const char* picture, const ShowOptions& options);
// The pack title picture of the pack key `key`.
Shown ShowPackTitle(MYUI::Control* control, const std::string& key, const ShowOptions& options);
// True when a finished download's file name is this song's picture.
bool IsPictureFile(const std::string& fileName, const std::string& resName, const char* picture);

// The song whose picture `fileName` ("N_title_ipad.png" or "N.png") is.
std::string ResourceNameOf(const std::string& fileName);

}  // namespace SongFiles

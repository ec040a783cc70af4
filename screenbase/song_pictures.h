// Song and pack pictures shown in controls: the stored file when there is
// one, else its download queued for a listener. The file names and
// addresses are data/song_files.h's.
#pragma once

#include <cstdint>
#include <string>

#include "data/song_files.h"

namespace MYUI {
class Control;
}

namespace SongFiles {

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

}  // namespace SongFiles

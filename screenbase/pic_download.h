// A picture download: one download file tied to the picture control that
// shows it, often a picture inside a row of an advanced list box. Screens
// hand these to the player data helper, which fetches what is missing and
// puts each picture in place once its file is stored.
//
// The control, its list row and the list box are held weakly: a request
// that outlives its screen finds its control gone and shows nothing, and a
// row taken out of its list (or a picture moved to another row) stops
// receiving pictures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/download_file.h"
#include "ui/weak_control.h"

namespace MYUI {
class Control;
struct ImageRef;
}

namespace GamePlay {

class DownResultHandler;

// Shows the picture file at `path` as the control's back image (set, and
// the control invalidated, only when it shows another image). False when
// the file does not decode: the control keeps what it showed.
bool ShowStoredPicture(MYUI::Control* control, const std::string& path);
void SetBackImage(MYUI::Control* control, const MYUI::ImageRef& image);

class PicDownload {
 public:
  // 0 player head, 1 song cover, 2 song title, 3 big song cover, 4 item
  // picture; any other kind has no file and never shows a picture.
  enum Kind : int32_t { kProfile = 0, kSongCover = 1, kSongTitle = 2, kSongCoverBigThumb = 3, kItemPic = 4 };

  PicDownload(int32_t kind, const std::string& name, MYUI::Control* picture);
  // A new file object of the other's kind, name and address, for the same
  // control and row.
  PicDownload(const PicDownload& other);
  PicDownload& operator=(const PicDownload& other);
  ~PicDownload();

  void ReleaseFile();
  bool IsFileReady() const;
  // True without a file object or when the stored file is missing; false
  // when present or when the name has no local path.
  bool NeedsDownload() const;
  // The file's StartDownload with `listener`.
  void NotifyFile(DownResultHandler* listener);
  bool IsControlAlive() const;
  // Shows the stored file in the control; true when it did (or the control
  // already showed it). False without a live control, without a file, or
  // when the file is missing or does not decode (the control keeps what it
  // showed).
  bool ApplyPicture();
  // The image set name of the kind.
  const char* GetKindName() const;

  int32_t GetKind() const { return kind_; }
  MYUI::Control* GetControl() const { return control_.Get(); }
  DownloadFile::Base* GetFile() const { return file_.get(); }

  // Same kind, control, name and address.
  bool operator==(const PicDownload& other) const;

 private:
  static std::unique_ptr<DownloadFile::Base> MakeFile(int32_t kind);
  void BindListRow(MYUI::Control* picture);

  MYUI::WeakControl control_;
  MYUI::WeakControl listBox_;
  MYUI::WeakControl listRow_;
  int32_t kind_ = -1;
  std::unique_ptr<DownloadFile::Base> file_;
};

}  // namespace GamePlay

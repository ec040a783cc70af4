/*
 * Ties a picture control to the file it should show and applies the file once it is there. A
 * PicDownload makes a file object for its kind, can start the download, and puts the picture on
 * the control in ApplyPicture. Controls are held weakly, and one inside a list row also counts as
 * gone when its row leaves the list. The two free functions at the top do the actual setting of
 * the background and are used for icons as well.
 */
#include "screenbase/pic_download.h"

#include <algorithm>

#include "data/song_files.h"
#include "screenbase/song_pictures.h"
#include "ui/control.h"
#include "ui/list_box.h"

namespace GamePlay {

// If the control already has this frame, nothing is set and no redraw is asked for, so repeated
// calls cost little.
void SetBackImage(MYUI::Control* control, const MYUI::ImageRef& image) {
  if (!control || control->BackImageA.frame == image.frame) return;
  control->BackImageA = image;
  control->Invalidate();
}

// False means there was no control or the file gave no picture, and the control keeps its old one.
// True is also returned when the same picture was already showing.
bool ShowStoredPicture(MYUI::Control* control, const std::string& path) {
  if (!control) return false;
  const MYUI::ImageRef image = MYUI::ImageRef::FromPicture(path);
  if (image.IsEmpty()) return false;
  SetBackImage(control, image);
  return true;
}

// An unknown kind gives null, and the methods below check for that before using the file.
std::unique_ptr<DownloadFile::Base> PicDownload::MakeFile(int32_t kind) {
  switch (kind) {
    case kProfile: return std::make_unique<DownloadFile::Profile>();
    case kSongCover: return std::make_unique<DownloadFile::SongCover>();
    case kSongTitle: return std::make_unique<DownloadFile::SongCoverThumb>();
    case kSongCoverBigThumb: return std::make_unique<DownloadFile::SongCoverBigThumb>();
    case kItemPic: return std::make_unique<DownloadFile::ItemPic>();
    default: return nullptr;
  }
}

PicDownload::PicDownload(int32_t kind, const std::string& name, MYUI::Control* picture)
    : control_(picture), kind_(kind), file_(MakeFile(kind)) {
  if (file_) file_->SetName(name);
  BindListRow(picture);
}

// The copy keeps the original's row: binding again could find the row
// already gone and leave the copy unbound, which would read as alive.
PicDownload::PicDownload(const PicDownload& other)
    : control_(other.control_),
      listBox_(other.listBox_),
      listRow_(other.listRow_),
      kind_(other.kind_),
      file_(MakeFile(other.kind_)) {
  // The file object is owned by one PicDownload and cannot be shared, so the copy makes its own of
  // the same kind and takes over name and remote URL.
  if (file_ && other.file_) {
    file_->SetName(other.file_->GetName());
    file_->SetRemoteUrl(other.file_->GetRemoteUrl());
  }
}

PicDownload& PicDownload::operator=(const PicDownload& other) {
  if (this != &other) {
    // The full copy is made before any member changes, so a failure while making it leaves this
    // object as it was.
    PicDownload copy(other);
    control_ = copy.control_;
    listBox_ = copy.listBox_;
    listRow_ = copy.listRow_;
    kind_ = copy.kind_;
    file_ = std::move(copy.file_);
  }
  return *this;
}

PicDownload::~PicDownload() = default;

// Climbs to the nearest list item and from there to the nearest list. Row and list are stored
// together or not at all; a picture outside a list stays unbound and is judged by its own
// existence alone.
void PicDownload::BindListRow(MYUI::Control* picture) {
  MYUI::Control* row = picture ? picture->Parent : nullptr;
  while (row && !MYUI::ControlAs<MYUI::ListBoxAdvItem>(row)) row = row->Parent;
  if (!row) return;
  MYUI::Control* box = row->Parent;
  while (box && !MYUI::ControlAs<MYUI::ListBoxAdv>(box)) box = box->Parent;
  auto* list = MYUI::ControlAs<MYUI::ListBoxAdv>(box);
  // The row must be among the list's Items at this moment, since IsControlAlive later takes
  // absence from Items as removal.
  if (!list || std::find(list->Items.begin(), list->Items.end(), row) == list->Items.end()) return;
  listRow_ = MYUI::WeakControl(row);
  listBox_ = MYUI::WeakControl(list);
}

void PicDownload::ReleaseFile() { file_.reset(); }

bool PicDownload::IsFileReady() const { return file_ && file_->IsLocalFilePresent(); }

// With no file object the answer is true, with an empty local path it is false, as there is
// nowhere to store a file; otherwise it depends on whether the file is present.
bool PicDownload::NeedsDownload() const {
  if (!file_) return true;
  if (file_->GetLocalPath().empty()) return false;
  return !file_->IsLocalFilePresent();
}

void PicDownload::NotifyFile(DownResultHandler* listener) {
  if (file_) file_->StartDownload(listener);
}

bool PicDownload::IsControlAlive() const {
  MYUI::Control* control = control_.Get();
  if (!control) return false;
  // IsSet tells a picture that never had a row from one whose row has been destroyed; Get would
  // return null for both.
  if (!listRow_.IsSet()) return true;
  auto* list = MYUI::ControlAs<MYUI::ListBoxAdv>(listBox_.Get());
  MYUI::Control* row = listRow_.Get();
  if (!list || !row) return false;
  // A removed row may still exist as an object, so membership in Items is checked too. The control
  // must also still sit inside that row, not have been moved elsewhere.
  return std::find(list->Items.begin(), list->Items.end(), row) != list->Items.end() &&
         row->ContainsDescendant(control);
}

bool PicDownload::ApplyPicture() {
  MYUI::Control* control = control_.Get();
  // The download may finish long after the request, so control, row and file are all checked again
  // at this point. False leaves the control untouched.
  if (!control || !file_ || !IsControlAlive() || !file_->IsLocalFilePresent()) return false;
  // Song pictures show the one way every screen shows them.
  const char* songPicture = kind_ == kSongCover ? SongFiles::kCover
                            : kind_ == kSongTitle ? SongFiles::kTitle
                            : kind_ == kSongCoverBigThumb ? SongFiles::kBigTitle
                                                           : nullptr;
  // Song kinds are looked up by name and kind of picture, not by local path, and outcomes other
  // than kShown count as failure.
  if (songPicture != nullptr)
    return SongFiles::ShowPicture(control, file_->GetName(), songPicture, {.who = "PicDownload::ApplyPicture"}) ==
           SongFiles::Shown::kShown;
  // A player's picture comes in any shape: it keeps its aspect in the
  // square head boxes, cropped to fill them.
  // The new picture redraws the control.
  if (kind_ == kProfile) {
    // Set on the control before the picture, so the redraw that follows already uses the crop.
    control->BackImageFit = MYUI::Control::kFitCrop;
    control->BackImageArea = 1.0f;
  }
  return ShowStoredPicture(control, file_->GetLocalPath());
}

const char* PicDownload::GetKindName() const {
  switch (kind_) {
    case kProfile: return "playerTitle";
    case kSongTitle: return "SongTitle";
    case kSongCoverBigThumb: return "SongCoverBigThumb";
    case kItemPic: return "ItempPic";
    default: return "";
  }
}

bool PicDownload::operator==(const PicDownload& other) const {
  // Two entries whose controls are both destroyed compare equal here, because both give null; the
  // file then decides.
  if (kind_ != other.kind_ || control_.Get() != other.control_.Get()) return false;
  // If either side has no file, they are equal only when both lack one. This also keeps the
  // comparison below from using a null file.
  if (!file_ || !other.file_) return !file_ && !other.file_;
  return file_->GetName() == other.file_->GetName() && file_->GetRemoteUrl() == other.file_->GetRemoteUrl();
}

}  // namespace GamePlay

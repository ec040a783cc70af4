// Download files: for each kind of resource the game fetches into its
// caches (player and item pictures, song audio, three sizes of song cover),
// how it is named on the server and on the device, where it is stored, and
// how it queues its own download. The kinds differ only in the values of
// one table (download_file.cpp); the classes name the kinds.
//
// Covers are fetched as ".jpg" and stored as ".png": the platform
// downloader stores every ".png" name as a PNG picture.
//
// A resource's name comes from tables or the server and becomes a path
// component: a name that is not exactly one safe component has no local
// path and queues nothing. A player's picture is named by the player's open
// id, which the game does not control: its stored name is the id's MD5
// digest, one safe component whatever the id holds.
#pragma once

#include <cstdint>
#include <string>

namespace GamePlay {

class DownResultHandler;

namespace DownloadFile {

enum class Kind : int32_t { kBase, kProfile, kItemPic, kSong, kSongCover, kSongCoverThumb, kSongCoverBigThumb };

struct KindInfo {
  const char* infix;         // between name and suffix
  const char* remoteSuffix;  // of the file on the server
  const char* localSuffix;   // of the stored file
  const char* subFolder;     // below the caches resource folder; song kinds add "/<name>"
  bool songFamily;           // address composed from the song resource address
  int32_t priority;
  int32_t width, height;     // size a PNG is stored at; 0 x 0 keeps its own
  bool hashedName;           // stored under the name's MD5 digest
};
const KindInfo& InfoOf(Kind kind);

// The caches resource folder, without a trailing separator.
std::string CachesResRoot();

class Base {
 public:
  Base() : Base(Kind::kBase) {}
  virtual ~Base() = default;

  // Queues the download (priority and size of the kind, 2 attempts) with
  // `listener`, unless there is no address, the name is unsafe (a log
  // line) or the file is already stored.
  void StartDownload(DownResultHandler* listener);
  bool IsLocalFilePresent() const;

  void SetName(const std::string& name) { name_ = name; }
  const std::string& GetName() const { return name_; }
  void SetRemoteUrl(const std::string& url) { remoteUrl_ = url; }
  // The song kinds: song resource address + sub-folder + "/" + remote name.
  std::string GetRemoteUrl() const;
  // caches resource folder + "/" + sub-folder + "/" + local name; empty
  // when the name is not one safe path component.
  std::string GetLocalPath() const;
  std::string GetRemoteFileName() const;
  // The name, or for a hashed kind its MD5 digest, then infix and suffix.
  std::string GetLocalFileName() const;
  // "res/" + sub-folder: the folder the download manager writes into,
  // below the caches folder.
  std::string GetDownloadFolder() const;
  std::string GetSubFolder() const;

  Kind GetKind() const { return kind_; }
  bool HasSafeName() const;

 protected:
  explicit Base(Kind kind);

 private:
  Kind kind_;
  const KindInfo* info_;
  std::string name_;
  std::string remoteUrl_;
  std::string localRoot_;           // the caches resource folder
  std::string downloadFolderRoot_;  // "res"
};

class Profile : public Base {
 public:
  Profile() : Base(Kind::kProfile) {}
};
class ItemPic : public Base {
 public:
  ItemPic() : Base(Kind::kItemPic) {}
};
class SongBase : public Base {
 protected:
  using Base::Base;
};
class Song : public SongBase {
 public:
  Song() : SongBase(Kind::kSong) {}
};
class SongCoverBase : public SongBase {
 protected:
  using SongBase::SongBase;
};
class SongCover : public SongCoverBase {
 public:
  SongCover() : SongCoverBase(Kind::kSongCover) {}
};
class SongCoverThumb : public SongCoverBase {
 public:
  SongCoverThumb() : SongCoverBase(Kind::kSongCoverThumb) {}
};
class SongCoverBigThumb : public SongCoverBase {
 public:
  SongCoverBigThumb() : SongCoverBase(Kind::kSongCoverBigThumb) {}
};

}  // namespace DownloadFile
}  // namespace GamePlay

// The pictures of notices and advertisements: registered by URL, fetched
// once into the SDK's image cache (Library/Caches/OrvikImageCache) under a
// name made from the server's MD5 and the URL's suffix, recorded in PICINFO,
// checked against their MD5 one second after the download, retried while
// unfinished, and thrown away with the last message that uses them.
//
// The server names the cached file: only a hash of 32 hexadecimal digits
// and a suffix of one to five letters or digits make a name, so no server
// text ever reaches the file system as anything but one plain name. A
// picture whose name would be anything else is skipped with a log line.
//
// Main thread only: the downloads' completions and the check's timer run
// there (platform/http, platform/timers).
//
// [SECTION] the image cache
// [SECTION] FSImageLoader
// [SECTION] MD5Check
// [SECTION] PicDataModel
// [SECTION] OrvikImgManger
// [SECTION] the retry job
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/http.h"
#include "sdk/game/orvik_jobs.h"

// [SECTION] the image cache

class OrvikImageCache {
 public:
  static std::string Directory();
  // The file of a cache name; none for a name that is not one plain file
  // name.
  static std::optional<std::string> getMyCachePath(const std::string& name);
  // The bytes stored under `name`, or none.
  static std::optional<std::string> DataForName(const std::string& name);
  static bool StoreData(const std::string& data, const std::string& name);
  static void RemoveName(const std::string& name);
};

// [SECTION] FSImageLoader

struct ImageLoadError {
  std::string domain;
  int code = 0;
  std::string description;
};

class FSImageLoader : public lb::http::Listener {
 public:
  static constexpr const char* kErrorDomain = "lb.FSImageLoader";
  static constexpr int kErrorNoUrl = 412;
  static constexpr const char* kNoDataDomain = "responseObject is nil";
  // A picture is small; a bigger body is stopped and fails.
  static constexpr size_t kMaxPictureBytes = 10u << 20;

  // Exactly one of the two is set.
  using Completion = std::function<void(const std::optional<std::string>& data, const std::optional<ImageLoadError>& error)>;

  static FSImageLoader* sharedInstance();
  ~FSImageLoader() override;

  // The picture of `url`: at once from the image cache when its registered
  // name is there, else fetched (a running fetch of the same URL is
  // cancelled first) and stored under that name. A cancelled fetch tells
  // nobody.
  void loadImageForURL(const std::optional<std::string>& url, Completion completion);
  // The cached bytes of a URL's registered name; none for an empty URL.
  std::optional<std::string> getImageWithUrl(const std::string& url);
  void cancelRequestForUrl(const std::string& url);
  void cancelAllRequests();
  double timeoutInterval() const { return timeoutInterval_; }
  void setTimeoutInterval(double seconds) { timeoutInterval_ = seconds; }
  size_t RunningCount() const { return runningRequests_.size(); }

  // lb::http::Listener
  void OnResponse(int transfer, const lb::http::Response& response) override;
  void OnData(int transfer, const char* data, size_t size) override;
  void OnDone(int transfer, bool ok, const std::string& error) override;

 private:
  FSImageLoader() = default;
  struct Running {
    int transfer = 0;
    std::string url;
    std::optional<std::string> name;
    Completion completion;
    long status = 0;
    std::string body;
  };
  std::vector<Running> runningRequests_;
  double timeoutInterval_ = 30;
};

// [SECTION] MD5Check

class MD5Check {
 public:
  // 32 lower-case hex digits; none when the file cannot be read; the empty
  // text (logged) for no path.
  static std::optional<std::string> getFileMD5WithPath(const std::optional<std::string>& path);
};

// [SECTION] PicDataModel

struct PicDataModel {
  int screenDir = 0;  // 1 portrait, 2 landscape
  std::string picPath;
  std::string picUrl;
  int type = 0;
  std::string hashValue;
  // A PICINFO row → a model; none (logged) for no row.
  static std::optional<PicDataModel> parserDataFromJSON(const nlohmann::json& row);
};

// [SECTION] OrvikImgManger

class OrvikImgManger {
 public:
  static constexpr int64_t kCheckDelayMs = 1000;
  static constexpr const char* kMismatchEvent = "ORVIK_BASIC_10";

  static OrvikImgManger* sharedImgManger();
  // Tests: the next sharedImgManger reads the current database again; the
  // running fetches and pending checks of this one end.
  static void ResetForTesting();
  ~OrvikImgManger();

  // True for the names a cached picture may have: 32 hex digits, ".", one
  // to five letters or digits.
  static bool IsCacheName(const std::string& name);

  void readInfoFromPicDB();
  void addList(const nlohmann::json& picList, const std::optional<std::string>& msgId);
  void downLoadPic(const nlohmann::json& rows);
  void reLoadFailedPic();
  void checkMd5Value(nlohmann::json row);
  bool cachePicInfo(const nlohmann::json& row);
  void cleanPicInfo(const nlohmann::json& dict);
  void getValueFromDict(const nlohmann::json& row);
  void removeValueFromDict(const nlohmann::json& row);
  std::optional<std::string> getPicName(const std::string& url) const;
  // "." + the URL's last dot-separated part ("" when that part is empty);
  // none (logged) for an empty URL.
  static std::optional<std::string> getPicSuffixName(const std::string& url);
  // 1 png, 2 jpeg, 3 gif, 0 other, by the URL's ending.
  static int getPicType(const std::string& url);
  std::optional<std::string> getPathForKey(const nlohmann::json& row) const;
  std::optional<std::string> getPathForUrl(const std::optional<std::string>& url) const;
  void cleanCacheAndRegisterInfo(const nlohmann::json& row, bool cache);

  const std::map<std::string, std::string>& RegisterDict() const { return registerDict_; }
  const nlohmann::json& PicFailArray() const { return picFailArray_; }
  size_t PendingChecks() const { return checks_.size(); }

 private:
  OrvikImgManger();
  void KeepFinishedState(nlohmann::json& row) const;

  std::map<std::string, std::string> registerDict_;  // URL → picName
  nlohmann::json picFailArray_ = nlohmann::json::array();
  std::vector<int> checks_;  // timers of the pending MD5 checks
};

// [SECTION] the retry job

// Retries the unfinished pictures; nothing queues it (the notice store's
// reads retry them).
class OrvikPicDownLoadJobs : public OrvikJob {
 public:
  static constexpr const char* kJobId = "OrvikPicDownloadJobId";
  OrvikPicDownLoadJobs();
  void doMyJob() override;
};

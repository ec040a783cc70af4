/*
 * Takes a notice's pictures from the server's list to checked files on disk. addList turns each
 * description into a table row and passes it to downLoadPic, which registers the URL's cache name
 * and starts the loader; the loader stores the body under that name, and the completion marks the
 * row and arms a timer for checkMd5Value. The manager's URL-to-name map joins the two classes: the
 * loader asks it where a picture lives, so a URL must be registered before it is loaded.
 * Unfinished rows are found again through the table, and cleanPicInfo undoes a message's rows,
 * files and registrations.
 */
#include "sdk/game/orvik_img_manger.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "platform/paths.h"
#include "platform/timers.h"
#include "sdk/analytics1/analytics_interface.h"
#include "sdk/game/db_helper.h"
#include "sdk/game/kf_extension.h"
#include "sdk/game/lq_auth_record.h"
#include "sdk/game/openapi_common.h"
#include "sdk/game/orvik_logger.h"

using Json = nlohmann::json;

namespace {

// The size test comes first because the subtraction would wrap around for a text shorter than the
// ending. Case matters.
bool EndsWith(const std::string& text, const char* end) {
  const std::string e = end;
  return text.size() >= e.size() && text.compare(text.size() - e.size(), e.size(), e) == 0;
}

// A column's text, or none when the row has no text there.
std::optional<std::string> TextOf(const Json& row, const char* key) {
  // Anything but an object gives none, so elements of a server's list can be passed in unchecked.
  if (!row.is_object()) return std::nullopt;
  auto it = row.find(key);
  if (it == row.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// A text, or a number as its decimal text; none otherwise.
std::optional<std::string> TextOrNumber(const Json& row, const char* key) {
  // The type is tested before StringValue is asked, so that its fallback "" cannot pass for a real
  // value: null, a boolean or an array gives none.
  if (!row.is_object() || !row.contains(key)) return std::nullopt;
  const Json& v = row[key];
  if (!v.is_string() && !v.is_number()) return std::nullopt;
  return StringValue(row, key, "", 2);
}

std::string IdOf(const Json& row) { return DescribeIdForLog(TextOf(row, "messageId").value_or("")); }

}  // namespace

// [SECTION] the image cache

std::string OrvikImageCache::Directory() { return GetCachesPath() + "/OrvikImageCache"; }

// Reading, storing and removing all get their path here, so a name that fails the component test
// touches no file.
std::optional<std::string> OrvikImageCache::getMyCachePath(const std::string& name) {
  if (!lb::IsSafeComponent(name)) return std::nullopt;
  return Directory() + "/" + name;
}

std::optional<std::string> OrvikImageCache::DataForName(const std::string& name) {
  std::optional<std::string> path = getMyCachePath(name);
  if (!path || !lb::IsRegularFile(*path)) return std::nullopt;
  std::FILE* f = std::fopen(path->c_str(), "rb");
  if (f == nullptr) return std::nullopt;
  std::string data;
  char chunk[8192];
  size_t n = 0;
  // Stops at the end, on an error, or once the data is over the limit of 10485760 bytes, so at
  // most one chunk too much is held. A file of exactly the limit is accepted; one byte more fails.
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0 && data.size() <= FSImageLoader::kMaxPictureBytes)
    data.append(chunk, n);
  const bool failed = std::ferror(f) != 0 || data.size() > FSImageLoader::kMaxPictureBytes;
  std::fclose(f);
  // An empty file counts as not cached, so loadImageForURL fetches the picture again.
  if (failed || data.empty()) return std::nullopt;
  return data;
}

bool OrvikImageCache::StoreData(const std::string& data, const std::string& name) {
  std::optional<std::string> path = getMyCachePath(name);
  // The directory is made on demand, since it may not exist before the first picture is stored.
  if (!path || !lb::MakeDirs(Directory())) return false;
  return lb::WriteWholeFile(*path, data.data(), data.size());
}

void OrvikImageCache::RemoveName(const std::string& name) {
  if (std::optional<std::string> path = getMyCachePath(name)) ::unlink(path->c_str());
}

// [SECTION] FSImageLoader

FSImageLoader* FSImageLoader::sharedInstance() {
  // Kept through a plain pointer and not deleted, so the destructor does not run at exit while
  // transfers may still name this object as their listener.
  static FSImageLoader* loader = new FSImageLoader();
  return loader;
}

FSImageLoader::~FSImageLoader() { cancelAllRequests(); }

void FSImageLoader::loadImageForURL(const std::optional<std::string>& url, Completion completion) {
  if (!completion) completion = [](const std::optional<std::string>&, const std::optional<ImageLoadError>&) {};
  if (!url || url->empty()) {
    completion(std::nullopt, ImageLoadError{kErrorDomain, kErrorNoUrl, "You must set a url"});
    return;
  }
  // A URL without a registered name is still fetched, but its body is not stored, because OnDone
  // then has no name to store it under.
  const std::optional<std::string> name = OrvikImgManger::sharedImgManger()->getPicName(*url);
  if (name) {
    // On a hit the completion runs before this call returns, so a caller must have its own state
    // ready beforehand.
    if (std::optional<std::string> cached = OrvikImageCache::DataForName(*name)) {
      completion(cached, std::nullopt);
      return;
    }
  }
  // Keeps at most one running fetch per URL. The earlier caller's completion is dropped without
  // being called.
  cancelRequestForUrl(*url);
  lb::http::Request request;
  request.url = *url;
  // The timeout is cut to whole seconds and is at least 1: 0.5 becomes 1, 2.7 becomes 2.
  request.idleTimeoutSeconds = static_cast<int>(timeoutInterval_ > 1 ? timeoutInterval_ : 1);
  // The same limit applies when DataForName reads the file back, so a picture that was allowed in
  // can also be read.
  request.maxBodyBytes = kMaxPictureBytes;
  const int transfer = lb::http::Start(request, this);
  // 0 means that no transfer started and no listener call will follow, so the completion is told
  // here.
  if (transfer == 0) {
    completion(std::nullopt, ImageLoadError{kErrorDomain, -1, "the address cannot be fetched"});
    return;
  }
  // The name is kept as it was at the start, so a registration removed during the fetch does not
  // change where the body is stored. The listener methods find their entry by transfer id and
  // ignore an id that is not in this list.
  runningRequests_.push_back(Running{transfer, *url, name, std::move(completion), 0, {}});
}

// Looks in the cache and does not start a fetch; a URL that is not registered gives none even if
// its file exists.
std::optional<std::string> FSImageLoader::getImageWithUrl(const std::string& url) {
  if (url.empty()) {
    OrvikLogf("getImageWithUrl url is null");
    return std::nullopt;
  }
  std::optional<std::string> name = OrvikImgManger::sharedImgManger()->getPicName(url);
  return name ? OrvikImageCache::DataForName(*name) : std::nullopt;
}

void FSImageLoader::cancelRequestForUrl(const std::string& url) {
  for (auto it = runningRequests_.begin(); it != runningRequests_.end(); ++it) {
    if (it->url != url) continue;
    lb::http::Cancel(it->transfer);
    runningRequests_.erase(it);
    // Must leave the loop here: the erase has invalidated the iterator, and loadImageForURL keeps
    // no second entry for the URL.
    return;
  }
}

void FSImageLoader::cancelAllRequests() {
  for (const Running& r : runningRequests_) lb::http::Cancel(r.transfer);
  runningRequests_.clear();
}

void FSImageLoader::OnResponse(int transfer, const lb::http::Response& response) {
  for (Running& r : runningRequests_)
    if (r.transfer == transfer) {
      r.status = response.status;
      // A further response for the same transfer starts the body afresh, so bytes of an earlier
      // one are not mixed in.
      r.body.clear();
    }
}

void FSImageLoader::OnData(int transfer, const char* data, size_t size) {
  for (Running& r : runningRequests_)
    if (r.transfer == transfer) r.body.append(data, size);
}

void FSImageLoader::OnDone(int transfer, bool ok, const std::string& error) {
  auto it = runningRequests_.begin();
  while (it != runningRequests_.end() && it->transfer != transfer) ++it;
  // A transfer that was cancelled is no longer in the list and ends here without telling anyone.
  if (it == runningRequests_.end()) return;
  // Out of the list before anyone hears: a completion may fetch again.
  Running done = std::move(*it);
  runningRequests_.erase(it);
  // The tests go from transport to content: a failed transfer, then a status outside 200 to 299,
  // then an empty body. A 404 page is thus an error with code 404 and is not stored as a picture,
  // and a 204 without a body ends as "no data".
  if (!ok) {
    done.completion(std::nullopt, ImageLoadError{kErrorDomain, -2, error});
  } else if (done.status < 200 || done.status > 299) {
    done.completion(std::nullopt,
                    ImageLoadError{kErrorDomain, static_cast<int>(done.status), "HTTP status " + std::to_string(done.status)});
  } else if (done.body.empty()) {
    done.completion(std::nullopt, ImageLoadError{kNoDataDomain, -1, "no data"});
  } else {
    // Stored before the completion runs, because downLoadPic's completion arms the check that
    // reads this file.
    if (done.name) OrvikImageCache::StoreData(done.body, *done.name);
    done.completion(done.body, std::nullopt);
  }
}

// [SECTION] MD5Check

std::optional<std::string> MD5Check::getFileMD5WithPath(const std::optional<std::string>& path) {
  if (!path) {
    OrvikLogf("%s*** MD5Check path is nil", "+[MD5Check getFileMD5WithPath:]");
    return std::string();
  }
  const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // The unique_ptr frees the context on every return below; a failed allocation makes ok false and
  // ends in none.
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  bool ok = ctx && EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) == 1;
  unsigned char chunk[8192];
  while (ok) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n == 0) break;
    // A read error gives a negative n, which clears ok, so a partly read file yields no digest.
    ok = n > 0 && EVP_DigestUpdate(ctx.get(), chunk, static_cast<size_t>(n)) == 1;
  }
  ::close(fd);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!ok || EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) return std::nullopt;
  return ToHexString(Bytes(digest, digest + length));
}

// [SECTION] PicDataModel

std::optional<PicDataModel> PicDataModel::parserDataFromJSON(const Json& row) {
  if (!row.is_object()) {
    OrvikLogf("%s*** pic dict is null, parserDataFromJSON return", "+[PicDataModel parserDataFromJSON:]");
    return std::nullopt;
  }
  OrvikImgManger* manager = OrvikImgManger::sharedImgManger();
  PicDataModel m;
  m.picUrl = StringValue(row, "picUrl", "", 2);
  m.type = OrvikImgManger::getPicType(m.picUrl);
  // Where the file belongs according to the URL's registration, or "" when the URL is not
  // registered. It does not tell whether the file is there.
  m.picPath = manager->getPathForKey(row).value_or("");
  m.screenDir = IntValue(row, "screenDir", 0);
  m.hashValue = StringValue(row, "hashValue", "", 2);
  return m;
}

// [SECTION] OrvikImgManger

namespace {

// Holds the one manager in a place that both sharedImgManger and ResetForTesting can reach.
std::unique_ptr<OrvikImgManger>& ManagerSlot() {
  static std::unique_ptr<OrvikImgManger> manager;
  return manager;
}

}  // namespace

OrvikImgManger* OrvikImgManger::sharedImgManger() {
  static std::mutex lock;
  // The constructor reads the table while this lock is held. Nothing it calls may come back to
  // sharedImgManger, since a std::mutex cannot be locked twice by one thread.
  std::lock_guard<std::mutex> guard(lock);
  if (!ManagerSlot()) ManagerSlot().reset(new OrvikImgManger());
  return ManagerSlot().get();
}

void OrvikImgManger::ResetForTesting() {
  // The fetches go first: their completions hold a pointer to the manager that is destroyed next.
  FSImageLoader::sharedInstance()->cancelAllRequests();
  ManagerSlot().reset();
}

OrvikImgManger::OrvikImgManger() { readInfoFromPicDB(); }

OrvikImgManger::~OrvikImgManger() {
  // The pending timers call back into this object, so they must not outlive it.
  for (int id : checks_) lb::Timers::Main().Cancel(id);
}

bool OrvikImgManger::IsCacheName(const std::string& name) {
  constexpr size_t kHash = 32, kMaxSuffix = 5;
  // Allows 34 to 38 characters: 32 digits, the dot and one to five more. A hash with ".png" has 36
  // and passes; one with ".jpeg" has 37.
  if (name.size() < kHash + 2 || name.size() > kHash + 1 + kMaxSuffix || name[kHash] != '.') return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // The first 32 characters must be hexadecimal and those after the dot letters or digits. Index
    // 32 matches neither test because the dot was checked above. A suffix such as ".png?v" fails
    // on the question mark.
    if (i < kHash ? !hex : i > kHash && !alnum) return false;
  }
  return true;
}

void OrvikImgManger::readInfoFromPicDB() {
  // The list of unfinished rows is rebuilt from nothing, while registrations are just added to the
  // existing map. A row without any picStatus counts as unfinished.
  picFailArray_ = Json::array();
  for (const Json& row : PicDBHelper::shareInstance()->query(Json::object(), Json::object())) {
    if (TextOf(row, "picStatus") == std::optional<std::string>("success")) {
      getValueFromDict(row);
    } else {
      picFailArray_.push_back(row);
    }
  }
}

// Every notice answer repeats the pictures of its notices. A picture that
// was fetched and checked before keeps that state while its file is still
// in the cache: starting it over would hide its notice until the next
// check, and the answer comes just before the game shows its notices.
void OrvikImgManger::KeepFinishedState(Json& row) const {
  const Json key = {{"hashValue", row["hashValue"]}, {"messageId", row["messageId"]}};
  const Json stored = PicDBHelper::shareInstance()->query(key, Json::object());
  // Unless exactly one row matches this hash and message, the picture is treated as new.
  if (stored.size() != 1) return;
  const Json& old = stored[0];
  if (TextOf(old, "picStatus") != std::optional<std::string>("success") || TextOf(old, "picUrl") != TextOf(row, "picUrl") ||
      !old.contains("localHashValue") || !old["localHashValue"].is_string())
    return;
  const std::optional<std::string> file = OrvikImageCache::getMyCachePath(row["picName"].get<std::string>());
  if (!file || !lb::IsRegularFile(*file)) return;
  // The copied localHashValue is what lets downLoadPic's completion stop early instead of arming
  // another check.
  row["picStatus"] = old["picStatus"];
  row["localHashValue"] = old["localHashValue"];
}

void OrvikImgManger::addList(const Json& picList, const std::optional<std::string>& msgId) {
  static const char* kName = "-[OrvikImgManger addList:msgId:]";
  if (!picList.is_array() || picList.empty() || !msgId || msgId->empty()) {
    OrvikLogf("%s*** picList or msgId is null", kName);
    return;
  }
  Json downloads = Json::array();
  for (const Json& description : picList) {
    std::optional<std::string> url = TextOf(description, "picUrl");
    const std::string hash = StringValue(description, "hashValue", "", 2);
    // The cache name is the hash and the URL's suffix: a URL ending in "/a.png" gives the 32
    // digits and ".png". If the last dot is in the host, the suffix holds a slash and IsCacheName
    // rejects it.
    const std::string name = hash + (url ? getPicSuffixName(*url).value_or("") : std::string());
    if (!url || !IsCacheName(name)) {
      OrvikLogf("%s*** picture of %s skipped: no URL, or its hash (%zu bytes) and suffix make no cache name", kName,
                DescribeIdForLog(*msgId).c_str(), hash.size());
      // One unusable picture is passed over and the rest of the list goes on.
      continue;
    }
    Json row = {{"picUrl", *url},
                {"hashValue", hash},
                {"screenDir", IntValue(description, "screenDir", 0)},
                {"picName", name},
                {"messageId", *msgId}};
    // Must come before the insert, while the table still holds the earlier state to copy.
    KeepFinishedState(row);
    if (PicDBHelper::shareInstance()->insert(row)) downloads.push_back(row);
  }
  if (!downloads.empty()) downLoadPic(downloads);
}

void OrvikImgManger::downLoadPic(const Json& rows) {
  static const char* kName = "-[OrvikImgManger downLoadPic:]";
  if (!rows.is_array()) return;
  for (const Json& row : rows) {
    // Registers the name first: loadImageForURL looks it up at once, and without it would miss the
    // cached file and not store a new one.
    getValueFromDict(row);
    std::optional<std::string> url = TextOf(row, "picUrl");
    if (!url) continue;
    // The completion may run before this call returns, when the file is cached or the fetch cannot
    // start. It holds its own copy of the row, since the loop's array may be gone by the time a
    // download ends.
    FSImageLoader::sharedInstance()->loadImageForURL(
        *url, [this, row](const std::optional<std::string>& data, const std::optional<ImageLoadError>& error) {
          if (error || !data) {
            OrvikLogf("%s*** fail dict %s %s", kName, IdOf(row).c_str(),
                      DescribeIdForLog(TextOf(row, "picName").value_or("")).c_str());
            OrvikLogf("%s*** error =%s %d %s", kName, error ? error->domain.c_str() : "",
                      error ? error->code : 0, error ? DescribeIdForLog(error->description).c_str() : "");
            // Takes back the registration but leaves the table row, so that reLoadFailedPic can
            // find the picture again.
            cleanCacheAndRegisterInfo(row, false);
            return;
          }
          Json done = row;
          done["picStatus"] = "success";
          if (!cachePicInfo(done)) {
            OrvikLogf("%s*** insert picInfo failed dict %s", kName, IdOf(done).c_str());
            cleanCacheAndRegisterInfo(done, true);
            return;
          }
          // A row that already carries a local hash was checked before and needs no new timer.
          if (done.contains("localHashValue") && !done["localHashValue"].is_null()) return;
          OrvikLogf("%s*** succ download pic %s %s", kName, IdOf(done).c_str(),
                    TextOf(done, "picName").value_or("").c_str());
          // Off the completion's path: the file is hashed a moment later.
          auto id = std::make_shared<int>(0);
          *id = lb::Timers::Main().After(kCheckDelayMs, [this, done, id] {
            std::erase(checks_, *id);
            checkMd5Value(done);
          });
          checks_.push_back(*id);
        });
  }
}

void OrvikImgManger::reLoadFailedPic() {
  // Reads the table again first, so rows that have become unfinished or finished since the last
  // read are sorted anew. A copy goes to downLoadPic, so its loop does not depend on a member that
  // the next read replaces.
  readInfoFromPicDB();
  if (!picFailArray_.empty()) downLoadPic(Json(picFailArray_));
}

void OrvikImgManger::checkMd5Value(Json row) {
  static const char* kName = "-[OrvikImgManger checkMd5Value:]";
  // A picture cleaned away meanwhile is not written back.
  const Json key = {{"hashValue", StringValue(row, "hashValue", "", 2)}, {"messageId", StringValue(row, "messageId", "", 2)}};
  // The row is looked up by hash and message; if cleanPicInfo removed it during the delay, an
  // insert below would bring it back.
  if (PicDBHelper::shareInstance()->query(key, Json::object()).empty()) return;
  std::optional<std::string> path = getPathForKey(row);
  std::optional<std::string> md5 = path ? MD5Check::getFileMD5WithPath(*path) : std::nullopt;
  // A file that cannot be found or read is recorded as "", so the row still shows that a check
  // took place.
  row["localHashValue"] = md5.value_or("");
  const std::string expected = StringValue(row, "hashValue", "", 2);
  if (!cachePicInfo(row)) {
    OrvikLogf("%s*** md5value = %s", kName, md5.value_or("").c_str());
    OrvikLogf("%s*** orighValue = %s", kName, DescribeIdForLog(expected).c_str());
  }
  OrvikLogf("%s*** %s of %s checked", kName, TextOf(row, "picName").value_or("").c_str(), IdOf(row).c_str());
  // No digest at all counts as a mismatch too. This branch logs and reports the event; the row
  // already holds the local hash for comparison.
  if (!md5 || *md5 != expected) {
    OrvikLogf("%s*** md5 value is different (%s of %s)", kName, TextOf(row, "picName").value_or("").c_str(),
              IdOf(row).c_str());
    AnalyticsInterface::onDirectUserAction(kMismatchEvent, true, 0, 0, {}, true);
  }
}

bool OrvikImgManger::cachePicInfo(const Json& row) { return PicDBHelper::shareInstance()->insert(row); }

void OrvikImgManger::cleanPicInfo(const Json& dict) {
  static const char* kName = "-[OrvikImgManger cleanPicInfo:]";
  if (!dict.is_object() || dict.empty()) {
    OrvikLogf("%s*** cleanPicInfo dict is null", kName);
    return;
  }
  // invalidMsgid wins over messageId when both are present. Either may be a number: 42 is looked
  // up as "42".
  std::optional<std::string> id = TextOrNumber(dict, "invalidMsgid");
  if (!id) id = TextOrNumber(dict, "messageId");
  if (!id) return;
  PicDBHelper* table = PicDBHelper::shareInstance();
  // The rows are read before they are deleted, because their URLs and hashes are needed afterwards
  // to find the files.
  const Json rows = table->query(Json{{"messageId", *id}}, Json::object());
  if (rows.empty()) return;
  if (!table->deleteWith(Json{{"messageId", *id}})) {
    OrvikLogf("%s*** %s picInfo delete error", kName, DescribeIdForLog(*id).c_str());
    return;
  }
  // This message's rows are gone by now, so a hit for the same hash belongs to another message. If
  // A and B share a picture, cleaning A keeps the file and its registration; cleaning B then finds
  // no row and removes both.
  for (const Json& row : rows) {
    // A picture another message still shows stays.
    if (table->query(Json{{"hashValue", StringValue(row, "hashValue", "", 2)}}, Json::object()).empty())
      cleanCacheAndRegisterInfo(row, true);
  }
}

// Despite its name this writes to the map: the row's picName is registered for its URL and
// replaces an earlier name.
void OrvikImgManger::getValueFromDict(const Json& row) {
  std::optional<std::string> url = TextOf(row, "picUrl");
  std::optional<std::string> name = TextOf(row, "picName");
  // A stored row names the file too: only a cache name can.
  if (url && name && IsCacheName(*name)) registerDict_[*url] = *name;
}

void OrvikImgManger::removeValueFromDict(const Json& row) {
  if (std::optional<std::string> url = TextOf(row, "picUrl")) registerDict_.erase(*url);
}

std::optional<std::string> OrvikImgManger::getPicName(const std::string& url) const {
  auto it = registerDict_.find(url);
  if (it == registerDict_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> OrvikImgManger::getPicSuffixName(const std::string& url) {
  if (url.empty()) {
    OrvikLogf("%s*** url is null", "-[OrvikImgManger getPicSuffixName:]");
    return std::nullopt;
  }
  // The last dot of the whole URL counts, query included: "a.png?v=1.2" gives ".2". A URL without
  // a dot comes back whole behind a dot, and one that ends in a dot gives "".
  const size_t dot = url.rfind('.');
  const std::string last = dot == std::string::npos ? url : url.substr(dot + 1);
  return last.empty() ? last : "." + last;
}

// The endings match in all lower or all upper case: ".Png", or a URL with a query behind the
// suffix, gives 0.
int OrvikImgManger::getPicType(const std::string& url) {
  if (EndsWith(url, ".png") || EndsWith(url, ".PNG")) return 1;
  if (EndsWith(url, ".jpg") || EndsWith(url, ".JPG") || EndsWith(url, ".jpeg") || EndsWith(url, ".JPEG")) return 2;
  if (EndsWith(url, ".gif") || EndsWith(url, ".GIF")) return 3;
  return 0;
}

std::optional<std::string> OrvikImgManger::getPathForKey(const Json& row) const {
  std::optional<std::string> url = TextOf(row, "picUrl");
  if (!url) return std::nullopt;
  return getPathForUrl(*url);
}

// None when the URL is not registered; a path that is returned may still have no file behind it.
std::optional<std::string> OrvikImgManger::getPathForUrl(const std::optional<std::string>& url) const {
  if (!url) return std::nullopt;
  std::optional<std::string> name = getPicName(*url);
  return name ? OrvikImageCache::getMyCachePath(*name) : std::nullopt;
}

void OrvikImgManger::cleanCacheAndRegisterInfo(const Json& row, bool cache) {
  std::optional<std::string> url = TextOf(row, "picUrl");
  if (!url) return;
  // The name must be read before the registration is erased, or the file could no longer be found.
  // With cache false the file stays; the table row is left alone in both cases.
  std::optional<std::string> name = getPicName(*url);
  if (name && cache) OrvikImageCache::RemoveName(*name);
  removeValueFromDict(row);
}

// [SECTION] the retry job

OrvikPicDownLoadJobs::OrvikPicDownLoadJobs() {
  jobId = kJobId;
  terminal = 30;
  lastUpdateTime = OpenApiCommon::Now();
}

// Starts the fetches and returns; the downloads and their checks finish later through the loader's
// callbacks and the timers.
void OrvikPicDownLoadJobs::doMyJob() { OrvikImgManger::sharedImgManger()->reLoadFailedPic(); }

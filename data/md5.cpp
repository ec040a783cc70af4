/*
 * Computes MD5 digests of bytes, streams and files, and keeps a map of expected digests by file
 * name. CheckMD5List compares the version in the cached list with the announced one: when they
 * match, ReadMD5List fills the map, otherwise MD5Manager requests the archive. When that arrives,
 * OnFinish replaces the cached list and calls ReadMD5List itself. IsTextEqual answers from the map
 * alone, so a new list on disk has no effect until it is read.
 */
#include "data/md5.h"

#include <openssl/evp.h>

#include <fstream>
#include <map>

#include "core/native_alert.h"
#include "data/download_manager.h"
#include "data/game_config.h"
#include "data/text_ids.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/unzip.h"
#include "platform/xml_file.h"

#include <tinyxml.h>

// [SECTION] MD5

MD5::MD5() : ctx_(EVP_MD_CTX_new()) { Reset(); }

MD5::~MD5() { EVP_MD_CTX_free(ctx_); }

// Restarts the digest on the same context; finishCount_ is not reset and keeps counting over the
// object's life.
void MD5::Reset() {
  EVP_DigestInit_ex(ctx_, EVP_md5(), nullptr);
  finished_ = false;
}

void MD5::Update(const void* bytes, size_t length) {
  finished_ = false;
  if (length > 0) EVP_DigestUpdate(ctx_, bytes, length);
}

void MD5::UpdateFromStream(std::istream& stream) {
  if (stream.bad() || stream.fail()) return;
  char buffer[1024];
  while (!stream.eof()) {
    stream.read(buffer, sizeof buffer);
    // The last read is usually short and sets the end and fail bits, yet its bytes count, so they
    // are fed before the state is tested. A 2500-byte file arrives as 1024, 1024 and 452.
    const std::streamsize n = stream.gcount();
    if (n >= 1) Update(buffer, static_cast<size_t>(n));
    if (stream.bad() || n == 0) break;
  }
  if (auto* file = dynamic_cast<std::ifstream*>(&stream)) file->close();
}

void MD5::Finish() {
  // On a copy, so the running state can take more bytes.
  EVP_MD_CTX* copy = EVP_MD_CTX_new();
  unsigned int n = 0;
  if (copy && EVP_MD_CTX_copy_ex(copy, ctx_) == 1) EVP_DigestFinal_ex(copy, digest_, &n);
  EVP_MD_CTX_free(copy);
  // Repeated ToString calls add nothing here, because finished_ guards them. Calling Finish
  // directly does not set finished_, so the next ToString digests once more.
  ++finishCount_;
}

std::string MD5::ToString() {
  if (!finished_) {
    Finish();
    finished_ = true;
  }
  static const char kHex[] = "0123456789abcdef";
  std::string text(32, '0');
  for (int i = 0; i < 16; ++i) {
    // High half first: the byte 0x3a becomes "3a".
    text[i * 2] = kHex[digest_[i] >> 4];
    text[i * 2 + 1] = kHex[digest_[i] & 15];
  }
  return text;
}

std::string MD5::OfFile(const std::string& path) {
  MD5 md5;
  md5.Reset();
  std::ifstream in(path, std::ios::binary);
  md5.UpdateFromStream(in);
  return md5.ToString();
}

// [SECTION] the resource MD5 list (GameConfig)

namespace GamePlay {

namespace {
std::string ListPath() { return GetCachesResDir() + "MD5List.xml"; }
}  // namespace

void GameConfig::CheckMD5List(int32_t version) {
  TiXmlDocument first;
  bool outdated = false;
  if (!lb::IsRegularFile(ListPath())) {
    // A first start has no list yet: it is fetched now, not an error.
    LB_LOG("GameConfig::CheckMD5List no %s yet: fetching it", ListPath().c_str());
    outdated = true;
  } else if (!lb::LoadXmlPath(first, ListPath())) {
    outdated = true;
  } else {
    TiXmlDocument doc;
    if (!lb::LoadXmlPath(doc, ListPath())) return;
    const TiXmlElement* root = doc.RootElement();
    if (!root || root->ValueStr() != "MD5") return;
    const TiXmlElement* v = root->FirstChildElement("_md5version_");
    const char* text = v ? v->Attribute("value") : nullptr;
    // A list without a version counts as outdated, like one with a different number.
    outdated = !text || std::atoi(text) != version;
  }
  md5ListOutdated_ = outdated;
  if (outdated) {
    MD5Manager::GetInstance()->StartDownload();
  } else {
    ReadMD5List();
  }
}

void GameConfig::ReadMD5List() {
  TiXmlDocument first;
  if (!lb::LoadXmlPath(first, ListPath())) return;
  // Emptied only after the file has parsed once, so an unreadable list leaves the earlier digests
  // in use.
  md5Map_.clear();
  TiXmlDocument doc;
  if (!lb::LoadXmlPath(doc, ListPath())) return;
  const TiXmlElement* root = doc.RootElement();
  if (!root || root->ValueStr() != "MD5") return;
  for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
    const char* value = e->Attribute("value");
    if (!value) {
      LB_LOG("GameConfig::ReadMD5List <%s> has no value; skipped", e->Value());
      continue;
    }
    md5Map_.emplace(e->ValueStr(), value);  // a later element of the same name does not replace it
  }
}

bool GameConfig::IsTextEqual(const std::string& fileName, const std::string& digest) const {
  auto it = md5Map_.find(fileName);
  // A name the list does not hold counts as equal. The comparison is case-sensitive, so listed
  // digests must be lower-case to match those from ToString.
  return it == md5Map_.end() || it->second == digest;
}

// [SECTION] MD5Manager

MD5Manager* MD5Manager::GetInstance() {
  // Never deleted, so the handler pointer given to the download manager stays valid.
  static MD5Manager* manager = new MD5Manager();
  return manager;
}

void MD5Manager::StartDownload() {
  DownloadManager::GetInstance()->AddRequest(GameConfig::GetInstance()->GetSongResUrl() + kListArchive, kListArchive,
                                             "res", this, 2, 2, 0, 0);
}

void MD5Manager::ReportFailure() {
  GameConfig* config = GameConfig::GetInstance();
  ShowAlertWithId(11, "", config->GetTableText(TextId::kSongListFailed), config->GetTableText(TextId::kMessageOk));
}

void MD5Manager::OnFinish(const std::string& name) {
  if (name.find(".zip") == std::string::npos) return;
  // The archive must bring the list itself: an old list left in place
  // would pass for the new one.
  RemoveFile(ListPath().c_str());
  UnzipRules rules;
  // Matches the exact entry name; one inside a folder of the archive is not accepted.
  rules.wanted = [](const std::string& entry) { return entry == "MD5List.xml"; };
  const bool unpacked = UnzipCachedFile("res", name.c_str(), "res", rules);
  // Removed before the result is looked at, so the archive is dropped on success and on failure.
  RemoveFile((GetCachesResDir() + name).c_str());
  if (!unpacked) {
    LB_LOG("MD5Manager::OnFinish %s could not be unpacked; the digests stay as they were", name.c_str());
    ReportFailure();
    HideLoading();
    return;
  }
  // The old file is already gone here, while the digests in memory remain. The next CheckMD5List
  // finds no list and requests it again.
  if (!lb::IsRegularFile(ListPath())) {
    LB_LOG("MD5Manager::OnFinish %s holds no MD5List.xml; the digests stay as they were", name.c_str());
    return;
  }
  GameConfig::GetInstance()->ReadMD5List();
}

void MD5Manager::OnError(const std::string& name) {
  if (name == kListArchive) ReportFailure();
  HideLoading();
}

void MD5Manager::OnFileError(const std::string& name) { OnError(name); }

}  // namespace GamePlay

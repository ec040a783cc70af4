/*
 * Recognises a share URL, measures what it carries and answers on the callback scheme it names.
 * Take() splits the query, reads texts from the URL itself and other content from a pasteboard,
 * then posts the answer. Each share taken is added to one list for the whole process, which
 * Taken() exposes.
 */
#include "devapps/lumo_app_share.h"

#include <map>
#include <optional>

#include "platform/base64.h"
#include "platform/log.h"
#include "platform/pasteboard.h"
#include "platform/property_list.h"
#include "platform/url_router.h"

namespace devapps {

namespace {

constexpr size_t kMaxItems = 64;

// A function-local static, so the list is shared by all takers and outlives each of them.
std::vector<LumoShareTaken>& AllTaken() {
  static std::vector<LumoShareTaken> taken;
  return taken;
}

std::map<std::string, std::string> QueryOf(const std::string& url) {
  std::map<std::string, std::string> out;
  const size_t q = url.find('?');
  if (q == std::string::npos) return out;
  size_t at = q + 1, items = 0;
  // At most 64 pieces are looked at, and later ones are ignored. After the last piece `at` is one
  // past the URL's size, which ends the loop.
  while (at <= url.size() && items++ < kMaxItems) {
    size_t end = url.find('&', at);
    if (end == std::string::npos) end = url.size();
    const std::string piece = url.substr(at, end - at);
    const size_t eq = piece.find('=');
    // Splitting at the first '=' keeps Base64 padding in the value: "title=QQ==" gives "QQ==". A
    // repeated key keeps its last value, and a piece without '=' is skipped.
    if (eq != std::string::npos) out[piece.substr(0, eq)] = piece.substr(eq + 1);
    at = end + 1;
  }
  return out;
}

std::string Text(const std::map<std::string, std::string>& q, const char* key) {
  auto it = q.find(key);
  if (it == q.end()) return "";
  // Text that is not valid Base64 reads as empty, like a missing key.
  std::optional<std::vector<uint8_t>> bytes = lb::Base64Decode(it->second);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// The byte counts of the large data: a keyed dictionary archive whose
// "entries" hold the file and the preview.
void ReadLargeData(bool general, LumoShareTaken* share) {
  std::optional<std::vector<uint8_t>> bytes;
  if (general) {
    bytes = lb::Pasteboard::General().DataForType(LumoShareTaker::kLargeDataBoard);
  } else if (lb::Pasteboard* board = lb::Pasteboard::Named(LumoShareTaker::kLargeDataBoard, false)) {
    // The same name serves as the board's name and as the data type on it.
    bytes = board->DataForType(LumoShareTaker::kLargeDataBoard);
  }
  if (!bytes) return;
  std::optional<nlohmann::json> root = lb::PropertyList::Read(*bytes);
  if (!root || !root->is_object() || !root->contains("entries") || !(*root)["entries"].is_object()) {
    LB_LOG("LumoApp: the share's large data does not read");
    return;
  }
  const nlohmann::json& entries = (*root)["entries"];
  // An entry that is missing or holds no bytes counts as 0.
  auto size = [&](const char* key) {
    auto it = entries.find(key);
    std::optional<std::vector<uint8_t>> data = it == entries.end() ? std::nullopt : lb::PropertyList::BytesOf(*it);
    return data ? data->size() : 0u;
  };
  share->fileBytes = size("file_data");
  share->previewBytes = size("previewimagedata");
}

}  // namespace

const std::vector<LumoShareTaken>& LumoShareTaker::Taken() { return AllTaken(); }

bool LumoShareTaker::Take(const std::string& url) {
  const std::string prefix = kShareUrl;
  if (url.compare(0, prefix.size(), prefix) != 0 || (url.size() > prefix.size() && url[prefix.size()] != '?'))
    return false;
  const std::map<std::string, std::string> q = QueryOf(url);
  LumoShareTaken share;
  share.url = url;
  auto get = [&](const char* key) {
    auto it = q.find(key);
    return it == q.end() ? std::string() : it->second;
  };
  share.kind = get("file_type");
  share.title = Text(q, "title");
  share.callback = get("callback_name");
  share.generalBoard = get("generalpastboard") == "1";
  // A text share carries its content in the URL; other kinds are read from a board only when the
  // URL says so.
  if (share.kind == "text") {
    share.fileBytes = Text(q, "file_data").size();
  } else if (get("objectlocation") == "pasteboard") {
    ReadLargeData(share.generalBoard, &share);
  }
  LB_LOG("LumoApp: share %s title '%s' file %zu bytes preview %zu bytes (%s)", share.kind.c_str(),
         share.title.c_str(), share.fileBytes, share.previewBytes,
         share.generalBoard ? "general board" : "named board");
  // Only a scheme name can come back: the answer never goes to an address.
  const bool schemeOnly = !share.callback.empty() &&
                          share.callback.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-.") ==
                              std::string::npos;
  if (schemeOnly) {
    lb::UrlRouter::PostIncoming(share.callback + "://response_from_lumo?error=" + (cancel_ ? "-4" : "0"));
  } else {
    LB_LOG("LumoApp: the share names no callback scheme; no answer");
  }
  // The share is moved from here, so everything that needs its fields has to come before. It is
  // recorded and reported as taken even when no answer could be sent.
  AllTaken().push_back(std::move(share));
  return true;
}

}  // namespace devapps

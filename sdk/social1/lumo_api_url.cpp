/*
 * Turns share messages into URLs for the Lumo app and turns the URLs it opens in the game back
 * into messages. Outgoing, urlWithMessage checks the shared limits and hands the object to a
 * builder, which fills a LumoQuery, puts bulky bytes on the large-data board and ends in Assemble.
 * Incoming, messageWithUrl lets the web share kit claim the URL first, then decodes it, checks
 * host and scheme, and builds a request or a result. Both directions depend on the datastore: its
 * registered scheme names the callback on the way out and is the one accepted on the way in.
 */
#include "sdk/social1/lumo_api_url.h"

#include <cctype>

#include "platform/app_info.h"
#include "platform/log.h"
#include "platform/url_router.h"
#include "platform/utf8.h"
#include "sdk/social1/lumo_api_log.h"
#include "sdk/social1/lumo_pasteboard.h"
#include "sdk/social1/lumo_web_share.h"

using Json = nlohmann::json;

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char above 0x7F can be.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Borrowed, not owned: the object must outlive its stay here, so whoever sets it has to clear it
// with null before the object goes away. Being thread_local, it does not reach URLs built on
// another thread.
thread_local const LumoApiObject* tCurrentShareObject = nullptr;

// Base64 keeps free text inside the URL character set, so a title holding "&" or Chinese
// characters can neither split the query nor trip the encoder's ASCII check.
std::string B64(const std::string& text) { return LumoOpenApiUtility::base64EncodedStringWithUTF8String(text); }

// The store's values, read once per URL.
LumoApiDatastore& Store() { return *LumoApiDatastore::instance(); }

// The URL, once its identifiers are checked.
std::optional<std::string> Assemble(const char* scheme, const char* host, const char* path, const LumoQuery& q);

// [SECTION] share builders

// What every share URL starts with.
LumoQuery ShareQuery(const LumoApiObject& o, const char* fileType) {
  // The file type chosen here is the key getObjectByUrl switches on when a share travels the other
  // way. Empty optional values are left out rather than sent as empty items.
  LumoQuery q = {{"src_type", "app"}, {"version", "1"}, {"callback_type", "scheme"}, {"file_type", fileType}};
  if (!Store().scheme.empty()) q["callback_name"] = Store().scheme;
  if (!o.title.empty()) q["title"] = B64(o.title);
  if (!o.description.empty()) q["description"] = B64(o.description);
  if (!Store().appName.empty()) q["thirdAppDisplayName"] = B64(Store().appName);
  return q;
}

// Replaces the large data as a whole. Null or empty parts get no key, and with neither part an
// empty dictionary is still written, so a new share does not travel with the bytes of the one
// before it.
void SetLargeData(const LumoBytes* preview, const LumoBytes* file) {
  Json d = Json::object();
  if (preview != nullptr && !preview->empty()) d[LumoApiDatastore::kPreviewKey] = Json::binary(*preview);
  if (file != nullptr && !file->empty()) d[LumoApiDatastore::kFileKey] = Json::binary(*file);
  Store().setApiLargeData(d);
}

using Converter = LumoApiMessageAndUrlConverter;

// Lets a builder log its reason and return none in one statement.
std::optional<std::string> Refuse(const char* why) {
  LUMO_API_LOG("%s", why);
  return std::nullopt;
}

// The limit counts UTF-16 units of the raw text, not UTF-8 or base64 bytes: 1536 Chinese
// characters pass although they take 4608 bytes in UTF-8. The text itself rides in the URL, so no
// large data is written.
std::optional<std::string> TextUrl(const LumoApiTextObject& o, uint32_t type) {
  if (o.text.empty()) return Refuse("param error: text is nil");
  if (LumoUtf16Length(o.text) > Converter::kMaxText) return Refuse("param error: text is too long");
  LumoQuery q = ShareQuery(o, "text");
  q["file_data"] = B64(o.text);
  return Converter::urlWithQueryItem(std::move(q), type);
}

// Serves both plain files and images; the flag changes just the log texts and the file type. Each
// size check comes before SetLargeData, so a share refused for its size leaves the board as it
// was. The limits are inclusive: a preview of 1048576 bytes passes, one more byte is refused.
std::optional<std::string> ExtendUrl(const LumoApiExtendObject& o, uint32_t type, bool image) {
  if (o.data.empty()) return Refuse(image ? "param error: image data is nil" : "param error: data is nil");
  if (o.data.size() > Converter::kMaxDataBytes)
    return Refuse(image ? "param error: image data is too big" : "param error: data is too big");
  if (o.previewImageData.size() > Converter::kMaxPreviewBytes)
    return Refuse("param error: preview image data is too big");
  LumoQuery q = ShareQuery(o, image ? "img" : "file");
  // Tells the receiver that the bytes are on the pasteboard and not in the URL.
  q["objectlocation"] = "pasteboard";
  SetLargeData(&o.previewImageData, &o.data);
  return Converter::urlWithQueryItem(std::move(q), type);
}

// A content type outside the four cases still gives a URL, marked "unknown"; getObjectByUrl has no
// branch for that word and would return null for it.
const char* FileTypeOf(int contentType) {
  switch (contentType) {
    case LumoApiURLObject::kPlain: return "url";
    case LumoApiURLObject::kAudio: return "audio";
    case LumoApiURLObject::kVideo: return "video";
    case LumoApiURLObject::kNews: return "news";
    default: return "unknown";
  }
}

// Title and url are both required here, while the preview may be empty. The url limit applies to
// the text before base64, which makes the value about a third longer.
std::optional<std::string> LinkUrl(const LumoApiURLObject& o, uint32_t type) {
  if (o.previewImageData.size() > Converter::kMaxPreviewBytes)
    return Refuse("param error: preview image data is too big");
  if (o.title.empty()) return Refuse("param error: title is nil");
  if (o.url.empty()) return Refuse("param error: url is nil");
  if (LumoUtf16Length(o.url) > Converter::kMaxUrl) return Refuse("param error: url is too long");
  LumoQuery q = ShareQuery(o, FileTypeOf(o.targetContentType));
  q["url"] = B64(o.url);
  q["objectlocation"] = "pasteboard";
  if (!o.previewImageURL.empty()) q["previewimageUrl"] = B64(o.previewImageURL);
  // The field is reached through a pointer, so null stands for an object without one and is
  // treated like an empty value.
  if (const std::string* flash = o.flashURLField(); flash != nullptr && !flash->empty()) q["flashurl"] = B64(*flash);
  // A link has no file part, so null is passed and just the preview, if there is one, lands on the
  // board.
  SetLargeData(&o.previewImageData, nullptr);
  return Converter::urlWithQueryItem(std::move(q), type);
}

// Needs a preview plus a text or a picture, and takes at most one of each. The object's whole
// dictionary is archived into a single blob and sent as the file part, which getObjectByUrl
// unpacks again in its "common" branch.
std::optional<std::string> CommonUrl(const LumoApiCommonContentObject& o, uint32_t type) {
  if (o.previewImageData.empty() || (o.textArray.empty() && o.pictureDataArray.empty()))
    return Refuse("param error: image data is nil");
  if (o.previewImageData.size() > Converter::kMaxPreviewBytes)
    return Refuse("param error: preview image data is too big");
  if (LumoUtf16Length(o.title) > Converter::kMaxTitle || o.textArray.size() > 1 || o.pictureDataArray.size() > 1)
    return std::nullopt;
  for (const std::string& t : o.textArray)
    if (LumoUtf16Length(t) > Converter::kMaxText) return std::nullopt;
  for (const LumoBytes& p : o.pictureDataArray)
    if (p.size() > Converter::kMaxDataBytes) return std::nullopt;
  // Archiving comes before the board is touched, so a dictionary that does not archive leaves the
  // earlier large data in place.
  std::optional<LumoBytes> file = LumoApiDatastore::ArchiveDictionary(o.toDictionary());
  if (!file) return std::nullopt;
  LumoQuery q = ShareQuery(o, "common");
  q["objectlocation"] = "pasteboard";
  SetLargeData(nullptr, &*file);
  return Converter::urlWithQueryItem(std::move(q), type);
}

// Without a registered scheme there is nowhere to answer, so nothing is added, the source items
// included. WpaUrl passes false because its query already holds src_type and version.
void SetCallback(LumoQuery& q, bool withSource) {
  if (Store().scheme.empty()) return;
  q["callback_type"] = "scheme";
  q["callback_name"] = Store().scheme;
  if (withSource) {
    q["src_type"] = "app";
    q["version"] = "1";
  }
}

void SetTexts(LumoQuery& q, const LumoApiObject& o) {
  if (!o.title.empty()) q["title"] = B64(o.title);
  if (!o.description.empty()) q["description"] = B64(o.description);
}

// Uses its own scheme and path and goes straight to Assemble, so the items urlWithQueryItem adds,
// such as cflag or messagetype, are absent here.
std::optional<std::string> WpaUrl(const LumoApiWPAObject& o) {
  if (o.uin.empty()) return Refuse("param error: uin is nil");
  LumoQuery q = {{"chat_type", "wpa"}, {"src_type", "app"}, {"version", "1"}, {"uin", o.uin}};
  SetCallback(q, false);
  q["thirdAppDisplayName"] = B64(Converter::DisplayName("返回"));
  SetTexts(q, o);
  return Assemble("mlumowpa", "im", "/chat", q);
}

// Just openID is required. Identifiers go in raw because IdentifiersAreSafe checks them later,
// while the remark and the display name are free text and therefore need base64.
std::optional<std::string> AddFriendUrl(const LumoApiAddFriendObject& o) {
  if (o.openID.empty()) return Refuse("urlWithAddFriendObject param error: openID is nil");
  LumoQuery q = {{"addfriend_to_openid", o.openID}};
  if (!o.subID.empty()) q["addfriend_sourceid"] = o.subID;
  if (!o.remark.empty()) q["addfriend_remark"] = B64(o.remark);
  if (!Store().openId.empty()) q["openId"] = Store().openId;
  SetCallback(q, true);
  const std::string name = Converter::DisplayName("");
  if (!name.empty()) q["addfriend_displayname"] = B64(name);
  SetTexts(q, o);
  return Assemble("mlumoopensdkfriend", "friend", "/addfriend", q);
}

// No field is required: whatever is empty is left out of the query. The object's own display name
// wins over the one from the game's information file.
std::optional<std::string> BindingUrl(const LumoApiGameBindingGroupObject& o) {
  LumoQuery q;
  if (!Store().openId.empty()) q["openId"] = Store().openId;
  if (!Store().appId.empty()) q["appid"] = Store().appId;
  if (!o.signature.empty()) q["signature"] = o.signature;
  if (!o.unionid.empty()) q["unionid"] = o.unionid;
  if (!o.zoneID.empty()) q["zoneid"] = o.zoneID;
  const std::string name = !o.appDisplayName.empty() ? o.appDisplayName : Converter::DisplayName("");
  if (!name.empty()) q["displayName"] = B64(name);
  SetCallback(q, true);
  SetTexts(q, o);
  return Assemble("mlumogamebindinggroup", "game", "/bindinggroup", q);
}

// Identifiers travel unencoded: one holding a URL delimiter would add or
// change items the Lumo app reads (whom it befriends, where it answers).
bool IdentifiersAreSafe(const LumoQuery& q) {
  // These are the keys whose values are checked. Base64 values stay off the list because their "="
  // padding would be refused; a new identifier sent raw has to be added here to be checked.
  static const char* const kIdentifiers[] = {"uin",       "openId",  "appid",  "addfriend_to_openid",
                                             "addfriend_sourceid", "signature", "unionid", "zoneid"};
  for (const char* key : kIdentifiers) {
    auto it = q.find(key);
    if (it == q.end()) continue;
    for (unsigned char c : it->second) {
      // Example: a uin of "1&uin=2" would reach the receiver as two uin items, so the "&" refuses
      // the whole URL. Bytes from 0x80 up pass this test but are stopped by the ASCII check in
      // urlWithScheme.
      if (c <= 0x20 || c == 0x7F || c == '&' || c == '=' || c == '#' || c == '?' || c == '%') {
        LUMO_API_LOG("param error: %s is no identifier", key);
        return false;
      }
    }
  }
  return true;
}

// The common last step of the builders: urlWithQueryItem and the three with their own schemes end
// here, so the identifier check runs before a URL string exists.
std::optional<std::string> Assemble(const char* scheme, const char* host, const char* path, const LumoQuery& q) {
  if (!IdentifiersAreSafe(q)) return std::nullopt;
  return LumoApiURLEncoder::urlWithScheme(scheme, host, path, q);
}

// The UTF-8 text of a base64 query value; none when absent or unreadable.
std::optional<std::string> TextOf(const LumoQuery& q, const char* key) {
  auto it = q.find(key);
  if (it == q.end()) return std::nullopt;
  return LumoOpenApiUtility::UTF8StringWithBase64String(it->second);
}

}  // namespace

// [SECTION] URL assembly and parsing

std::optional<std::string> LumoApiURLEncoder::urlWithScheme(const std::string& scheme, const std::string& host,
                                                            const std::string& path, const LumoQuery& queryItem) {
  if (scheme.empty()) return std::nullopt;
  std::string url = scheme + "://" + host + path;
  if (!queryItem.empty()) {
    url += "?";
    // Each item appends a trailing "&", and the pop_back below removes the last one. That is
    // correct only because the map is known not to be empty here.
    for (const auto& [key, value] : queryItem) url += key + "=" + value + "&";
    url.pop_back();
  }
  // Checked on the finished string, so scheme, host, path, keys and values are covered at once.
  // Nothing is percent-encoded on the way, so a space or a non-ASCII byte means refusal.
  for (unsigned char c : url)
    LB_FAIL_IF(c <= 0x20 || c >= 0x7F, std::nullopt, "LumoApiURLEncoder: a key or value makes no URL");
  for (unsigned char c : scheme)
    LB_FAIL_IF(!std::isalnum(c) && c != '+' && c != '-' && c != '.', std::nullopt,
               "LumoApiURLEncoder: '%s' is no scheme", scheme.c_str());
  return url;
}

std::optional<LumoApiURLDecoder> LumoApiURLDecoder::decoderWithUrl(const std::string& url) {
  LB_FAIL_IF(url.size() > kMaxUrlBytes, std::nullopt, "LumoApiURLDecoder: a URL of %zu bytes is refused",
             url.size());
  const size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  LumoApiURLDecoder d;
  d.scheme = url.substr(0, colon);
  std::string rest = url.substr(colon + 1);
  // The fragment has to go before the search for "?", otherwise a "?" inside the fragment would be
  // taken for the start of a query.
  const size_t hash = rest.find('#');
  if (hash != std::string::npos) rest.resize(hash);
  const size_t question = rest.find('?');
  if (question != std::string::npos) {
    d.query = rest.substr(question + 1);
    rest.resize(question);
  }
  // Without "//" there is no host, and all that remains is the path. messageWithUrl turns such a
  // URL down because the host stays empty.
  if (rest.rfind("//", 0) == 0) {
    const size_t slash = rest.find('/', 2);
    d.host = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
    d.path = slash == std::string::npos ? "" : rest.substr(slash);
  } else {
    d.path = rest;
  }
  size_t pieces = 0;
  // The end is inclusive, so a trailing "&" yields one last empty piece: "a=1&" counts as two. At
  // the last piece end equals the query's size, and end + 1 then stops the loop.
  for (size_t at = 0; !d.query.empty() && at <= d.query.size();) {
    size_t end = d.query.find('&', at);
    if (end == std::string::npos) end = d.query.size();
    const std::string piece = d.query.substr(at, end - at);
    // Pieces are counted before they are looked at, so empty ones and those without "=" use up the
    // limit too.
    LB_FAIL_IF(++pieces > kMaxQueryItems, std::nullopt, "LumoApiURLDecoder: more than %zu query items are refused",
               kMaxQueryItems);
    const size_t eq = piece.find('=');
    // Splitting at the first "=" keeps base64 padding whole: "title=QQ==" gives the key "title"
    // and the value "QQ==".
    if (eq != std::string::npos) d.queryItem[piece.substr(0, eq)] = piece.substr(eq + 1);
    at = end + 1;
  }
  return d;
}

// [SECTION] LumoOpenApiUtility

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Padding maps to 0 rather than -1, so the decoder keeps it and it counts toward the groups of
// four; -1 marks a character to skip.
int ValueOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  if (c == '=') return 0;
  return -1;
}
}  // namespace

std::string LumoOpenApiUtility::base64EncodedStringWithData(const LumoBytes& data) {
  std::string out;
  // Each started group of 3 bytes becomes 4 characters: 4 bytes reserve (4 + 2) / 3 * 4 = 8.
  out.reserve((data.size() + 2) / 3 * 4);
  for (size_t i = 0; i < data.size(); i += 3) {
    const uint32_t b0 = data[i], b1 = i + 1 < data.size() ? data[i + 1] : 0, b2 = i + 2 < data.size() ? data[i + 2] : 0;
    // Three bytes form a 24-bit number that is read out in four 6-bit steps, with missing bytes
    // counting as 0 and shown as "=". The single byte 0x41 gives 0x410000, so the indexes are 16
    // and 16 and the result is "QQ==".
    const uint32_t v = (b0 << 16) | (b1 << 8) | b2;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < data.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += i + 2 < data.size() ? kAlphabet[v & 63] : '=';
  }
  return out;
}

std::string LumoOpenApiUtility::base64EncodedStringWithUTF8String(const std::string& text) {
  return base64EncodedStringWithData(LumoBytes(text.begin(), text.end()));
}

// Empty input gives none, not an empty buffer. That suits the builders, which leave empty texts
// out, and callers here turn none into an empty string with value_or.
std::optional<LumoBytes> LumoOpenApiUtility::dataWithBase64EncodedString(const std::string& text) {
  std::string kept;
  for (char c : text)
    if (ValueOf(c) >= 0) kept += c;
  if (kept.empty() || kept.size() % 4 != 0) return std::nullopt;
  LumoBytes out;
  out.reserve(kept.size() / 4 * 3);
  for (size_t i = 0; i < kept.size(); i += 4) {
    // The length check above makes it certain that i + 3 is in range, and the filter that no value
    // is -1. "QQ==" gives 0x410000, hence the bytes 0x41, 0, 0.
    const uint32_t v = (static_cast<uint32_t>(ValueOf(kept[i])) << 18) |
                       (static_cast<uint32_t>(ValueOf(kept[i + 1])) << 12) |
                       (static_cast<uint32_t>(ValueOf(kept[i + 2])) << 6) | static_cast<uint32_t>(ValueOf(kept[i + 3]));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
  }
  // Drops the bytes that came from padding: "==" means one real byte in the last group, so two go;
  // a single "=" means two real bytes, so one goes. The next to last character must be tested
  // first, since with "==" the last one is "=" as well.
  if (kept[kept.size() - 2] == '=') {
    out.resize(out.size() - 2);
  } else if (kept.back() == '=') {
    out.pop_back();
  }
  return out;
}

// Decoded bytes come from outside, so they are checked before they are passed on as text.
std::optional<std::string> LumoOpenApiUtility::UTF8StringWithBase64String(const std::string& text) {
  std::optional<LumoBytes> bytes = dataWithBase64EncodedString(text);
  if (!bytes) return std::nullopt;
  std::string s(bytes->begin(), bytes->end());
  LB_FAIL_IF(!lb::IsUtf8(s), std::nullopt, "LumoOpenApiUtility: a base64 value of %zu bytes is no UTF-8 text",
             s.size());
  return s;
}

bool LumoOpenApiUtility::canOpenURL(const std::string& url) { return !url.empty() && lb::UrlRouter::CanOpen(url); }

int LumoOpenApiUtility::openURL(const std::string& url) {
  if (url.empty()) return -1;
  // Asked first so that a URL nothing answers gets its own log line; a failure of Open itself
  // gives the same -1 without one.
  if (!lb::UrlRouter::CanOpen(url)) {
    LUMO_API_LOG("unable to open url:%s", url.c_str());
    return -1;
  }
  return lb::UrlRouter::Open(url) ? 0 : -1;
}

// [SECTION] LumoApiMessageAndUrlConverter

void LumoApiMessageAndUrlConverter::SetCurrentShareObject(const LumoApiObject* object) {
  tCurrentShareObject = object;
}

std::string LumoApiMessageAndUrlConverter::DisplayName(const std::string& fallback) {
  return lb::AppInfo::StringOr("CFBundleDisplayName", fallback);
}

// The title and description limits apply to each kind of object, so they are checked before the
// dispatch. After that the object's class picks the builder; a class not listed gives none.
std::optional<std::string> LumoApiMessageAndUrlConverter::urlWithMessage(const LumoApiMessage* message) {
  if (message == nullptr) return std::nullopt;
  const LumoApiObject* o = message->object.get();
  if (o == nullptr) return Refuse("param error: object is nil");
  if (LumoUtf16Length(o->title) > kMaxTitle) return Refuse("param error: title is too long");
  if (LumoUtf16Length(o->description) > kMaxDescription) return Refuse("param error: description is too long");
  const uint32_t type = message->type;
  // isExactly compares the class by name, which is what makes each static_cast below valid. It
  // also keeps the image and the plain file apart, although both go to ExtendUrl.
  if (o->isExactly("LumoApiTextObject")) return TextUrl(static_cast<const LumoApiTextObject&>(*o), type);
  if (o->isExactly("LumoApiExtendObject")) return ExtendUrl(static_cast<const LumoApiExtendObject&>(*o), type, false);
  if (o->isExactly("LumoApiImageObject")) return ExtendUrl(static_cast<const LumoApiExtendObject&>(*o), type, true);
  // A dynamic_cast rather than an exact test, so classes derived from the URL object are taken
  // too; FileTypeOf then tells them apart by targetContentType.
  if (const auto* link = dynamic_cast<const LumoApiURLObject*>(o)) return LinkUrl(*link, type);
  if (o->isExactly("LumoApiCommonContentObject"))
    return CommonUrl(static_cast<const LumoApiCommonContentObject&>(*o), type);
  if (o->isExactly("LumoApiWPAObject")) return WpaUrl(static_cast<const LumoApiWPAObject&>(*o));
  if (o->isExactly("LumoApiAddFriendObject")) return AddFriendUrl(static_cast<const LumoApiAddFriendObject&>(*o));
  if (o->isExactly("LumoApiGameBindingGroupObject"))
    return BindingUrl(static_cast<const LumoApiGameBindingGroupObject&>(*o));
  return std::nullopt;
}

// Adds what each share URL carries besides its content. The query is taken by value, so the
// caller's copy is untouched, and keys set here replace equal ones from the builder.
std::optional<std::string> LumoApiMessageAndUrlConverter::urlWithQueryItem(LumoQuery q, uint32_t type) {
  if (type == LumoApiMessage::kGetResponse) q["messagetype"] = "responsefromapp";
  if (!Store().openId.empty()) q["openId"] = Store().openId;
  if (!Store().uin.empty()) q["uin"] = Store().uin;
  // Asks the same question as setApiLargeData, which chose the board by it. The two must keep
  // using one test, or the flag would name a board that does not hold the data.
  if (LumoApiDatastore::isLumoSupportApiGeneralPastboard()) q["generalpastboard"] = "1";
  if (tCurrentShareObject != nullptr) q["cflag"] = std::to_string(tCurrentShareObject->cflag);
  return Assemble("mlumoapi", "share", "/to_fri", q);
}

std::shared_ptr<LumoApiMessage> LumoApiMessageAndUrlConverter::messageWithUrl(const std::string& url) {
  // Must come before the checks below: a return from the share page is recognised by the web kit
  // and need not have one of the two Lumo hosts.
  if (LumoWebViewKit::canHanleOpenUrlFromBrowser(url)) return LumoWebViewKit::messageWithBrowserUrl(url);
  std::optional<LumoApiURLDecoder> d = LumoApiURLDecoder::decoderWithUrl(url);
  // An empty query is refused even for "/pick", which reads nothing from it.
  if (!d || d->host.empty() || d->query.empty()) return nullptr;
  if (d->host != "request_from_lumo" && d->host != "response_from_lumo") return nullptr;
  // Any app may open any scheme of ours: only the callback scheme the game
  // registered for the Lumo app carries its replies.
  const std::string& own = Store().scheme;
  // With no scheme registered nothing can match, so each reply is ignored. URL schemes are
  // case-insensitive, hence Lower on both sides; host and path are compared exactly.
  if (own.empty() || Lower(d->scheme) != Lower(own)) {
    // The scheme comes from outside and may be thousands of bytes long, so the log gets its first
    // 64 at most.
    LB_LOG("LumoApiMessageAndUrlConverter::messageWithUrl: a Lumo reply on the scheme '%s' is not the game's; ignored",
           d->scheme.substr(0, 64).c_str());
    return nullptr;
  }
  if (d->host == "request_from_lumo") {
    if (d->path == "/pick") return LumoApiMessage::messageWithObject(nullptr, LumoApiMessage::kGetRequest);
    // getObjectByUrl may return null for an unknown file type; the request is still delivered,
    // then without an object.
    if (d->path == "/view") return LumoApiMessage::messageWithObject(getObjectByUrl(*d), LumoApiMessage::kShowRequest);
    return nullptr;
  }
  // A response is read whatever its path. The error code travels raw and the two texts as base64;
  // one that is absent or does not decode becomes an empty string.
  auto result = std::make_shared<LumoApiResultObject>();
  if (auto it = d->queryItem.find("error"); it != d->queryItem.end()) result->error = it->second;
  result->errorDescription = TextOf(d->queryItem, "error_description").value_or("");
  result->extendInfo = TextOf(d->queryItem, "error_extend_info").value_or("");
  return LumoApiMessage::messageWithObject(result, LumoApiMessage::kSendResponse);
}

std::shared_ptr<LumoApiMessage> LumoApiMessageAndUrlConverter::messageWithUrlUsedClipboard(const std::string& url) {
  if (LumoWebViewKit::canHanleOpenUrlFromBrowser(url)) return LumoWebViewKit::messageWithBrowserUrl(url);
  std::optional<LumoApiURLDecoder> d = LumoApiURLDecoder::decoderWithUrl(url);
  if (!d) return nullptr;
  // The URL is just a signal here: with NeedToGetData exactly "true", the message is taken from
  // the message board and not from the query.
  auto it = d->queryItem.find("NeedToGetData");
  if (it == d->queryItem.end() || it->second != "true") return nullptr;
  return Store().getApiMessage();
}

// Rebuilds the shared object from two sources: short texts from the query and bulky bytes from the
// large data. Missing or unreadable texts become empty strings instead of failing the whole
// object.
std::shared_ptr<LumoApiObject> LumoApiMessageAndUrlConverter::getObjectByUrl(const LumoApiURLDecoder& d) {
  const LumoQuery& q = d.queryItem;
  auto raw = [&](const char* key) {
    auto it = q.find(key);
    return it == q.end() ? std::string() : it->second;
  };
  const std::string fileType = raw("file_type");
  const std::string title = TextOf(q, "title").value_or("");
  const std::string description = TextOf(q, "description").value_or("");
  const std::string url = TextOf(q, "url").value_or("");
  // No large data, or data that does not unarchive, becomes an empty dictionary, so the lookups
  // below need no separate case.
  const Json large = Store().getApiLargeData().value_or(Json::object());
  auto data = [&](const char* key) { return LumoKeyedArchive::Data(large, key); };
  const LumoBytes preview = data(LumoApiDatastore::kPreviewKey);

  if (fileType == "text") {
    auto o = LumoApiTextObject::objectWithText(TextOf(q, "file_data").value_or(""));
    o->title = title;
    o->description = description;
    return o;
  }
  // Two spellings are accepted on the way in, while ExtendUrl writes "img".
  if (fileType == "img" || fileType == "image")
    return LumoApiImageObject::objectWithData(data(LumoApiDatastore::kFileKey), preview, title, description);
  if (fileType == "file")
    return LumoApiExtendObject::objectWithData(data(LumoApiDatastore::kFileKey), preview, title, description);
  if (fileType == "audio") return LumoApiAudioObject::objectWithURL(url, title, description, preview);
  if (fileType == "video") return LumoApiVideoObject::objectWithURL(url, title, description, preview);
  if (fileType == "news") return LumoApiNewsObject::objectWithURL(url, title, description, preview);
  if (fileType == "url") return LumoApiURLObject::objectWithURL(url, title, description, preview, 0);
  if (fileType == "common") {
    // The sender archives the content's dictionary as the file.
    const LumoBytes file = data(LumoApiDatastore::kFileKey);
    // Two layouts are accepted: the content archived as the file part, as CommonUrl sends it, or,
    // when that part is absent or does not unarchive, the large dictionary itself as the content.
    std::optional<Json> content = file.empty() ? std::nullopt : LumoApiDatastore::UnarchiveDictionary(file);
    return LumoApiCommonContentObject::objectWithDictionary(content.value_or(large));
  }
  return nullptr;
}

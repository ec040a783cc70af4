/*
 * Turns requests and responses into a keyed dictionary and back, and passes such dictionaries
 * between apps over pasteboards. To send, ReqToData or RespToData picks a command, initCommonField
 * starts the dictionary, the Make methods check and fill it, and setAppCommunicateData writes it
 * under an app id. To receive, appCommunicateDataForAppID takes the entry off the board,
 * initWithPropertList checks its value kinds, and readers such as DataToReq and authRequest act on
 * command_. The system version decides whether file bytes travel inside the dictionary on the
 * general board or apart from it on a second named board.
 */
#include "sdk/social2/app_communicate.h"

#include <cerrno>
#include <cstdlib>

#include "platform/log.h"
#include "platform/pasteboard.h"
#include "platform/picture_codec.h"
#include "platform/property_list.h"
#include "sdk/social2/natter_api_util.h"

// [SECTION] helpers
// [SECTION] writing a message
// [SECTION] reading a message
// [SECTION] the boards

namespace {

using nlohmann::json;

// [SECTION] helpers

// The keys whose values are data; every other known key holds a text.
bool IsDataKey(const std::string& key) { return key == "thumbData" || key == "fileData"; }

// "command", "result" and "scene" are listed too, but initWithPropertList tests them as numbers
// before it asks here.
bool IsKnownTextKey(const std::string& key) {
  static const char* const kKeys[] = {"command",  "returnFromApp", "result",     "account",      "sdkver",
                                      "openID",   "language",      "country",    "scene",        "title",
                                      "description", "mediaTagName", "messageExt", "messageAction", "objectType",
                                      "mediaUrl", "mediaLowBandUrl", "mediaDataUrl", "mediaLowBandDataUrl",
                                      "extInfo",  "fileExt",       "scope",      "state"};
  for (const char* k : kKeys) {
    if (key == k) return true;
  }
  return false;
}

// The integer of a number value or of a decimal text (sign allowed);
// nullopt for anything else or a value beyond 32 bits.
std::optional<int64_t> IntegerOf(const json& v) {
  if (v.is_number_integer()) return v.get<int64_t>();
  if (!v.is_string()) return std::nullopt;
  const std::string& text = v.get_ref<const std::string&>();
  // The longest text in range is "-2147483648", 11 characters; anything longer is refused before
  // parsing.
  if (text.empty() || text.size() > 11) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const long long n = std::strtoll(text.c_str(), &end, 10);
  // The end pointer must have moved and must stand at the terminator, so "-" and "12a" are both
  // refused.
  if (errno != 0 || *end != '\0' || end == text.c_str()) return std::nullopt;
  // The range covers signed results and unsigned commands alike: "-2147483648" and "4294967295"
  // pass, "4294967296" does not.
  if (n < INT32_MIN || n > UINT32_MAX) return std::nullopt;
  return n;
}

// The limit itself is allowed, and it counts UTF-16 units rather than bytes.
bool Over(const std::string& text, size_t limit) { return NRTextLength(text) > limit; }

// Which kind number a media object is; 0 for none of them.
uint32_t KindOf(const NRMediaObject* object) {
  // The numbers are what "objectType" carries, and they must match the cases in MakeLinkObject and
  // mediaMessage. A null object fails each cast and so ends up as 0.
  if (dynamic_cast<const NRImageObject*>(object)) return 2;
  if (dynamic_cast<const NRMusicObject*>(object)) return 3;
  if (dynamic_cast<const NRVideoObject*>(object)) return 4;
  if (dynamic_cast<const NRWebpageObject*>(object)) return 5;
  if (dynamic_cast<const NRFileObject*>(object)) return 6;
  if (dynamic_cast<const NRAppExtendObject*>(object)) return 7;
  if (dynamic_cast<const NREmoticonObject*>(object)) return 8;
  return 0;
}

}  // namespace

// Counts UTF-16 units from the lead bytes alone. A one-byte "a" counts 1, the two bytes C3 A9
// count 1, and the four bytes F0 9F 98 80 count 2, so the three together have length 4.
size_t NRTextLength(const std::string& utf8) {
  size_t units = 0;
  for (unsigned char c : utf8) {
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte
    units += c >= 0xF0 ? 2 : 1;        // beyond 16 bits: a surrogate pair
  }
  return units;
}

// [SECTION] writing a message

void AppCommunicateData::Put(const char* key, const std::string& value) { (*dictionary_)[key] = value; }

// Leaving an empty value out loses nothing for the readers that use Text, since it returns an
// empty string for a missing key.
void AppCommunicateData::PutIfSet(const char* key, const std::string& value) {
  if (!value.empty()) Put(key, value);
}

void AppCommunicateData::PutData(const char* key, const std::vector<uint8_t>& value) {
  if (!value.empty()) (*dictionary_)[key] = lb::PropertyList::Data(value);
}

// Starts a fresh dictionary and drops any earlier one, so it has to run before the other fields
// are put; Put itself needs the dictionary to exist. returnFromApp, result and conversationAccount
// are read from this object now, so a caller sets them beforehand. Numbers are stored as decimal
// text, for example a result of -2 as "-2", which IntegerOf reads back.
void AppCommunicateData::initCommonField(uint32_t command) {
  command_ = command;
  dictionary_ = json::object();
  Put("command", std::to_string(command));
  Put("returnFromApp", returnFromApp ? "1" : "0");
  Put("result", std::to_string(result));
  if (conversationAccount) Put("account", *conversationAccount);
  Put("sdkver", NatterApiUtil::kSdkVersion);
}

bool AppCommunicateData::MakeCommand(uint32_t command) {
  initCommonField(command);
  return true;
}

// The scope is required and the state optional. Like the other Make methods that go straight to
// Put, it relies on initCommonField having run first.
bool AppCommunicateData::MakeAuthRequest(const SendAuthReq* request) {
  if (request == nullptr || request->scope.empty() || Over(request->scope, kMaxScopeOrState) ||
      Over(request->state, kMaxScopeOrState))
    return false;
  Put("scope", request->scope);
  PutIfSet("state", request->state);
  return true;
}

bool AppCommunicateData::MakeAuthResp(const SendAuthResp* response) {
  if (response == nullptr || Over(response->state, kMaxScopeOrState)) return false;
  PutIfSet("state", response->state);
  return true;
}

// The text travels under "title", where textMessage looks for it. Its length must be from 1 to
// kMaxText.
bool AppCommunicateData::MakeTextMessage(const std::string& text) {
  const size_t n = NRTextLength(text);
  if (n < 1 || n > kMaxText) return false;
  Put("title", text);
  return true;
}

// The message's own fields are checked before any of them is put, but the media object is judged
// last, by MakeLinkObject. A false return can therefore leave title, thumbnail and the rest in the
// dictionary, and the caller has to go by the return value rather than by whether a dictionary
// exists.
bool AppCommunicateData::MakeMediaMessage(const NRMediaMessage* m) {
  if (m == nullptr || Over(m->title, kMaxTitle) || Over(m->description, kMaxDescription) ||
      m->thumbData.size() > kMaxThumbBytes || Over(m->mediaTagName, kMaxTagName) ||
      Over(m->messageExt, kMaxExtOrAction) || Over(m->messageAction, kMaxExtOrAction))
    return false;
  // The decoded picture is thrown away: decoding only proves that the bytes are a picture within
  // the pixel limit. The bytes go out as they were given. A message without a thumbnail skips the
  // test.
  if (!m->thumbData.empty() &&
      !lb::picture::Decode(m->thumbData.data(), m->thumbData.size(), lb::picture::kMaxThumbnailPixels))
    return false;
  PutIfSet("title", m->title);
  PutIfSet("description", m->description);
  PutData("thumbData", m->thumbData);
  PutIfSet("mediaTagName", m->mediaTagName);
  PutIfSet("messageExt", m->messageExt);
  PutIfSet("messageAction", m->messageAction);
  return MakeLinkObject(m->mediaObject.get());
}

// Older systems keep the bytes for the file board, newer ones carry them.
void AppCommunicateData::PutFile(const std::vector<uint8_t>& bytes) {
  // Both ways meet again on the reading side, where the bytes end up in the fileData member, taken
  // either from the "fileData" key or from the file board.
  if (NatterApiUtil::isiOS7plus()) {
    PutData("fileData", bytes);
  } else {
    fileData = bytes;
  }
}

// Works in three steps: the switch collects the URLs, extra text and file of the given kind, then
// all of them are checked together, and only then is anything put. A refused object thus adds no
// keys of its own to the dictionary.
bool AppCommunicateData::MakeLinkObject(const NRMediaObject* object) {
  const uint32_t kind = KindOf(object);
  if (kind == 0) return false;
  std::vector<std::pair<const char*, std::string>> urls;
  std::string extInfo, fileExt;
  // Borrowed from the object, so that a large file is not copied before it has passed the checks.
  const std::vector<uint8_t>* file = nullptr;
  switch (kind) {
    case 2: {
      auto* o = static_cast<const NRImageObject*>(object);
      urls = {{"mediaUrl", o->imageUrl}};
      file = &o->imageData;
      break;
    }
    case 3: {
      auto* o = static_cast<const NRMusicObject*>(object);
      urls = {{"mediaUrl", o->musicUrl},
              {"mediaLowBandUrl", o->musicLowBandUrl},
              {"mediaDataUrl", o->musicDataUrl},
              {"mediaLowBandDataUrl", o->musicLowBandDataUrl}};
      break;
    }
    case 4: {
      auto* o = static_cast<const NRVideoObject*>(object);
      urls = {{"mediaUrl", o->videoUrl}, {"mediaLowBandUrl", o->videoLowBandUrl}};
      break;
    }
    case 5: urls = {{"mediaUrl", static_cast<const NRWebpageObject*>(object)->webpageUrl}}; break;
    case 6: {
      auto* o = static_cast<const NRFileObject*>(object);
      fileExt = o->fileExtension;
      file = &o->fileData;
      break;
    }
    case 7: {
      auto* o = static_cast<const NRAppExtendObject*>(object);
      urls = {{"mediaUrl", o->url}};
      extInfo = o->extInfo;
      file = &o->fileData;
      break;
    }
    // Only kind 8 gets here, since 0 has already returned and 2 to 7 have their own cases.
    default: file = &static_cast<const NREmoticonObject*>(object)->emoticonData; break;
  }
  bool anyUrl = false;
  for (const auto& [key, url] : urls) {
    if (Over(url, kMaxMediaUrl)) return false;
    anyUrl = anyUrl || !url.empty();
  }
  const bool anyFile = file != nullptr && !file->empty();
  // An object needs at least one URL, some file bytes or an extInfo. A file extension alone does
  // not count: a file object with "pdf" and no bytes is refused.
  if (!anyUrl && !anyFile && extInfo.empty()) return false;
  if (Over(extInfo, kMaxExtInfo) || Over(fileExt, kMaxFileExt) || (file != nullptr && file->size() > kMaxFileBytes))
    return false;
  Put("objectType", std::to_string(kind));
  for (const auto& [key, url] : urls) PutIfSet(key, url);
  PutIfSet("extInfo", extInfo);
  PutIfSet("fileExt", fileExt);
  if (anyFile) PutFile(*file);
  return true;
}

// Copies the flat message field by field and refuses only null. "objectType" is put even when it
// is 0, while empty texts and bytes are left out. The length limits for this form are applied in
// mediaInternalMessage, on reading.
bool AppCommunicateData::MakeMediaInternalMessage(const NRMediaInternalMessage* m) {
  if (m == nullptr) return false;
  // Starts a media message only when nothing has been started. ReqToData has already chosen a
  // command by then, and a second initCommonField would turn its launch request into a media
  // message.
  if (!dictionary_) initCommonField(kNRCommandMediaMessage);
  PutIfSet("title", m->title);
  PutIfSet("description", m->description);
  PutData("thumbData", m->thumbData);
  Put("objectType", std::to_string(m->objectType));
  PutIfSet("mediaTagName", m->mediaTagName);
  PutIfSet("messageExt", m->messageExt);
  PutIfSet("messageAction", m->messageAction);
  PutIfSet("mediaUrl", m->mediaUrl);
  PutIfSet("mediaLowBandUrl", m->mediaLowBandUrl);
  PutIfSet("mediaDataUrl", m->mediaDataUrl);
  PutIfSet("mediaLowBandDataUrl", m->mediaLowBandDataUrl);
  PutIfSet("extInfo", m->extInfo);
  PutIfSet("fileExt", m->fileExt);
  if (!m->fileData.empty()) PutFile(m->fileData);
  return true;
}

// The request's dynamic type selects the command; a null or unknown request returns false before a
// dictionary is started. `internal` is used only for the show and launch requests, which take
// their content from it and not from the request's own message.
bool AppCommunicateData::ReqToData(const BaseReq* request, const NRMediaInternalMessage* internal) {
  if (auto* auth = dynamic_cast<const SendAuthReq*>(request)) {
    initCommonField(kNRCommandAuthRequest);
    return MakeAuthRequest(auth);
  }
  if (auto* send = dynamic_cast<const SendMessageToNRReq*>(request)) {
    bool made;
    if (send->bText) {
      initCommonField(kNRCommandTextMessage);
      made = MakeTextMessage(send->text);
    } else {
      initCommonField(kNRCommandMediaMessage);
      made = MakeMediaMessage(send->message.get());
    }
    // Put after the message, because initCommonField in either branch would have wiped it. The
    // outcome of the message check is kept in `made` and returned unchanged.
    Put("scene", std::to_string(send->scene));
    PutIfSet("openID", send->openID);
    return made;
  }
  if (auto* get = dynamic_cast<const GetMessageFromNRReq*>(request)) {
    initCommonField(kNRCommandGetMessageReq);
    PutIfSet("openID", get->openID);
    PutIfSet("language", get->lang);
    PutIfSet("country", get->country);
    return true;
  }
  const auto* show = dynamic_cast<const ShowMessageFromNRReq*>(request);
  const auto* launch = dynamic_cast<const LaunchFromNRReq*>(request);
  // Past this point exactly one of the two casts has succeeded, so the choices below may test
  // `show` alone, and `request` cannot be null.
  if (show == nullptr && launch == nullptr) return false;
  initCommonField(show ? kNRCommandMediaMessage : kNRCommandLaunchReq);
  if (internal != nullptr) MakeMediaInternalMessage(internal);
  PutIfSet("openID", request->openID);
  PutIfSet("language", show ? show->lang : launch->lang);
  PutIfSet("country", show ? show->country : launch->country);
  return true;
}

// The answer to a get-message request goes out as an ordinary text or media message, with no
// response command of its own. It is therefore read back with textMessage or mediaMessage and not
// with DataToResp.
bool AppCommunicateData::RespToData(const BaseResp* response) {
  if (auto* auth = dynamic_cast<const SendAuthResp*>(response)) {
    initCommonField(kNRCommandAuthResp);
    return MakeAuthResp(auth);
  }
  if (auto* get = dynamic_cast<const GetMessageFromNRResp*>(response)) {
    if (get->bText) {
      initCommonField(kNRCommandTextMessage);
      return MakeTextMessage(get->text);
    }
    initCommonField(kNRCommandMediaMessage);
    return MakeMediaMessage(get->message.get());
  }
  if (dynamic_cast<const ShowMessageFromNRResp*>(response) != nullptr) {
    initCommonField(kNRCommandShowResp);
    return true;
  }
  if (auto* send = dynamic_cast<const SendMessageToNRResp*>(response)) {
    initCommonField(kNRCommandShareResp);
    PutIfSet("language", send->lang);
    PutIfSet("country", send->country);
    return true;
  }
  return false;
}

// [SECTION] reading a message

std::optional<AppCommunicateData> AppCommunicateData::initWithPropertList(const json& dictionary) {
  LB_FAIL_IF(!dictionary.is_object(), std::nullopt, "AppCommunicateData::initWithPropertList: a message that is no dictionary");
  for (auto it = dictionary.begin(); it != dictionary.end(); ++it) {
    const std::string& key = it.key();
    // initCommonField writes these as decimal text, but a true integer value is accepted as well.
    const bool numberKey = key == "command" || key == "result" || key == "scene";
    // The order matters: data keys are tested first, then number keys, then the known texts. Once
    // the loop has passed, the code below can dereference IntegerOf and call get<std::string>() on
    // known keys without testing again.
    const bool good = IsDataKey(key)  ? it->is_binary()
                      : numberKey     ? IntegerOf(*it).has_value()
                      : IsKnownTextKey(key) ? it->is_string()
                                            : true;  // keys of later versions are kept, unread
    // At most 32 bytes of the key go into the message, as its length is up to the sender.
    LB_FAIL_IF(!good, std::nullopt, "AppCommunicateData::initWithPropertList: \"%.32s\" holds a value of the wrong kind",
               key.c_str());
  }
  AppCommunicateData data;
  data.result = 0;
  auto command = dictionary.find("command");
  // A dictionary without a command is not an error, but it is not stored in the data either. Code
  // that goes on to use propertList() has to allow for null, as
  // appCommunicateDataForAppIDForiOS7Plus does.
  if (command == dictionary.end()) return data;
  const int64_t code = *IntegerOf(*command);
  // A text such as "-1" passes IntegerOf, and the cast below would turn it into 4294967295.
  LB_FAIL_IF(code < 0, std::nullopt, "AppCommunicateData::initWithPropertList: a negative command");
  data.command_ = static_cast<uint32_t>(code);
  data.dictionary_ = dictionary;
  // get<std::string>() throws on a value of another type, so pass only keys that the loop above
  // has checked to be texts.
  auto text = [&](const char* key) {
    auto v = dictionary.find(key);
    return v == dictionary.end() ? std::string() : v->get<std::string>();
  };
  // Stored only when the key is present, which keeps an empty account distinct from none.
  if (dictionary.contains("account")) data.conversationAccount = text("account");
  data.returnFromApp = text("returnFromApp") == "1";
  data.openID = text("openID");
  data.sdkVer = text("sdkver");
  data.lang = text("language");
  data.country = text("country");
  if (auto v = dictionary.find("result"); v != dictionary.end()) data.result = static_cast<int32_t>(*IntegerOf(*v));
  if (auto v = dictionary.find("scene"); v != dictionary.end()) data.scene = static_cast<int32_t>(*IntegerOf(*v));
  return data;
}

// A missing dictionary, a missing key and a value of another type all read as an empty string, so
// the callers need no tests of their own.
std::string AppCommunicateData::Text(const char* key) const {
  if (!dictionary_) return std::string();
  auto v = dictionary_->find(key);
  return v != dictionary_->end() && v->is_string() ? v->get<std::string>() : std::string();
}

// Absent and unreadable bytes both come back as an empty vector.
std::vector<uint8_t> AppCommunicateData::Bytes(const char* key) const {
  if (!dictionary_) return {};
  auto v = dictionary_->find(key);
  return v == dictionary_->end() ? std::vector<uint8_t>() : lb::PropertyList::BytesOf(*v).value_or(std::vector<uint8_t>());
}

// Builds the typed message from the flat keys. A launch request yields only messageExt and
// messageAction, with no title or media object; any command other than launch or media gives null.
std::shared_ptr<NRMediaMessage> AppCommunicateData::mediaMessage() const {
  if (command_ == kNRCommandLaunchReq) {
    auto m = NRMediaMessage::message();
    m->messageExt = Text("messageExt");
    m->messageAction = Text("messageAction");
    return m;
  }
  if (command_ != kNRCommandMediaMessage) return nullptr;
  // The dictionary is set wherever command_ is set, so a media command comes with one. The key is
  // looked for first because operator[] on a const json requires it to exist.
  std::optional<int64_t> kind = dictionary_->contains("objectType") ? IntegerOf((*dictionary_)["objectType"]) : std::nullopt;
  // The same numbers that KindOf hands out; "1" or "9" gives null, as does a text that is no
  // number.
  if (!kind || *kind < 2 || *kind > 8) return nullptr;
  auto m = NRMediaMessage::message();
  m->title = Text("title");
  m->description = Text("description");
  m->thumbData = Bytes("thumbData");
  m->mediaTagName = Text("mediaTagName");
  m->messageExt = Text("messageExt");
  m->messageAction = Text("messageAction");
  switch (*kind) {
    case 2: {
      auto o = NRImageObject::object();
      o->imageUrl = Text("mediaUrl");
      // Taken from the member and not from the dictionary. AppCommunicate fills it after
      // initWithPropertList, so data built by that method alone has no file yet.
      o->imageData = fileData;
      m->mediaObject = o;
      break;
    }
    case 3: {
      auto o = NRMusicObject::object();
      o->musicUrl = Text("mediaUrl");
      o->musicLowBandUrl = Text("mediaLowBandUrl");
      o->musicDataUrl = Text("mediaDataUrl");
      o->musicLowBandDataUrl = Text("mediaLowBandDataUrl");
      m->mediaObject = o;
      break;
    }
    case 4: {
      auto o = NRVideoObject::object();
      o->videoUrl = Text("mediaUrl");
      o->videoLowBandUrl = Text("mediaLowBandUrl");
      m->mediaObject = o;
      break;
    }
    case 5: {
      auto o = NRWebpageObject::object();
      o->webpageUrl = Text("mediaUrl");
      m->mediaObject = o;
      break;
    }
    case 6: {
      auto o = NRFileObject::object();
      o->fileExtension = Text("fileExt");
      o->fileData = fileData;
      m->mediaObject = o;
      break;
    }
    case 7: {
      auto o = NRAppExtendObject::object();
      o->url = Text("mediaUrl");
      o->extInfo = Text("extInfo");
      o->fileData = fileData;
      m->mediaObject = o;
      break;
    }
    // Kind 8, the only one left after the range check.
    default: {
      auto o = NREmoticonObject::object();
      o->emoticonData = fileData;
      m->mediaObject = o;
      break;
    }
  }
  return m;
}

// Covers launch, get-message and show requests. Authorisation requests and plain texts give null
// here and are read with authRequest and textMessage.
std::unique_ptr<BaseReq> AppCommunicateData::DataToReq() const {
  switch (command_) {
    case kNRCommandLaunchReq: {
      auto r = std::make_unique<LaunchFromNRReq>();
      r->openID = openID;
      r->lang = lang;
      r->country = country;
      r->message = mediaMessage();
      return r;
    }
    case kNRCommandGetMessageReq: {
      auto r = std::make_unique<GetMessageFromNRReq>();
      r->openID = openID;
      r->lang = lang;
      r->country = country;
      return r;
    }
    case kNRCommandMediaMessage: {
      std::shared_ptr<NRMediaMessage> m = mediaMessage();
      // Of the media messages only those with an app-extend object, kind 7, become a show request.
      // The cast also gives null for a message that has no object.
      if (!m || dynamic_cast<const NRAppExtendObject*>(m->mediaObject.get()) == nullptr) return nullptr;
      auto r = std::make_unique<ShowMessageFromNRReq>();
      r->openID = openID;
      r->message = m;
      r->lang = lang;
      r->country = country;
      return r;
    }
    default: return nullptr;
  }
}

// Builds the response that fits the command and gives each kind the received result as its
// errCode. The language and country are filled in only for kNRCommandShareRespWithLang.
std::unique_ptr<BaseResp> AppCommunicateData::DataToResp() const {
  std::unique_ptr<BaseResp> r;
  switch (command_) {
    case kNRCommandShareRespWithLang: {
      auto s = std::make_unique<SendMessageToNRResp>();
      s->lang = lang;
      s->country = country;
      r = std::move(s);
      break;
    }
    case kNRCommandShareResp: r = std::make_unique<SendMessageToNRResp>(); break;
    // Carries the code alone; authResp is the reader that also returns the state.
    case kNRCommandAuthResp: r = std::make_unique<SendAuthResp>(); break;
    default: return nullptr;
  }
  r->errCode = result;
  return r;
}

// None means another command or a text over the limit. An empty or missing title still comes back
// as an empty string.
std::optional<std::string> AppCommunicateData::textMessage() const {
  if (command_ != kNRCommandTextMessage) return std::nullopt;
  std::string title = Text("title");
  if (Over(title, kMaxText)) return std::nullopt;
  return title;
}

// Applies the limits of MakeAuthRequest again, because the dictionary may have been written by
// another app.
std::unique_ptr<NRAuthInternal> AppCommunicateData::authRequest() const {
  if (command_ != kNRCommandAuthRequest) return nullptr;
  auto a = std::make_unique<NRAuthInternal>();
  a->scope = Text("scope");
  a->state = Text("state");
  if (a->scope.empty() || Over(a->scope, kMaxScopeOrState) || Over(a->state, kMaxScopeOrState)) return nullptr;
  return a;
}

// Authorisation responses are written as 2030: that is the command read.
std::unique_ptr<SendAuthResp> AppCommunicateData::authResp() const {
  if (command_ != kNRCommandAuthResp) return nullptr;
  auto r = std::make_unique<SendAuthResp>();
  r->state = Text("state");
  if (Over(r->state, kMaxScopeOrState)) return nullptr;
  r->errCode = result;
  return r;
}

// The flat counterpart of mediaMessage: it keeps every URL field whatever the kind, and holds the
// whole message to the length limits before returning it.
std::shared_ptr<NRMediaInternalMessage> AppCommunicateData::mediaInternalMessage() const {
  if (command_ != kNRCommandMediaMessage || !dictionary_->contains("objectType")) return nullptr;
  auto m = NRMediaInternalMessage::message();
  m->title = Text("title");
  m->description = Text("description");
  m->thumbData = Bytes("thumbData");
  m->mediaTagName = Text("mediaTagName");
  const std::optional<int64_t> kind = IntegerOf((*dictionary_)["objectType"]);
  // An unreadable or negative type becomes 0 and does not reject the message; kinds outside 2 to 8
  // are passed on too, unlike in mediaMessage.
  m->objectType = kind && *kind >= 0 ? static_cast<uint32_t>(*kind) : 0;
  m->extInfo = Text("extInfo");
  m->fileExt = Text("fileExt");
  m->fileData = fileData;
  m->mediaUrl = Text("mediaUrl");
  m->mediaLowBandUrl = Text("mediaLowBandUrl");
  m->mediaDataUrl = Text("mediaDataUrl");
  m->mediaLowBandDataUrl = Text("mediaLowBandDataUrl");
  m->messageExt = Text("messageExt");
  m->messageAction = Text("messageAction");
  const bool anyUrl = !m->mediaUrl.empty() || !m->mediaLowBandUrl.empty() || !m->mediaDataUrl.empty() ||
                      !m->mediaLowBandDataUrl.empty();
  // The same condition as in MakeLinkObject: without a URL, file bytes or extInfo there is no
  // content to hand over.
  if (!anyUrl && m->fileData.empty() && m->extInfo.empty()) return nullptr;
  if (Over(m->title, kMaxTitle) || Over(m->description, kMaxDescription) || m->thumbData.size() > kMaxThumbBytes ||
      Over(m->mediaTagName, kMaxTagName) || Over(m->messageExt, kMaxExtOrAction) ||
      Over(m->messageAction, kMaxExtOrAction) || Over(m->mediaUrl, kMaxMediaUrl) ||
      Over(m->mediaLowBandUrl, kMaxMediaUrl) || Over(m->mediaDataUrl, kMaxMediaUrl) ||
      Over(m->mediaLowBandDataUrl, kMaxMediaUrl) || Over(m->extInfo, kMaxExtInfo) || Over(m->fileExt, kMaxFileExt) ||
      m->fileData.size() > kMaxFileBytes)
    return nullptr;
  return m;
}

// [SECTION] the boards

namespace {

// Returns null when there is no board or it cannot be made persistent, so the users of a named
// board have to test for null. SetPersistent is called only on a board that is not persistent yet.
lb::Pasteboard* PersistentBoard(const std::string& name) {
  lb::Pasteboard* board = lb::Pasteboard::Named(name, true);
  if (board != nullptr && !board->persistent() && !board->SetPersistent(true)) return nullptr;
  return board;
}

// The whole dictionary of a board. Undecodable data stays; a decoded value
// that is no dictionary is removed. `empty` says whether the board was.
std::optional<json> ReadAll(lb::Pasteboard* board, bool consume) {
  if (board == nullptr) return std::nullopt;
  std::optional<std::vector<uint8_t>> data = board->DataForType(AppCommunicate::kType);
  if (!data || data->empty()) return std::nullopt;
  std::optional<json> list = lb::PropertyList::Read(*data);
  if (!list) {
    LB_LOG("AppCommunicate: the board \"%s\" holds %zu bytes that are no property list; left as found",
           board->name().c_str(), data->size());
    return std::nullopt;
  }
  // Done only after the bytes have decoded, which is what leaves undecodable data in place.
  // Writing empty data counts as removal, since the check above treats an empty board as holding
  // nothing.
  if (consume) board->SetData({}, AppCommunicate::kType);
  if (!list->is_object()) {
    LB_LOG("AppCommunicate: the board \"%s\" holds no dictionary; removed", board->name().c_str());
    if (!consume) board->SetData({}, AppCommunicate::kType);
    return std::nullopt;
  }
  return list;
}

// False when the dictionary cannot be encoded, the board is null or the board refuses the bytes.
bool WriteAll(lb::Pasteboard* board, const json& all) {
  std::optional<std::vector<uint8_t>> bytes = lb::PropertyList::WriteBinary(all);
  return board != nullptr && bytes && board->SetData(*bytes, AppCommunicate::kType);
}

// Takes the entry of `appId` off the board and leaves every other app's.
std::optional<json> TakeEntry(lb::Pasteboard* board, const std::string& appId) {
  if (appId.empty()) return std::nullopt;
  // Read without consuming, so that an app id with no entry leaves the board as it was. With
  // entries for A and B, taking A writes B back, and taking B then clears the board.
  std::optional<json> all = ReadAll(board, false);
  if (!all) return std::nullopt;
  auto it = all->find(appId);
  if (it == all->end()) return std::nullopt;
  // Moved out before the erase, which invalidates the iterator.
  json entry = std::move(*it);
  all->erase(appId);
  if (all->empty()) {
    board->SetData({}, AppCommunicate::kType);
  } else if (!WriteAll(board, *all)) {
    // The entry is still returned in this case; the failure is only logged.
    LB_LOG("AppCommunicate: the other apps' entries of \"%s\" could not be written back", board->name().c_str());
  }
  return entry;
}

std::optional<AppCommunicateData> FromEntry(const std::optional<json>& entry) {
  if (!entry) return std::nullopt;
  return AppCommunicateData::initWithPropertList(*entry);
}

}  // namespace

lb::Pasteboard* AppCommunicate::getDataPasteboard() { return PersistentBoard(getDataPasteboardName()); }
lb::Pasteboard* AppCommunicate::getFilePasteboard() { return PersistentBoard(getFilePasteboardName()); }
lb::Pasteboard* AppCommunicate::getDataPasteboardForiOS7Plus() { return &lb::Pasteboard::General(); }

// Takes the entries of all apps at once and clears the board, whereas propertyListForAppID removes
// a single one.
std::optional<json> AppCommunicate::propertyListForAllApp() { return ReadAll(getDataPasteboard(), true); }
std::optional<json> AppCommunicate::propertyListForAllAppForiOS7Plus() {
  return ReadAll(getDataPasteboardForiOS7Plus(), true);
}

std::optional<json> AppCommunicate::propertyListForAppID(const std::string& appId) {
  return TakeEntry(getDataPasteboard(), appId);
}

std::optional<json> AppCommunicate::propertyListForAppIDForiOS7Plus(const std::string& appId) {
  return TakeEntry(getDataPasteboardForiOS7Plus(), appId);
}

// Reads the board, replaces this app's entry and writes everything back, so the entries of other
// apps survive. A board that is empty or cannot be decoded counts as an empty dictionary and is
// overwritten. A null board passes through ReadAll as none and makes WriteAll return false.
bool AppCommunicate::setPropertyList(const json* list, const std::string& appId) {
  if (list == nullptr || appId.empty()) return false;
  lb::Pasteboard* board = getDataPasteboard();
  json all = ReadAll(board, false).value_or(json::object());
  all[appId] = *list;
  return WriteAll(board, all);
}

bool AppCommunicate::setPropertyListForiOS7Plus(const json* list, const std::string& appId) {
  if (list == nullptr || appId.empty()) return false;
  // The inner pair makes an object with one key. Unlike setPropertyList this does not merge:
  // whatever stood under kType on the general board is replaced, other apps' entries included.
  return WriteAll(getDataPasteboardForiOS7Plus(), json{{appId, *list}});
}

// The file board is not keyed by app. It holds one file as raw bytes, the latest written, and
// appId is only required not to be empty. Null data writes empty bytes and so clears the board.
bool AppCommunicate::setFileData(const std::vector<uint8_t>* data, const std::string& appId) {
  if (appId.empty()) return false;
  lb::Pasteboard* board = getFilePasteboard();
  return board != nullptr && board->SetData(data ? *data : std::vector<uint8_t>(), kType);
}

// Reads the file once: bytes that were found are cleared from the board. The result may also be
// present but empty, when the last write cleared the board.
std::optional<std::vector<uint8_t>> AppCommunicate::fileDataForAppID(const std::string& appId) {
  lb::Pasteboard* board = appId.empty() ? nullptr : getFilePasteboard();
  if (board == nullptr) return std::nullopt;
  std::optional<std::vector<uint8_t>> data = board->DataForType(kType);
  if (data && !data->empty()) board->SetData({}, kType);
  return data;
}

bool AppCommunicate::setAppCommunicateData(const AppCommunicateData* data, const std::string& appId) {
  if (data == nullptr || appId.empty() || data->propertList() == nullptr) return false;
  if (NatterApiUtil::isiOS7plus()) return setPropertyListForiOS7Plus(data->propertList(), appId);
  // The file is written only after the dictionary has been stored. It is written even when empty,
  // which clears an earlier message's file so that it is not taken for this one's. The newer path
  // needs no such step, as PutFile has already put the bytes into the dictionary.
  return setPropertyList(data->propertList(), appId) && setFileData(&data->fileData, appId);
}

std::optional<AppCommunicateData> AppCommunicate::appCommunicateDataForAppID(const std::string& appId) {
  if (appId.empty()) return std::nullopt;
  if (NatterApiUtil::isiOS7plus()) return appCommunicateDataForAppIDForiOS7Plus(appId);
  std::optional<json> entry = propertyListForAppID(appId);
  // With no entry for this app the file board is left alone, since its file may belong to a
  // message for another app.
  if (!entry) return std::nullopt;
  // The file belongs to this message: it goes with it, read or not.
  std::vector<uint8_t> file = fileDataForAppID(appId).value_or(std::vector<uint8_t>());
  std::optional<AppCommunicateData> data = FromEntry(entry);
  if (data) data->fileData = std::move(file);
  return data;
}

std::optional<AppCommunicateData> AppCommunicate::appCommunicateDataForAppIDForiOS7Plus(const std::string& appId) {
  std::optional<AppCommunicateData> data = FromEntry(propertyListForAppIDForiOS7Plus(appId));
  if (data && data->propertList() != nullptr) {
    // Copies the bytes from the dictionary into the member that mediaMessage and
    // mediaInternalMessage read, so both system versions look the same to them. Bytes that cannot
    // be read become an empty file, and the message is kept.
    if (auto v = data->propertList()->find("fileData"); v != data->propertList()->end())
      data->fileData = lb::PropertyList::BytesOf(*v).value_or(std::vector<uint8_t>());
  }
  return data;
}

/*
 * Builds the objects a share is made of and turns them into nested binary property lists and back.
 * The factories mostly copy their arguments into a fresh object without checking them. A message
 * encodes its object through LumoApiObjectCoderImpl and stores the resulting bytes as one data
 * value in its own archive; reading unwraps the layers in the same order, testing the class name
 * and then the version before it takes fields. The UTF-16 helpers stand apart and work on plain
 * text. Nothing here keeps state between calls: the file-level data is constant.
 */
#include "sdk/social1/lumo_api_objects.h"

#include <cstring>

#include "platform/log.h"
#include "platform/property_list.h"

using Json = nlohmann::json;

// [SECTION] keyed archives

namespace {

// This key lies in the same dictionary as the class's own fields, so no archived class can use it
// as a field name.
constexpr const char* kClassKey = "$class";

// Lead bytes decide the width; a stray or cut sequence counts as one unit
// per byte, so a length is never less than what the bytes can show.
size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // F0 to F4 lead the code points above U+FFFF, which take a surrogate pair in UTF-16. Both
  // callers test for a length of 4 to count two units instead of one.
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return 3;
  // C0 and C1 could only begin overlong forms, so they fall through to 1 together with the
  // continuation bytes 80 to BF.
  if (lead >= 0xC2) return 2;
  return 1;
}

}  // namespace

// Takes the fields by value, so adding the class name leaves the caller's dictionary untouched.
std::optional<LumoBytes> LumoKeyedArchive::Archive(const std::string& className, Json fields) {
  // Indexing by a string key throws on an array or a scalar. Anything but an object is therefore
  // replaced, and the archive then holds the class name alone.
  if (!fields.is_object()) fields = Json::object();
  // Written after the caller's fields, so a "$class" among them is overwritten and the archive
  // names the class passed in.
  fields[kClassKey] = className;
  std::optional<LumoBytes> bytes = lb::PropertyList::WriteBinary(fields);
  LB_FAIL_IF(!bytes, std::nullopt, "LumoKeyedArchive::Archive: %s cannot be archived", className.c_str());
  return bytes;
}

// Unlike Unarchive it returns quietly on a mismatch, which suits a caller that only wants to find
// out what kind of archive it holds.
std::optional<std::string> LumoKeyedArchive::ClassOf(const LumoBytes& archive) {
  std::optional<Json> root = lb::PropertyList::Read(archive);
  if (!root || !root->is_object()) return std::nullopt;
  auto it = root->find(kClassKey);
  if (it == root->end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// Tests run from the outside in: a dictionary, a class name in it, then the expected class. The
// result is the whole dictionary, with "$class" still inside.
std::optional<Json> LumoKeyedArchive::Unarchive(const LumoBytes& archive, const std::string& className) {
  std::optional<Json> root = lb::PropertyList::Read(archive);
  LB_FAIL_IF(!root || !root->is_object(), std::nullopt,
             "LumoKeyedArchive::Unarchive: %zu bytes are no keyed archive", archive.size());
  auto it = root->find(kClassKey);
  LB_FAIL_IF(it == root->end() || !it->is_string(), std::nullopt,
             "LumoKeyedArchive::Unarchive: the archive names no class");
  // The name comes out of the archive and may have any length, so the log line takes at most its
  // first 64 bytes.
  LB_FAIL_IF(it->get<std::string>() != className, std::nullopt,
             "LumoKeyedArchive::Unarchive: an archive of %s where %s was expected",
             it->get<std::string>().substr(0, 64).c_str(), className.c_str());
  return root;
}

// A missing key, a value of another kind and a stored empty string all read the same. A caller
// that must tell them apart has to look at the dictionary itself, as objectWithDictionary does.
std::string LumoKeyedArchive::String(const Json& fields, const char* key) {
  auto it = fields.find(key);
  return it != fields.end() && it->is_string() ? it->get<std::string>() : std::string();
}

LumoBytes LumoKeyedArchive::Data(const Json& fields, const char* key) {
  auto it = fields.find(key);
  if (it == fields.end()) return {};
  return lb::PropertyList::BytesOf(*it).value_or(LumoBytes{});
}

// Only integer values count: a stored 1.0, "1" or true reads as 0. The version tests below rely on
// this, since a missing version becomes 0 and is turned away.
int64_t LumoKeyedArchive::Integer(const Json& fields, const char* key) {
  auto it = fields.find(key);
  return it != fields.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
}

// Steps from lead byte to lead byte without looking at the bytes between. An "a" followed by a
// four-byte emoji is 5 bytes and gives 1 + 2 = 3 units.
size_t LumoUtf16Length(const std::string& utf8) {
  size_t units = 0;
  for (size_t i = 0; i < utf8.size();) {
    const size_t n = SequenceLength(static_cast<unsigned char>(utf8[i]));
    // The last character is cut short, so each byte left counts as one unit: a text that ends
    // after two bytes of a three-byte character adds 2.
    if (i + n > utf8.size()) {
      units += utf8.size() - i;
      break;
    }
    units += n == 4 ? 2 : 1;
    i += n;
  }
  return units;
}

// Counts units as LumoUtf16Length does but cuts only between whole characters, so the result may
// hold fewer units than asked for. With "a" and a four-byte emoji, a limit of 2 gives "a" and a
// limit of 3 gives both.
std::string LumoUtf16Prefix(const std::string& utf8, size_t units) {
  size_t taken = 0, i = 0;
  while (i < utf8.size()) {
    const size_t n = SequenceLength(static_cast<unsigned char>(utf8[i]));
    const size_t width = n == 4 ? 2 : 1;
    // The second test drops a cut character at the end of the text even when units are left. Such
    // a text can come back shorter than its LumoUtf16Length would suggest.
    if (taken + width > units || i + n > utf8.size()) break;
    taken += width;
    i += n;
  }
  return utf8.substr(0, i);
}

// [SECTION] share objects

bool LumoApiObject::isExactly(const char* name) const { return std::strcmp(className(), name) == 0; }

std::unique_ptr<LumoApiTextObject> LumoApiTextObject::objectWithText(const std::string& text) {
  auto o = std::make_unique<LumoApiTextObject>();
  o->text = text;
  return o;
}

namespace {

// Serves the extend object and the image object, which have the same fields. The type made here
// matters later, because FormOf picks the archive's "objectType" from it.
template <typename T>
std::unique_ptr<T> MakeExtend(const LumoBytes& data, const LumoBytes& preview, const std::string& title,
                              const std::string& description) {
  auto o = std::make_unique<T>();
  o->data = data;
  o->previewImageData = preview;
  o->title = title;
  o->description = description;
  return o;
}

}  // namespace

std::unique_ptr<LumoApiExtendObject> LumoApiExtendObject::objectWithData(const LumoBytes& data,
                                                                         const LumoBytes& previewImageData,
                                                                         const std::string& title,
                                                                         const std::string& description) {
  return MakeExtend<LumoApiExtendObject>(data, previewImageData, title, description);
}

std::unique_ptr<LumoApiImageObject> LumoApiImageObject::objectWithData(const LumoBytes& data,
                                                                       const LumoBytes& previewImageData,
                                                                       const std::string& title,
                                                                       const std::string& description) {
  return MakeExtend<LumoApiImageObject>(data, previewImageData, title, description);
}

std::unique_ptr<LumoApiURLObject> LumoApiURLObject::objectWithURL(const std::string& url) {
  auto o = std::make_unique<LumoApiURLObject>();
  o->url = url;
  return o;
}

// The content type is only stored and does not change the class: passing kAudio still makes a
// LumoApiURLObject, which has no stream field and is archived under that name with
// targetContentType 1.
std::unique_ptr<LumoApiURLObject> LumoApiURLObject::objectWithURL(const std::string& url, const std::string& title,
                                                                  const std::string& description,
                                                                  const LumoBytes& previewImageData,
                                                                  int targetContentType) {
  auto o = std::make_unique<LumoApiURLObject>();
  o->Fill(url, title, description, targetContentType);
  o->previewImageData = previewImageData;
  return o;
}

// Leaves previewImageData empty and keeps only the picture's address. LumoApiObjectCoderImpl
// archives the bytes, not the address.
std::unique_ptr<LumoApiURLObject> LumoApiURLObject::objectWithPreviewURL(const std::string& url,
                                                                         const std::string& title,
                                                                         const std::string& description,
                                                                         const std::string& previewImageURL,
                                                                         int targetContentType) {
  auto o = std::make_unique<LumoApiURLObject>();
  o->Fill(url, title, description, targetContentType);
  o->previewImageURL = previewImageURL;
  return o;
}

std::unique_ptr<LumoApiCommonContentObject> LumoApiCommonContentObject::objectWithLayoutType(
    uint32_t layoutType, const std::vector<std::string>& textArray, const std::vector<LumoBytes>& pictureArray,
    const LumoBytes& previewImageData) {
  auto o = std::make_unique<LumoApiCommonContentObject>();
  o->layoutType = layoutType;
  o->textArray = textArray;
  o->pictureDataArray = pictureArray;
  o->previewImageData = previewImageData;
  return o;
}

// Each picture is wrapped as a property list data value, the form that BytesOf unwraps in
// objectWithDictionary. The keys must match that reader letter for letter, including the small "i"
// in "previewimageData". Title and description are not part of this form.
Json LumoApiCommonContentObject::toDictionary() const {
  Json pictures = Json::array();
  for (const LumoBytes& p : pictureDataArray) pictures.push_back(lb::PropertyList::Data(p));
  return Json{{"textArray", textArray},
              {"pictureArray", pictures},
              {"layoutType", layoutType},
              {"previewimageData", lb::PropertyList::Data(previewImageData)}};
}

// The reverse of toDictionary. One of the two arrays is enough; when both are missing the result
// is null without a log line. A single bad element rejects the whole dictionary, and the object
// filled so far is dropped.
std::unique_ptr<LumoApiCommonContentObject> LumoApiCommonContentObject::objectWithDictionary(const Json& d) {
  LB_FAIL_IF(!d.is_object(), nullptr, "LumoApiCommonContentObject::objectWithDictionary: no dictionary");
  const bool hasTexts = d.contains("textArray"), hasPictures = d.contains("pictureArray");
  if (!hasTexts && !hasPictures) return nullptr;
  auto o = std::make_unique<LumoApiCommonContentObject>();
  if (hasTexts) {
    // Indexing a const dictionary needs the key to exist, which is why the contains tests come
    // first.
    const Json& texts = d["textArray"];
    LB_FAIL_IF(!texts.is_array(), nullptr, "LumoApiCommonContentObject::objectWithDictionary: textArray is no array");
    for (const Json& t : texts) {
      LB_FAIL_IF(!t.is_string(), nullptr, "LumoApiCommonContentObject::objectWithDictionary: a text is no string");
      o->textArray.push_back(t.get<std::string>());
    }
  }
  if (hasPictures) {
    const Json& pictures = d["pictureArray"];
    LB_FAIL_IF(!pictures.is_array(), nullptr,
               "LumoApiCommonContentObject::objectWithDictionary: pictureArray is no array");
    for (const Json& p : pictures) {
      std::optional<LumoBytes> bytes = lb::PropertyList::BytesOf(p);
      LB_FAIL_IF(!bytes, nullptr, "LumoApiCommonContentObject::objectWithDictionary: a picture is no data");
      o->pictureDataArray.push_back(std::move(*bytes));
    }
  }
  if (d.contains("layoutType")) {
    LB_FAIL_IF(!d["layoutType"].is_number_integer(), nullptr,
               "LumoApiCommonContentObject::objectWithDictionary: layoutType is no number");
    // Read as 64 bits and then narrowed, so only the low 32 bits are kept.
    o->layoutType = static_cast<uint32_t>(d["layoutType"].get<int64_t>());
  }
  // Goes through the lenient read, unlike the keys above: a preview that is missing or of another
  // kind stays empty and the object is still returned.
  o->previewImageData = LumoKeyedArchive::Data(d, "previewimageData");
  return o;
}

std::unique_ptr<LumoApiWPAObject> LumoApiWPAObject::objectWithUin(const std::string& uin) {
  auto o = std::make_unique<LumoApiWPAObject>();
  o->uin = uin;
  return o;
}

std::unique_ptr<LumoApiAddFriendObject> LumoApiAddFriendObject::objecWithOpenID(const std::string& openID) {
  auto o = std::make_unique<LumoApiAddFriendObject>();
  o->openID = openID;
  return o;
}

std::unique_ptr<LumoApiGameBindingGroupObject> LumoApiGameBindingGroupObject::objectWithGameConsortium(
    const std::string& signature, const std::string& unionid, const std::string& zoneID,
    const std::string& appDisplayName) {
  auto o = std::make_unique<LumoApiGameBindingGroupObject>();
  o->signature = signature;
  o->unionid = unionid;
  o->zoneID = zoneID;
  o->appDisplayName = appDisplayName;
  return o;
}

namespace {

// The "$class" of an object archive is this name whatever the share object is, so ClassOf cannot
// tell a text from an image. The share class is in "objectType".
constexpr const char* kCoderClass = "LumoApiObjectCoderImpl";

// The forms in the order the coder tests them: the first kind that
// matches decides, so an image never codes as its base, the extend object.
enum class Form { kText, kImage, kExtend, kAudio, kVideo, kNews, kUrl, kResult, kPlain };
struct FormName {
  Form form;
  const char* name;
};
// These names are written into archives and compared on reading, so changing one makes archives
// that carry the old name unreadable. A new Form needs a row here as well as a case in FormOf,
// MakeOf and both coder switches.
constexpr FormName kForms[] = {
    {Form::kText, "LumoApiTextObject"},   {Form::kImage, "LumoApiImageObject"},
    {Form::kExtend, "LumoApiExtendObject"}, {Form::kAudio, "LumoApiAudioObject"},
    {Form::kVideo, "LumoApiVideoObject"}, {Form::kNews, "LumoApiNewsObject"},
    {Form::kUrl, "LumoApiURLObject"},     {Form::kResult, "LumoApiResultObject"},
    {Form::kPlain, "LumoApiObject"},
};

// dynamic_cast also matches derived classes, so derived kinds are tested before their bases.
// Audio, video and news come before the link object; otherwise all three would be coded as plain
// links.
Form FormOf(const LumoApiObject& o) {
  if (dynamic_cast<const LumoApiTextObject*>(&o)) return Form::kText;
  if (dynamic_cast<const LumoApiImageObject*>(&o)) return Form::kImage;
  if (dynamic_cast<const LumoApiExtendObject*>(&o)) return Form::kExtend;
  if (dynamic_cast<const LumoApiAudioObject*>(&o)) return Form::kAudio;
  if (dynamic_cast<const LumoApiVideoObject*>(&o)) return Form::kVideo;
  if (dynamic_cast<const LumoApiNewsObject*>(&o)) return Form::kNews;
  if (dynamic_cast<const LumoApiURLObject*>(&o)) return Form::kUrl;
  if (dynamic_cast<const LumoApiResultObject*>(&o)) return Form::kResult;
  // Kinds without a form of their own end here. An object from objectWithUin, for instance, is
  // archived as "LumoApiObject" and its uin is not written.
  return Form::kPlain;
}

const char* NameOf(Form form) {
  for (const FormName& f : kForms)
    if (f.form == form) return f.name;
  return "LumoApiObject";
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// Form added without a case.
std::shared_ptr<LumoApiObject> MakeOf(Form form) {
  switch (form) {
    case Form::kText: return std::make_shared<LumoApiTextObject>();
    case Form::kImage: return std::make_shared<LumoApiImageObject>();
    case Form::kExtend: return std::make_shared<LumoApiExtendObject>();
    case Form::kAudio: return std::make_shared<LumoApiAudioObject>();
    case Form::kVideo: return std::make_shared<LumoApiVideoObject>();
    case Form::kNews: return std::make_shared<LumoApiNewsObject>();
    case Form::kUrl: return std::make_shared<LumoApiURLObject>();
    case Form::kResult: return std::make_shared<LumoApiResultObject>();
    case Form::kPlain: return std::make_shared<LumoApiObject>();
  }
  return nullptr;
}

}  // namespace

// Writes the common fields, then those of the form. The static_casts hold because FormOf has just
// established the type by dynamic_cast. Members without a key here, such as cflag, flashURL,
// previewImageURL and extendInfo, have their default values after a round trip.
std::optional<LumoBytes> LumoApiObjectCoderImpl::encodeWithCoder() const {
  if (!obj) return std::nullopt;
  const Form form = FormOf(*obj);
  Json f = {{"objectType", NameOf(form)}, {"ApiVersion", 1}, {"title", obj->title}, {"description", obj->description}};
  switch (form) {
    case Form::kText: f["text"] = static_cast<const LumoApiTextObject&>(*obj).text; break;
    // An image adds no fields to its base, so both share one layout and differ only in
    // "objectType".
    case Form::kImage:
    case Form::kExtend: {
      const auto& e = static_cast<const LumoApiExtendObject&>(*obj);
      f["data"] = lb::PropertyList::Data(e.data);
      f["previewImageData"] = lb::PropertyList::Data(e.previewImageData);
      break;
    }
    case Form::kAudio:
    case Form::kVideo:
    case Form::kNews:
    case Form::kUrl: {
      const auto& u = static_cast<const LumoApiURLObject&>(*obj);
      f["targetContentType"] = u.targetContentType;
      f["url"] = u.url;
      f["previewImageData"] = lb::PropertyList::Data(u.previewImageData);
      break;
    }
    case Form::kResult: {
      const auto& r = static_cast<const LumoApiResultObject&>(*obj);
      f["error"] = r.error;
      f["errorDescription"] = r.errorDescription;
      break;
    }
    case Form::kPlain: break;
  }
  return LumoKeyedArchive::Archive(kCoderClass, std::move(f));
}

// Has three outcomes: no object for an unreadable archive or unknown type, a blank object of the
// right kind for a version below 1, and otherwise a filled one. Callers must test obj before using
// it.
LumoApiObjectCoderImpl LumoApiObjectCoderImpl::initWithCoder(const LumoBytes& archive) {
  LumoApiObjectCoderImpl coder(nullptr);
  std::optional<Json> f = LumoKeyedArchive::Unarchive(archive, kCoderClass);
  if (!f) return coder;
  const std::string type = LumoKeyedArchive::String(*f, "objectType");
  const FormName* found = nullptr;
  for (const FormName& candidate : kForms)
    if (type == candidate.name) found = &candidate;
  LB_FAIL_IF(found == nullptr, coder, "LumoApiObjectCoderImpl::initWithCoder: unknown objectType '%s'",
             type.substr(0, 64).c_str());
  coder.obj = MakeOf(found->form);
  // A missing "ApiVersion" reads as 0 and also stops here. Versions above 1 go on and are read
  // with the same keys.
  if (LumoKeyedArchive::Integer(*f, "ApiVersion") < 1) return coder;
  using K = LumoKeyedArchive;
  LumoApiObject& o = *coder.obj;
  o.title = K::String(*f, "title");
  o.description = K::String(*f, "description");
  // The casts rely on MakeOf having built the object from this same form, so the two switches must
  // agree on which class belongs to which form.
  switch (found->form) {
    case Form::kText: static_cast<LumoApiTextObject&>(o).text = K::String(*f, "text"); break;
    case Form::kImage:
    case Form::kExtend: {
      auto& e = static_cast<LumoApiExtendObject&>(o);
      e.data = K::Data(*f, "data");
      e.previewImageData = K::Data(*f, "previewImageData");
      break;
    }
    case Form::kAudio:
    case Form::kVideo:
    case Form::kNews:
    case Form::kUrl: {
      auto& u = static_cast<LumoApiURLObject&>(o);
      // Replaces the content type that the constructors of the audio, video and news objects have
      // already set.
      u.targetContentType = static_cast<int32_t>(K::Integer(*f, "targetContentType"));
      u.url = K::String(*f, "url");
      u.previewImageData = K::Data(*f, "previewImageData");
      break;
    }
    case Form::kResult: {
      auto& r = static_cast<LumoApiResultObject&>(o);
      r.error = K::String(*f, "error");
      r.errorDescription = K::String(*f, "errorDescription");
      break;
    }
    case Form::kPlain: break;
  }
  return coder;
}

// [SECTION] advertisement item

LumoBytes LumoApiAdItem::encodeWithCoder() const {
  Json f = {{"version", 1},
            {"title", title},
            {"desc", description},
            {"imgdata", lb::PropertyList::Data(imageData)},
            {"target", target}};
  // A failed archive becomes empty bytes here, so callers recognise failure by an empty result
  // rather than by a missing optional.
  return LumoKeyedArchive::Archive("LumoApiAdItem", std::move(f)).value_or(LumoBytes{});
}

// No value means the bytes are not an archive of this class. An item with empty fields means the
// class was right but the version was not 1; a missing version counts as 0 and ends the same way.
std::optional<LumoApiAdItem> LumoApiAdItem::initWithCoder(const LumoBytes& archive) {
  std::optional<Json> f = LumoKeyedArchive::Unarchive(archive, "LumoApiAdItem");
  if (!f) return std::nullopt;
  LumoApiAdItem item;
  // Another version's fields may mean something else: the item stays empty.
  if (LumoKeyedArchive::Integer(*f, "version") != 1) return item;
  item.title = LumoKeyedArchive::String(*f, "title");
  item.description = LumoKeyedArchive::String(*f, "desc");
  item.imageData = LumoKeyedArchive::Data(*f, "imgdata");
  item.target = LumoKeyedArchive::String(*f, "target");
  return item;
}

// [SECTION] message

std::shared_ptr<LumoApiMessage> LumoApiMessage::messageWithObject(std::shared_ptr<LumoApiObject> object,
                                                                  uint32_t type) {
  auto m = std::make_shared<LumoApiMessage>();
  m->object = std::move(object);
  m->type = type;
  return m;
}

LumoBytes LumoApiMessage::encodeWithCoder() const {
  Json f = {{"ApiVersion", 1}, {"type", type}};
  // With no object, or one that cannot be archived, the key is left out and the message is still
  // encoded with its type.
  if (std::optional<LumoBytes> inner = LumoApiObjectCoderImpl(object).encodeWithCoder())
    f["object"] = lb::PropertyList::Data(std::move(*inner));
  return LumoKeyedArchive::Archive("LumoApiMessage", std::move(f)).value_or(LumoBytes{});
}

// Null means the bytes are no message archive. A message that is returned may still have no
// object, so callers need to test both.
std::shared_ptr<LumoApiMessage> LumoApiMessage::initWithCoder(const LumoBytes& archive) {
  std::optional<Json> f = LumoKeyedArchive::Unarchive(archive, "LumoApiMessage");
  if (!f) return nullptr;
  auto m = std::make_shared<LumoApiMessage>();
  // Any version from 1 up is accepted, while LumoApiAdItem takes exactly 1. The message returned
  // here has type 0 and no object.
  if (LumoKeyedArchive::Integer(*f, "ApiVersion") <= 0) return m;
  m->type = static_cast<uint32_t>(LumoKeyedArchive::Integer(*f, "type"));
  // The contains test keeps a message saved without an object from handing empty bytes to the
  // coder. If the nested archive cannot be read, object stays null while the type is kept.
  if (f->contains("object")) m->object = LumoApiObjectCoderImpl::initWithCoder(LumoKeyedArchive::Data(*f, "object")).obj;
  return m;
}

// [SECTION] requests and responses

std::unique_ptr<GetMessageFromLumoReq> GetMessageFromLumoReq::req() { return std::make_unique<GetMessageFromLumoReq>(); }

std::unique_ptr<SendMessageToLumoReq> SendMessageToLumoReq::reqWithContent(std::shared_ptr<LumoApiObject> message) {
  auto r = std::make_unique<SendMessageToLumoReq>();
  // Request types are numbered apart from the message types: a send request is 1 here, whereas a
  // message that sends has LumoApiMessage::kSend, which is 5.
  r->type = 1;
  r->message = std::move(message);
  return r;
}

std::unique_ptr<ShowMessageFromLumoReq> ShowMessageFromLumoReq::reqWithContent(
    std::shared_ptr<LumoApiObject> message) {
  auto r = std::make_unique<ShowMessageFromLumoReq>();
  r->type = 2;
  r->message = std::move(message);
  return r;
}

// Carries content rather than an outcome, so result and errorDescription stay empty.
std::unique_ptr<GetMessageFromLumoResp> GetMessageFromLumoResp::respWithContent(
    std::shared_ptr<LumoApiObject> message) {
  auto r = std::make_unique<GetMessageFromLumoResp>();
  r->type = 1;
  r->message = std::move(message);
  return r;
}

// The type is not set here because the constructor has already made it 2.
std::unique_ptr<SendMessageToLumoResp> SendMessageToLumoResp::respWithResult(const std::string& result,
                                                                            const std::string& errorDescription,
                                                                            const std::string& extendInfo) {
  auto r = std::make_unique<SendMessageToLumoResp>();
  r->result = result;
  r->errorDescription = errorDescription;
  r->extendInfo = extendInfo;
  return r;
}

// Sets only the outcome; type stays 0 and extendInfo stays empty.
std::unique_ptr<ShowMessageFromLumoResp> ShowMessageFromLumoResp::respWithResult(const std::string& result,
                                                                                const std::string& errorDescription) {
  auto r = std::make_unique<ShowMessageFromLumoResp>();
  r->result = result;
  r->errorDescription = errorDescription;
  return r;
}

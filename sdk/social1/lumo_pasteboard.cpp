/*
 * Keeps archived objects on named pasteboards through which the game and other apps exchange
 * messages, large data, plugin entries and ad items. LumoApiDatastore is the entry point: it gets
 * a board from LumoPasteboardMgr by name and passes it archives. An object board holds one
 * archive, an array board a LumoDataArray that is read, changed and written back as a whole for
 * each edit. Archives sit under a data type equal to the board's name, so the same name also finds
 * them on the general pasteboard. Manager and datastore are created on first use and shared from
 * then on.
 */
#include "sdk/social1/lumo_pasteboard.h"

#include "platform/log.h"
#include "platform/pasteboard.h"
#include "platform/property_list.h"
#include "platform/url_router.h"

using Json = nlohmann::json;

namespace {

// Takes one type out of each item and leaves the other types alone: from the items {A, B} and {A},
// removing A leaves the single item {B}. This matters on the general pasteboard, which also holds
// content that is not ours.
void RemoveType(lb::Pasteboard& board, const std::string& type) {
  std::vector<lb::Pasteboard::Item> items = board.Items();
  bool changed = false;
  std::vector<lb::Pasteboard::Item> kept;
  for (lb::Pasteboard::Item& item : items) {
    // The erase must stand on the left of "||": the other way round, short-circuiting would skip
    // it for the items after the first hit.
    changed = item.erase(type) > 0 || changed;
    if (!item.empty()) kept.push_back(std::move(item));
  }
  // The board is written back just when something was removed, so clearing a type that is not
  // there does not touch it.
  if (changed) board.SetItems(std::move(kept));
}

std::optional<LumoBytes> ReadGeneral(const std::string& type) { return lb::Pasteboard::General().DataForType(type); }

}  // namespace

// [SECTION] pasteboard wrappers

lb::Pasteboard* LumoPasteboard::Board() {
  // Looked up anew on each call instead of being kept, so callers must handle null each time.
  // Persistence is switched on here, which means both reads and writes pass through that step.
  lb::Pasteboard* board = lb::Pasteboard::Named(name_, true);
  LB_FAIL_IF(board == nullptr, nullptr, "LumoPasteboard: '%s' cannot be a pasteboard", name_.c_str());
  if (!board->persistent()) board->SetPersistent(true);
  return board;
}

std::optional<LumoBytes> LumoPasteboard::Read() {
  lb::Pasteboard* board = Board();
  return board != nullptr ? board->DataForType(name_) : std::nullopt;
}

// Does nothing but the log line in Board when the pasteboard is unavailable; callers get no result
// to check.
void LumoPasteboard::Write(const LumoBytes& archive) {
  if (lb::Pasteboard* board = Board()) board->SetData(archive, name_);
}

// Cleans the named board and the general one, because large data may have been put on either.
// setObject without an archive touches just the named board.
void LumoPasteboard::clear() {
  if (lb::Pasteboard* board = Board()) RemoveType(*board, name_);
  RemoveType(lb::Pasteboard::General(), name_);
}

// No archive means removal, so a caller may pass on a failed encoding directly; the old object
// then goes instead of staying behind as if it were current.
void LumoObjectPasteboard::setObject(const std::optional<LumoBytes>& archive) {
  if (!archive) {
    if (lb::Pasteboard* board = Board()) RemoveType(*board, name());
    return;
  }
  Write(*archive);
}

// The same contract as setObject, but on the general pasteboard. Removal there goes through
// RemoveType so that other content survives.
void LumoObjectPasteboard::setObjectByGeneralPastboard(const std::optional<LumoBytes>& archive) {
  if (!archive) {
    RemoveType(lb::Pasteboard::General(), name());
    return;
  }
  lb::Pasteboard::General().SetData(*archive, name());
}

std::optional<LumoBytes> LumoObjectPasteboard::object() { return Read(); }
std::optional<LumoBytes> LumoObjectPasteboard::objectFromGeneralPastboard() { return ReadGeneral(name()); }

// Appends by reading the stored array, adding to it and writing it all back: [a, b] plus c is
// stored as [a, b, c]. A missing archive is ignored and adds no empty place.
void LumoArrayPasteboard::addObject(const std::optional<LumoBytes>& archive) {
  if (!archive) return;
  std::optional<LumoBytes> stored = Read();
  std::optional<LumoDataArray> array;
  if (stored) {
    array = LumoDataArray::initWithCoder(*stored);
    if (!array) {
      LB_LOG("LumoArrayPasteboard addobject exception: the stored array does not read; the board starts again");
      clear();
    }
  }
  // Reached with no array both on first use and after an unreadable one was cleared; either way
  // the new entry becomes the first.
  if (!array) array.emplace();
  array->addObject(archive);
  if (std::optional<LumoBytes> bytes = array->encodeWithCoder()) Write(*bytes);
}

// Changes an existing place and never grows the array. With nothing stored, an unreadable array or
// an index out of range, the board is left as it is; addObject, by contrast, clears an unreadable
// one.
void LumoArrayPasteboard::replaceObjectAtIndex(long index, const std::optional<LumoBytes>& archive) {
  if (!archive) return;
  std::optional<LumoBytes> stored = Read();
  if (!stored) return;
  std::optional<LumoDataArray> array = LumoDataArray::initWithCoder(*stored);
  if (!array || array->count() == 0 || !array->replaceObjectAtIndex(index, archive)) return;
  if (std::optional<LumoBytes> bytes = array->encodeWithCoder()) Write(*bytes);
}

// The result tells whether the index existed. The array is written back in both cases, unchanged
// when it did not.
bool LumoArrayPasteboard::removeObjectAtIndex(long index) {
  std::optional<LumoBytes> stored = Read();
  if (!stored) return false;
  std::optional<LumoDataArray> array = LumoDataArray::initWithCoder(*stored);
  if (!array) {
    LB_LOG("LumoArrayPasteboard addobject exception: the stored array does not read; the board is cleared");
    clear();
    return false;
  }
  const bool removed = array->removeObjectAtIndex(index);
  if (std::optional<LumoBytes> bytes = array->encodeWithCoder()) Write(*bytes);
  return removed;
}

// None means that nothing readable is stored, which is different from a stored array without
// elements. Empty places are kept, so a position in the result is the index replaceObjectAtIndex
// expects.
std::optional<LumoArchiveList> LumoArrayPasteboard::objectArray() {
  std::optional<LumoBytes> stored = Read();
  if (!stored) return std::nullopt;
  std::optional<LumoDataArray> array = LumoDataArray::initWithCoder(*stored);
  if (!array) return std::nullopt;
  return array->objectArray();
}

namespace {
// Returns a reference to the pointer, so that instance can fill it and ResetForTesting can set it
// back to null.
LumoPasteboardMgr*& Mgr() {
  static LumoPasteboardMgr* mgr = nullptr;
  return mgr;
}
}  // namespace

LumoPasteboardMgr* LumoPasteboardMgr::instance() {
  if (Mgr() == nullptr) Mgr() = new LumoPasteboardMgr();  // lives as long as the process
  return Mgr();
}

// Deletes the manager and with it the boards it owns: board pointers handed out earlier must not
// be used afterwards.
void LumoPasteboardMgr::ResetForTesting() {
  delete Mgr();
  Mgr() = nullptr;
}

// The first request for a name fixes the kind of its board. Asking for "x" as an object board and
// later as an array board gives null the second time, because the dynamic_cast fails. An empty
// name gives null as well.
template <typename T>
T* LumoPasteboardMgr::Get(const std::string& name) {
  if (name.empty()) return nullptr;
  for (const auto& board : boards_)
    if (board->name() == name) return dynamic_cast<T*>(board.get());
  // Boards are held through unique_ptr, so the pointers handed out stay valid when the vector
  // grows.
  boards_.push_back(std::make_unique<T>(name));
  return static_cast<T*>(boards_.back().get());
}

LumoObjectPasteboard* LumoPasteboardMgr::getObjectPasteboardByName(const std::string& name) {
  return Get<LumoObjectPasteboard>(name);
}

LumoArrayPasteboard* LumoPasteboardMgr::getArrayPasteboardByName(const std::string& name) {
  return Get<LumoArrayPasteboard>(name);
}

// [SECTION] LumoDataArray

bool LumoDataArray::replaceObjectAtIndex(long index, const std::optional<LumoBytes>& archive) {
  // A missing archive is refused here, so an existing entry cannot be turned into an empty place
  // by replacing it.
  if (!archive || index < 0 || static_cast<size_t>(index) >= dataArray_.size()) return false;
  dataArray_[static_cast<size_t>(index)] = archive;
  return true;
}

bool LumoDataArray::removeObjectAtIndex(long index) {
  if (index < 0 || static_cast<size_t>(index) >= dataArray_.size()) return false;
  // Later elements move down by one: removing index 1 of [a, b, c] leaves c at index 1, so indexes
  // taken before the call no longer fit.
  dataArray_.erase(dataArray_.begin() + index);
  return true;
}

// An empty place is written as a marker string instead of being left out, so the elements after it
// keep their index through a round trip.
std::optional<LumoBytes> LumoDataArray::encodeWithCoder() const {
  Json items = Json::array();
  for (const std::optional<LumoBytes>& item : dataArray_)
    items.push_back(item ? lb::PropertyList::Data(*item) : Json(kNullMarker));
  return LumoKeyedArchive::Archive("LumoDataArray", Json{{"array", items}});
}

std::optional<LumoDataArray> LumoDataArray::initWithCoder(const LumoBytes& archive) {
  std::optional<Json> f = LumoKeyedArchive::Unarchive(archive, "LumoDataArray");
  if (!f) return std::nullopt;
  LumoDataArray array;
  auto it = f->find("array");
  // An archive without the "array" field reads as an empty array, while a field of the wrong kind
  // fails the whole read.
  if (it == f->end()) return array;
  LB_FAIL_IF(!it->is_array(), std::nullopt, "LumoDataArray::initWithCoder: \"array\" is no array");
  for (const Json& element : *it) {
    std::optional<LumoBytes> bytes = lb::PropertyList::BytesOf(element);
    if (!bytes && !(element.is_string() && element.get<std::string>() == kNullMarker))
      LB_LOG("LumoDataArray::initWithCoder: an element is no archive; kept as an empty place");
    // Pushed even when there are no bytes. Skipping an unreadable element would shift those after
    // it, and registerWithMetadata would then replace the wrong entry.
    array.dataArray_.push_back(std::move(bytes));
  }
  return array;
}

// [SECTION] LumoPluginMetadata

std::optional<LumoBytes> LumoPluginMetadata::encodeWithCoder() const {
  // Icons are stored as a map from name to raw bytes, the form initWithCoder walks through when it
  // reads them back.
  Json icons = Json::object();
  for (const auto& [name, bytes] : iconFiles) icons[name] = lb::PropertyList::Data(bytes);
  return LumoKeyedArchive::Archive("LumoPluginMetadata", Json{{"ApiVersion", ApiVersion},
                                                              {"scheme", scheme},
                                                              {"displayName", displayName},
                                                              {"bundleIdentifier", bundleIdentifier},
                                                              {"version", version},
                                                              {"iconFiles", icons}});
}

std::optional<LumoPluginMetadata> LumoPluginMetadata::initWithCoder(const LumoBytes& archive) {
  std::optional<Json> f = LumoKeyedArchive::Unarchive(archive, "LumoPluginMetadata");
  if (!f) return std::nullopt;
  LumoPluginMetadata m;
  m.ApiVersion = static_cast<int32_t>(LumoKeyedArchive::Integer(*f, "ApiVersion"));
  // With a version of 0 or less the other fields are not read: the result holds just the version,
  // yet it is a value and not none, so registeredPlugins still lists it.
  if (m.ApiVersion <= 0) return m;
  m.scheme = LumoKeyedArchive::String(*f, "scheme");
  m.displayName = LumoKeyedArchive::String(*f, "displayName");
  m.bundleIdentifier = LumoKeyedArchive::String(*f, "bundleIdentifier");
  m.version = LumoKeyedArchive::String(*f, "version");
  auto icons = f->find("iconFiles");
  // An icon whose value is no byte data is skipped by itself; the rest of the metadata is kept.
  if (icons != f->end() && icons->is_object())
    for (const auto& [name, value] : icons->items())
      if (std::optional<LumoBytes> bytes = lb::PropertyList::BytesOf(value)) m.iconFiles[name] = std::move(*bytes);
  return m;
}

// Prints the size of each icon instead of its bytes, which keeps the text readable.
std::string LumoPluginMetadata::description() const {
  std::string out = "ApiVersion: " + std::to_string(ApiVersion) + "\n" + "scheme: " + scheme + "\n" +
                    "displayName: " + displayName + "\n" + "bundleIdentifier: " + bundleIdentifier + "\n" +
                    "version: " + version + "\n" + "iconFiles:\n{\n";
  for (const auto& [name, bytes] : iconFiles)
    out += "iconname: " + name + "\niconsize: " + std::to_string(bytes.size()) + "\n";
  return out + "}";
}

// [SECTION] LumoApiDatastore

namespace {
LumoApiDatastore*& Store() {
  static LumoApiDatastore* store = nullptr;
  return store;
}
// Written by ArchiveDictionary and required by UnarchiveDictionary, so changing it makes
// dictionaries that are already archived unreadable.
constexpr const char* kDictionaryClass = "LumoDictionary";
}  // namespace

LumoApiDatastore* LumoApiDatastore::instance() {
  if (Store() == nullptr) Store() = new LumoApiDatastore();  // lives as long as the process
  return Store();
}

// Pointers from instance must not be kept across this call; the next instance call makes a new
// store with fresh fields.
void LumoApiDatastore::ResetForTesting() {
  delete Store();
  Store() = nullptr;
}

// Updates the app's entry where it stands, or appends one if no entry has its bundle identifier.
// Gives -1 without metadata, board or archive. The metadata is encoded before the board is read,
// so a failed encoding changes nothing.
int LumoApiDatastore::registerWithMetadata(const LumoPluginMetadata* metadata) {
  if (metadata == nullptr) return -1;
  LumoArrayPasteboard* board = LumoPasteboardMgr::instance()->getArrayPasteboardByName(kRegistryBoard);
  if (board == nullptr) return -1;
  const std::optional<LumoBytes> archive = metadata->encodeWithCoder();
  if (!archive) return -1;
  // Each app keeps one entry, found by its bundle identifier, in its place.
  if (std::optional<LumoArchiveList> entries = board->objectArray()) {
    for (size_t i = 0; i < entries->size(); ++i) {
      // Empty places are passed over but still counted, which keeps i equal to the index on the
      // board.
      if (!(*entries)[i]) continue;
      std::optional<LumoPluginMetadata> entry = LumoPluginMetadata::initWithCoder(*(*entries)[i]);
      if (entry && entry->bundleIdentifier == metadata->bundleIdentifier) {
        board->replaceObjectAtIndex(static_cast<long>(i), archive);
        return 0;
      }
    }
  }
  // Also the way for the very first entry, and for a board whose array does not read: addObject
  // then starts a new one.
  board->addObject(archive);
  return 0;
}

// Leaves out empty places and entries that do not decode, so positions in the result are not board
// indexes. A missing board gives an empty list.
std::vector<LumoPluginMetadata> LumoApiDatastore::registeredPlugins() {
  std::vector<LumoPluginMetadata> out;
  LumoArrayPasteboard* board = LumoPasteboardMgr::instance()->getArrayPasteboardByName(kRegistryBoard);
  std::optional<LumoArchiveList> entries = board != nullptr ? board->objectArray() : std::nullopt;
  if (!entries) return out;
  for (const std::optional<LumoBytes>& e : *entries)
    if (e)
      if (std::optional<LumoPluginMetadata> m = LumoPluginMetadata::initWithCoder(*e)) out.push_back(std::move(*m));
  return out;
}

// Replaces the whole list: clear first, then append one by one, each append rewriting the stored
// array. An empty list leaves the board cleared, which getAdItemArray reports as none and not as
// an empty vector.
int LumoApiDatastore::setAdItemArray(const std::vector<LumoApiAdItem>& items) {
  LumoArrayPasteboard* board = LumoPasteboardMgr::instance()->getArrayPasteboardByName(kAdItemsBoard);
  if (board == nullptr) return -1;
  board->clear();
  for (const LumoApiAdItem& item : items) board->addObject(item.encodeWithCoder());
  return 0;
}

// Items that do not decode are dropped one by one; none is returned just when no readable array is
// stored.
std::optional<std::vector<LumoApiAdItem>> LumoApiDatastore::getAdItemArray() {
  LumoArrayPasteboard* board = LumoPasteboardMgr::instance()->getArrayPasteboardByName(kAdItemsBoard);
  std::optional<LumoArchiveList> entries = board != nullptr ? board->objectArray() : std::nullopt;
  if (!entries) return std::nullopt;
  std::vector<LumoApiAdItem> items;
  for (const std::optional<LumoBytes>& e : *entries)
    if (e)
      if (std::optional<LumoApiAdItem> item = LumoApiAdItem::initWithCoder(*e)) items.push_back(std::move(*item));
  return items;
}

// A null message removes the stored one from the named board. The result is 0 once the board was
// found and says nothing about the write itself.
int LumoApiDatastore::setApiMessage(const LumoApiMessage* message) {
  LumoObjectPasteboard* board = LumoPasteboardMgr::instance()->getObjectPasteboardByName(kApiMessageBoard);
  if (board == nullptr) return -1;
  if (message == nullptr) {
    board->setObject(std::nullopt);
  } else {
    board->setObject(message->encodeWithCoder());
  }
  return 0;
}

// Reading does not consume the message: it stays on the board until clearApiMessage or the next
// setApiMessage.
std::shared_ptr<LumoApiMessage> LumoApiDatastore::getApiMessage() {
  LumoObjectPasteboard* board = LumoPasteboardMgr::instance()->getObjectPasteboardByName(kApiMessageBoard);
  std::optional<LumoBytes> bytes = board != nullptr ? board->object() : std::nullopt;
  return bytes ? LumoApiMessage::initWithCoder(*bytes) : nullptr;
}

void LumoApiDatastore::clearApiMessage() {
  if (LumoObjectPasteboard* board = LumoPasteboardMgr::instance()->getObjectPasteboardByName(kApiMessageBoard))
    board->clear();
}

// Wraps the dictionary in a single "entries" field, so its own keys stay one level below the
// archive's fields.
std::optional<LumoBytes> LumoApiDatastore::ArchiveDictionary(const Json& dictionary) {
  return LumoKeyedArchive::Archive(kDictionaryClass, Json{{"entries", dictionary}});
}

std::optional<Json> LumoApiDatastore::UnarchiveDictionary(const LumoBytes& archive) {
  std::optional<Json> f = LumoKeyedArchive::Unarchive(archive, kDictionaryClass);
  if (!f) return std::nullopt;
  auto it = f->find("entries");
  // Requires an object, since callers go on to look values up by key.
  LB_FAIL_IF(it == f->end() || !it->is_object(), std::nullopt,
             "LumoApiDatastore::UnarchiveDictionary: the archive holds no dictionary");
  return *it;
}

// Without a dictionary both boards are cleared; with one, a single board is written. An archive
// that fails is passed on as none, which removes the old data from the chosen board.
int LumoApiDatastore::setApiLargeData(const std::optional<Json>& dictionary) {
  LumoObjectPasteboard* board = LumoPasteboardMgr::instance()->getObjectPasteboardByName(kLargeDataBoard);
  if (board == nullptr) return -1;
  if (!dictionary) {
    board->clear();
    return 0;
  }
  std::optional<LumoBytes> archive = ArchiveDictionary(*dictionary);
  // urlWithQueryItem makes the same test and sets generalpastboard=1 in the URL, which is how the
  // receiver can learn which board was used.
  if (isLumoSupportApiGeneralPastboard()) {
    board->setObjectByGeneralPastboard(archive);
  } else {
    board->setObject(archive);
  }
  return 0;
}

// Reads the named board; getApiLargeDataByGeneralPastboard reads the general one. Nothing stored
// and an archive that is no dictionary both come back as none.
std::optional<Json> LumoApiDatastore::getApiLargeData() {
  LumoObjectPasteboard* board = LumoPasteboardMgr::instance()->getObjectPasteboardByName(kLargeDataBoard);
  std::optional<LumoBytes> bytes = board != nullptr ? board->object() : std::nullopt;
  return bytes ? UnarchiveDictionary(*bytes) : std::nullopt;
}

std::optional<Json> LumoApiDatastore::getApiLargeDataByGeneralPastboard() {
  LumoObjectPasteboard* board = LumoPasteboardMgr::instance()->getObjectPasteboardByName(kLargeDataBoard);
  std::optional<LumoBytes> bytes = board != nullptr ? board->objectFromGeneralPastboard() : std::nullopt;
  return bytes ? UnarchiveDictionary(*bytes) : std::nullopt;
}

void LumoApiDatastore::clearApiLargeData() {
  if (LumoObjectPasteboard* board = LumoPasteboardMgr::instance()->getObjectPasteboardByName(kLargeDataBoard))
    board->clear();
}

// Support is inferred from whether some app answers this scheme. The answer is not cached, so it
// follows the installed apps from one call to the next.
bool LumoApiDatastore::isLumoSupportApiGeneralPastboard() { return lb::UrlRouter::CanOpen("mlumoopensdkapiV2://"); }

// The small state and record files of the documents folder: the notice and
// race states (five slots each) and the hidden-song and rank-share
// records. Each operation loads the file whole, changes it and saves it.
#include <tinyxml.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/xml_file.h"

namespace GamePlay {

namespace {

constexpr int kSlots = 5;
const char kNotifyFile[] = "cz_notify_config.xml";
const char kInnerNotifyFile[] = "innernotifyconfig.xml";
const char kInnerRaceFile[] = "innerraceconfig.xml";
const char kHiddenSongFile[] = "hidesonginfo.xml";
const char kRtInfoFile[] = "rtinfo.xml";
const char kStateRoot[] = "InfoConfig";

// Slots count from 1: "innerrace%d" with k = 3 gives "innerrace3". Names longer than 47 characters
// would be cut.
std::string SlotName(const char* pattern, int k) {
  char name[48];
  std::snprintf(name, sizeof name, pattern, k);
  return name;
}

// A whole decimal number (optional sign, digits, nothing else).
bool ParseNumber(const char* text, int32_t* out) {
  // TinyXML returns null for an absent attribute, so a missing number fails here just like a
  // malformed one.
  if (!text || !*text) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but does not reset it on success; a stale ERANGE would reject a
  // good number.
  errno = 0;
  long v = std::strtol(text, &end, 10);
  // "12x" stops at the x and is refused. The INT32 limits matter where long has 64 bits, since
  // strtol then accepts larger values without ERANGE.
  if (*end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
  *out = static_cast<int32_t>(v);
  return true;
}

// The checks run in this order so that the root is only looked at once the file has parsed.
// Callers use doc.RootElement() without a null check and rely on a true result.
bool LoadRoot(TiXmlDocument& doc, const std::string& path, const char* root) {
  return lb::IsRegularFile(path) && lb::LoadXmlPath(doc, path) && lb::IsXmlRoot(doc, root);
}

// The text before the first blank, or nothing when there is no blank.
bool DatePart(const std::string& text, std::string* out) {
  // For the text DateText formats, this keeps year, month and day and drops the hour.
  const size_t blank = text.find(' ');
  if (blank == std::string::npos) return false;
  *out = text.substr(0, blank);
  return true;
}

}  // namespace

// [SECTION] notice and race state files

bool GameConfig::ReadSlots(const char* fileName, const char* pattern, bool twoValues) {
  // Fills the list that belongs to the file: noticeState_ for two values, otherwise one of the
  // inner lists, chosen by comparing the file name. A missing or unreadable file is replaced and
  // still counts as success; only a foreign root returns false.
  const std::string path = GetPublicConfigPath(fileName);
  // Whatever the file holds, nothing read before it stays: a damaged file
  // reads as empty.
  if (twoValues) noticeState_.clear();
  else (std::string(fileName) == kInnerNotifyFile ? innerNotifyList : innerRaceList).clear();
  // This document only tests whether the file parses; the slots are read from the second one
  // below.
  TiXmlDocument first;
  if (!lb::IsRegularFile(path) || !lb::LoadXmlPath(first, path)) {
    if (lb::IsRegularFile(path)) LB_LOG("GameConfig: %s does not read; it counts as empty and is made anew", fileName);
    SaveSlots(fileName, pattern, {}, twoValues);  // makes the file of five zero slots
    return true;
  }
  TiXmlDocument doc;
  LB_FAIL_IF(!LoadRoot(doc, path, kStateRoot), false, "GameConfig: %s has another root; it counts as empty", fileName);
  // Each later slot is searched for among the siblings after the current one, so the slots must
  // stand in rising order and a gap ends the reading: with 1, 2 and 4 present, only 1 and 2 are
  // read.
  const TiXmlElement* e = doc.RootElement()->FirstChildElement(SlotName(pattern, 1).c_str());
  for (int k = 1; k <= kSlots && e; ++k, e = e->NextSiblingElement(SlotName(pattern, k).c_str())) {
    if (twoValues) {
      int32_t id = 0, state = 0;
      if (!ParseNumber(e->Attribute("value"), &id) || !ParseNumber(e->Attribute("value2"), &state)) {
        LB_LOG("GameConfig::ReadNotifyConfig %s of %s has no number; skipped", e->Value(), fileName);
        continue;
      }
      noticeState_.emplace(id, state);  // the first slot naming an id stands
    } else {
      const int32_t id = lb::ParseLeadingInt(e->Attribute("value"));
      // SaveSlots pads unused slots with 0, so 0 means an empty slot. Ids 7 and 9 are stored as 7,
      // 9, 0, 0, 0 and come back as two entries.
      if (id != 0) (std::string(fileName) == kInnerNotifyFile ? innerNotifyList : innerRaceList).push_back(id);
    }
  }
  return true;
}

// Loads or builds the document, overwrites its slots in place and saves it. Values past the fifth
// are not written, and other elements in an existing file stay as they are.
bool GameConfig::SaveSlots(const char* fileName, const char* pattern,
                           const std::vector<std::pair<int32_t, int32_t>>& values, bool twoValues) {
  const std::string path = GetPublicConfigPath(fileName);
  TiXmlDocument doc;
  if (!lb::IsRegularFile(path) || !lb::LoadXmlPath(doc, path)) {
    // A missing or unreadable file is made anew with five zero slots; the
    // state is then written into it in this same call.
    doc.Clear();
    // The declaration has to be the first node of an XML file. LinkEndChild passes ownership to
    // the document, so neither this node nor the root is deleted here.
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    auto* root = new TiXmlElement(kStateRoot);
    for (int k = 1; k <= kSlots; ++k) {
      TiXmlElement slot(SlotName(pattern, k).c_str());
      slot.SetAttribute("value", "0");
      if (twoValues) slot.SetAttribute("value2", "0");
      // InsertEndChild stores a copy, which is why the slot can be a local object.
      root->InsertEndChild(slot);
    }
    doc.LinkEndChild(root);
  } else if (!lb::IsXmlRoot(doc, kStateRoot)) {
    LB_LOG("GameConfig: %s has another root; nothing is written", path.c_str());
    return false;
  }
  // Slots past the values are zeroed: an id no longer held must not come
  // back from an older save.
  for (int k = 1; k <= kSlots; ++k) {
    TiXmlElement* slot = doc.RootElement()->FirstChildElement(SlotName(pattern, k).c_str());
    if (slot == nullptr) continue;
    // Slot k takes values[k - 1]: with two values, slots 1 and 2 are filled and 3 to 5 become 0.
    const bool held = static_cast<size_t>(k) <= values.size();
    slot->SetAttribute("value", held ? values[static_cast<size_t>(k) - 1].first : 0);
    if (twoValues) slot->SetAttribute("value2", held ? values[static_cast<size_t>(k) - 1].second : 0);
  }
  LB_FAIL_IF(!lb::SaveXmlFile(doc, path), false, "GameConfig: %s could not be saved", path.c_str());
  return true;
}

// File name, pattern and value count must match those in the save method for the same file, or the
// slots written would not be found again.
bool GameConfig::ReadNotifyConfig() { return ReadSlots(kNotifyFile, "publicnotify%d", true); }
bool GameConfig::ReadInnerNotifyConfig() { return ReadSlots(kInnerNotifyFile, "innerpublicnotify%d", false); }
bool GameConfig::ReadInnerRaceConfig() { return ReadSlots(kInnerRaceFile, "innerrace%d", false); }

bool GameConfig::SavePublicNotify() {
  // The pairs go out in the iteration order of noticeState_, which decides the five that are kept
  // when it holds more.
  std::vector<std::pair<int32_t, int32_t>> values(noticeState_.begin(), noticeState_.end());
  return SaveSlots(kNotifyFile, "publicnotify%d", values, true);
}

bool GameConfig::SaveInnerNotify() {
  std::vector<std::pair<int32_t, int32_t>> values;
  // The 0 is only filler for the pair; SaveSlots ignores it when twoValues is false.
  for (int32_t id : innerNotifyList) values.push_back({id, 0});
  return SaveSlots(kInnerNotifyFile, "innerpublicnotify%d", values, false);
}

bool GameConfig::SaveInnerRace() {
  std::vector<std::pair<int32_t, int32_t>> values;
  for (int32_t id : innerRaceList) values.push_back({id, 0});
  return SaveSlots(kInnerRaceFile, "innerrace%d", values, false);
}

// Edits one element of the notice file directly. noticeState_ is not touched, so memory sees the
// change only after ReadNotifyConfig, and a SavePublicNotify before that can overwrite it.
bool GameConfig::WriteNotifyElement(const std::string& root, const std::string& name, const std::string& value,
                                    const std::string& value2) {
  LB_FAIL_IF(!IsValidElementName(name), false, "GameConfig::WriteNotifyElement refuses the element name [%s]",
             name.c_str());
  const std::string path = GetPublicConfigPath(kNotifyFile);
  TiXmlDocument doc;
  // Unlike SaveSlots, this does not create the file; it has to exist already.
  if (!lb::IsRegularFile(path) || !lb::LoadXmlPath(doc, path)) return false;
  TiXmlElement* r = doc.FirstChildElement(root.c_str());
  if (!r) return false;
  TiXmlElement* e = r->FirstChildElement(name.c_str());
  // InsertEndChild returns the copy placed in the tree, and the attributes must be set on that
  // copy, not on the temporary.
  if (!e) e = r->InsertEndChild(TiXmlElement(name.c_str()))->ToElement();
  e->SetAttribute("value", value.c_str());
  e->SetAttribute("value2", value2.c_str());
  LB_FAIL_IF(!lb::SaveXmlFile(doc, path), false, "GameConfig::WriteNotifyElement %s could not be saved", path.c_str());
  return true;
}

// [SECTION] hidden-song records

std::string GameConfig::GetHiddenSongPath() const { return GetPublicConfigPath(kHiddenSongFile); }
std::string GameConfig::GetRtInfoPath() const { return GetPublicConfigPath(kRtInfoFile); }

// Makes sure a record file is there: one that is missing or does not parse is replaced by an empty
// "Info" document. False means the file parses but has another root, and it is then left alone.
bool GameConfig::ReadHiddenSongFile() {
  const std::string path = GetHiddenSongPath();
  TiXmlDocument doc;
  if (!lb::IsRegularFile(path) || !lb::LoadXmlPath(doc, path)) {
    lb::CreateXmlWithRoot(path, "Info");
    return true;
  }
  return lb::IsXmlRoot(doc, "Info");
}

// Decides whether a record belongs to the current login: the platform must match, and so must the
// player key if the record names one. A record without "openId" counts for every player on that
// platform.
bool GameConfig::OwnsRecord(const TiXmlElement* e) const {
  int32_t plat = 0;
  if (!ParseNumber(e->Attribute("plat"), &plat)) {
    LB_LOG("GameConfig: a hidden-song record without \"plat\" is skipped");
    return false;
  }
  if (plat != LoginPlatform()) return false;
  const char* openId = e->Attribute("openId");
  // The null test must come first, because comparing a std::string with a null pointer is
  // undefined.
  return !openId || GetPlayerKeyId() == openId;
}

bool GameConfig::IsHiddenSong(int32_t songId) const {
  TiXmlDocument doc;
  if (!LoadRoot(doc, GetHiddenSongPath(), "Info")) return false;
  for (const TiXmlElement* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
    int32_t id = 0;
    if (!ParseNumber(e->Attribute("songId"), &id)) {
      LB_LOG("GameConfig::IsHiddenSong a record without \"songId\" is skipped");
      continue;
    }
    // Several players can have records for the same song, so a match owned by someone else does
    // not end the search.
    if (id == songId && OwnsRecord(e)) return true;
  }
  return false;
}

bool GameConfig::HasHiddenSongs() const {
  TiXmlDocument doc;
  if (!LoadRoot(doc, GetHiddenSongPath(), "Info")) return false;
  for (const TiXmlElement* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement())
    if (OwnsRecord(e)) return true;
  return false;
}

void GameConfig::ApplyHiddenSongs() const {
  TiXmlDocument doc;
  if (!LoadRoot(doc, GetHiddenSongPath(), "Info")) return;
  for (const TiXmlElement* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
    int32_t id = 0;
    // Songs are only ever hidden here; a file that cannot be read leaves the catalogue as it was.
    if (ParseNumber(e->Attribute("songId"), &id) && OwnsRecord(e)) SongCatalog::GetInstance()->HideSong(id);
  }
}

bool GameConfig::AddHiddenSong(int32_t songId) {
  const std::string path = GetHiddenSongPath();
  TiXmlDocument doc;
  // This first load only tests the file, so that a missing or damaged one can be created before
  // the real load below.
  if (!lb::IsRegularFile(path) || !lb::LoadXmlPath(doc, path)) lb::CreateXmlWithRoot(path, "Info");
  doc.Clear();
  if (!LoadRoot(doc, path, "Info")) return false;
  // Keeps a second record for the same song and player out of the file. IsHiddenSong loads its own
  // document, so doc is not disturbed.
  if (IsHiddenSong(songId)) return true;
  TiXmlElement child("child");
  // OwnsRecord and IsHiddenSong look for exactly these attribute names; a rename here must be made
  // there too.
  child.SetAttribute("plat", LoginPlatform());
  child.SetAttribute("openId", GetPlayerKeyId().c_str());
  child.SetAttribute("songId", songId);
  doc.RootElement()->InsertEndChild(child);
  LB_FAIL_IF(!lb::SaveXmlFile(doc, path), false, "GameConfig::AddHiddenSong %s could not be saved", path.c_str());
  return true;
}

void GameConfig::ClearHiddenSongs() {
  const std::string path = GetHiddenSongPath();
  TiXmlDocument doc;
  // HasHiddenSongs spares a rewrite of the file when this player has nothing to remove.
  if (!LoadRoot(doc, path, "Info") || !HasHiddenSongs()) return;
  TiXmlElement* root = doc.RootElement();
  for (TiXmlElement* e = root->FirstChildElement(); e;) {
    // RemoveChild deletes the element, so its sibling must be fetched first. Records of other
    // players stay in the file.
    TiXmlElement* next = e->NextSiblingElement();
    if (OwnsRecord(e)) root->RemoveChild(e);
    e = next;
  }
  if (!lb::SaveXmlFile(doc, path)) LB_LOG("GameConfig::ClearHiddenSongs %s could not be saved", path.c_str());
}

// [SECTION] rank-share records

std::string GameConfig::DateText() const {
  // A replacement source must also put a blank after the day, because DatePart cuts there; without
  // it CheckRtInfo leaves the flag true.
  if (dateSource_) return dateSource_();
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H", &local);
  return text;
}

// Sets rankShareFlag_ to false only if this player's record carries today's date, and to true
// otherwise. The first record with the player's key decides.
bool GameConfig::CheckRtInfo() {
  // Both fields are reset first, so the early returns below leave the flag true and the date
  // empty.
  rankShareFlag_ = true;
  rankShareDate_.clear();
  const std::string path = GetRtInfoPath();
  TiXmlDocument doc;
  if (!lb::IsRegularFile(path) || !lb::LoadXmlPath(doc, path)) {
    lb::CreateXmlWithRoot(path, "Info");
    return true;
  }
  if (!lb::IsXmlRoot(doc, "Info")) return false;
  const std::string key = GetPlayerKeyId();
  for (const TiXmlElement* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
    const char* openId = e->Attribute("openId");
    if (!openId || key != openId) continue;
    const char* value = e->Attribute("value");
    rankShareDate_ = value ? value : "";
    std::string stored, today;
    if (!DatePart(rankShareDate_, &stored) || !DatePart(DateText(), &today)) return true;
    // Only the days are compared: a stamp from hour 09 still blocks at hour 21, and the flag turns
    // true once the local date changes.
    rankShareFlag_ = stored != today;
    return true;
  }
  return true;
}

// Writes the current date into the player's record, or adds one if there is none. rankShareDate_
// keeps the text CheckRtInfo last read.
bool GameConfig::StampRtInfo() {
  const std::string path = GetRtInfoPath();
  TiXmlDocument doc;
  // The file is not created here; CheckRtInfo does that when it is missing.
  if (!LoadRoot(doc, path, "Info")) return false;
  const std::string key = GetPlayerKeyId();
  const std::string today = DateText();
  TiXmlElement* found = nullptr;
  // e has already moved on when the loop stops, so the match is kept in found.
  for (TiXmlElement* e = doc.RootElement()->FirstChildElement(); e && !found; e = e->NextSiblingElement()) {
    const char* openId = e->Attribute("openId");
    if (openId && key == openId) found = e;
  }
  if (found) {
    found->SetAttribute("value", today.c_str());
  } else {
    TiXmlElement child("child");
    child.SetAttribute("openId", key.c_str());
    child.SetAttribute("value", today.c_str());
    doc.RootElement()->InsertEndChild(child);
  }
  // The stamp is today's in both cases: the flag follows the date just
  // written, not the one it replaced.
  rankShareFlag_ = false;
  LB_FAIL_IF(!lb::SaveXmlFile(doc, path), false, "GameConfig::StampRtInfo %s could not be saved", path.c_str());
  return true;
}

}  // namespace GamePlay

/*
 * Packs, unpacks and describes push messages from the property declarations of their class. On
 * first use the declared names are parsed into a field table, which is cached and then drives both
 * wexPack and wexUnpack in tag order through each row's getter and setter. Packing also compares
 * optional fields with a cached default instance. Tables and default instances are shared between
 * threads, each cache behind its own lock, while stream errors are collected in the stream and
 * checked by toData and fromData.
 */
#include "sdk/push/hv_wex_object.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <unordered_map>

#include "platform/log.h"
#include "sdk/push/hv_wex_report.h"

namespace {

constexpr const char* kFieldPrefix = "wexv2_p_";
constexpr const char* kExtMarker = "__b0x9i_";

// Field tables are built once per class even when two threads pack their
// first message of it at once.
std::mutex& FieldTablesLock() {
  static std::mutex serializableWexObjectV2;
  return serializableWexObjectV2;
}
std::mutex& RefObjectsLock() {
  static std::mutex associatedWexRefObject;
  return associatedWexRefObject;
}

// Keyed by class name; kept for the life of the process.
std::unordered_map<std::string, HVWexFieldTable*>* gTables = nullptr;
// Allocated once and not freed, so the instances remain usable while other statics are being
// destroyed at exit.
std::unordered_map<const HVWexClass*, std::shared_ptr<const HVWexObject>>& RefObjects() {
  static auto* refs = new std::unordered_map<const HVWexClass*, std::shared_ptr<const HVWexObject>>;
  return *refs;
}

// Empty pieces are kept, so "a__b" gives "a", "" and "b", and the result has at least one element
// even for empty text.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// A decimal tag as the platform's intValue reads it: leading digits, 0
// when there are none.
int32_t TagOf(const std::string& text) {
  int64_t v = 0;
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    v = v * 10 + (text[i] - '0');
    // Clamping after every digit keeps the 64-bit value from overflowing however long the text is.
    // "12x" gives 12, and an oversized negative ends at -2147483647.
    if (v > INT32_MAX) v = INT32_MAX;
  }
  return static_cast<int32_t>(negative ? -v : v);
}

// For example, "wexv2_p_3_o_user_id__b0x9i_VOFoo" gives tag 3, optional, name "wex_user_id" and
// the element description "VOFoo". Rows keep pointers into cls.props, so that array must outlive
// the table.
HVWexFieldTable* BuildTable(const HVWexClass& cls) {
  static const char* kOperation = "-[HVWexObjectV2 wexPropsDescription]";
  auto* table = new HVWexFieldTable;
  for (size_t i = 0; i < cls.propCount; ++i) {
    const HVWexPropertyDecl& decl = cls.props[i];
    std::string declared = decl.declaredName;
    if (declared.rfind(kFieldPrefix, 0) != 0) continue;
    HVWexPropertyInfo row;
    row.type = decl.typeCode;
    row.decl = &decl;
    // The extension has to come off before the split, because its marker contains underscores and
    // would otherwise end up in the field name.
    const size_t ext = declared.find(kExtMarker);
    if (ext != std::string::npos) {
      row.ext = HVWexPair::pairFromExtStr(declared.substr(ext + std::char_traits<char>::length(kExtMarker)));
      declared.resize(ext);
    }
    const std::vector<std::string> parts = Split(declared, '_');
    // A name outside the grammar cannot give a row.
    if (HV_WEX_REPORT_IF(parts.size() < 5, kOperation, "[strs count] >= 5")) continue;
    row.tag = TagOf(parts[2]);
    row.flag = parts[3] == "r";
    row.name = "wex_" + parts[4];
    // The split also cut the underscores inside the field name, so the remaining pieces are joined
    // again.
    for (size_t p = 5; p < parts.size(); ++p) row.name += "_" + parts[p];
    // emplace does not replace an existing key: if two properties declare the same tag, the first
    // one keeps the row.
    table->emplace(row.tag, std::move(row));
  }
  return table;
}

// The pointers lead into the table itself and stay valid because a finished table is neither
// changed nor freed.
std::vector<const HVWexPropertyInfo*> RowsByTag(const HVWexFieldTable& table) {
  std::vector<const HVWexPropertyInfo*> rows;
  rows.reserve(table.size());
  for (const auto& [tag, row] : table) rows.push_back(&row);
  std::sort(rows.begin(), rows.end(),
            [](const HVWexPropertyInfo* a, const HVWexPropertyInfo* b) { return a->compareWithTag(*b) < 0; });
  return rows;
}

bool IsNumberCode(char c, bool forUnpack) {
  switch (c) {
    case 'c': case 'i': case 's': case 'l': case 'q':
    case 'C': case 'I': case 'S': case 'L': case 'B': return true;
    // Floating-point codes count as numbers only when reading, where readNumber serves them all;
    // packing writes them through separate calls.
    case 'd': case 'f': return forUnpack;
    default: return false;
  }
}

// The class named between the quotation marks of an object type code.
const HVWexClass* ClassOfCode(const std::string& code) {
  // The shortest match has one letter between the quotes. For @"Foo", six characters long, the
  // name is the 3 characters from index 2.
  if (code.size() < 4 || code[0] != '@' || code[1] != '"' || code.back() != '"') return nullptr;
  return HVWexClass::Named(std::string_view(code).substr(2, code.size() - 3));
}

// The description nesting level: descriptions of nested messages indent
// one step deeper.
std::atomic<int> gDescriptionLevel{0};

}  // namespace

// [SECTION] Field rows

int HVWexPropertyInfo::compareWithTag(const HVWexPropertyInfo& other) const {
  return tag < other.tag ? -1 : tag == other.tag ? 0 : 1;
}

std::string HVWexPropertyInfo::description() const {
  char head[64];
  std::snprintf(head, sizeof head, "{\n    tag      : %d\n    required : %d\n", tag, flag ? 1 : 0);
  return head + std::string("    name     : ") + name + "\n    type     : " + type +
         "\n    ext      : " + (ext ? ext->description() : "(null)") + "\n}\n";
}

// [SECTION] HVWexObject

std::map<std::string, std::string> HVWexObject::wexPropertiesWithEncodedTypes() const {
  std::map<std::string, std::string> out;
  const HVWexClass& cls = wexClass();
  for (size_t i = 0; i < cls.propCount; ++i) out[cls.props[i].declaredName] = cls.props[i].typeCode;
  return out;
}

std::optional<std::vector<uint8_t>> HVWexObject::toData() const {
  HVWexOutputStream out;
  wexPack(out);
  // wexPack returns nothing, so a failure in any field shows up only here, and the partial output
  // is dropped.
  if (out.failed()) {
    LB_LOG("[hvpush]%s could not be packed", wexClass().name.c_str());
    return std::nullopt;
  }
  return out.data();
}

HVWexObject* HVWexObject::fromData(const std::vector<uint8_t>& data) {
  HVWexInputStream in(data.data(), data.size());
  wexUnpack(in);
  if (in.failed()) {
    LB_LOG("[hvpush]%s: the body of %zu bytes could not be read whole", wexClass().name.c_str(), data.size());
    return nullptr;
  }
  return this;
}

void HVWexObject::wexPack(HVWexOutputStream&) const { HVWexReport("-[HVWexObject __pack:]", __LINE__, "__objc_no"); }

void HVWexObject::wexUnpack(HVWexInputStream&) { HVWexReport("-[HVWexObject __unpack:]", __LINE__, "__objc_no"); }

std::string HVWexObject::description() const {
  // The level is raised while the properties are described, so a message nested in one of them
  // starts a step deeper: its braces are indented by 4 and its properties by 8. The decrement
  // after the loop must match.
  const int level = gDescriptionLevel++;
  const std::string outer(static_cast<size_t>(level) * 4, ' ');
  const std::string inner(static_cast<size_t>(level + 1) * 4, ' ');
  std::string text = "\r" + outer + "{\r";
  const HVWexClass& cls = wexClass();
  for (size_t i = 0; i < cls.propCount; ++i) {
    const HVWexPropertyDecl& decl = cls.props[i];
    const char code = decl.typeCode[0];
    text += inner + decl.declaredName + ": ";
    if (code == '@' || IsNumberCode(code, true) || code == 'Q') text += decl.get(*this).description() + "\r";
    else text += "???\r";
  }
  --gDescriptionLevel;
  return text + outer + "}\r";
}

// [SECTION] HVWexObjectV2

const HVWexFieldTable& HVWexObjectV2::propsDescriptionOf(const HVWexClass& cls) {
  // The lock is held through the build, so a second thread waits for the finished table instead of
  // making its own. It is not recursive: nothing BuildTable calls may ask for a field table. The
  // returned reference outlives the lock because tables are never removed.
  std::lock_guard<std::mutex> lock(FieldTablesLock());
  if (!gTables) gTables = new std::unordered_map<std::string, HVWexFieldTable*>;
  auto it = gTables->find(cls.name);
  if (it != gTables->end()) return *it->second;
  HVWexFieldTable* table = BuildTable(cls);
  (*gTables)[cls.name] = table;
  return *table;
}

const HVWexFieldTable& HVWexObjectV2::wexPropsDescription() const { return propsDescriptionOf(wexClass()); }

std::shared_ptr<const HVWexObject> HVWexObjectV2::wexRefObject() const {
  const HVWexClass& cls = wexClass();
  std::lock_guard<std::mutex> lock(RefObjectsLock());
  auto& ref = RefObjects()[&cls];
  // The instance is made under the lock, so a message's constructor must not call wexRefObject
  // itself, or the thread would block on its own lock.
  if (!ref) ref = cls.make();
  return ref;
}

void HVWexObjectV2::wexPack(HVWexOutputStream& out) const {
  static const char* kOperation = "-[HVWexObjectV2 __pack:]";
  const std::shared_ptr<const HVWexObject> ref = wexRefObject();
  for (const HVWexPropertyInfo* row : RowsByTag(wexPropsDescription())) {
    const WexValue value = row->decl->get(*this);
    // A required field goes out even when nil or at its default; an optional one is left out when
    // nil or equal to the reference instance. The reader leaves an absent field at its own
    // default, so changing a member's initializer changes what an omitted field means to the other
    // side.
    if (!row->flag && (value.isNil() || value == row->decl->get(*ref))) continue;
    const char code = row->type.empty() ? 0 : row->type[0];
    if (IsNumberCode(code, false)) {
      out.writeInt(value.asInt(), row->tag);
    } else if (code == 'd') {
      out.writeDouble(value.asDouble(), row->tag);
    } else if (code == 'f') {
      out.writeFloat(static_cast<float>(value.asDouble()), row->tag);
    } else if (code == '@') {
      out.writeAnything(value, row->tag, row->flag);
    } else {
      HVWexReport(kOperation, __LINE__, "0");
    }
  }
}

void HVWexObjectV2::wexUnpack(HVWexInputStream& in) {
  static const char* kOperation = "-[HVWexObjectV2 __unpack:]";
  for (const HVWexPropertyInfo* row : RowsByTag(wexPropsDescription())) {
    // Tested before each row, so no further field is read after a failure, while those already set
    // keep their new values.
    if (in.failed()) return;
    const char code = row->type.empty() ? 0 : row->type[0];
    if (IsNumberCode(code, true)) {
      const WexValue number = in.readNumber(row->tag, row->flag);
      // Nil means there is no value to assign, and the member keeps what it had.
      if (!number.isNil()) row->decl->set(*this, number);
    } else if (code == '@') {
      const HVWexClass* cls = ClassOfCode(row->type);
      WexDescription description;
      // An element description from the declared name takes precedence over the class in the type
      // code, which for a list names only the container.
      if (row->ext) description.pair = row->ext;
      else description.cls = cls;
      const WexValue value = in.readAnything(row->tag, row->flag, description);
      if (value.isNil()) continue;
      const HVWexClass* valueClass = value.valueClass();
      // The outcome of this check does not steer the code here. For declarations made with
      // HV_WEX_DECL the setter filters by itself: Unbox leaves the member alone when the value is
      // of another kind or a message of an unrelated class.
      HV_WEX_REPORT_IF(!cls || !valueClass->isSubclassOfClass(*cls), kOperation,
                       "[[value class] isSubclassOfClass:cls]");
      row->decl->set(*this, value);
    } else {
      HVWexReport(kOperation, __LINE__, "0");
    }
  }
}

/*
 * Keeps a table of classes by name, turns compact description texts into trees of classes and
 * pairs, and builds, compares and prints dynamic values. The value classes enter the table when it
 * is first used; message classes join through DefineMessage, and the "O" part of a description
 * finds either sort through Named. One mutex guards the table, while the records go out as plain
 * pointers that stay good because none is deleted here. A value has fields for several kinds side
 * by side, so code that reads one looks at its kind first.
 */
#include "sdk/push/hv_wex_value.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>

#include "sdk/push/hv_wex_object.h"
#include "sdk/push/hv_wex_report.h"

// [SECTION] Classes

namespace {

struct ClassRegistry {
  std::mutex mutex;
  // The transparent comparator lets Named search with a string_view without building a
  // std::string.
  std::map<std::string, const HVWexClass*, std::less<>> byName;
};

const HVWexClass* MakeValueClass(const char* name, HVWexClass::Kind kind) {
  auto* cls = new HVWexClass;
  cls->name = name;
  cls->kind = kind;
  return cls;
}

// The static is initialised once even when threads race for it, so the built-in names need no lock
// while they are filled in. It is never destroyed, which keeps lookups working during static
// construction and at exit.
ClassRegistry& Registry() {
  static ClassRegistry* registry = [] {
    auto* r = new ClassRegistry;
    using K = HVWexClass::Kind;
    // The plain and the mutable name get separate records of one kind, and isSubclassOfClass
    // compares kinds so that both count as the same class.
    const std::pair<const char*, K> builtIn[] = {
        {"NSNumber", K::kNumber},         {"NSString", K::kString},
        {"NSData", K::kData},             {"NSMutableData", K::kData},
        {"NSArray", K::kList},            {"NSMutableArray", K::kList},
        {"NSDictionary", K::kMap},        {"NSMutableDictionary", K::kMap},
    };
    for (const auto& [name, kind] : builtIn) r->byName[name] = MakeValueClass(name, kind);
    return r;
  }();
  return *registry;
}

// Named's result is dereferenced unchecked, so the name has to be one from the built-in list.
const HVWexClass& BuiltIn(const char* name) { return *HVWexClass::Named(name); }

}  // namespace

const HVWexClass* HVWexClass::Named(std::string_view name) {
  ClassRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second;
}

const HVWexClass& HVWexClass::NSNumber() { return BuiltIn("NSNumber"); }
const HVWexClass& HVWexClass::NSString() { return BuiltIn("NSString"); }
const HVWexClass& HVWexClass::NSData() { return BuiltIn("NSMutableData"); }
const HVWexClass& HVWexClass::NSMutableArray() { return BuiltIn("NSMutableArray"); }
const HVWexClass& HVWexClass::NSMutableDictionary() { return BuiltIn("NSMutableDictionary"); }

const HVWexClass& HVWexClass::DefineMessage(const char* name, const char* wexType, const HVWexPropertyDecl* props,
                                            size_t propCount, std::shared_ptr<HVWexObject> (*make)()) {
  // Nested classes register through this same function and take the registry's mutex. It is not
  // recursive, so they must be defined before the lock below is taken.
  for (size_t i = 0; i < propCount; ++i) {
    if (props[i].elementClass) props[i].elementClass();
  }
  auto* cls = new HVWexClass;
  cls->name = name;
  cls->kind = Kind::kMessage;
  cls->wexType = wexType;
  cls->make = make;
  // The property table is kept by pointer, not copied, so it has to live as long as the record,
  // which is until the process ends.
  cls->props = props;
  cls->propCount = propCount;
  ClassRegistry& r = Registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.byName[cls->name] = cls;
  return *cls;
}

bool HVWexClass::isSubclassOfClass(const HVWexClass& other) const {
  // Message classes match by record address alone; no parent chain is followed.
  if (kind == Kind::kMessage) return this == &other;
  return kind == other.kind;
}

std::string WexDescription::className() const {
  if (pair) return "HVWexPair";
  return cls ? cls->name : "(null)";
}

// [SECTION] Element descriptions

std::shared_ptr<HVWexPair> HVWexPair::pairWithValue(WexDescription value, WexDescription key) {
  auto pair = std::make_shared<HVWexPair>();
  pair->key = std::move(key);
  pair->value = std::move(value);
  return pair;
}

// Descends recursively, each letter consuming its part of the text. "M09ONSStringVONSNumber" has a
// key of 9 characters, "ONSString", and leaves "VONSNumber", so it describes a map from strings to
// lists of numbers.
WexDescription HVWexPair::analyzeExtStr(std::string_view str) {
  static const char* kOperation = "+[HVWexPair(V2) analyzeExtStr:]";
  WexDescription result;
  if (str.empty()) {
    HVWexReport(kOperation, __LINE__, "0");
    return result;
  }
  switch (str[0]) {
    case 'M': {
      // Two digits give the length of the key's own description.
      if (str.size() < 3 || !std::isdigit(static_cast<unsigned char>(str[1])) ||
          !std::isdigit(static_cast<unsigned char>(str[2]))) {
        HVWexReport(kOperation, __LINE__, "0");
        return result;
      }
      const size_t keyLength = static_cast<size_t>((str[1] - '0') * 10 + (str[2] - '0'));
      const std::string_view rest = str.substr(3);
      // A key length equal to what remains passes; the value text is then empty, and the inner
      // call reports it and gives an empty description.
      if (keyLength > rest.size()) {
        HVWexReport(kOperation, __LINE__, "0");
        return result;
      }
      result.pair = pairWithValue(analyzeExtStr(rest.substr(keyLength)), analyzeExtStr(rest.substr(0, keyLength)));
      return result;
    }
    case 'V':
      // The empty key is what marks the pair as a list.
      result.pair = pairWithValue(analyzeExtStr(str.substr(1)), WexDescription{});
      return result;
    case 'O':
      // The name runs to the end of the text, which is why a map must state the length of its key.
      // An unknown name gives an empty description without a report.
      result.cls = HVWexClass::Named(str.substr(1));
      return result;
    default:
      HVWexReport(kOperation, __LINE__, "0");
      return result;
  }
}

std::shared_ptr<HVWexPair> HVWexPair::pairFromExtStr(const std::string& str) {
  static const char* kOperation = "+[HVWexPair(V2) pairFromExtStr:]";
  HV_WEX_REPORT_IF(str.size() >= 128, kOperation, "[str length] < 128");
  const WexDescription d = analyzeExtStr(str);
  HV_WEX_REPORT_IF(!d.pair, kOperation, "[pair isKindOfClass:[HVWexPair class]]");
  // The pair was created non-const by pairWithValue, so casting the const away is well defined.
  return d.pair ? std::const_pointer_cast<HVWexPair>(d.pair) : nullptr;
}

std::string HVWexPair::description() const { return "<" + key.className() + ", " + value.className() + ">"; }

// [SECTION] Values

WexValue WexValue::Int(int64_t v, char kind) {
  WexValue value;
  value.kind = Kind::kNumber;
  value.numberKind = kind;
  value.i = v;
  value.d = static_cast<double>(v);
  return value;
}

// Widening to double is exact but does not restore lost digits: Float(0.1f) differs from
// Double(0.1), while 0.5 is equal in both.
WexValue WexValue::Float(float v) {
  WexValue value = Double(v);
  value.numberKind = 'f';
  return value;
}

WexValue WexValue::Double(double v) {
  WexValue value;
  value.kind = Kind::kNumber;
  value.numberKind = 'd';
  value.d = v;
  // The integer field stays 0 for floating numbers, so an integer has to be read through asInt.
  return value;
}

WexValue WexValue::String(std::string text) {
  WexValue value;
  value.kind = Kind::kString;
  value.bytes = std::move(text);
  return value;
}

WexValue WexValue::Data(std::string raw) {
  WexValue value;
  value.kind = Kind::kData;
  value.bytes = std::move(raw);
  return value;
}

WexValue WexValue::List(std::vector<WexValue> elements) {
  WexValue value;
  value.kind = Kind::kList;
  value.items = std::move(elements);
  return value;
}

WexValue WexValue::Map(std::vector<WexEntry> mapEntries) {
  WexValue value;
  value.kind = Kind::kMap;
  value.entries = std::move(mapEntries);
  return value;
}

WexValue WexValue::Object(std::shared_ptr<HVWexObject> message) {
  WexValue value;
  // A null message becomes nil, so a kObject value made here has an object that valueClass and
  // description can dereference.
  if (!message) return value;
  value.kind = Kind::kObject;
  value.object = std::move(message);
  return value;
}

int64_t WexValue::asInt() const {
  if (kind != Kind::kNumber) return 0;
  if (!isFloating()) return i;
  // A peer's double may be anything; the cast of one outside the range
  // is undefined.
  if (std::isnan(d)) return 0;
  // This literal rounds up to 2^63, the first double that no longer fits, hence >= and not >. The
  // next double below it, 9223372036854774784, still casts.
  if (d >= 9223372036854775807.0) return INT64_MAX;
  if (d <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(d);
}

double WexValue::asDouble() const {
  if (kind != Kind::kNumber) return 0;
  return isFloating() ? d : static_cast<double>(i);
}

const HVWexClass* WexValue::valueClass() const {
  switch (kind) {
    case Kind::kNil: return nullptr;
    case Kind::kNumber: return &HVWexClass::NSNumber();
    case Kind::kString: return &HVWexClass::NSString();
    case Kind::kData: return &HVWexClass::NSData();
    case Kind::kList: return &HVWexClass::NSMutableArray();
    case Kind::kMap: return &HVWexClass::NSMutableDictionary();
    case Kind::kObject: return &object->wexClass();
  }
  return nullptr;
}

bool WexValue::operator==(const WexValue& other) const {
  if (kind != other.kind) return false;
  switch (kind) {
    case Kind::kNil: return true;
    case Kind::kNumber:
      // One floating side makes both compare as doubles, so Int(3) equals Double(3.0). Integers
      // above 2^53 may round in this comparison; two integers compare exactly below.
      if (isFloating() || other.isFloating()) return asDouble() == other.asDouble();
      return i == other.i;
    case Kind::kString:
    case Kind::kData: return bytes == other.bytes;
    case Kind::kList: return items == other.items;
    // Entries are compared in sequence, so the same entries in another order make an unequal map.
    case Kind::kMap: return entries == other.entries;
    case Kind::kObject: return object == other.object;
  }
  return false;
}

std::string WexValue::description() const {
  switch (kind) {
    case Kind::kNil: return "(null)";
    case Kind::kNumber: {
      if (!isFloating()) return std::to_string(i);
      char text[40];
      // %g keeps six significant digits, so 1234567.0 prints as 1.23457e+06. The text is for
      // reading, not for restoring the number.
      std::snprintf(text, sizeof text, "%g", d);
      return text;
    }
    case Kind::kString: return bytes;
    case Kind::kData: {
      static const char kHex[] = "0123456789abcdef";
      std::string text = "<";
      for (size_t n = 0; n < bytes.size(); ++n) {
        // A space goes before every fifth byte of a run: the bytes 1 to 5 print as <01020304 05>.
        if (n && n % 4 == 0) text += ' ';
        // The cast to unsigned keeps bytes from 0x80 up from shifting to a negative index.
        text += kHex[static_cast<uint8_t>(bytes[n]) >> 4];
        text += kHex[static_cast<uint8_t>(bytes[n]) & 15];
      }
      return text + ">";
    }
    case Kind::kList: {
      std::string text = "(";
      for (size_t n = 0; n < items.size(); ++n) text += (n ? ", " : "") + items[n].description();
      return text + ")";
    }
    case Kind::kMap: {
      std::string text = "{";
      for (size_t n = 0; n < entries.size(); ++n) {
        text += (n ? "; " : "") + entries[n].first.description() + " = " + entries[n].second.description();
      }
      return text + "}";
    }
    case Kind::kObject: return object->description();
  }
  return "";
}

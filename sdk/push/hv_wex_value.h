// What the Wex runtime moves between messages and streams: dynamic values
// (numbers, strings, byte blocks, lists, maps, messages), the classes they
// belong to, and the element descriptions that tell a reader what to build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class HVWexObject;
struct HVWexPair;
struct HVWexPropertyDecl;

// A class as the runtime knows it. The value classes (numbers, strings,
// byte blocks, lists, maps) are built in; every message class defines its
// record once (HV_WEX_CLASS) and is then found by name, which is how an
// element description ("VOHVRuvoPushMsg") names its class.
struct HVWexClass {
  enum class Kind { kNumber, kString, kData, kList, kMap, kMessage };

  std::string name;
  Kind kind = Kind::kMessage;
  const char* wexType = nullptr;  // messages: "RUVO_CLIENT_PROTOCOL.*"
  std::shared_ptr<HVWexObject> (*make)() = nullptr;
  const HVWexPropertyDecl* props = nullptr;
  size_t propCount = 0;

  // The class of that name, or null (value classes included: "NSString",
  // "NSNumber", "NSData", "NSArray", "NSMutableArray", "NSDictionary",
  // "NSMutableDictionary").
  static const HVWexClass* Named(std::string_view name);
  static const HVWexClass& NSNumber();
  static const HVWexClass& NSString();
  static const HVWexClass& NSData();
  static const HVWexClass& NSMutableArray();
  static const HVWexClass& NSMutableDictionary();
  // Makes and registers a message class; the classes of its nested and
  // list fields are defined first. Records live until the process ends.
  static const HVWexClass& DefineMessage(const char* name, const char* wexType, const HVWexPropertyDecl* props,
                                         size_t propCount, std::shared_ptr<HVWexObject> (*make)());
  // Same class, or for the value classes the same kind (a mutable list
  // is a list).
  bool isSubclassOfClass(const HVWexClass& other) const;
};

// An element description: a class, or a pair (a map when it has a key, a
// list when it has none). Empty is "no description".
struct WexDescription {
  const HVWexClass* cls = nullptr;
  std::shared_ptr<const HVWexPair> pair;

  bool empty() const { return !cls && !pair; }
  // "HVWexPair", the class name, or "(null)".
  std::string className() const;
};

struct HVWexPair {
  WexDescription key;
  WexDescription value;

  static std::shared_ptr<HVWexPair> pairWithValue(WexDescription value, WexDescription key);
  // "M" dd K V (a map; dd is the length of K), "V" E (a list), "O" name
  // (one value of that class). Any other first letter is reported and
  // gives an empty description.
  static WexDescription analyzeExtStr(std::string_view str);
  // The text after "__b0x9i_": must be shorter than 128 characters and
  // describe a list or a map; both are reported, and the result given
  // anyway (null when it is no pair).
  static std::shared_ptr<HVWexPair> pairFromExtStr(const std::string& str);
  // "<key class, value class>".
  std::string description() const;
};

struct WexEntry;

// One value. A message value is shared, never copied: equality of
// messages is identity, as the optional-field rule expects.
struct WexValue {
  enum class Kind { kNil, kNumber, kString, kData, kList, kMap, kObject };

  Kind kind = Kind::kNil;
  // Numbers: 'f' single, 'd' double, otherwise an integer kind letter
  // ('c', 's', 'i', 'q', upper case for unsigned, 'B').
  char numberKind = 'q';
  int64_t i = 0;
  double d = 0;
  std::string bytes;                                 // string (UTF-8) or byte block
  std::vector<WexValue> items;                       // list elements
  std::vector<WexEntry> entries;  // map, in its own order
  std::shared_ptr<HVWexObject> object;

  static WexValue Int(int64_t v, char kind = 'q');
  static WexValue Float(float v);
  static WexValue Double(double v);
  static WexValue String(std::string text);
  static WexValue Data(std::string raw);
  static WexValue List(std::vector<WexValue> elements);
  static WexValue Map(std::vector<WexEntry> entries);
  static WexValue Object(std::shared_ptr<HVWexObject> message);

  bool isNil() const { return kind == Kind::kNil; }
  bool isFloating() const { return kind == Kind::kNumber && (numberKind == 'f' || numberKind == 'd'); }
  // The value as a signed 64-bit integer (floating values truncated and
  // held to the range).
  int64_t asInt() const;
  double asDouble() const;
  // The class a value of this kind belongs to; null for nil.
  const HVWexClass* valueClass() const;
  // Numbers by value, strings and byte blocks by content, lists and maps
  // by their elements, messages by identity.
  bool operator==(const WexValue& other) const;
  // Text form; nested messages through their own description.
  std::string description() const;
};

// One entry of a map value.
struct WexEntry {
  WexValue first;
  WexValue second;
  bool operator==(const WexEntry& other) const { return first == other.first && second == other.second; }
};

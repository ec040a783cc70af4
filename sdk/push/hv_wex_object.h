// Push protocol messages as classes with a field table.
//
// A message class declares its fields once, in a table of declared
// property names in the grammar
//
//   wexv2_p_<tag>_<r|o>_<name>[__b0x9i_<element description>]
//
// ("r" required, anything else optional; the name may hold underscores),
// each with its type code ("c" "s" "i" "q" signed, upper case unsigned,
// "B", "f", "d", or @"Class" for an object) and accessors on the member
// wex_<name>. The runtime parses those names once per class into a field
// table, packs by ascending tag and writes an optional field only when it
// differs from a fresh instance of the class (the reference instance).
//
//   class HVFoo : public HVWexObjectV2 {
//     HV_WEX_MESSAGE(HVFoo)
//    public:
//     uint32_t wex_id = 0;
//     std::optional<std::string> wex_name = "";
//   };
//   HV_WEX_CLASS(HVFoo, "PROTO.Foo", HV_WEX_FIELD(0, r, id), HV_WEX_FIELD(1, o, name))
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "sdk/push/hv_wex_stream.h"
#include "sdk/push/hv_wex_value.h"

// One declared property of a message class.
struct HVWexPropertyDecl {
  const char* declaredName;
  const char* typeCode;
  WexValue (*get)(const HVWexObject&);
  void (*set)(HVWexObject&, const WexValue&);
  // The class of a nested message or of a list's elements, which is
  // defined before the class that uses it; null for other fields.
  const HVWexClass& (*elementClass)();
};

// One row of a field table.
struct HVWexPropertyInfo {
  int32_t tag = 0;
  bool flag = false;  // required
  std::string name;   // "wex_" and the field name
  std::string type;   // type code
  std::shared_ptr<HVWexPair> ext;
  const HVWexPropertyDecl* decl = nullptr;

  static HVWexPropertyInfo propertyInfo() { return {}; }
  // -1, 0, 1: ascending tag order.
  int compareWithTag(const HVWexPropertyInfo& other) const;
  std::string description() const;
};

using HVWexFieldTable = std::map<int32_t, HVWexPropertyInfo>;

class HVWexObject {
 public:
  virtual ~HVWexObject() = default;
  virtual const HVWexClass& wexClass() const = 0;
  // The message's type name; null for a class that names none.
  const char* wexType() const { return wexClass().wexType; }
  // Declared name -> type code of every property the class declares.
  std::map<std::string, std::string> wexPropertiesWithEncodedTypes() const;

  // The packed fields, or nil when packing failed.
  std::optional<std::vector<uint8_t>> toData() const;
  // Reads the fields from `data` into this message (absent ones keep
  // their values). Gives this message, or null when the body could not be
  // read whole (the fields read so far stay).
  HVWexObject* fromData(const std::vector<uint8_t>& data);
  // A fresh message filled from `data`; null for empty data (no instance
  // is made) or a body that cannot be read whole.
  template <class T>
  static std::shared_ptr<T> fromData(const std::vector<uint8_t>& data) {
    if (data.empty()) return nullptr;
    auto message = std::make_shared<T>();
    return message->fromData(data) ? message : nullptr;
  }

  virtual void wexPack(HVWexOutputStream& out) const;
  virtual void wexUnpack(HVWexInputStream& in);
  // Every declared property, one a line (carriage returns), nested
  // messages one step deeper.
  std::string description() const;
};

class HVWexObjectV2 : public HVWexObject {
 public:
  // The class's reference instance: made on first use, kept for the life
  // of the process.
  std::shared_ptr<const HVWexObject> wexRefObject() const;
  // The class's field table, parsed from the declared names on first use.
  const HVWexFieldTable& wexPropsDescription() const;
  static const HVWexFieldTable& propsDescriptionOf(const HVWexClass& cls);

  void wexPack(HVWexOutputStream& out) const override;
  void wexUnpack(HVWexInputStream& in) override;
};

// [SECTION] Declaring message classes

namespace hvwex {

template <class T>
struct IsOptionalString : std::false_type {};
template <>
struct IsOptionalString<std::optional<std::string>> : std::true_type {};
template <class T>
struct MessagePtr : std::false_type {};
template <class T>
struct MessagePtr<std::shared_ptr<T>> : std::true_type {
  using Message = T;
};
template <class T>
struct MessageList : std::false_type {};
template <class T>
struct MessageList<std::optional<std::vector<std::shared_ptr<T>>>> : std::true_type {
  using Message = T;
};

template <class T>
constexpr char NumberCode() {
  if constexpr (std::is_same_v<T, bool>) return 'B';
  else if constexpr (std::is_same_v<T, float>) return 'f';
  else if constexpr (std::is_same_v<T, double>) return 'd';
  else if constexpr (std::is_signed_v<T>) return sizeof(T) == 1 ? 'c' : sizeof(T) == 2 ? 's' : sizeof(T) == 4 ? 'i' : 'q';
  else return sizeof(T) == 1 ? 'C' : sizeof(T) == 2 ? 'S' : sizeof(T) == 4 ? 'I' : 'Q';
}

template <class T>
const char* ObjectCode(const char* className) {
  static const std::string code = std::string("@\"") + className + "\"";
  return code.c_str();
}

template <class T>
const char* TypeCode() {
  if constexpr (std::is_arithmetic_v<T>) {
    static const char code[2] = {NumberCode<T>(), 0};
    return code;
  } else if constexpr (IsOptionalString<T>::value) {
    return "@\"NSString\"";
  } else if constexpr (MessagePtr<T>::value) {
    return ObjectCode<T>(MessagePtr<T>::Message::kWexClassName);
  } else {
    static_assert(MessageList<T>::value, "a Wex field is a number, a string, a message or a list of messages");
    return "@\"NSMutableArray\"";
  }
}

template <class T>
constexpr auto ElementClass() -> const HVWexClass& (*)() {
  if constexpr (MessagePtr<T>::value) return &MessagePtr<T>::Message::ClassRecord;
  else if constexpr (MessageList<T>::value) return &MessageList<T>::Message::ClassRecord;
  else return nullptr;
}

template <class T>
WexValue Box(const T& v) {
  if constexpr (std::is_same_v<T, float>) {
    return WexValue::Float(v);
  } else if constexpr (std::is_same_v<T, double>) {
    return WexValue::Double(v);
  } else if constexpr (std::is_arithmetic_v<T>) {
    return WexValue::Int(static_cast<int64_t>(v), NumberCode<T>());
  } else if constexpr (IsOptionalString<T>::value) {
    return v ? WexValue::String(*v) : WexValue{};
  } else if constexpr (MessagePtr<T>::value) {
    return v ? WexValue::Object(v) : WexValue{};
  } else {
    if (!v) return WexValue{};
    std::vector<WexValue> items;
    items.reserve(v->size());
    for (const auto& m : *v) items.push_back(m ? WexValue::Object(m) : WexValue{});
    return WexValue::List(std::move(items));
  }
}

// Assignment through the setter: numbers narrowed to the member's type,
// other values only when they are of the member's kind.
template <class T>
void Unbox(const WexValue& v, T& member) {
  if constexpr (std::is_floating_point_v<T>) {
    if (v.kind == WexValue::Kind::kNumber) member = static_cast<T>(v.asDouble());
  } else if constexpr (std::is_same_v<T, bool>) {
    if (v.kind == WexValue::Kind::kNumber) member = v.asInt() != 0;
  } else if constexpr (std::is_arithmetic_v<T>) {
    if (v.kind == WexValue::Kind::kNumber) member = static_cast<T>(static_cast<std::make_unsigned_t<T>>(v.asInt()));
  } else if constexpr (IsOptionalString<T>::value) {
    if (v.kind == WexValue::Kind::kString) member = v.bytes;
  } else if constexpr (MessagePtr<T>::value) {
    if (v.kind == WexValue::Kind::kObject) {
      if (auto m = std::dynamic_pointer_cast<typename MessagePtr<T>::Message>(v.object)) member = m;
    }
  } else {
    if (v.kind != WexValue::Kind::kList) return;
    std::vector<std::shared_ptr<typename MessageList<T>::Message>> list;
    for (const WexValue& item : v.items) {
      if (auto m = std::dynamic_pointer_cast<typename MessageList<T>::Message>(item.object)) list.push_back(m);
    }
    member = std::move(list);
  }
}

}  // namespace hvwex

// In the class body: the class record and a fresh instance.
#define HV_WEX_MESSAGE(Cls)                                                   \
 public:                                                                       \
  static constexpr const char* kWexClassName = #Cls;                          \
  static const HVWexClass& ClassRecord();                                      \
  const HVWexClass& wexClass() const override { return ClassRecord(); }       \
  static const char* staticWexType() { return ClassRecord().wexType; }        \
  static std::shared_ptr<Cls> object() { return std::make_shared<Cls>(); }    \
                                                                               \
 private:

#define HV_WEX_DECL(declared, name)                                                                \
  HVWexPropertyDecl {                                                                              \
    declared, ::hvwex::TypeCode<decltype(Self::wex_##name)>(),                                     \
        [](const HVWexObject& o) { return ::hvwex::Box(static_cast<const Self&>(o).wex_##name); }, \
        [](HVWexObject& o, const WexValue& v) { ::hvwex::Unbox(v, static_cast<Self&>(o).wex_##name); }, \
        ::hvwex::ElementClass<decltype(Self::wex_##name)>()                                       \
  }
// A number, string or nested message field.
#define HV_WEX_FIELD(tag, flag, name) HV_WEX_DECL("wexv2_p_" #tag "_" #flag "_" #name, name)
// A list of messages of class Elem.
#define HV_WEX_LIST(tag, flag, name, Elem) HV_WEX_DECL("wexv2_p_" #tag "_" #flag "_" #name "__b0x9i_VO" #Elem, name)

// In one source file: the class record with its field declarations.
#define HV_WEX_CLASS(Cls, typeName, ...)                                                               \
  const HVWexClass& Cls::ClassRecord() {                                                               \
    using Self = Cls;                                                                                  \
    static const HVWexPropertyDecl props[] = {__VA_ARGS__};                                            \
    static const HVWexClass& record = HVWexClass::DefineMessage(                                       \
        #Cls, typeName, props, sizeof(props) / sizeof(props[0]),                                       \
        [] { return std::shared_ptr<HVWexObject>(std::make_shared<Cls>()); });                         \
    return record;                                                                                     \
  }

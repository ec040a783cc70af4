/*
 * Turns property-list bytes into JSON values, and JSON values into binary lists. Read chooses by
 * the first bytes: "bplist00" goes to BinaryReader, which takes its sizes and the top object from
 * the last 32 bytes and follows references recursively from there; another "bplist" is refused,
 * and the rest is parsed as XML and walked by XmlValue. Both readers give up the whole list at the
 * first value they cannot read. WriteBinary works in two passes, Collect numbering the values and
 * Encode writing them, because the width of a reference depends on the final count.
 */
#include "platform/property_list.h"

#include <tinyxml.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "platform/base64.h"
#include "platform/log.h"
#include "platform/utf8.h"
#include "platform/utf8_xml.h"

// [SECTION] shared helpers
// [SECTION] binary reader
// [SECTION] XML reader
// [SECTION] binary writer

namespace lb {
namespace {

using nlohmann::json;

// [SECTION] shared helpers

uint64_t LoadBE(const uint8_t* p, size_t width) {
  // The first byte ends up highest: 01 02 gives 0x0102 = 258. There is no bounds check here, so
  // the caller must have checked that `width` bytes are there.
  uint64_t v = 0;
  for (size_t i = 0; i < width; ++i) v = (v << 8) | p[i];
  return v;
}

void StoreBE(std::vector<uint8_t>& out, uint64_t v, size_t width) {
  // Counts down so that the highest byte goes out first. Bits above `width` bytes are dropped, so
  // the caller chooses a width that holds the value.
  for (size_t i = width; i-- > 0;) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// UTF-16 code units to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const std::vector<uint16_t>& units) {
  std::string out;
  for (size_t i = 0; i < units.size(); ++i) {
    uint32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The
      // extra ++i skips the second half, which would otherwise count as a lone surrogate.
      c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

// UTF-8 to UTF-16 code units; a byte that starts no valid sequence becomes
// U+FFFD, so any text can be written.
std::vector<uint16_t> Utf8ToUtf16(const std::string& text) {
  std::vector<uint16_t> out;
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    uint32_t c = s[i];
    // The length comes from the lead byte's high bits; 0 marks a continuation byte or a lead of
    // 0xF8 and above, neither of which can start a sequence.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    bool good = len != 0 && i + len <= n;
    if (good && len > 1) {
      // Drops the length bits of the lead byte: the mask is 0x1F for two bytes, 0x0F for three and
      // 0x07 for four.
      c &= 0xFF >> (len + 1);
      for (size_t k = 1; k < len; ++k) {
        if ((s[i + k] & 0xC0) != 0x80) {
          good = false;
          break;
        }
        c = (c << 6) | (s[i + k] & 0x3F);
      }
      // The smallest value that needs this length. It refuses overlong forms: C0 80 decodes to 0,
      // which is below 0x80.
      const uint32_t least = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
      good = good && c >= least && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    }
    if (!good) {
      out.push_back(0xFFFD);
      // Steps over one byte only, so that good text after a broken lead survives: E2 41 becomes
      // U+FFFD and then "A".
      ++i;
      continue;
    }
    if (c >= 0x10000) {
      c -= 0x10000;
      // The reverse of the pairing in Utf16ToUtf8: 0x1F600 less 0x10000 is 0xF600, which splits
      // into D83D and DE00.
      out.push_back(static_cast<uint16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<uint16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<uint16_t>(c));
    }
    i += len;
  }
  return out;
}

// [SECTION] binary reader

class BinaryReader {
 public:
  BinaryReader(const uint8_t* data, size_t size) : d_(data), size_(size) {}

  std::optional<json> Read() {
    constexpr size_t kTrailer = 32;
    LB_FAIL_IF(size_ < 8 + kTrailer, std::nullopt, "PropertyList::Read: %zu bytes are too few for a binary list", size_);
    const uint8_t* t = d_ + size_ - kTrailer;
    // The trailer holds the two sizes at bytes 6 and 7, then three 8-byte numbers: object count,
    // index of the top object and position of the offset table.
    offsetSize_ = t[6];
    refSize_ = t[7];
    count_ = LoadBE(t + 8, 8);
    const uint64_t top = LoadBE(t + 16, 8);
    tableAt_ = LoadBE(t + 24, 8);
    LB_FAIL_IF(offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8, std::nullopt,
               "PropertyList::Read: offset size %u or reference size %u out of range", offsetSize_, refSize_);
    const uint64_t end = size_ - kTrailer;
    // Divides instead of multiplying, as a huge count times the offset size could wrap round and
    // seem to fit. The test of tableAt_ against `end` must come first, or the subtraction could
    // wrap.
    LB_FAIL_IF(count_ == 0 || top >= count_ || tableAt_ < 8 || tableAt_ > end ||
                   count_ > (end - tableAt_) / offsetSize_,
               std::nullopt, "PropertyList::Read: trailer does not fit the %zu bytes", size_);
    // One flag per object. The count has just been bounded by the file's size, so this allocation
    // is bounded too.
    onPath_.assign(count_, false);
    return Object(top, 0);
  }

 private:
  // Returns false so that a check can end with it. Only the first reason is logged; later calls,
  // made while the recursion unwinds, stay silent.
  bool Fail(const char* why) {
    if (!failed_) LB_LOG("PropertyList::Read: %s", why);
    failed_ = true;
    return false;
  }

  // Offset of object `index`, within the object area.
  bool OffsetOf(uint64_t index, uint64_t* at) {
    *at = LoadBE(d_ + tableAt_ + index * offsetSize_, offsetSize_);
    // Objects live between the 8-byte header and the offset table.
    if (*at < 8 || *at >= tableAt_) return Fail("an object offset lies outside the object area");
    return true;
  }

  // `n` bytes at `at` lie before the offset table.
  bool Fits(uint64_t at, uint64_t n) { return at <= tableAt_ && n <= tableAt_ - at ? true : Fail("an object runs past its area"); }

  // The count in a marker's low nibble, or in the integer that follows it.
  bool Count(uint8_t marker, uint64_t* at, uint64_t* count) {
    if ((marker & 0x0F) != 0x0F) {
      *count = marker & 0x0F;
      return true;
    }
    // A nibble of 15 means that an integer object follows with the real count, and `at` is moved
    // past it: 5F 10 14 is a string of 20 characters that start three bytes after the marker.
    if (!Fits(*at, 1)) return false;
    const uint8_t m = d_[*at];
    if ((m & 0xF0) != 0x10 || (m & 0x0F) > 3) return Fail("a count is not a small integer");
    const size_t width = size_t{1} << (m & 0x0F);
    if (!Fits(*at + 1, width)) return false;
    *count = LoadBE(d_ + *at + 1, width);
    *at += 1 + width;
    return true;
  }

  // Decodes the object `index` and all it refers to. An object referred to twice is decoded twice,
  // so made_ counts the values produced, not the objects in the file.
  std::optional<json> Object(uint64_t index, int depth) {
    if (failed_) return std::nullopt;
    if (++made_ > PropertyList::kMaxValues) {
      Fail("too many values");
      return std::nullopt;
    }
    uint64_t at = 0;
    if (!OffsetOf(index, &at) || !Fits(at, 1)) return std::nullopt;
    const uint8_t marker = d_[at++];
    const uint8_t low = marker & 0x0F;
    switch (marker >> 4) {
      case 0x0:
        if (marker == 0x08) return json(false);
        if (marker == 0x09) return json(true);
        Fail("a null or fill object holds no value");
        return std::nullopt;
      case 0x1: {
        if (low > 4) break;
        const size_t width = size_t{1} << low;
        if (!Fits(at, width)) return std::nullopt;
        if (width == 16) {
          // A 16-byte integer is taken only when its upper half is zero, since the result has to
          // fit 64 bits; others end as an unknown kind below.
          if (LoadBE(d_ + at, 8) != 0) break;
          return json(LoadBE(d_ + at + 8, 8));
        }
        // 1, 2 and 4 bytes are unsigned, 8 bytes two's complement.
        return json(static_cast<int64_t>(LoadBE(d_ + at, width)));
      }
      case 0x2: {
        if (low == 2 && Fits(at, 4)) {
          const uint32_t bits = static_cast<uint32_t>(LoadBE(d_ + at, 4));
          float f;
          std::memcpy(&f, &bits, 4);
          return json(static_cast<double>(f));
        }
        if (low == 3 && Fits(at, 8)) return json(Double(at));
        // A real that ran past its area has already failed; one of another width goes on to the
        // unknown kind.
        if (failed_) return std::nullopt;
        break;
      }
      case 0x3:
        if (marker != 0x33) break;
        if (!Fits(at, 8)) return std::nullopt;
        // A date becomes a plain float, so writing it again gives a real and not a date.
        return json(Double(at));
      case 0x4: {
        uint64_t n = 0;
        if (!Count(marker, &at, &n) || !Fits(at, n)) return std::nullopt;
        return PropertyList::Data(std::vector<uint8_t>(d_ + at, d_ + at + n));
      }
      case 0x5: {
        uint64_t n = 0;
        if (!Count(marker, &at, &n) || !Fits(at, n)) return std::nullopt;
        return json(std::string(reinterpret_cast<const char*>(d_ + at), n));
      }
      case 0x6: {
        uint64_t n = 0;
        // The bound on n comes before the doubling, so n * 2 cannot wrap.
        if (!Count(marker, &at, &n) || n > tableAt_ / 2 || !Fits(at, n * 2)) return std::nullopt;
        std::vector<uint16_t> units(n);
        for (uint64_t i = 0; i < n; ++i) units[i] = static_cast<uint16_t>(LoadBE(d_ + at + 2 * i, 2));
        return json(Utf16ToUtf8(units));
      }
      case 0x8: {
        if (!Fits(at, low + 1u)) return std::nullopt;
        json uid = json::object();
        // The low nibble is the number of bytes less one: 0x80 is followed by one byte, 0x81 by
        // two.
        uid["CF$UID"] = LoadBE(d_ + at, low + 1u);
        return uid;
      }
      case 0xA:
      case 0xC:
      case 0xD: {
        const bool dict = (marker >> 4) == 0xD;
        uint64_t n = 0;
        if (!Count(marker, &at, &n)) return std::nullopt;
        const uint64_t refs = dict ? 2 : 1;
        // A dictionary has two references per entry, a key and a value. The division keeps the
        // product in Fits from wrapping.
        if (n > tableAt_ / refs / refSize_ || !Fits(at, n * refs * refSize_)) {
          Fail("a container's references run past its area");
          return std::nullopt;
        }
        // The top container has depth 0, so 64 containers inside each other pass and the next one
        // is refused.
        if (depth >= PropertyList::kMaxDepth) {
          Fail("containers nested too deep");
          return std::nullopt;
        }
        // Marks only the containers being decoded at this moment. The flag is cleared afterwards,
        // so two references to one array are fine, while an array that reaches itself is caught.
        if (onPath_[index]) {
          Fail("a container holds itself");
          return std::nullopt;
        }
        onPath_[index] = true;
        std::optional<json> out = dict ? Dict(at, n, depth) : Array(at, n, depth);
        onPath_[index] = false;
        return out;
      }
      default:
        break;
    }
    Fail("an object of an unknown kind");
    return std::nullopt;
  }

  double Double(uint64_t at) {
    // The bits are put together as a number first, which makes the result independent of the
    // machine's byte order.
    const uint64_t bits = LoadBE(d_ + at, 8);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
  }

  // The container's whole reference list was checked before, so only the index is tested here.
  // OffsetOf relies on it being below count_ when it reads the table.
  bool Ref(uint64_t at, uint64_t* index) {
    *index = LoadBE(d_ + at, refSize_);
    return *index < count_ ? true : Fail("a reference past the last object");
  }

  std::optional<json> Array(uint64_t at, uint64_t n, int depth) {
    json out = json::array();
    for (uint64_t i = 0; i < n; ++i) {
      uint64_t ref = 0;
      if (!Ref(at + i * refSize_, &ref)) return std::nullopt;
      std::optional<json> v = Object(ref, depth + 1);
      if (!v) return std::nullopt;
      out.push_back(std::move(*v));
    }
    return out;
  }

  std::optional<json> Dict(uint64_t at, uint64_t n, int depth) {
    json out = json::object();
    for (uint64_t i = 0; i < n; ++i) {
      uint64_t keyRef = 0, valueRef = 0;
      // All keys come before all values: with n = 2 and one-byte references, the keys are at `at`
      // and `at` + 1, their values at `at` + 2 and `at` + 3.
      if (!Ref(at + i * refSize_, &keyRef) || !Ref(at + (n + i) * refSize_, &valueRef)) return std::nullopt;
      std::optional<json> key = Object(keyRef, depth + 1);
      if (!key) return std::nullopt;
      if (!key->is_string()) {
        Fail("a dictionary key is no string");
        return std::nullopt;
      }
      std::optional<json> v = Object(valueRef, depth + 1);
      if (!v) return std::nullopt;
      if (out.contains(key->get_ref<const std::string&>()))
        LB_LOG("PropertyList::Read: key \"%.64s\" given twice; the last counts", key->get_ref<const std::string&>().c_str());
      out[key->get<std::string>()] = std::move(*v);
    }
    return out;
  }

  // Borrowed, not copied: the bytes must outlive the reader.
  const uint8_t* d_;
  size_t size_;
  unsigned offsetSize_ = 0, refSize_ = 0;
  uint64_t count_ = 0, tableAt_ = 0;
  size_t made_ = 0;
  bool failed_ = false;
  std::vector<bool> onPath_;
};

// [SECTION] XML reader

std::optional<json> XmlValue(const TiXmlElement* e, int depth, size_t* made) {
  // Null arrives here from a <plist> with no element inside.
  if (e == nullptr) return std::nullopt;
  LB_FAIL_IF(depth > PropertyList::kMaxDepth, std::nullopt, "PropertyList::Read: XML containers nested too deep");
  // `made` is shared by the whole recursion, so the limit holds for the document and not for each
  // container.
  LB_FAIL_IF(++*made > PropertyList::kMaxValues, std::nullopt, "PropertyList::Read: too many XML values");
  const std::string kind = e->Value();
  const char* raw = e->GetText();
  // An empty element such as <string/> has no text node, and its null becomes an empty string.
  const std::string text = raw ? raw : "";
  if (kind == "string") return json(text);
  if (kind == "true") return json(true);
  if (kind == "false") return json(false);
  if (kind == "date") return json(text);
  if (kind == "integer") {
    // strtoull and strtoll set errno on overflow but never clear it, so an old error would refuse
    // a good number.
    errno = 0;
    char* end = nullptr;
    // A leading minus goes to strtoll, because strtoull accepts "-1" and wraps it to a huge
    // number. Empty text goes there too and is refused, as no digit is consumed.
    if (!text.empty() && text[0] != '-') {
      const unsigned long long u = std::strtoull(text.c_str(), &end, 10);
      if (errno == 0 && end != text.c_str() && *end == '\0') {
        // Unsigned is used only above INT64_MAX, so ordinary numbers have the signed type that the
        // binary reader gives them.
        if (u <= static_cast<unsigned long long>(INT64_MAX)) return json(static_cast<int64_t>(u));
        return json(static_cast<uint64_t>(u));
      }
    } else {
      const long long v = std::strtoll(text.c_str(), &end, 10);
      if (errno == 0 && end != text.c_str() && *end == '\0') return json(static_cast<int64_t>(v));
    }
    LB_LOG("PropertyList::Read: XML integer '%.32s' unreadable", text.c_str());
    return std::nullopt;
  }
  if (kind == "real") {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    LB_FAIL_IF(text.empty() || *end != '\0', std::nullopt, "PropertyList::Read: XML real '%.32s' unreadable",
               text.c_str());
    return json(v);
  }
  if (kind == "data") {
    std::string compact;
    // Base64 in XML is commonly wrapped and indented, so white space is removed before decoding.
    for (char c : text) {
      if (c != ' ' && c != '\n' && c != '\r' && c != '\t') compact += c;
    }
    std::optional<std::vector<uint8_t>> bytes = Base64Decode(compact);
    LB_FAIL_IF(!bytes, std::nullopt, "PropertyList::Read: XML data is not base64");
    return PropertyList::Data(std::move(*bytes));
  }
  if (kind == "array") {
    json out = json::array();
    for (const TiXmlElement* c = e->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
      std::optional<json> v = XmlValue(c, depth + 1, made);
      if (!v) return std::nullopt;
      out.push_back(std::move(*v));
    }
    return out;
  }
  if (kind == "dict") {
    json out = json::object();
    for (const TiXmlElement* c = e->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
      LB_FAIL_IF(std::strcmp(c->Value(), "key") != 0, std::nullopt, "PropertyList::Read: XML dict entry without key");
      const char* key = c->GetText();
      // Each round takes two elements: this step goes from the key to its value, and the loop's
      // own step to the next key.
      c = c->NextSiblingElement();
      LB_FAIL_IF(c == nullptr, std::nullopt, "PropertyList::Read: XML key without value");
      std::optional<json> v = XmlValue(c, depth + 1, made);
      if (!v) return std::nullopt;
      // A key given twice: the later one counts, as where an override is
      // appended to a list.
      if (out.contains(key ? key : "")) LB_LOG("PropertyList::Read: key \"%.64s\" given twice; the last counts", key ? key : "");
      out[key ? key : ""] = std::move(*v);
    }
    return out;
  }
  LB_LOG("PropertyList::Read: XML element <%.32s> is no value", kind.c_str());
  return std::nullopt;
}

std::optional<json> ReadXml(const uint8_t* data, size_t size) {
  TiXmlDocument doc;
  // Bytes from another application: UTF-8 or refused, and parsed only
  // through the guarded reader.
  LB_FAIL_IF(!ParseUtf8XmlText(doc, std::string_view(reinterpret_cast<const char*>(data), size), "property list"),
             std::nullopt, "PropertyList::Read: not a property list");
  const TiXmlElement* root = doc.RootElement();
  LB_FAIL_IF(root == nullptr, std::nullopt, "PropertyList::Read: not a property list (no element)");
  // A bare value as the root is accepted as well. Inside <plist> only the first element is read.
  if (std::strcmp(root->Value(), "plist") == 0) root = root->FirstChildElement();
  size_t made = 0;
  return XmlValue(root, 0, &made);
}

// [SECTION] binary writer

class BinaryWriter {
 public:
  std::optional<std::vector<uint8_t>> Write(const json& value) {
    // The nodes point into `value`, which must stay unchanged until Encode has run over them all.
    if (!Collect(value, 0)) return std::nullopt;
    const uint64_t count = nodes_.size();
    // Known only now that all objects are numbered: 300 objects need two bytes per reference.
    refSize_ = count < 0x100 ? 1 : count < 0x10000 ? 2 : 4;
    std::vector<uint8_t> out = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<uint64_t> offsets;
    offsets.reserve(nodes_.size());
    for (const Node& node : nodes_) {
      // Offsets are kept in node order, because a reference is an index into this table.
      offsets.push_back(out.size());
      Encode(node, out);
    }
    const uint64_t tableAt = out.size();
    const unsigned offsetSize = tableAt < 0x100 ? 1 : tableAt < 0x10000 ? 2 : tableAt < 0x100000000ull ? 4 : 8;
    for (uint64_t at : offsets) StoreBE(out, at, offsetSize);
    // Six unused bytes, the two sizes and three 8-byte numbers make up the 32 bytes that the
    // reader expects at the end.
    out.insert(out.end(), 6, 0);
    out.push_back(static_cast<uint8_t>(offsetSize));
    out.push_back(static_cast<uint8_t>(refSize_));
    StoreBE(out, count, 8);
    // The top object is number 0, since Collect adds a value before its children.
    StoreBE(out, 0, 8);
    StoreBE(out, tableAt, 8);
    return out;
  }

 private:
  struct Node {
    const json* value = nullptr;
    // Set for every string, values as well as keys; `value` is then null, and Encode tells the two
    // sorts of node apart by this.
    const std::string* key = nullptr;  // a dictionary key
    std::vector<uint64_t> children;    // keys first, then values
  };

  // Index of a string object; equal strings share one.
  uint64_t StringNode(const std::string* s) {
    // Keys and values share one pool: {"a": "a"} makes two objects, the dictionary and a single
    // "a" that it refers to twice.
    auto it = strings_.find(*s);
    if (it != strings_.end()) return it->second;
    nodes_.push_back(Node{nullptr, s, {}});
    strings_.emplace(*s, nodes_.size() - 1);
    return nodes_.size() - 1;
  }

  // Numbers `v` and all below it, parents first: {"a": 1} gives the dictionary 0, "a" 1 and the
  // number 2, with children 1, 2.
  std::optional<uint64_t> Collect(const json& v, int depth) {
    LB_FAIL_IF(depth > PropertyList::kMaxDepth, std::nullopt, "PropertyList::WriteBinary: nested too deep");
    LB_FAIL_IF(v.is_null() || v.is_discarded(), std::nullopt, "PropertyList::WriteBinary: null has no form");
    if (v.is_string()) return StringNode(&v.get_ref<const std::string&>());
    nodes_.push_back(Node{&v, nullptr, {}});
    const uint64_t index = nodes_.size() - 1;
    std::vector<uint64_t> children;
    if (v.is_object()) {
      std::vector<uint64_t> values;
      for (auto it = v.begin(); it != v.end(); ++it) {
        children.push_back(StringNode(&it.key()));
        std::optional<uint64_t> c = Collect(it.value(), depth + 1);
        if (!c) return std::nullopt;
        values.push_back(*c);
      }
      children.insert(children.end(), values.begin(), values.end());
    } else if (v.is_array()) {
      for (const json& e : v) {
        std::optional<uint64_t> c = Collect(e, depth + 1);
        if (!c) return std::nullopt;
        children.push_back(*c);
      }
    }
    // Stored through the index only after the recursion, as nodes_ may have moved in memory while
    // it grew.
    nodes_[index].children = std::move(children);
    return index;
  }

  static void Head(std::vector<uint8_t>& out, uint8_t kind, uint64_t count) {
    // Counts up to 14 fit the marker: an array of 3 starts with A3, one of 20 with AF 10 14.
    if (count < 15) {
      out.push_back(static_cast<uint8_t>(kind << 4 | count));
      return;
    }
    out.push_back(static_cast<uint8_t>(kind << 4 | 0x0F));
    Integer(out, count);
  }

  static void Integer(std::vector<uint8_t>& out, uint64_t v) {
    // Picks the shortest of 1, 2, 4 or 8 bytes: 300 becomes 11 01 2C. Eight bytes are read back as
    // signed, so `v` must not exceed INT64_MAX.
    const unsigned shift = v < 0x100 ? 0 : v < 0x10000 ? 1 : v < 0x100000000ull ? 2 : 3;
    out.push_back(static_cast<uint8_t>(0x10 | shift));
    StoreBE(out, v, size_t{1} << shift);
  }

  void Encode(const Node& node, std::vector<uint8_t>& out) const {
    if (node.key != nullptr) {
      const std::string& s = *node.key;
      bool ascii = true;
      for (unsigned char c : s) ascii = ascii && c < 0x80;
      if (ascii) {
        Head(out, 0x5, s.size());
        out.insert(out.end(), s.begin(), s.end());
      } else {
        const std::vector<uint16_t> units = Utf8ToUtf16(s);
        // The count is in UTF-16 units, not bytes or characters: U+1F600 counts as two.
        Head(out, 0x6, units.size());
        for (uint16_t u : units) StoreBE(out, u, 2);
      }
      return;
    }
    const json& v = *node.value;
    if (v.is_boolean()) {
      out.push_back(v.get<bool>() ? 0x09 : 0x08);
    } else if (v.is_number_unsigned()) {
      // Tested before is_number_integer, which is true for unsigned numbers too and would turn the
      // largest ones negative.
      const uint64_t u = v.get<uint64_t>();
      if (u > static_cast<uint64_t>(INT64_MAX)) {
        // Above INT64_MAX an 8-byte integer would read back as negative, so 16 bytes are written
        // with a zero upper half.
        out.push_back(0x14);
        StoreBE(out, 0, 8);
        StoreBE(out, u, 8);
      } else {
        Integer(out, u);
      }
    } else if (v.is_number_integer()) {
      const int64_t i = v.get<int64_t>();
      if (i >= 0) {
        Integer(out, static_cast<uint64_t>(i));
      } else {
        // Negative numbers take all 8 bytes, even -1, because the shorter widths are read as
        // unsigned.
        out.push_back(0x13);
        StoreBE(out, static_cast<uint64_t>(i), 8);
      }
    } else if (v.is_number_float()) {
      const double d = v.get<double>();
      uint64_t bits;
      std::memcpy(&bits, &d, 8);
      out.push_back(0x23);
      StoreBE(out, bits, 8);
    } else if (v.is_binary()) {
      const auto& bytes = v.get_binary();
      Head(out, 0x4, bytes.size());
      out.insert(out.end(), bytes.begin(), bytes.end());
    } else if (v.is_array() || v.is_object()) {
      // For a dictionary the count is of entries, so twice as many references follow, in the order
      // Collect left them: keys, then values.
      Head(out, v.is_object() ? 0xD : 0xA, v.size());
      for (uint64_t c : node.children) StoreBE(out, c, refSize_);
    }
  }

  // A node's position here is its object number in the file.
  std::vector<Node> nodes_;
  std::map<std::string, uint64_t> strings_;
  // Set by Write between the two passes; Encode depends on it.
  unsigned refSize_ = 1;
};

}  // namespace

std::optional<nlohmann::json> PropertyList::Read(const uint8_t* data, size_t size) {
  LB_FAIL_IF(data == nullptr || size == 0, std::nullopt, "PropertyList::Read: no bytes");
  if (size >= 8 && std::memcmp(data, "bplist00", 8) == 0) return BinaryReader(data, size).Read();
  LB_FAIL_IF(size >= 6 && std::memcmp(data, "bplist", 6) == 0, std::nullopt,
             "PropertyList::Read: binary list of an unknown version");
  return ReadXml(data, size);
}

std::optional<std::vector<uint8_t>> PropertyList::WriteBinary(const nlohmann::json& value) {
  return BinaryWriter().Write(value);
}

std::optional<std::vector<uint8_t>> PropertyList::BytesOf(const nlohmann::json& value) {
  if (!value.is_binary()) return std::nullopt;
  const auto& bytes = value.get_binary();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace lb

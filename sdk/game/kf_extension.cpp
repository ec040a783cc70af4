/*
 * Helpers for text, compression and JSON, without shared state. The URL encoders build on each
 * other: StringWithoutURLEncoding escapes once, EncodeForURL escapes that result again, and
 * EncodeForOauthBaseString then restores the tilde. The gzip pair works in memory and gives
 * nullopt on failure instead of partial output. The JSON readers go through Find, so a missing
 * key, a null and a dict that is no object all lead to the caller's default; how a value of
 * another type is converted differs from reader to reader.
 */
#include "sdk/game/kf_extension.h"

#include <zlib.h>

#include <cctype>
#include <cstdlib>

#include "platform/json_file.h"
#include "platform/strings.h"
#include "sdk/game/orvik_logger.h"

namespace {

constexpr char kHex[] = "0123456789abcdef";
constexpr char kHexUpper[] = "0123456789ABCDEF";

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains the searched text
  // is not replaced again. from must not be empty.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

// The tilde is not in this set and is escaped as %7E, which EncodeForOauthBaseString relies on.
bool Unreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_'; }

// The top bits go into the lead byte and each further byte takes six: 0x20AC becomes E2 82 AC.
// Surrogates are not checked here; DecodeUnicode rejects them before calling.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The pointer leads into dict and is valid only while dict lives unchanged.
const nlohmann::json* Find(const nlohmann::json& dict, const std::string& key) {
  if (key.empty() || !dict.is_object()) return nullptr;
  auto it = dict.find(key);
  if (it == dict.end() || it->is_null()) return nullptr;
  return &*it;
}

}  // namespace

std::string ToHexString(const Bytes& data) {
  std::string out;
  for (uint8_t b : data) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

std::string StringWithoutURLEncoding(const Bytes& data) {
  std::string out;
  for (uint8_t b : data) {
    if (Unreserved(b)) {
      out += static_cast<char>(b);
    } else {
      out += '%';
      out += kHexUpper[b >> 4];
      out += kHexUpper[b & 15];
    }
  }
  // A plus sign in the data is already %2B at this point, so each + in the result stands for a
  // space.
  ReplaceAll(out, "%20", "+");
  return out;
}

std::string EncodeForURL(const Bytes& data) {
  std::string first = StringWithoutURLEncoding(data);
  OrvikLogf("-[NSData(NSData_URLEncode) encodeForURL]*** stringWithoutURLEncoding:%zu bytes,len:%zu", first.size(),
            data.size());
  // Turns the spaces back into %20 before the second round, which escapes the percent signs too:
  // "a b" goes from "a+b" through "a%20b" to "a%2520b".
  ReplaceAll(first, "+", "%20");
  std::string out;
  for (unsigned char c : first) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHexUpper[c >> 4];
      out += kHexUpper[c & 15];
    }
  }
  OrvikLogf("-[NSData(NSData_URLEncode) encodeForURL]*** urlEncodedString:%zu bytes", out.size());
  return out;
}

std::string EncodeForOauthBaseString(const Bytes& data) {
  std::string out = EncodeForURL(data);
  // A tilde arrives as %7E after the first round and %257E after the second. The literal input
  // "%7E" ends as %25257E, which does not contain the pattern, so only real tildes are restored.
  ReplaceAll(out, "%257E", "~");
  return out;
}

std::string URLDecodeBytes(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      // An escape needs two hex digits after the percent sign; otherwise the sign is copied as it
      // is, so "100%" and "%zz" come back unchanged.
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && lb::HexDigitValue(text[i + 1]) >= 0 &&
               lb::HexDigitValue(text[i + 2]) >= 0) {
      out += static_cast<char>(lb::HexDigitValue(text[i + 1]) << 4 | lb::HexDigitValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

Bytes DataWithoutURLDecoding(const Bytes& data) {
  std::string text;
  for (uint8_t b : data) {
    // The input is read as a C string and ends at its first zero byte.
    if (b == 0) break;
    text += static_cast<char>(b);
  }
  ReplaceAll(text, "+", "%20");
  const std::string out = URLDecodeBytes(text);
  return Bytes(out.begin(), out.end());
}

std::string Trim(const std::string& text) {
  const char* blanks = " \t\r\n\v\f";
  size_t a = text.find_first_not_of(blanks);
  // For "  ab " the first and last non-blank positions are 2 and 3, which gives two characters
  // from position 2. Text of blanks alone gives an empty string.
  if (a == std::string::npos) return std::string();
  size_t b = text.find_last_not_of(blanks);
  return text.substr(a, b - a + 1);
}

std::optional<std::string> DecodeUnicode(const std::string& text) {
  std::string out;
  auto hex4 = [&](size_t at, uint32_t* v) {
    if (at + 4 > text.size()) return false;
    *v = 0;
    for (size_t k = 0; k < 4; ++k) {
      int h = lb::HexDigitValue(text[at + k]);
      if (h < 0) return false;
      *v = *v << 4 | static_cast<uint32_t>(h);
    }
    return true;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'u' || text[i + 1] == 'U')) {
      uint32_t cp = 0;
      if (!hex4(i + 2, &cp)) return std::nullopt;
      // Stops on the last hex digit; the loop's own step moves past it.
      i += 5;
      if (cp >= 0xD800 && cp <= 0xDBFF && i + 6 < text.size() && text[i + 1] == '\\' &&
          (text[i + 2] == 'u' || text[i + 2] == 'U')) {
        uint32_t low = 0;
        if (hex4(i + 3, &low) && low >= 0xDC00 && low <= 0xDFFF) {
          // Joins a surrogate pair: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          i += 6;
        }
      }
      // Catches a low half on its own as well as a high half whose partner is missing or wrong, as
      // cp then still holds the half.
      if (cp >= 0xD800 && cp <= 0xDFFF) return std::nullopt;
      AppendUtf8(out, cp);
    } else if (text.compare(i, 4, "\\r\\n") == 0) {
      // Four literal characters, backslash r backslash n, become one line feed. A lone backslash n
      // stays as two characters.
      out += '\n';
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::optional<Bytes> CompressGZip(const std::string& text) {
  if (text.empty()) return std::nullopt;
  z_stream z{};
  // Window bits of 31 are zlib's 15 plus 16, which asks for a gzip header and trailer instead of
  // the zlib ones.
  if (deflateInit2(&z, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
  Bytes out;
  out.reserve(text.size() / 4);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  int status = Z_OK;
  while (status == Z_OK) {
    uint8_t chunk[1024];
    z.next_out = chunk;
    z.avail_out = sizeof chunk;
    // With Z_FINISH, deflate returns Z_OK while it needs more room for output and Z_STREAM_END
    // once the trailer is out, so the loop runs once per chunk.
    status = deflate(&z, Z_FINISH);
    out.insert(out.end(), chunk, chunk + (sizeof chunk - z.avail_out));
  }
  deflateEnd(&z);
  if (status != Z_STREAM_END) return std::nullopt;
  return out;
}

std::optional<std::string> DecompressGZip(const Bytes& data, size_t limit) {
  if (data.empty()) return std::nullopt;
  z_stream z{};
  // Window bits of 47 are 15 plus 32, which lets zlib accept a gzip or a zlib header.
  if (inflateInit2(&z, 47) != Z_OK) return std::nullopt;
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  std::string out;
  int status = Z_OK;
  while (status == Z_OK) {
    char chunk[16384];
    z.next_out = reinterpret_cast<Bytef*>(chunk);
    z.avail_out = sizeof chunk;
    status = inflate(&z, Z_SYNC_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) break;
    out.append(chunk, sizeof chunk - z.avail_out);
    if (out.size() > limit) {
      // Tested after each chunk, so out may pass the limit by up to one chunk before the data is
      // refused. Data over the limit gives nullopt, not a shortened text.
      status = Z_MEM_ERROR;
      break;
    }
    // No progress with input left means the data is cut short.
    if (status == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
      // A chunk filled to the end does not count as cut short, because inflate may still hold
      // output for the next round.
      status = Z_BUF_ERROR;
      break;
    }
  }
  inflateEnd(&z);
  if (status != Z_STREAM_END) return std::nullopt;
  return out;
}

nlohmann::json DictionaryValue(const nlohmann::json& dict, const std::string& key, const nlohmann::json& def) {
  const nlohmann::json* v = Find(dict, key);
  return v && v->is_object() ? *v : def;
}

nlohmann::json ArrayValue(const nlohmann::json& dict, const std::string& key, const nlohmann::json& def) {
  const nlohmann::json* v = Find(dict, key);
  return v && v->is_array() ? *v : def;
}

// Fractions are cut toward zero, so -2.9 gives -2. A text is read up to its first non-digit:
// "12ab" gives 12 and "abc" gives 0, not the default. Booleans give the default.
int64_t LongLongValue(const nlohmann::json& dict, const std::string& key, int64_t def) {
  const nlohmann::json* v = Find(dict, key);
  if (v == nullptr) return def;
  if (v->is_number_integer()) return v->get<int64_t>();
  if (v->is_number_float()) return static_cast<int64_t>(v->get<double>());
  if (v->is_string()) return std::strtoll(v->get_ref<const std::string&>().c_str(), nullptr, 10);
  return def;
}

int32_t IntValue(const nlohmann::json& dict, const std::string& key, int32_t def) {
  const nlohmann::json* v = Find(dict, key);
  if (v == nullptr || !(v->is_number() || v->is_string())) return def;
  // Converted in 64 bits and then narrowed, so large numbers are not clamped to the 32-bit range.
  return static_cast<int32_t>(LongLongValue(dict, key, def));
}

double DoubleValue(const nlohmann::json& dict, const std::string& key, double def) {
  const nlohmann::json* v = Find(dict, key);
  if (v == nullptr) return def;
  if (v->is_number()) return v->get<double>();
  // As with the integers, a text that holds no number gives 0 and not the default.
  if (v->is_string()) return std::strtod(v->get_ref<const std::string&>().c_str(), nullptr);
  return def;
}

float FloatValue(const nlohmann::json& dict, const std::string& key, float def) {
  return static_cast<float>(DoubleValue(dict, key, def));
}

bool BoolValue(const nlohmann::json& dict, const std::string& key, bool def) {
  const nlohmann::json* v = Find(dict, key);
  if (v == nullptr) return def;
  if (v->is_boolean()) return v->get<bool>();
  if (v->is_number()) return v->get<double>() != 0;
  if (v->is_string()) {
    // A text reads true when it starts with Y, y, T, t or a non-zero digit.
    const std::string s = Trim(v->get<std::string>());
    // A blank text counts as a value and reads false; the default is kept for missing keys and for
    // arrays and objects.
    if (s.empty()) return false;
    char c = s[0];
    if (c == 'Y' || c == 'y' || c == 'T' || c == 't') return true;
    // The leading number as a whole decides, so "05" is true, while "0" and "no" are false.
    return std::strtol(s.c_str(), nullptr, 10) != 0;
  }
  return def;
}

// operation applies to texts only: 2 returns them untouched, 1 trims and decodes the unicode
// escapes, and other values just trim. Numbers come back as their JSON text, 5 as "5"; booleans,
// arrays and objects give the default.
std::string StringValue(const nlohmann::json& dict, const std::string& key, const std::string& def, int operation) {
  const nlohmann::json* v = Find(dict, key);
  if (v == nullptr) return def;
  if (v->is_number()) return lb::DumpJson(*v);
  if (!v->is_string()) return def;
  const std::string& s = v->get_ref<const std::string&>();
  if (operation == 2) return s;
  // A malformed escape gives the default, not the undecoded text.
  if (operation == 1) return DecodeUnicode(Trim(s)).value_or(def);
  return Trim(s);
}

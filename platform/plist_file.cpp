/*
 * Turns property-list XML into JSON values. Both entry points load a document and pass it to
 * FromDocument, which steps inside the plist wrapper and starts the recursive ReadValue on the
 * first element. A nested value that cannot be read is logged and left out, so it costs its own
 * entry and not the whole file; only a failure at the root gives no result.
 */
#include "platform/plist_file.h"

#include <tinyxml.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/log.h"
#include "platform/utf8_xml.h"

namespace lb {

namespace {

// Nesting deeper than this is no layout of ours and would only cost stack.
constexpr int kMaxDepth = 32;

// No value tells the caller to leave the entry out. The root is depth 0, so depths 0 to 32 are
// read.
std::optional<nlohmann::json> ReadValue(const TiXmlElement* e, const std::string& name, int depth) {
  const std::string kind = e->Value();
  const char* raw = e->GetText();
  // GetText gives null for an empty element, which must not reach the string constructor.
  const std::string text = raw ? raw : "";
  if (depth > kMaxDepth) {
    LB_LOG("ReadPlistFile: %s nests deeper than %d; the value is left out", name.c_str(), kMaxDepth);
    return std::nullopt;
  }
  if (kind == "dict") {
    nlohmann::json out = nlohmann::json::object();
    for (const TiXmlElement* k = e->FirstChildElement(); k != nullptr; k = k->NextSiblingElement()) {
      if (std::strcmp(k->Value(), "key") != 0) continue;
      const char* keyText = k->GetText();
      const TiXmlElement* v = k->NextSiblingElement();
      // `k` stays on the first key, so the loop looks at the second key next and pairs it with its
      // own value.
      if (v == nullptr || std::strcmp(v->Value(), "key") == 0) {
        LB_LOG("ReadPlistFile: %s: key %s has no value", name.c_str(), (keyText ? keyText : ""));
        continue;
      }
      if (std::optional<nlohmann::json> value = ReadValue(v, name, depth + 1)) {
        // A key given twice: the later one counts, as where an override is
        // appended to the file.
        if (out.contains(keyText ? keyText : ""))
          LB_LOG("ReadPlistFile: %s: key %s given twice; the last counts", name.c_str(), (keyText ? keyText : ""));
        out[keyText ? keyText : ""] = std::move(*value);
      }
      // Moves onto the value, so the loop's step goes on to the next key.
      k = v;
    }
    return out;
  }
  if (kind == "array") {
    nlohmann::json out = nlohmann::json::array();
    for (const TiXmlElement* v = e->FirstChildElement(); v != nullptr; v = v->NextSiblingElement())
      if (std::optional<nlohmann::json> value = ReadValue(v, name, depth + 1)) out.push_back(std::move(*value));
    return out;
  }
  // Data and dates stay as the text written in the file.
  if (kind == "string" || kind == "data" || kind == "date") return nlohmann::json(text);
  if (kind == "true") return nlohmann::json(true);
  if (kind == "false") return nlohmann::json(false);
  if (kind == "integer" || kind == "real") {
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it. The test of `end` below refuses
    // trailing text such as "12px".
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || errno != 0 || end == nullptr || *end != '\0') {
      LB_LOG("ReadPlistFile: %s: %s \"%s\" is no number; left out", name.c_str(), kind.c_str(),
             text.c_str());
      return std::nullopt;
    }
    // An integer element holding 3.5 stays a real, since the round trip through long long gives 3.
    if (kind == "integer" && v == static_cast<double>(static_cast<long long>(v))) return nlohmann::json(static_cast<long long>(v));
    return nlohmann::json(v);
  }
  LB_LOG("ReadPlistFile: %s: unknown element <%s>; left out", name.c_str(), kind.c_str());
  return std::nullopt;
}

std::optional<nlohmann::json> FromDocument(TiXmlDocument& doc, const std::string& name) {
  const TiXmlElement* root = doc.RootElement();
  // The wrapper is optional: a document whose root is a bare dict is read as well.
  if (root != nullptr && std::strcmp(root->Value(), "plist") == 0) root = root->FirstChildElement();
  if (root == nullptr) {
    LB_LOG("ReadPlistFile: %s holds no value", name.c_str());
    return std::nullopt;
  }
  return ReadValue(root, name, 0);
}

}  // namespace

std::optional<nlohmann::json> ReadPlistFile(const std::string& path) {
  TiXmlDocument doc;
  LB_FAIL_IF(!LoadUtf8XmlPath(doc, path), std::nullopt, "ReadPlistFile: %s unreadable", path.c_str());
  return FromDocument(doc, path);
}

std::optional<nlohmann::json> ParsePlistText(const std::string& text, const std::string& nameForLog) {
  TiXmlDocument doc;
  LB_FAIL_IF(!ParseUtf8XmlText(doc, text, nameForLog), std::nullopt, "ReadPlistFile: %s unreadable",
             nameForLog.c_str());
  return FromDocument(doc, nameForLog);
}

}  // namespace lb

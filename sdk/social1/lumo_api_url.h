// Share messages to the URLs that wake the Lumo app, and the URLs by which
// the Lumo app answers or calls the game back to messages; the URL and
// base64 helpers of the share SDK.
//
// Query values go into a URL exactly as stored and come out unescaped:
// texts travel as base64 of their UTF-8 bytes, identifiers as they are.
// Bulky parts of a share (file, picture, preview) go on the large-data
// board (lumo_pasteboard.h), never into the URL.
//
// Incoming URLs are outside input: one over kMaxUrlBytes or with more
// than kMaxQueryItems items is refused, and only the game's own callback
// scheme (or the share page's return) is read as a reply.
//
// Main thread only.
//
// [SECTION] URL assembly and parsing
// [SECTION] LumoOpenApiUtility
// [SECTION] LumoApiMessageAndUrlConverter
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "sdk/social1/lumo_api_objects.h"

// Enumerated in key order; the Lumo app must not depend on the order.
using LumoQuery = std::map<std::string, std::string>;

// [SECTION] URL assembly and parsing

class LumoApiURLEncoder {
 public:
  // "scheme://" host path ["?" key=value&...]; none without a scheme or
  // for text that is no URL.
  static std::optional<std::string> urlWithScheme(const std::string& scheme, const std::string& host,
                                                  const std::string& path, const LumoQuery& queryItem);
};

class LumoApiURLDecoder {
 public:
  static constexpr size_t kMaxUrlBytes = 16384;
  static constexpr size_t kMaxQueryItems = 64;

  // Each "&" piece splits at its first "=" (a value may hold more "=");
  // a piece without "=" is skipped; a later key wins. None (logged) for a
  // URL without scheme or over the limits.
  static std::optional<LumoApiURLDecoder> decoderWithUrl(const std::string& url);

  std::string scheme, host, path, query;
  LumoQuery queryItem;
};

// [SECTION] LumoOpenApiUtility

class LumoOpenApiUtility {
 public:
  static std::string base64EncodedStringWithData(const LumoBytes& data);
  static std::string base64EncodedStringWithUTF8String(const std::string& text);
  // Characters outside the alphabet and "=" are skipped; what remains must
  // be a non-zero multiple of 4 long, else none.
  static std::optional<LumoBytes> dataWithBase64EncodedString(const std::string& text);
  // None for bad base64 or bytes that are no UTF-8 text (logged).
  static std::optional<std::string> UTF8StringWithBase64String(const std::string& text);

  static bool canOpenURL(const std::string& url);
  // 0 opened, -1 not (logged when nothing answers it).
  static int openURL(const std::string& url);
};

// [SECTION] LumoApiMessageAndUrlConverter

class LumoApiMessageAndUrlConverter {
 public:
  // Byte limits of large data.
  static constexpr size_t kMaxPreviewBytes = 1048576;
  static constexpr size_t kMaxDataBytes = 5242880;
  // UTF-16 unit limits.
  static constexpr size_t kMaxTitle = 128;
  static constexpr size_t kMaxDescription = 512;
  static constexpr size_t kMaxText = 1536;
  static constexpr size_t kMaxUrl = 512;

  // None (and a log line for a refusal) when no URL can be built.
  static std::optional<std::string> urlWithMessage(const LumoApiMessage* message);
  static std::optional<std::string> urlWithQueryItem(LumoQuery query, uint32_t type);

  // A URL the Lumo app (or the share page) opened in the game.
  static std::shared_ptr<LumoApiMessage> messageWithUrl(const std::string& url);
  static std::shared_ptr<LumoApiMessage> messageWithUrlUsedClipboard(const std::string& url);
  static std::shared_ptr<LumoApiObject> getObjectByUrl(const LumoApiURLDecoder& decoder);

  // The share object of this thread while its URL is built (its cflag
  // travels); null clears.
  static void SetCurrentShareObject(const LumoApiObject* object);
  // The game's name as other apps show it; `fallback` when the
  // information file has none.
  static std::string DisplayName(const std::string& fallback);
};

class LumoApiMessageUtil {
 public:
  static std::optional<std::string> URLWithMessage(const LumoApiMessage* message) {
    return LumoApiMessageAndUrlConverter::urlWithMessage(message);
  }
  static std::shared_ptr<LumoApiMessage> messageWithURL(const std::string& url) {
    return LumoApiMessageAndUrlConverter::messageWithUrl(url);
  }
};

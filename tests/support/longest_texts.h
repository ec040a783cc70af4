// The longest texts the server may send where a player or a guild named
// them: as many bytes as the protocol's field holds, the widest letters,
// and a mixed one with an emoji (a four-byte character the game's reader
// shows as one space), right-to-left letters and a combining accent. Tests
// feed them to the screens that show names and notes, and tell the
// drawn-text check they came from outside (a fixed box cuts them with an
// ellipsis by design).
#pragma once

#include <string>
#include <vector>

#include "platform/utf8.h"

namespace lbtest {

// `head` filled with wide letters to exactly `bytes` bytes (whole
// characters only).
inline std::string FilledTo(std::string head, size_t bytes) {
  while (head.size() < bytes) head += 'W';
  lb::CutUtf8(head, bytes);
  return head;
}

// The two longest names of a field of `bytes` bytes (without its end).
inline std::vector<std::string> LongestNames(size_t bytes) {
  return {FilledTo("", bytes),
          FilledTo("\xF0\x9F\x8E\xB5 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D Zoe\xCC\x81 ", bytes)};
}

// The same as the game shows them, for the drawn-text check.
inline std::vector<std::wstring> AsShown(const std::vector<std::string>& texts) {
  std::vector<std::wstring> out;
  for (const std::string& t : texts) out.push_back(Utf8ToWString(t));
  return out;
}

}  // namespace lbtest

// protodump: prints protocol messages given as hex, field by field.
//
//   protodump [--frame | --notify | --wex] [--key HEX32] [--show-secrets] HEX...
//
// Without a mode the hex is one packed message. --frame reads game frames
// (length, flags, spare, message) one after another; --notify reads the
// notify connection's frames (length, message). An encrypted game frame is
// decrypted when --key gives the session key as stored (32 hex digits).
// Hex comes from the arguments or, when there are none, from stdin;
// spaces, newlines and a leading 0x are ignored. Open keys, tokens and
// session keys print as their length unless --show-secrets asks for them.
// --wex reads a push service body (Wex fields) instead; it knows no field
// names, so every value prints as it is.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "net/protocol/message_codec.h"
#include "net/tea.h"
#include "sdk/push/hv_wex_dump.h"

namespace {

bool ParseHex(const std::string& text, std::vector<uint8_t>& out) {
  std::string digits;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
      ++i;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c)) || c == ',' || c == ':') continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    digits += c;
  }
  if (digits.size() % 2) return false;
  for (size_t i = 0; i < digits.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return true;
}

bool gShowSecrets = false;

int DumpMessage(const uint8_t* data, size_t size) {
  MessageRecord rec;
  proto::UnpackBuffer buf{data, 0, size};
  int rc = UnpackMsg(rec, buf);
  std::fputs(DumpMsg(rec, gShowSecrets).c_str(), stdout);
  if (rc != 0) std::printf("unpack failed: %d after %zu of %zu bytes\n", rc, buf.pos, size);
  else if (buf.pos < size) std::printf("(%zu bytes after the body)\n", size - buf.pos);
  return rc;
}

int DumpFrames(const std::vector<uint8_t>& bytes, bool game, const uint8_t* key) {
  const size_t headSize = game ? 4 : 2;
  size_t at = 0;
  int worst = 0;
  for (int n = 0; at < bytes.size(); ++n) {
    if (bytes.size() - at < headSize) {
      std::printf("frame %d: %zu stray bytes\n", n, bytes.size() - at);
      return -2;
    }
    size_t length = proto::GetU16(bytes.data() + at);
    if (length < headSize || length > bytes.size() - at) {
      std::printf("frame %d: bad length %zu (%zu bytes left)\n", n, length, bytes.size() - at);
      return -2;
    }
    const uint8_t* msg = bytes.data() + at + headSize;
    size_t msgSize = length - headSize;
    uint8_t flags = game ? bytes[at + 2] : 0;
    std::printf("frame %d: length %zu flags %u\n", n, length, flags);
    std::vector<uint8_t> plain;
    if (flags & 1) {
      if (!key) {
        std::printf("  encrypted; give --key to read it\n");
        at += length;
        continue;
      }
      plain.resize(msgSize);
      size_t plainSize = plain.size();
      if (!PacketDecrypt(msg, msgSize, key, plain.data(), &plainSize)) {
        std::printf("  decryption failed\n");
        worst = -1;
        at += length;
        continue;
      }
      msg = plain.data();
      msgSize = plainSize;
    }
    if (int rc = DumpMessage(msg, msgSize)) worst = rc;
    at += length;
  }
  return worst;
}

}  // namespace

int main(int argc, char** argv) {
  enum { kMessage, kGame, kNotify, kWex } mode = kMessage;
  std::vector<uint8_t> key;
  std::string hex;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--frame") mode = kGame;
    else if (a == "--notify") mode = kNotify;
    else if (a == "--wex") mode = kWex;
    else if (a == "--show-secrets") gShowSecrets = true;
    else if (a == "--key" && i + 1 < argc) {
      if (!ParseHex(argv[++i], key) || key.size() != 16) {
        std::fprintf(stderr, "protodump: --key needs 32 hex digits\n");
        return 2;
      }
    } else if (a == "--help" || a == "-h") {
      std::puts("usage: protodump [--frame | --notify | --wex] [--key HEX32] [--show-secrets] HEX...");
      return 0;
    } else {
      hex += a;
    }
  }
  if (hex.empty()) hex.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  std::vector<uint8_t> bytes;
  if (!ParseHex(hex, bytes)) {
    std::fprintf(stderr, "protodump: not hex\n");
    return 2;
  }
  if (mode == kWex) {
    std::string text;
    const bool ok = HVWexDump(bytes.data(), bytes.size(), &text);
    std::fputs(text.c_str(), stdout);
    return ok ? 0 : 1;
  }
  int rc = mode == kMessage ? DumpMessage(bytes.data(), bytes.size())
                            : DumpFrames(bytes, mode == kGame, key.empty() ? nullptr : key.data());
  return rc == 0 ? 0 : 1;
}

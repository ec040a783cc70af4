#include "platform/http_head.h"

#include <cctype>
#include <cstdlib>

namespace lb::http {
namespace {

constexpr int64_t kMaxInt64 = INT64_MAX;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Reads decimal digits at the front of `s` (at least one) into `out`,
// refusing what does not fit 63 bits.
bool TakeNumber(std::string_view& s, int64_t* out) {
  size_t i = 0;
  int64_t v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    const int digit = s[i] - '0';
    if (v > (kMaxInt64 - digit) / 10) return false;
    v = v * 10 + digit;
    ++i;
  }
  if (i == 0) return false;
  s.remove_prefix(i);
  *out = v;
  return true;
}

}  // namespace

bool ParseContentLength(std::string_view value, int64_t* length) {
  std::string_view s = Trim(value);
  int64_t v = 0;
  if (!TakeNumber(s, &v) || !s.empty()) return false;
  *length = v;
  return true;
}

bool ParseContentRange(std::string_view value, ContentRange* range) {
  std::string_view s = Trim(value);
  if (s.size() < 6 || Lower(s.substr(0, 5)) != "bytes" || (s[5] != ' ' && s[5] != '\t')) return false;
  s = Trim(s.substr(5));
  ContentRange r;
  if (!TakeNumber(s, &r.first) || s.empty() || s.front() != '-') return false;
  s.remove_prefix(1);
  if (!TakeNumber(s, &r.last) || s.empty() || s.front() != '/') return false;
  s.remove_prefix(1);
  if (s == "*") {
    r.total = -1;
  } else if (!TakeNumber(s, &r.total) || !s.empty()) {
    return false;
  }
  if (r.last < r.first || (r.total >= 0 && r.last >= r.total)) return false;
  *range = r;
  return true;
}

std::string DispositionFileName(std::string_view value) {
  size_t at = value.find(';');
  while (at != std::string_view::npos && at < value.size()) {
    ++at;  // past the ';'
    const size_t eq = value.find('=', at);
    if (eq == std::string_view::npos) return {};
    const std::string name = Lower(Trim(value.substr(at, eq - at)));
    size_t i = eq + 1;
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
    std::string parameter;
    size_t next;
    if (i < value.size() && value[i] == '"') {
      // A quoted string: a backslash takes the next byte as it is.
      ++i;
      while (i < value.size() && value[i] != '"') {
        if (value[i] == '\\' && i + 1 < value.size()) ++i;
        parameter += value[i++];
      }
      next = value.find(';', i);
    } else {
      next = value.find(';', i);
      parameter = std::string(Trim(value.substr(i, next == std::string_view::npos ? std::string_view::npos : next - i)));
    }
    if (name == "filename") return parameter;
    at = next;
  }
  return {};
}

bool HeadReader::Fail(std::string why) {
  if (error_.empty()) error_ = std::move(why);
  return false;
}

bool HeadReader::Line(std::string_view line) {
  if (!error_.empty()) return false;
  // Lines after the final head are trailers: they change nothing.
  if (final_) return true;
  if (line.substr(0, 5) == "HTTP/") {
    // A new block: a redirect or an interim answer came before.
    status_ = 0;
    length_ = -1;
    lengthSeen_ = false;
    disposition_.clear();
    headers_.clear();
    const size_t space = line.find(' ');
    if (space != std::string_view::npos) {
      std::string_view code = line.substr(space + 1);
      int64_t v = 0;
      if (TakeNumber(code, &v) && v < 1000) status_ = static_cast<long>(v);
    }
    return true;
  }
  if (line == "\r\n" || line == "\n") return EndOfBlock();
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) return true;
  const std::string name = Lower(Trim(line.substr(0, colon)));
  const std::string_view value = Trim(line.substr(colon + 1));
  headers_[name] = std::string(value);
  if (name == "content-length") {
    int64_t length = 0;
    if (!ParseContentLength(value, &length)) return Fail("the Content-Length \"" + std::string(value) + "\" is not a length");
    if (lengthSeen_ && length != length_) return Fail("two Content-Length values differ");
    length_ = length;
    lengthSeen_ = true;
  } else if (name == "content-disposition") {
    disposition_ = DispositionFileName(value);
  }
  return true;
}

bool HeadReader::EndOfBlock() {
  if (status_ >= 100 && status_ < 200) return true;  // an interim answer: the real one follows
  if (followsRedirects_ && status_ >= 300 && status_ < 400 && status_ != 304 && headers_.count("location"))
    return true;  // followed
  final_ = true;
  // With a transfer coding the body's own framing counts, not the length.
  if (auto coding = headers_.find("transfer-encoding"); coding != headers_.end() && Lower(coding->second) != "identity")
    length_ = -1;
  if (length_ >= 0 && static_cast<uint64_t>(length_) > maxBody_)
    return Fail("the answer announces " + std::to_string(length_) + " bytes, more than the " + std::to_string(maxBody_) +
                " this transfer takes");
  if (status_ != 206) return true;
  // A partial answer is only usable as the rest of the file from the byte
  // asked for: anything else would be stored as if it were the whole.
  if (rangeFrom_ < 0) return Fail("a partial answer (206) to a request for the whole file");
  auto it = headers_.find("content-range");
  // Some servers send the whole body of a streamed answer as 206 without
  // saying a range: that is the file from its first byte, as asked.
  if (it == headers_.end()) {
    if (rangeFrom_ != 0) return Fail("a partial answer (206) that does not say its range");
    return true;
  }
  ContentRange range;
  if (!ParseContentRange(it->second, &range)) return Fail("a partial answer (206) with an unreadable Content-Range");
  if (range.first != rangeFrom_ || range.total < 0 || range.last + 1 != range.total)
    return Fail("the partial answer's range \"" + it->second + "\" is not bytes " + std::to_string(rangeFrom_) +
                " to the end");
  if (length_ >= 0 && length_ != range.last - range.first + 1)
    return Fail("the partial answer's length does not match its range");
  return true;
}

}  // namespace lb::http

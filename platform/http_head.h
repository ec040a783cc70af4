// The head of an HTTP answer as libcurl hands it over, one line at a time,
// read into what a transfer relies on: the status, the announced length,
// the suggested file name and the headers. Every value an answer may lie
// about is checked here, before a byte of its body is taken: a length
// that is not a plain decimal number, two lengths that differ, a length
// over the transfer's cap, a partial answer (206) whose range is not the
// one the request asked for. Pure parsing, so it can be fuzzed on its own.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace lb::http {

// A "Content-Length" value: only decimal digits (blanks around them
// allowed), fitting 63 bits. False for anything else.
bool ParseContentLength(std::string_view value, int64_t* length);

// "Content-Range: bytes FIRST-LAST/TOTAL" (TOTAL may be "*"; then -1).
struct ContentRange {
  int64_t first = -1;
  int64_t last = -1;
  int64_t total = -1;
};
bool ParseContentRange(std::string_view value, ContentRange* range);

// The file name a "Content-Disposition" value suggests (its "filename"
// parameter, quoted or not), or "" when it has none. Taken as given: a
// caller that uses it as a file name must check it.
std::string DispositionFileName(std::string_view value);

class HeadReader {
 public:
  // `rangeFrom`: the first byte the request asked for with "Range:
  // bytes=N-" (-1: no range asked); `maxBody`: the most the transfer
  // takes; `followsRedirects` false: a redirect's head is the final one.
  HeadReader(int64_t rangeFrom, uint64_t maxBody, bool followsRedirects = true)
      : rangeFrom_(rangeFrom), maxBody_(maxBody), followsRedirects_(followsRedirects) {}

  // One header line with its line end. False once the head is unusable
  // (Error says why); later lines change nothing.
  bool Line(std::string_view line);

  // A final answer's head ended (not a redirect, not an interim answer).
  bool Final() const { return final_; }
  long Status() const { return status_; }
  // The announced body length, -1 when none is announced.
  int64_t Length() const { return length_; }
  const std::string& SuggestedName() const { return disposition_; }
  // The final answer's headers by lower-case name (the last of a repeated
  // name), values without surrounding blanks.
  const std::map<std::string, std::string>& Headers() const { return headers_; }
  const std::string& Error() const { return error_; }

 private:
  bool Fail(std::string why);
  bool EndOfBlock();

  int64_t rangeFrom_;
  uint64_t maxBody_;
  bool followsRedirects_ = true;
  long status_ = 0;
  int64_t length_ = -1;
  bool lengthSeen_ = false;
  bool final_ = false;
  std::string disposition_;
  std::map<std::string, std::string> headers_;
  std::string error_;
};

}  // namespace lb::http

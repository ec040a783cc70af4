// HTTP transfers on libcurl's multi interface, pumped on the main thread
// once per frame, so every outcome reaches its listener where the frame
// loop expects it.
//
// Only http and https are spoken, redirects included. Time limits are idle
// limits: a transfer fails when no byte arrives for that long, however long
// the whole transfer takes (unless the request bounds the whole too). The body is handed on in chunks as it arrives;
// a transfer whose body grows past its cap, or past the length the server
// announced, fails (nothing is ever allocated from an announced length).
//
// libcurl must not see a handle removed from inside its own callbacks, so
// the callbacks only record what happened; Pump delivers it afterwards. A
// listener may therefore cancel any transfer or start the next one from
// any of its callbacks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace lb::http {

struct Request {
  std::string url;
  std::string method = "GET";  // "GET", "POST" or "HEAD"
  std::string body;            // sent with POST
  std::vector<std::string> headers;  // "Name: value"
  int idleTimeoutSeconds = 60;
  // A bound on the whole transfer as well (0: none), for short exchanges
  // whose caller gives up after a fixed time.
  int wholeTimeoutSeconds = 0;
  size_t maxBodyBytes = 64u << 20;
  // False: a redirect is the answer (its status and "Location" header), so
  // that a caller can judge each address before going on.
  bool followRedirects = true;
};

// The final answer's head (after redirects).
struct Response {
  long status = 0;
  int64_t contentLength = -1;  // -1: not announced
  // The name the server suggests for the body: the Content-Disposition
  // file name, else the last part of the address's path. Taken as given:
  // a caller that uses it as a file name must check it.
  std::string suggestedName;
  // The final answer's headers by lower-case name (the last of a repeated
  // name), values without surrounding blanks.
  std::map<std::string, std::string> headers;
  // A header's value by name in any case; empty when absent.
  std::string Header(const std::string& name) const;
};

// Why a transfer failed, for callers that act on the kind.
enum class Failure {
  kConnect,  // no connection: refused, unreachable, the name did not resolve
  kTimeout,  // nothing arrived for the idle limit (connecting included)
  kOther,    // anything else: a refused address, a cap, a broken answer
};

class Listener {
 public:
  virtual ~Listener() = default;
  virtual void OnResponse(int transfer, const Response& response) { (void)transfer; (void)response; }
  virtual void OnData(int transfer, const char* data, size_t size) { (void)transfer; (void)data; (void)size; }
  // The end: `ok` when the transfer completed (whatever the status), else
  // `error` says why. Nothing more is told about the transfer afterwards.
  virtual void OnDone(int transfer, bool ok, const std::string& error) = 0;
  // A failed transfer's kind, told just before its OnDone.
  virtual void OnFailure(int transfer, Failure failure) { (void)transfer; (void)failure; }
};

// Only "http://" and "https://" addresses: true for those.
bool IsHttpUrl(const std::string& url);

// Starts a transfer; its id (above 0), or 0 with a log line when the
// address is refused or libcurl cannot make a handle. The listener must
// live until the transfer is done or cancelled.
int Start(const Request& request, Listener* listener);
// Ends a transfer at once; its listener hears nothing more. Unknown ids
// are ignored.
void Cancel(int transfer);
bool IsRunning(int transfer);
// How much of a running POST's body has gone out so far and its size;
// false (both 0) for a transfer that is not running.
bool UploadProgress(int transfer, int64_t* sent, int64_t* total);
size_t RunningCount();
// Main thread, once per frame: lets libcurl work, then delivers what
// happened, in order.
void Pump();
// The game's start: transfers started before its first frame is shown (see
// LateStart) only wait; libcurl is loaded and their handles made by the
// first Pump after it. One that cannot start then fails through OnDone.
// False ends the hold (tests).
void HoldUntilFirstFrame(bool hold = true);

}  // namespace lb::http

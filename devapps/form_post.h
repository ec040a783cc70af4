// What the stand-in apps ask of their platforms' servers (the local
// server's stand-ins): one form POST at a time, its answer gathered whole.
//
// Main thread only.
#pragma once

#include <functional>
#include <string>

#include "platform/http.h"

namespace devapps {

// A form value with everything but unreserved characters percent-escaped.
std::string EscapeFormValue(const std::string& text);
// The origin ("http://host:port") of an address; empty without a scheme.
std::string OriginOf(const std::string& url);

class FormPost : public lb::http::Listener {
 public:
  // `ok`: the transfer ended well; `status` and `body` as the server
  // answered, `error` the transfer's complaint when it did not.
  using Done = std::function<void(bool ok, long status, const std::string& body, const std::string& error)>;

  FormPost() = default;
  FormPost(const FormPost&) = delete;
  FormPost& operator=(const FormPost&) = delete;
  ~FormPost() override;

  bool Busy() const { return transfer_ != 0; }
  // POSTs `form` to `url` (10 s at most, an answer of 4096 bytes at most);
  // `done` runs once, at once when the transfer cannot start.
  void Start(const std::string& url, const std::string& form, Done done);

  void OnResponse(int id, const lb::http::Response& response) override;
  void OnData(int id, const char* data, size_t size) override;
  void OnDone(int id, bool ok, const std::string& error) override;

 private:
  int transfer_ = 0;
  long status_ = 0;
  std::string body_;
  Done done_;
};

}  // namespace devapps

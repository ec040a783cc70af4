/*
 * Sends one form-encoded POST at a time and gathers the answer for a single callback. Start()
 * resets the status and body, OnResponse() and OnData() fill them as the answer arrives, and
 * OnDone() hands both to the callback. Destroying the object cancels a transfer still running.
 */
#include "devapps/form_post.h"

#include <utility>

#include "platform/strings.h"

namespace devapps {

std::string EscapeFormValue(const std::string& text) { return lb::PercentEscape(text); }

std::string OriginOf(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return std::string();
  const size_t path = url.find('/', scheme + 3);
  return path == std::string::npos ? url : url.substr(0, path);
}

FormPost::~FormPost() {
  if (transfer_ != 0) lb::http::Cancel(transfer_);
}

void FormPost::Start(const std::string& url, const std::string& form, Done done) {
  lb::http::Request req;
  req.url = url;
  req.method = "POST";
  req.body = form;
  req.headers = {"Content-Type: application/x-www-form-urlencoded"};
  req.idleTimeoutSeconds = 10;
  req.wholeTimeoutSeconds = 10;
  req.maxBodyBytes = 4096;
  status_ = 0;
  body_.clear();
  done_ = std::move(done);
  transfer_ = lb::http::Start(req, this);
  if (transfer_ == 0) {
    Done finish = std::move(done_);
    if (finish) finish(false, 0, std::string(), "the transfer did not start");
  }
}

void FormPost::OnResponse(int, const lb::http::Response& response) { status_ = response.status; }

void FormPost::OnData(int, const char* data, size_t size) { body_.append(data, size); }

void FormPost::OnDone(int, bool ok, const std::string& error) {
  // Cleared before the callback runs, so that Busy() is already false inside it.
  transfer_ = 0;
  Done finish = std::move(done_);
  if (finish) finish(ok, status_, body_, error);
}

}  // namespace devapps

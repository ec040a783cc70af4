/*
 * Runs one HTTP transfer and hands its collected answer to a display-list object. connect starts
 * the transfer, OnResponse and OnData gather the bytes, and OnDone dispatches them as a
 * NoticeEvent and resets the state. The callbacks ignore a transfer number other than the current
 * one, and transfer_ is 0 while nothing runs.
 */
#include "app/url_request.h"

#include "platform/log.h"
#include "platform/url_log.h"

NoticeEvent::NoticeEvent(const NoticeAnswer* a)
    : Flash::Event(nullptr, Flash::kEventNotice, false, false), answer(a) {
  eventClass = Flash::kClassNotice;
}

std::shared_ptr<URLRequest> URLRequest::getRequestWithParams(const void* body, size_t length, const char* method,
                                                             const char* requestURL, Flash::Object* userData) {
  std::shared_ptr<URLRequest> r(new URLRequest());
  if (body && length > 0) {
    const auto* b = static_cast<const uint8_t*>(body);
    r->postData.assign(b, b + length);
  }
  r->httpMethod = method ? method : "GET";
  r->url = requestURL ? requestURL : "";
  // The id -1 stands for no receiver.
  r->userDataId = userData ? userData->id : -1;
  return r;
}

void URLRequest::utfAppendBody(std::vector<uint8_t>& buffer, const std::string& text) {
  buffer.insert(buffer.end(), text.begin(), text.end());
}

bool URLRequest::connect() {
  // A call while the transfer runs starts no second one and counts as success.
  if (transfer_ != 0) return true;
  lb::http::Request request;
  request.url = url;
  request.idleTimeoutSeconds = kIdleTimeoutSeconds;
  request.maxBodyBytes = kMaxAnswerBytes;
  if (httpMethod == "POST") {
    const std::vector<uint8_t> body = generatePostBody();
    request.method = "POST";
    request.body.assign(body.begin(), body.end());
    request.headers.push_back("Content-Type: application/x-www-form-urlencoded");
    request.headers.push_back("Content-Length: " + std::to_string(body.size()));
  }
  transfer_ = lb::http::Start(request, this);
  LB_FAIL_IF(transfer_ == 0, false, "URLRequest::connect %s could not start", url.c_str());
  // The request owns itself from here until OnDone, so the caller may drop its pointer.
  self_ = shared_from_this();
  return true;
}

void URLRequest::OnResponse(int transfer, const lb::http::Response&) {
  if (transfer != transfer_) return;
  hasResponse = true;
  // A new response starts with an empty body.
  responseText.clear();
}

void URLRequest::OnData(int transfer, const char* data, size_t size) {
  if (transfer != transfer_) return;
  responseText.insert(responseText.end(), data, data + size);
}

void URLRequest::OnDone(int transfer, bool ok, const std::string& error) {
  if (transfer != transfer_) return;
  // Zeroed before the dispatch, so a receiver already sees the request as ended.
  transfer_ = 0;
  // Kept alive to the end of this call whatever the receiver does.
  std::shared_ptr<URLRequest> keep = std::move(self_);
  if (!ok) {
    LB_LOG("URLRequest %s failed: %s", lb::UrlForLog(url).c_str(), error.c_str());
  } else if (hasResponse) {
    // The event points into this copy, so changes to responseText during the dispatch do not reach
    // the bytes being read.
    const std::vector<uint8_t> copy = responseText;
    NoticeAnswer answer{copy.data(), copy.size()};
    if (Flash::Object* receiver = Flash::ObjectRegistry::GetInstance()->Find(userDataId)) {
      NoticeEvent event(&answer);
      event.SetTarget(receiver);
      event.SetCurrentTarget(receiver);
      event.phase = Flash::kPhaseTarget;
      receiver->listeners.Dispatch(&event);
    }
  }
  hasResponse = false;
  responseText.clear();
}

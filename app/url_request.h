// A small HTTP request whose answer is handed to a display-list object as
// a NoticeEvent. The receiver is held by its display-list id, so one that
// is gone by the time the answer arrives simply hears nothing; a failed
// request sends no event.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/flash_event.h"
#include "platform/http.h"

// The answer's bytes, alive only while the event is being dispatched.
struct NoticeAnswer {
  const uint8_t* bytes = nullptr;
  size_t count = 0;
};

// Type 39, like a movie clip's end: listeners tell the two apart by the
// event's class (Flash::kClassNotice).
class NoticeEvent : public Flash::Event {
 public:
  explicit NoticeEvent(const NoticeAnswer* answer);
  static bool IsNotice(const Flash::Event* event) { return event && event->eventClass == Flash::kClassNotice; }

  int32_t value = 0;
  const NoticeAnswer* answer;
};

class URLRequest : public lb::http::Listener, public std::enable_shared_from_this<URLRequest> {
 public:
  static constexpr int kIdleTimeoutSeconds = 30;
  static constexpr size_t kMaxAnswerBytes = size_t{4} << 20;

  // The body is copied; `userData` is the receiver (not owned).
  static std::shared_ptr<URLRequest> getRequestWithParams(const void* body, size_t length, const char* httpMethod,
                                                          const char* requestURL, Flash::Object* userData);

  // Starts the request; it keeps itself alive until it ends. False (with a
  // log line) when it cannot start.
  bool connect();
  std::vector<uint8_t> generatePostBody() const { return postData; }
  static void utfAppendBody(std::vector<uint8_t>& buffer, const std::string& text);
  bool IsRunning() const { return transfer_ != 0; }

  // lb::http::Listener.
  void OnResponse(int transfer, const lb::http::Response& response) override;
  void OnData(int transfer, const char* data, size_t size) override;
  void OnDone(int transfer, bool ok, const std::string& error) override;

  std::string url;
  std::string httpMethod;
  std::vector<uint8_t> postData;
  bool hasResponse = false;
  std::vector<uint8_t> responseText;
  int32_t userDataId = -1;

 private:
  URLRequest() = default;
  int transfer_ = 0;
  std::shared_ptr<URLRequest> self_;  // while running
};

// The local server's pieces: its connections and the table of answers.
//
// Answers live in one file per area (answers_login.cpp, answers_songs.cpp,
// ...). An area adds its answers to the table in its Add...Answers function
// and loads whatever data it serves there; main.cpp calls every area's
// function once. A new answer goes into its area's file; a new area is a new
// file, its function declared below and called from main.cpp.
#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "net/message_record.h"

namespace localserver {

// One accepted connection.
struct Client {
  int fd = -1;
  bool game = true;  // game framing (else notify framing)
  std::vector<uint8_t> in;
  std::vector<uint8_t> out;
  bool haveKey = false;
  uint8_t key[16] = {};  // as the client stores it
};

// What an answer may use: the connection the request came on and the
// server's random source.
struct Context {
  Client& client;
  std::mt19937& rng;
};

using AnswerFn = void (*)(Context& context, const MessageRecord& request);

// Answers by message id, and by sub id for the sub-messages of message 300.
class AnswerTable {
 public:
  void Add(uint32_t msgId, AnswerFn answer) { answers_[{msgId, 0}] = answer; }
  void AddSub(int32_t subId, AnswerFn answer) { answers_[{kSubMessageId, subId}] = answer; }
  // Null when nothing answers the request.
  AnswerFn Find(const MessageRecord& request) const {
    const int32_t sub = request.head.msgId == kSubMessageId ? request.subId : 0;
    auto it = answers_.find({request.head.msgId, sub});
    return it == answers_.end() ? nullptr : it->second;
  }

 private:
  std::map<std::pair<uint32_t, int32_t>, AnswerFn> answers_;
};

// [SECTION] connections (connection.cpp)

// Listens on 127.0.0.1:`port` (0: a free port) and sets `port` to the port
// bound; -1 on failure.
int Listen(int& port);
// Frames and queues a message for the client; logged by name.
void Send(Client& client, const MessageRecord& message);
// An answer's head: the request's identity without its token.
MessageRecord AnswerTo(const MessageRecord& request, uint32_t msgId);
// Cuts the whole frames received so far and answers each; false when the
// peer sent something that is not a frame.
bool Consume(Client& client, const AnswerTable& answers, std::mt19937& rng);

// [SECTION] HTTP (http.cpp)

// Serves DIR/http on 127.0.0.1:`port` (0: a free port) from a thread of
// its own; the port bound, or -1.
int StartHttp(int port, const std::string& dataDir);

// [SECTION] the areas: each adds its answers (and loads its data from
// `dataDir`)

void AddLoginAnswers(AnswerTable& table, const std::string& dataDir);
void AddSongAnswers(AnswerTable& table, const std::string& dataDir);

}  // namespace localserver

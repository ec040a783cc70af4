/*
 * Carries messages between a client's byte buffers and the server's answer functions. Consume cuts
 * frames out of a client's input, applies the test switches, and runs the matching answer inside
 * an account transaction. Answers pass through Reply, which can force a result code, and Send,
 * which appends a frame to the client's output buffer; writing that buffer to the socket is the
 * caller's work. Delayed answers wait in two queues on the client until SendDue finds them due.
 * The record path, the copies flag and the pointer to the live clients are plain globals without a
 * lock, so one thread must drive all of this.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "net/framing.h"
#include "net/protocol/message_codec.h"
#include "tools/localserver/server.h"

namespace localserver {

// Opens a TCP listener that the caller owns and must close, or returns -1. The port goes both
// ways: with 0 the system picks a free port, and getsockname writes its number back.
int Listen(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  // Bound to the loopback address, so only programs on this machine can connect.
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0) {
    ::close(fd);
    return -1;
  }
  socklen_t length = sizeof a;
  // Should this call fail, the socket is still returned and port keeps the value passed in.
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) == 0) port = ntohs(a.sin_port);
  return fd;
}

namespace {
// Empty means nothing is recorded.
std::string gRecordPath;

// One answer as the answer fuzz target reads it: its key (the message id,
// or the sub id inside 300), the body's length, the body at the newest
// version.
void Record(const MessageRecord& message) {
  if (gRecordPath.empty() || message.body.Desc() == nullptr) return;
  std::vector<uint8_t> body(65535);
  proto::PackBuffer b{body.data(), 0, body.size()};
  if (proto::PackStruct(*message.body.Desc(), message.body.Data(), b, proto::kNewestVersion) != 0) return;
  const uint16_t key = static_cast<uint16_t>(message.KeyId());
  // Both numbers go high byte first: key 415 is written as 1, 159 and a body of 300 bytes as 1,
  // 44. The length fits two bytes because the pack buffer ends at 65535.
  const uint8_t head[4] = {static_cast<uint8_t>(key >> 8), static_cast<uint8_t>(key),
                           static_cast<uint8_t>(b.used >> 8), static_cast<uint8_t>(b.used)};
  // Opened for append and closed for each answer, so finished records are on file whenever the
  // server stops, and a later run adds to them.
  if (FILE* f = std::fopen(gRecordPath.c_str(), "ab")) {
    std::fwrite(head, 1, sizeof head, f);
    std::fwrite(body.data(), 1, b.used, f);
    std::fclose(f);
  }
}
}  // namespace

void RecordAnswersTo(const std::string& path) { gRecordPath = path; }

namespace {
// The copies --twice and --times add are not among an answer's first
// frames.
bool gSendingCopies = false;
}  // namespace

// Queues one frame on c.out. Recording comes before framing, so a message that cannot be framed
// may still be in the record file, and each copy of an answer is recorded as well.
void Send(Client& c, const MessageRecord& message) {
  const std::string name = proto::MessageName(message.head.msgId, message.subId);
  Record(message);
  std::vector<uint8_t> frame(65535);
  size_t length = 0;
  // Answers travel unencrypted; the client decrypts only flagged frames.
  if (int rc = proto::BuildFrame(message, proto::kNewestVersion, !c.game, nullptr, frame.data(), frame.size(),
                                 nullptr, &length)) {
    std::printf("localserver: cannot pack %s: %d\n", name.c_str(), rc);
    return;
  }
  c.out.insert(c.out.end(), frame.begin(), frame.begin() + static_cast<long>(length));
  if (!gSendingCopies) NoteAnswerFrame(c, frame.data(), length);
  std::printf("localserver: sent %s\n", name.c_str());
}

namespace {
// Borrowed, and null until SetLiveClients is called. It points at the vector and not at its
// elements, so the list may grow, but the vector itself must outlive its use here.
std::vector<Client>* gLive = nullptr;
}  // namespace

void SetLiveClients(std::vector<Client>* clients) { gLive = clients; }

std::vector<Client>* LiveClients() { return gLive; }

// Sends to every open game connection with this open id, and returns whether there was one. An
// empty id is refused because it would match connections whose own open id is still empty.
bool SendToPlayer(const std::string& openId, const MessageRecord& message) {
  bool sent = false;
  if (gLive == nullptr || openId.empty()) return false;
  for (Client& c : *gLive)
    if (c.fd >= 0 && c.game && c.openId == openId) {
      Send(c, message);
      sent = true;
    }
  return sent;
}

// The delay counts from this call on the steady clock, so setting the wall clock does not move it.
void SendLater(Client& c, int32_t ms, const MessageRecord& message) {
  c.later.emplace_back(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms), message);
}

void AnswerLater(Client& c, int32_t ms, const MessageRecord& request, LaterFn answer) {
  // The request and the function are captured by value, since the caller's request is gone when
  // the work runs. The client is passed in at that moment instead of being captured. The work
  // opens its own account transaction, as the one around the original request has ended by then.
  c.laterWork.emplace_back(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms),
                           [request, answer](Client& client) {
                             static std::mt19937 rng{std::random_device{}()};
                             Context context{client, rng};
                             BeginAccountAnswer(request, false);
                             answer(context, request);
                             EndAccountAnswer(true);
                             const bool items = AccountPartWritten("items");
                             if (AccountPartWritten("wallet")) SendWalletFigures(context, request);
                             if (items) SendOwnedItems(context, request);
                           });
}

// Runs what is due and returns the milliseconds until the next entry, or -1 when nothing waits.
// Work goes before messages, so a message queued by that work is already counted in the returned
// wait.
int32_t SendDue(Client& c) {
  const auto now = std::chrono::steady_clock::now();
  int32_t next = -1;
  for (size_t i = 0; i < c.laterWork.size();) {
    if (c.laterWork[i].first <= now) {
      // Taken out of the queue before it runs: the work may call AnswerLater, which can move the
      // vector's elements. The index stays put because the erase shifts the next entry into this
      // place.
      auto work = std::move(c.laterWork[i].second);
      c.laterWork.erase(c.laterWork.begin() + static_cast<long>(i));
      work(c);
      continue;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(c.laterWork[i].first - now).count();
    // The cast drops the fraction, so one is added: 2.7 ms left gives 3, not 2, and the caller
    // does not wake just before the entry is due.
    const int32_t ms = static_cast<int32_t>(left) + 1;
    next = next < 0 ? ms : std::min(next, ms);
    ++i;
  }
  for (size_t i = 0; i < c.later.size();) {
    if (c.later[i].first <= now) {
      Send(c, c.later[i].second);
      c.later.erase(c.later.begin() + static_cast<long>(i));
      continue;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(c.later[i].first - now).count();
    const int32_t ms = static_cast<int32_t>(left) + 1;
    next = next < 0 ? ms : std::min(next, ms);
    ++i;
  }
  return next;
}

namespace {

// The field that carries an answer's result where the codec's name for it
// is not "result": the mail receipt (372) puts the mail id first.
const char* ResultFieldOf(const MessageRecord& answer) {
  if (answer.head.msgId == kSubMessageId && answer.subId == 372) return "mailIndex";
  return "result";
}

// Writes `code` into the answer's result field, whatever its width.
bool SetResultCode(MessageRecord& answer, int32_t code) {
  // Finds the field by name in the codec's description, so one function serves every answer type.
  // False means no body, no such field, or a field that is not an integer of up to 32 bits.
  const proto::StructDesc* d = answer.body.Desc();
  if (!d || !answer.body.Data()) return false;
  const char* field = ResultFieldOf(answer);
  for (size_t i = 0; i < d->fieldCount; ++i) {
    const proto::FieldDesc& f = d->fields[i];
    if (std::strcmp(f.name, field) != 0) continue;
    uint8_t* p = static_cast<uint8_t*>(answer.body.Data()) + f.offset;
    switch (f.kind) {
      // Narrow fields keep the low bits only: 5003 in a byte becomes 139.
      case proto::Kind::U8: case proto::Kind::I8: *p = static_cast<uint8_t>(code); return true;
      case proto::Kind::U16: case proto::Kind::I16: {
        const uint16_t v = static_cast<uint16_t>(code);
        std::memcpy(p, &v, sizeof v);
        return true;
      }
      case proto::Kind::U32: case proto::Kind::I32: std::memcpy(p, &code, sizeof code); return true;
      default: return false;
    }
  }
  return false;
}

// The answer's result code, whatever its width; 0 when it has none.
int32_t ResultCodeOf(const MessageRecord& answer) {
  const proto::StructDesc* d = answer.body.Desc();
  if (!d || !answer.body.Data()) return 0;
  const char* field = ResultFieldOf(answer);
  for (size_t i = 0; i < d->fieldCount; ++i) {
    const proto::FieldDesc& f = d->fields[i];
    if (std::strcmp(f.name, field) != 0) continue;
    const uint8_t* p = static_cast<const uint8_t*>(answer.body.Data()) + f.offset;
    switch (f.kind) {
      // One- and two-byte fields are read as unsigned, so a stored -1 comes back as 255 or 65535.
      case proto::Kind::U8: case proto::Kind::I8: return *p;
      case proto::Kind::U16: case proto::Kind::I16: {
        uint16_t v = 0;
        std::memcpy(&v, p, sizeof v);
        return v;
      }
      case proto::Kind::U32: case proto::Kind::I32: {
        int32_t v = 0;
        std::memcpy(&v, p, sizeof v);
        return v;
      }
      default: return 0;
    }
  }
  return 0;
}

}  // namespace

void Reply(Context& ctx, MessageRecord& answer) {
  // An answer built on an account part that could not be read kept
  // nothing; it must not tell the player otherwise.
  if (ctx.resultCode < 0 && AccountDamaged()) ctx.resultCode = kNotCompleted;
  // A negative code leaves the result the answer function chose; 0 is a forced code too and
  // overwrites it.
  if (ctx.resultCode >= 0) {
    if (SetResultCode(answer, ctx.resultCode))
      std::printf("localserver: answering with result %d\n", ctx.resultCode);
    else
      std::printf("localserver: %s has no result to set\n",
                  proto::MessageName(answer.head.msgId, answer.subId).c_str());
  }
  Send(ctx.client, answer);
  // Read back from the answer after any forced code was written, so the noted result is the one
  // sent.
  NoteAnswerResult(ctx.client, ResultCodeOf(answer));
  if (ctx.copies == 2)
    std::printf("localserver: %s sent twice\n", proto::MessageName(answer.head.msgId, answer.subId).c_str());
  else if (ctx.copies > 2)
    std::printf("localserver: %s sent %d times\n", proto::MessageName(answer.head.msgId, answer.subId).c_str(),
                ctx.copies);
  // Raised only around the extra sends and lowered again, or the next answer's frames would not be
  // noted. The count includes the first send: with copies at 3, this loop sends two more.
  gSendingCopies = true;
  for (int32_t i = 1; i < ctx.copies; ++i) Send(ctx.client, answer);
  gSendingCopies = false;
  if (ctx.lateCopyMs > 0) {
    std::printf("localserver: a copy of %s follows in %d ms\n",
                proto::MessageName(answer.head.msgId, answer.subId).c_str(), ctx.lateCopyMs);
    SendLater(ctx.client, ctx.lateCopyMs, answer);
  }
}

// Starts an answer that carries the asker's identity. The open key is not copied; the caller sets
// the sub id and the body.
MessageRecord AnswerTo(const MessageRecord& req, uint32_t msgId) {
  MessageRecord a;
  a.head.msgId = msgId;
  a.head.openIdHash = req.head.openIdHash;
  a.head.platform = req.head.platform;
  std::memcpy(a.head.openId, req.head.openId, sizeof a.head.openId);
  return a;
}

// Handles each complete frame in c.in and leaves a partial one for the next call. False means a
// bad length, after which the next frame's start cannot be found. A wanted close returns true with
// closeNow set.
bool Consume(Client& c, const AnswerTable& answers, std::mt19937& rng, Switches& sw) {
  const char* connection = c.game ? "game" : "notify";
  std::vector<uint8_t> plain(c.in.size());
  for (;;) {
    const proto::ReceivedFrame frame =
        proto::CutFrame(c.in.data(), c.in.size(), !c.game, c.haveKey ? c.key : nullptr, plain.data(), plain.size());
    if (frame.status == proto::ReceivedFrame::kNeedMore) break;
    if (frame.status == proto::ReceivedFrame::kBadLength) {
      std::printf("localserver: bad frame length %zu\n", frame.length);
      return false;
    }
    if (frame.status == proto::ReceivedFrame::kUndecryptable) {
      std::printf("localserver: %s frame could not be decrypted\n", connection);
    } else {
      MessageRecord req;
      proto::UnpackBuffer b{frame.message, 0, frame.messageLength};
      if (int rc = UnpackMsg(req, b)) {
        std::printf("localserver: %s frame unpack error %d\n", connection, rc);
      } else {
        std::printf("localserver: %s received %s%s (open id length %zu, key length %zu)\n", connection,
                    proto::MessageName(req.head.msgId, req.subId).c_str(), frame.encrypted ? " encrypted" : "",
                    strnlen(req.head.openId, sizeof req.head.openId),
                    strnlen(req.head.openKey, sizeof req.head.openKey));
        if (sw.dump) std::printf("%s", DumpMsg(req).c_str());
        const int32_t id = req.KeyId();
        // Erasing makes this switch work once for an id, while ignore below stays in force. The
        // request gets no answer, and frames behind it stay unread.
        if (sw.closeAfter.erase(id) != 0) {
          std::printf("localserver: closing the %s connection after %d\n", connection, id);
          c.closeNow = true;
          return true;
        }
        if (sw.ignore.count(id) != 0) {
          std::printf("localserver: ignoring %d\n", id);
        } else if (AnswerFn answer = answers.Find(req)) {
          Context context{c, rng};
          if (auto copies = sw.copies.find(id); copies != sw.copies.end()) context.copies = copies->second;
          if (auto late = sw.lateCopies.find(id); late != sw.lateCopies.end()) context.lateCopyMs = late->second;
          auto code = sw.answerCodes.find(id);
          // Each request uses up one code from the front: with 5003 and 0 queued, the first gets
          // 5003, the second 0, and the third its own result. A repeated request uses one up as
          // well.
          if (code != sw.answerCodes.end() && !code->second.empty()) {
            context.resultCode = code->second.front();
            code->second.pop_front();
          }
          // A repeated serial is answered as the request's own answer with
          // "taken already", and like any forced error it keeps nothing; a
          // play's start or result gets its first answer again.
          const bool fresh = BeginAccountAnswer(req, ChangesAccount(id));
          // A repeat comes from a game that lost the first answer, and
          // with it the figures that followed: it gets the account's as
          // they stand (a play start's answer carries its own energy).
          const bool figuresAfterRepeat = !fresh && id != 107 && id != 387;
          if (!fresh && ResendFirstAnswer(c, req)) {
            // No answer function ran, so the transaction is closed with nothing to keep.
            EndAccountAnswer(false);
            if (figuresAfterRepeat) {
              SendWalletFigures(context, req);
              SendOwnedItems(context, req);
            }
          } else {
            if (!fresh) context.resultCode = kTakenAlready;
            // Marks the end of the frames already queued, so that cutting back to it removes this
            // answer and its wallet and item figures but no earlier frame.
            const size_t sentBefore = c.out.size();
            if (fresh) BeginFirstAnswer(c, req);
            answer(context, req);
            // Ends before the wallet and item figures go out, so they are not part of the stored
            // first answer; a repeat gets current ones instead.
            EndFirstAnswer();
            // Tested after the answer ran, because Reply may have changed the code. A negative
            // code or 0 keeps the changes; a forced 5003 drops them.
            EndAccountAnswer(context.resultCode <= 0);
            if (id == 101) TakeOverRunningPlay(c);
            const bool wallet = AccountPartWritten("wallet"), items = AccountPartWritten("items");
            // A play start's answer carries the energy it took.
            if (id != 101 && id != 107 && id != 387 && (wallet || figuresAfterRepeat)) SendWalletFigures(context, req);
            // A play start takes its items and says which: the game asks for
            // the rest itself.
            if (id != 418 && id != 107 && id != 387 && (items || figuresAfterRepeat)) SendOwnedItems(context, req);
            // The account transaction has already ended, so the changes stand although the game
            // hears nothing. The switch works once, which lets the game's repeat through.
            if (sw.dropAnswer.erase(id) != 0) {
              std::printf("localserver: the answer to %d is made and kept, but never sent\n", id);
              c.out.resize(sentBefore);
            }
            if (sw.cutAnswer.erase(id) != 0) {
              std::printf("localserver: the answer to %d is made and kept; the line closes before it goes\n", id);
              c.out.resize(sentBefore);
              c.closeNow = true;
              return true;
            }
          }
        } else {
          std::printf("localserver: no answer for %s\n", proto::MessageName(req.head.msgId, req.subId).c_str());
        }
      }
    }
    // Reached also when the frame could not be decrypted, unpacked or answered, so one such frame
    // does not hold up those behind it.
    c.in.erase(c.in.begin(), c.in.begin() + static_cast<long>(frame.length));
  }
  return true;
}

// Feeds a text file line by line to the handler and stops at the first line it refuses; what
// earlier lines stored stays. The missing flag, which may be null, lets callers accept an absent
// file yet still fail on a bad line.
bool ReadDataFile(const std::string& path, const LineFn& handle, bool* missing) {
  std::ifstream in(path);
  if (missing) *missing = !in;
  if (!in) {
    std::printf("localserver: cannot read %s\n", path.c_str());
    return false;
  }
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    std::istringstream values(text);
    std::string kind, why;
    // Skipped lines still count, so the reported number matches the file. A # is a comment only at
    // the start of a line's first word; later in a line it reaches the handler.
    if (!(values >> kind) || kind[0] == '#') continue;
    if (!handle(kind, values, why)) {
      std::printf("localserver: %s:%d: %s: \"%s\"\n", path.c_str(), number, why.c_str(), text.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace localserver

// What follows a PaPa song's end: the play's judgements reported to the
// server in pieces, then its result, whose answer leads on to the summary
// (or back to the versus room). The random-luck window that may come
// between them is not built: the report and the result go out at once.
#pragma once

#include "app/msg_hander.h"

namespace GamePlay {

class PaPaRandomLuckManager : public MsgHander {
 public:
  // The random-luck request's time-out, next to the result's.
  static constexpr int kLuckTimeoutId = 8;
  // Judgements per report message.
  static constexpr int kReportPiece = 200;

  static PaPaRandomLuckManager* GetInstance();

  // The song ended: report and result go out.
  void Begin(bool skillsBlocked);
  // After a reconnect: the report and the result once more.
  void Resend();
  void Update(int elapsedMs);
  void HanderMessage(const MessageRecord* record) override;

 private:
  PaPaRandomLuckManager();
  void SendReportAndResult();
  bool running_ = false;
};

}  // namespace GamePlay

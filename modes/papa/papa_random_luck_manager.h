// What follows a won PaPa song: the random-luck window (papa_random_lucky.h)
// and the server exchange around it. The play's judgements go to the
// server in pieces (389), then its result (391), whose answer (392) leads
// on to the summary (37), or back to the versus room (46). A draw (409)
// comes first when the player asks for one; its answer (410) names the
// reward the window's light stops on, and the result goes out then.
//
// A draw carries a serial of its own press: sent again after a lost answer
// (the player's Retry), it is the same draw, and the server answers it
// with the first draw's reward instead of drawing, and charging, again.
//
// The manager answers only what it asked for: a result answer while it
// waits for its own result, a draw answer while its draw is under way and
// the PaPa play stage is current. Anything else is logged and dropped, so
// a late answer never moves the player out of another screen.
#pragma once

#include <cstdint>

#include "core/msg_hander.h"

class PaPaRandomLuckyImpl;

namespace GamePlay {

class PaPaRandomLuckManager : public MsgHander {
 public:
  // The draw's answer time-out, next to the result's (7).
  static constexpr int kLuckTimeoutId = 8;
  static constexpr int kLuckTimeoutMs = 6000;
  // Judgements per report message.
  static constexpr int kReportPiece = 200;
  // A result refused for missing reports is sent again this many times.
  static constexpr int kMissingReportRetries = 3;

  static PaPaRandomLuckManager* GetInstance();

  // The song was won: the window opens, or, where the match room forbids
  // skills, report and result go out at once.
  void Begin(bool skillsBlocked);
  // After a reconnect that followed a time-out of the result or the draw:
  // the report again, then the draw (still under way) or the result.
  void Resend();
  // Each frame after the song's end.
  void Tick(int ms);
  // flag 1: the play's judgements in pieces; any other flag sends nothing.
  void SendReport(int flag);
  // The draw button: a new draw, with its report first.
  void RequestDraw();
  // The draw under way, while connected with a PaPa song selected.
  void SendLuckRequest();
  // The finished song's result, flag 0.
  void SendResult();
  // The PaPa play stage was left: the window goes with it.
  void Close();
  // The continue button: on to the summary, or the versus room.
  void Continue();
  void HanderMessage(const MessageRecord* record) override;

  // The window, made on first need; null while the UI tree has none.
  PaPaRandomLuckyImpl* GetWindow();
  PaPaRandomLuckyImpl* PeekWindow() const { return window_; }
  bool IsAwaitingResult() const { return awaitingResult_; }

  // 1 once a draw answer was accepted for the current window.
  uint8_t resultReceived = 0;
  // 1 once the player pressed the draw button.
  uint8_t drawRequested = 0;
  // The judging points of the chart the last play began with (the play
  // stage sets them): a result answer claiming more than they allow is
  // refused. 0: not known, and only the stars are held to their count.
  int64_t playedJudgePoints = 0;

 private:
  PaPaRandomLuckManager();
  void OnResultAnswer(const MessageRecord& record);
  void OnLuckAnswer(const MessageRecord& record);
  void LeaveForResult();

  PaPaRandomLuckyImpl* window_ = nullptr;
  // The serial of the draw under way; 0 when none is.
  uint32_t drawSerial_ = 0;
  // Our own result is out and its answer not yet taken.
  bool awaitingResult_ = false;
  int missingReportResends_ = 0;
};

}  // namespace GamePlay

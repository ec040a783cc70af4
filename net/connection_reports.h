// What the connection tells the game. The connection says what happened to
// its line and to the answers it handles; the game above it decides what
// the player sees of that: a stage, a prompt, a box, a sound. Bootstrap
// installs the game's side; until it does (and in tests of the connection
// alone) a report changes nothing on the screen.
#pragma once

#include <cstdint>
#include <string>

class ResponseTimeoutHandler;

namespace GamePlay {

// What the login answer said; a refusal's result is its error id.
struct LoginAnswerReport {
  int result = 0;
  int serverVersion1 = 0;
  int serverVersion2 = 0;
};

// The requests whose answers one of the play stages waits for.
enum class PlayWaiter { kKeyMode, kPaPa };

class ConnectionReports {
 public:
  virtual ~ConnectionReports() = default;

  // The line closed under a running game; the game object reports it on
  // the frame after (main thread).
  virtual void LineLost() {}
  // A request was asked for on a closed line after a login, with no
  // connect attempt running; the request was dropped.
  virtual void RequestOnClosedLine() {}
  // A reconnect saw the line open again; its login answer is still to come.
  virtual void LineBack() {}

  // The login answer came, whatever its result.
  virtual void LoginAnswered(const LoginAnswerReport& answer) { (void)answer; }
  // The login request's answer did not come in time.
  virtual void LoginUnanswered() {}
  // A login was asked for with no login platform to log in through.
  virtual void LoginWithoutPlatform() {}
  // The gateway named a login platform the connection does not know.
  virtual void PlatformUnknown() {}

  // A chart of the player's songs came unlocked: the first of a song the
  // records did not hold, or one whose state changed.
  virtual void ChartUnlocked(bool newSong) { (void)newSong; }
  // The song data answer was kept: the player's records are in place.
  virtual void SongDataKept() {}
  // The server sent a notice with a text (145): its title, its text and
  // the address it links to, empty for none. The address is the server's
  // text, unchecked.
  virtual void ServerNotice(const std::string& title, const std::string& message, const std::string& link) {
    (void)title;
    (void)message;
    (void)link;
  }

  // The network thread asks this of every decoded message: the stage the
  // message moves the player to, or -1. A fixed lookup, safe on any thread.
  virtual int StageMovedTo(int32_t keyId) const {
    (void)keyId;
    return -1;
  }
  // Who hears that a play's start, report or result went unanswered; null:
  // the wait simply expires.
  virtual ResponseTimeoutHandler* WaiterOf(PlayWaiter waiter) {
    (void)waiter;
    return nullptr;
  }
};

// Installs the game's side (null: reports change nothing). Not owned.
void SetConnectionReports(ConnectionReports* reports);
ConnectionReports& GetConnectionReports();

}  // namespace GamePlay

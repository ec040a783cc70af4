// `lanebeat --script FILE`: automation that drives the real game between
// frames, one command a line ('#' starts a comment line):
//
//   wait-stage ID [MS]   until the current stage is ID, or the game changed
//                        to ID since the command before ended (a stage that
//                        hands on within its first frame) (default 10,000 ms)
//   press NAME [MS]      a finger on the centre of the first visible control
//                        of that name, searched through the visible windows
//                        from the front; lifted on the next frame. With MS,
//                        waits up to MS ms for the control to show first
//   tap X Y              a finger down and up at a design-space point
//   drag X1 Y1 X2 Y2 MS  a finger down at X1 Y1, moved every frame along
//                        the line to X2 Y2 over MS ms, lifted there
//   key NAME [down|up [AT]]
//                        a key down and up, or only down or up, on the
//                        keyboard's road (lb::KeyFromName's names: letters,
//                        digits, Space, Escape, Return ...; while an edit
//                        box has the keyboard also Ctrl+V). With AT, at AT
//                        ms of the key-mode play's song (a note of chart
//                        time AT is at the centre of its windows then): the
//                        command waits for that moment and the key carries
//                        it, so a frame later it is still judged at AT
//   touch-note INDEX down|move|up AT
//                        a finger on note INDEX of the running PaPa play
//                        (its chart index) at AT ms of its song, as a
//                        player's eye finds it: down where the scene shows
//                        the note (a hold: its head), move a slide's finger
//                        its way or a hold's onto its head, up where the
//                        finger is; the command waits for that moment and
//                        the touch carries it
//   text UTF8            the rest of the line typed into the edit box that
//                        has the keyboard
//   wait MS              let MS milliseconds of frames pass
//   wait-quiet N [MS]    until N frames in a row took nothing in: no server
//                        message handled, no font face opened, no download
//                        running (default 10,000 ms); then logs the game
//                        time the quiet began from
//   choose-items ID[,ID...]
//                        the open item page's choice for the play about to
//                        start, which the page itself never fills: its
//                        start keeps it and the play request names those
//                        items (at most 99); no open item page ends the run
//   screenshot FILE      the last drawn frame as a PNG
//   quit                 end the game with status 0
//
// A wait that times out, or a press with nothing visible of that name, ends
// the run with status 3. The runner reaches the game only through the hooks
// its owner sets, so tests drive it without a window.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace GamePlay {

class ScriptRunner {
 public:
  static constexpr uint32_t kDefaultStageWaitMs = 10000;
  static constexpr int kFailedStatus = 3;
  // Ctrl+V, which is no one key.
  static constexpr int kKeyPaste = 0x10000;
  // The phases of a touch: down, moved, up.
  static constexpr int kTouchDown = 0, kTouchMove = 4, kTouchUp = 2;

  // While an edit box has the keyboard, a key (a scancode, or kKeyPaste) is
  // the keyboard's: true when it went there.
  static bool DeliverToKeyboard(int key);

  enum class Status { kRunning, kFinished, kQuit, kFailed };

  // False with `error` ("line N: ...") on the first bad line.
  bool Load(const std::string& text, std::string* error);
  bool LoadFile(const std::string& path, std::string* error);
  bool HasScreenshots() const;

  // Runs commands until one has to wait for later frames. kFinished: the
  // script ran out (the game goes on); kQuit and kFailed end the run.
  Status Step(uint32_t nowMs);
  const std::string& Failure() const { return failure_; }
  // Every change of stage the game makes, as it makes it.
  void NoteStageChange(int id);

  // The game as the runner sees it.
  std::function<int()> currentStage;
  std::function<void(int x, int y, int phase)> touch;  // phases 0 down, 4 moved, 2 up
  // Design-space centre of the first visible control of that name; false
  // when none is visible.
  std::function<bool(const std::string& name, int* x, int* y)> findControl;
  // The design space: a control whose centre lies outside it is not
  // pressed (a finger could not reach it).
  int screenWidth = 960, screenHeight = 640;
  bool OnScreen(int x, int y) const { return x >= 0 && y >= 0 && x < screenWidth && y < screenHeight; }
  // A key (a scancode, or kKeyPaste) down or up, and when, on the game's
  // clock.
  std::function<void(int key, bool down, uint32_t atMs)> key;
  // Whether the running play's song (key mode or PaPa) has reached
  // `songMs`; when it has, `atMs` is the moment it stood there on the
  // game's clock.
  enum class SongMoment { kNoPlay, kNotYet, kReached };
  std::function<SongMoment(int32_t songMs, uint32_t* atMs)> songMoment;
  // A finger on note `index` of the running PaPa play (a phase above),
  // carrying game time `atMs`; false when the play has no such note.
  std::function<bool(int index, int phase, uint32_t atMs)> touchNote;
  std::function<void(const std::string& utf8)> typeText;
  // False when no item page is open to take the choice.
  std::function<bool(const std::vector<uint16_t>& itemIds)> chooseItems;
  std::function<bool(const std::string& path)> screenshot;
  // True when, since the last call, the game took something in that a
  // frame after it may first draw (a server message, a font face) or is
  // still taking it in (a download).
  std::function<bool()> tookSomethingIn;
  // Milliseconds on the wall clock; when set, a wait's bound has passed
  // only once both clocks have passed it. Unset, the game's clock alone
  // counts.
  std::function<uint32_t()> wallMs;

 private:
  struct Command {
    enum Kind {
      kWaitStage,
      kWaitShown,
      kWaitQuiet,
      kPress,
      kTap,
      kDrag,
      kKey,
      kTouchNote,
      kText,
      kWait,
      kChooseItems,
      kScreenshot,
      kQuit
    } kind;
    int line = 0;
    std::string arg;
    int a = 0, b = 0;
    int c = 0, d = 0, ms = 0;  // a drag's end point and time
    // A key's: down and up, down only or up only; at a song moment.
    enum KeyStroke { kDownUp, kDown, kUp } stroke = kDownUp;
    bool timed = false;
    std::vector<uint16_t> items;  // of a choose-items
  };
  bool Fail(const Command& c, const std::string& why);

  std::vector<Command> commands_;
  size_t next_ = 0;
  bool waiting_ = false;  // the current command has started
  uint32_t startedMs_ = 0;
  uint32_t startedWallMs_ = 0;
  int liftX_ = -1, liftY_ = -1;  // a press's finger, lifted on the next step
  bool offScreenSaid_ = false;   // a press waiting for its control to come on screen said so
  bool dragging_ = false;        // a drag's finger is down
  int quietFrames_ = 0;          // of a wait-quiet: frames in a row that took nothing in (-1 before its first)
  uint32_t quietFromMs_ = 0;     // and the game time the run began
  uint32_t quietStepMs_ = 0;     // the game time of the wait's last step
  std::vector<int> changedTo_;   // stages changed to since the last command ended
  std::string failure_;
};

}  // namespace GamePlay

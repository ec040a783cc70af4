/*
 * Turns a text script into a checked list of commands and plays it back frame by frame. Load
 * parses the whole text up front, so a bad line is reported before anything runs. Step then works
 * on the command at next_: it notes the start time, tests whether the command is done, and either
 * goes on to the next one in the same call or returns to wait for a later frame. What must outlast
 * a call, such as a finger still down or a count of quiet frames, is kept in members.
 * NoteStageChange feeds the stage waits between steps.
 */
#include "bootstrap/script_runner.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <SDL_scancode.h>

#include "platform/clock.h"
#include "platform/key_input.h"
#include "platform/log.h"
#include "platform/text_input.h"

namespace GamePlay {

namespace {

// The whole string must be a decimal number from lo to hi, both included: "12x", an empty string
// and a value too large for long are refused. *out is written only on success.
bool ParseInt(const std::string& s, long lo, long hi, int* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  // strtol reports overflow through errno but does not clear it on success, so a value left by an
  // earlier call would make a good number fail.
  errno = 0;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  *out = static_cast<int>(v);
  return true;
}

}  // namespace

// Drops the previous script and its progress first. A bad line also drops the commands read before
// it, so a Step after a failed Load finds nothing to run. `error` may be null.
bool ScriptRunner::Load(const std::string& text, std::string* error) {
  commands_.clear();
  next_ = 0;
  waiting_ = false;
  dragging_ = false;
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  auto bad = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(line) + ": " + why;
    commands_.clear();
    return false;
  };
  while (std::getline(in, raw)) {
    ++line;
    // With CRLF line ends getline can leave the '\r' on the line. Splitting into words would skip
    // it, but the text command takes the raw rest of the line and would type it.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::istringstream words(raw);
    std::string op;
    // A '#' counts only at the start of the first word: "wait 5 # pause" is refused for its extra
    // words. Skipped lines are still counted, so reported numbers match the file.
    if (!(words >> op) || op[0] == '#') continue;
    std::vector<std::string> args;
    for (std::string w; words >> w;) args.push_back(w);
    Command c{};
    // The quit branch below sets no kind and relies on this one.
    c.kind = Command::kQuit;
    c.line = line;
    if (op == "wait-stage") {
      c.kind = Command::kWaitStage;
      c.b = static_cast<int>(kDefaultStageWaitMs);
      // The empty test comes first, so args[0] is not read from an empty list. The default in c.b
      // is replaced only when a second word is given and parses.
      if (args.empty() || args.size() > 2 || !ParseInt(args[0], -1, 1000, &c.a) ||
          (args.size() == 2 && !ParseInt(args[1], 0, 3600000, &c.b)))
        return bad("wait-stage needs a stage id and an optional time in ms");
    } else if (op == "wait-shown") {
      c.kind = Command::kWaitShown;
      c.b = static_cast<int>(kDefaultStageWaitMs);
      if (args.empty() || args.size() > 2 || (args.size() == 2 && !ParseInt(args[1], 0, 3600000, &c.b)))
        return bad("wait-shown needs one control name and an optional time in ms");
      c.arg = args[0];
    } else if (op == "wait-quiet") {
      c.kind = Command::kWaitQuiet;
      c.b = static_cast<int>(kDefaultStageWaitMs);
      if (args.empty() || args.size() > 2 || !ParseInt(args[0], 1, 100000, &c.a) ||
          (args.size() == 2 && !ParseInt(args[1], 0, 3600000, &c.b)))
        return bad("wait-quiet needs a count of frames and an optional time in ms");
    } else if (op == "press") {
      c.kind = Command::kPress;
      // Without a time c.b stays 0, a bound that has passed at once, so the press fails on its
      // first step if the control is not there.
      if (args.empty() || args.size() > 2 || (args.size() == 2 && !ParseInt(args[1], 0, 3600000, &c.b)))
        return bad("press needs one control name and an optional time in ms");
      c.arg = args[0];
    } else if (op == "tap") {
      c.kind = Command::kTap;
      if (args.size() != 2 || !ParseInt(args[0], 0, 959, &c.a) || !ParseInt(args[1], 0, 639, &c.b))
        return bad("tap needs x and y inside 960 x 640");
    } else if (op == "drag") {
      c.kind = Command::kDrag;
      if (args.size() != 5 || !ParseInt(args[0], 0, 959, &c.a) || !ParseInt(args[1], 0, 639, &c.b) ||
          !ParseInt(args[2], 0, 959, &c.c) || !ParseInt(args[3], 0, 639, &c.d) || !ParseInt(args[4], 1, 60000, &c.ms))
        return bad("drag needs x1 y1 x2 y2 inside 960 x 640 and a time of 1 to 60000 ms");
    } else if (op == "key") {
      c.kind = Command::kKey;
      const std::string usage = "key needs a key name, then down or up and a song time in ms, or nothing";
      if (args.empty() || args.size() > 3) return bad(usage);
      // Ctrl+V is matched before the lookup because it stands for no single scancode. A 0 from
      // KeyFromName is taken as an unknown name.
      c.a = args[0] == "Ctrl+V" ? kKeyPaste : lb::KeyFromName(args[0]);
      if (c.a == 0) return bad("no key is named \"" + args[0] + "\"");
      if (args.size() >= 2) {
        if (args[1] != "down" && args[1] != "up") return bad(usage);
        c.stroke = args[1] == "down" ? Command::kDown : Command::kUp;
      }
      if (args.size() == 3) {
        if (!ParseInt(args[2], 0, 3600000, &c.d)) return bad(usage);
        c.timed = true;
      }
    } else if (op == "touch-note") {
      c.kind = Command::kTouchNote;
      const std::string usage = "touch-note needs a note index, down, move or up, and a song time in ms";
      if (args.size() != 3 || !ParseInt(args[0], 0, 1000000, &c.a) || !ParseInt(args[2], 0, 3600000, &c.d))
        return bad(usage);
      if (args[1] == "down") {
        c.b = kTouchDown;
      } else if (args[1] == "move") {
        c.b = kTouchMove;
      } else if (args[1] == "up") {
        c.b = kTouchUp;
      } else {
        return bad(usage);
      }
    } else if (op == "text") {
      c.kind = Command::kText;
      // Cut from the raw line, since splitting into words would lose the spacing. Exactly one
      // separator is skipped: with two spaces after the command, the second is typed.
      const size_t at = raw.find("text") + 4;
      c.arg = at < raw.size() ? raw.substr(at + 1) : std::string();
    } else if (op == "wait") {
      c.kind = Command::kWait;
      if (args.size() != 1 || !ParseInt(args[0], 0, 3600000, &c.a)) return bad("wait needs a time in ms");
    } else if (op == "choose-items") {
      c.kind = Command::kChooseItems;
      const char* usage = "choose-items needs 1 to 99 item ids from 1 to 65535, comma-separated";
      if (args.size() != 1) return bad(usage);
      std::istringstream ids(args[0]);
      for (std::string id; std::getline(ids, id, ',');) {
        int v = 0;
        // An empty piece, as in "1,,2", fails in ParseInt. The count is tested before the push, so
        // the 100th id is refused, and the limit of 65535 lets the cast below keep the value.
        if (!ParseInt(id, 1, 65535, &v) || c.items.size() >= 99) return bad(usage);
        c.items.push_back(static_cast<uint16_t>(v));
      }
      // getline gives no empty last piece after a trailing comma, so "1,2," would otherwise pass
      // as two ids.
      if (c.items.empty() || args[0].back() == ',') return bad(usage);
      c.arg = args[0];
    } else if (op == "screenshot") {
      c.kind = Command::kScreenshot;
      if (args.size() != 1) return bad("screenshot needs one file name");
      c.arg = args[0];
    } else if (op == "quit") {
      if (!args.empty()) return bad("quit takes nothing");
    } else {
      return bad("unknown command \"" + op + "\"");
    }
    commands_.push_back(std::move(c));
  }
  return true;
}

// False leaves the key to the caller. True means the edit box had the keyboard, even when the key
// matched nothing here and typed nothing.
bool ScriptRunner::DeliverToKeyboard(int key) {
  if (!lb::IsTextInputActive()) return false;
  switch (key) {
    case SDL_SCANCODE_RETURN: lb::DeliverKey(lb::TextKey::kReturn); break;
    case SDL_SCANCODE_ESCAPE: lb::DeliverKey(lb::TextKey::kEscape); break;
    case SDL_SCANCODE_BACKSPACE: lb::DeliverKey(lb::TextKey::kBackspace); break;
    case SDL_SCANCODE_DELETE: lb::DeliverKey(lb::TextKey::kDelete); break;
    case SDL_SCANCODE_LEFT: lb::DeliverKey(lb::TextKey::kLeft); break;
    case SDL_SCANCODE_RIGHT: lb::DeliverKey(lb::TextKey::kRight); break;
    case SDL_SCANCODE_HOME: lb::DeliverKey(lb::TextKey::kHome); break;
    case SDL_SCANCODE_END: lb::DeliverKey(lb::TextKey::kEnd); break;
    case kKeyPaste: lb::DeliverKey(lb::TextKey::kPaste); break;
    default: {
      // A character key types its character, as the input method would;
      // a tab in a one-line field does nothing.
      const std::string name = lb::KeyName(key);
      // Only one-character names are typed, in lower case: A gives "a". A longer name types
      // nothing, so space is caught by its scancode first.
      if (key == SDL_SCANCODE_SPACE) lb::DeliverText(" ");
      else if (name.size() == 1) lb::DeliverText(std::string(1, static_cast<char>(std::tolower(name[0]))));
      break;
    }
  }
  return true;
}

// A file that cannot be opened returns before Load, so a script loaded earlier stays; a bad line
// empties it.
bool ScriptRunner::LoadFile(const std::string& path, std::string* error) {
  std::ifstream f(path);
  if (!f) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  std::stringstream text;
  text << f.rdbuf();
  return Load(text.str(), error);
}

bool ScriptRunner::HasScreenshots() const {
  for (const Command& c : commands_)
    if (c.kind == Command::kScreenshot) return true;
  return false;
}

// Keeps the message for Failure() and logs it, but stops nothing itself: Step returns kFailed
// right after each call.
bool ScriptRunner::Fail(const Command& c, const std::string& why) {
  failure_ = "script line " + std::to_string(c.line) + ": " + why;
  LB_LOG("ScriptRunner: %s", failure_.c_str());
  return false;
}

// Step empties this list when a command ends or a finger goes down, so a wait-stage sees only what
// changed since then.
void ScriptRunner::NoteStageChange(int id) {
  // A handful is all a wait looks at; a script that never waits keeps none.
  if (changedTo_.size() >= 64) changedTo_.erase(changedTo_.begin());
  changedTo_.push_back(id);
}

// In the switch, a break means the command is done and the loop takes the next one in the same
// step; kRunning means it needs a later frame. Several commands can therefore finish in one call.
ScriptRunner::Status ScriptRunner::Step(uint32_t nowMs) {
  // The step before put a finger down for a press or tap. This one only lifts it and moves past
  // that command; the next command starts a step later. changedTo_ is left alone, so a stage
  // change set off by the touch still satisfies a following wait-stage. Touch points are at least
  // 0, which lets -1 mean no finger.
  if (liftX_ >= 0) {
    if (touch) touch(liftX_, liftY_, 2);
    liftX_ = liftY_ = -1;
    ++next_;
    return next_ < commands_.size() ? Status::kRunning : Status::kFinished;
  }
  while (next_ < commands_.size()) {
    const Command& c = commands_[next_];
    // Both clocks are noted once, on the command's first step, and later steps measure from there.
    if (!waiting_) {
      waiting_ = true;
      startedMs_ = nowMs;
      startedWallMs_ = wallMs ? wallMs() : 0;
      quietFrames_ = -1;
    }
    // Unsigned subtraction survives the clock's overflow: started at 4294967290 and now 10 gives
    // 16 ms.
    const uint32_t waited = nowMs - startedMs_;  // wrap-safe
    // A bound on something outside the game (a server's answer) is passed
    // only once the wall clock has passed it too: on the stepped clock, fast
    // frames would otherwise run out a bound while a slow peer is still
    // answering.
    const auto passed = [&](int boundMs) {
      const uint32_t bound = static_cast<uint32_t>(boundMs);
      return waited >= bound && (!wallMs || wallMs() - startedWallMs_ >= bound);
    };
    switch (c.kind) {
      case Command::kWaitStage: {
        if (currentStage && currentStage() == c.a) break;
        // If stage 5 hands on to 6 between two steps, the current stage is 6 but the list holds 5
        // and 6, so a wait for 5 still ends.
        if (std::find(changedTo_.begin(), changedTo_.end(), c.a) != changedTo_.end()) break;
        if (passed(c.b)) {
          Fail(c, "stage " + std::to_string(c.a) + " not reached in " + std::to_string(c.b) + " ms (stage " +
                      std::to_string(currentStage ? currentStage() : -1) + ")");
          return Status::kFailed;
        }
        return Status::kRunning;
      }
      case Command::kWaitShown: {
        int x = 0, y = 0;
        // Shown means where a finger could reach it: a window still sliding
        // in has not shown its controls yet.
        if (findControl && findControl(c.arg, &x, &y) && OnScreen(x, y)) break;
        if (passed(c.b)) {
          Fail(c, "no visible control \"" + c.arg + "\" in " + std::to_string(c.b) + " ms");
          return Status::kFailed;
        }
        return Status::kRunning;
      }
      case Command::kWaitQuiet: {
        // A step ends the frame that ran since the one before; what came in
        // before the wait began is not the wait's.
        const bool took = tookSomethingIn && tookSomethingIn();
        if (quietFrames_ < 0 || took) {
          quietFrames_ = 0;
        } else if (quietFrames_++ == 0) {
          // The quiet frame began when the step before this one ran.
          quietFromMs_ = quietStepMs_;
        }
        // Must follow the test above, which still needs the time of the step before.
        quietStepMs_ = nowMs;
        if (quietFrames_ >= c.a) {
          LB_LOG("ScriptRunner: quiet from game ms %u (%d frames took nothing in)", quietFromMs_, quietFrames_);
          break;
        }
        if (passed(c.b)) {
          Fail(c, "no " + std::to_string(c.a) + " quiet frames in a row in " + std::to_string(c.b) + " ms");
          return Status::kFailed;
        }
        return Status::kRunning;
      }
      case Command::kWait:
        // Measured on the game's clock alone, unlike the bounds of the other waits, which also ask
        // the wall clock when it is set.
        if (waited < static_cast<uint32_t>(c.a)) return Status::kRunning;
        break;
      case Command::kPress: {
        int x = 0, y = 0;
        // Looked up anew on each step, since a control may appear or move. Being missing and lying
        // off the screen share one bound, counted from the command's start.
        if (!findControl || !findControl(c.arg, &x, &y)) {
          if (!passed(c.b)) return Status::kRunning;
          Fail(c, "no visible control \"" + c.arg + "\" to press");
          return Status::kFailed;
        }
        if (!OnScreen(x, y)) {
          // It may come on screen (bars sliding back): wait like for one
          // not shown, saying so once.
          if (!offScreenSaid_) {
            offScreenSaid_ = true;
            LB_LOG("ScriptRunner: %s lies off the screen at %d,%d; not pressed", c.arg.c_str(), x, y);
          }
          if (!passed(c.b)) return Status::kRunning;
          Fail(c, "control \"" + c.arg + "\" lies off the screen at " + std::to_string(x) + "," + std::to_string(y));
          return Status::kFailed;
        }
        offScreenSaid_ = false;
        LB_LOG("ScriptRunner: press %s at %d,%d", c.arg.c_str(), x, y);
        // What the touch changes counts for the next wait.
        changedTo_.clear();
        if (touch) touch(x, y, 0);
        liftX_ = x;
        liftY_ = y;
        // next_ still points at this command until the lift, but its timing ends here so that the
        // command after it notes its own start.
        waiting_ = false;
        return Status::kRunning;
      }
      case Command::kTap:
        changedTo_.clear();
        if (touch) touch(c.a, c.b, 0);
        liftX_ = c.a;
        liftY_ = c.b;
        waiting_ = false;
        return Status::kRunning;
      case Command::kDrag: {
        // The first step only puts the finger down, and its time is the start of the drag. Later
        // points follow from elapsed time, not from a count of steps, so a slow frame moves the
        // finger further.
        if (!dragging_) {
          changedTo_.clear();
          if (touch) touch(c.a, c.b, 0);
          dragging_ = true;
          return Status::kRunning;
        }
        const uint32_t along = std::min(waited, static_cast<uint32_t>(c.ms));
        // From 100 to 300 over 400 ms, 100 ms along gives 100 + 200 * 100 / 400 = 150. The 64-bit
        // factor keeps a leftward distance negative; a plain int times the unsigned `along` would
        // turn it into a huge positive number. Load keeps ms at 1 or more, so the division holds.
        const int x = c.a + static_cast<int>((int64_t{c.c} - c.a) * along / c.ms);
        const int y = c.b + static_cast<int>((int64_t{c.d} - c.b) * along / c.ms);
        if (along < static_cast<uint32_t>(c.ms)) {
          if (touch) touch(x, y, 4);
          return Status::kRunning;
        }
        if (touch) touch(c.c, c.d, 2);
        dragging_ = false;
        break;
      }
      case Command::kKey: {
        uint32_t at = nowMs;
        if (c.timed) {
          // When the moment is reached, the hook puts its game time in `at`, replacing nowMs. Not
          // yet waits without a bound, while no play fails once the default bound has passed,
          // counted from the command's start. An unset hook counts as no play.
          const SongMoment moment = songMoment ? songMoment(c.d, &at) : SongMoment::kNoPlay;
          if (moment == SongMoment::kNotYet) return Status::kRunning;
          if (moment == SongMoment::kNoPlay) {
            if (!passed(kDefaultStageWaitMs)) return Status::kRunning;
            Fail(c, "no key-mode play ran to song time " + std::to_string(c.d) + " in " +
                        std::to_string(kDefaultStageWaitMs) + " ms");
            return Status::kFailed;
          }
        }
        // Said with the song time, so a road can place what happened
        // around a key (the test that stops the game at a key's moment).
        if (c.timed)
          LB_LOG("ScriptRunner: key %s %s at song %d", lb::KeyName(c.a).c_str(),
                 c.stroke == Command::kDown ? "down" : c.stroke == Command::kUp ? "up" : "down and up", c.d);
        // A plain key passes both tests and sends down, then up, with the same time; "down" or
        // "up" passes only its own.
        if (key && c.stroke != Command::kUp) key(c.a, true, at);
        if (key && c.stroke != Command::kDown) key(c.a, false, at);
        break;
      }
      case Command::kTouchNote: {
        uint32_t at = nowMs;
        const SongMoment moment = songMoment ? songMoment(c.d, &at) : SongMoment::kNoPlay;
        if (moment == SongMoment::kNotYet) return Status::kRunning;
        if (moment == SongMoment::kNoPlay) {
          if (!passed(kDefaultStageWaitMs)) return Status::kRunning;
          Fail(c, "no play ran to song time " + std::to_string(c.d) + " in " + std::to_string(kDefaultStageWaitMs) +
                      " ms");
          return Status::kFailed;
        }
        LB_LOG("ScriptRunner: touch-note %d %s at song %d", c.a,
               c.b == kTouchDown ? "down" : c.b == kTouchMove ? "move" : "up", c.d);
        // There is no second try: an unset hook or a refused note fails the script at once.
        if (!touchNote || !touchNote(c.a, c.b, at)) {
          Fail(c, "no note " + std::to_string(c.a) + " of the play to touch");
          return Status::kFailed;
        }
        break;
      }
      case Command::kText:
        // An unset hook is passed over here, while choose-items and screenshot fail without
        // theirs.
        if (typeText) typeText(c.arg);
        break;
      case Command::kChooseItems:
        if (!chooseItems || !chooseItems(c.items)) {
          Fail(c, "no item page is open to take items " + c.arg);
          return Status::kFailed;
        }
        LB_LOG("ScriptRunner: items %s chosen on the item page", c.arg.c_str());
        break;
      case Command::kScreenshot:
        if (!screenshot || !screenshot(c.arg)) {
          Fail(c, "no screenshot written to " + c.arg);
          return Status::kFailed;
        }
        // A road places what the game logged before and after a picture.
        LB_LOG("ScriptRunner: screenshot %s", c.arg.c_str());
        break;
      case Command::kQuit:
        // next_ does not move, so a further Step would answer kQuit again.
        return Status::kQuit;
    }
    // Clearing the flag makes the next command note its own start, and clearing the list keeps old
    // stage changes from satisfying a later wait.
    waiting_ = false;
    changedTo_.clear();
    ++next_;
  }
  return Status::kFinished;
}

}  // namespace GamePlay

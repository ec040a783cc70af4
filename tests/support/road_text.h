// What the road tests share: reading the game's and the server's output,
// where their pictures go, and the script lines and data folders that most
// of them start from.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace lbtest {

// A fresh data folder's first main page offers the tutorial first.
inline constexpr const char* kSkipTutorial = "wait-stage 11 60000\npress btnSkip 10000\n";

// From a fresh data folder to the PaPa panel's first press: the main
// page's tutorial skipped, mode selection, the panel unlocked (the energy it
// asks for received) and pressed; the PaPa songs (stage 34) come next, and
// over them the PaPa tutorial (11).
inline constexpr const char* kToThePaPaPanel =
    "wait-stage 11 60000\npress btnSkip 10000\nwait-stage 25 60000\nwait 1500\n"
    "press BtnMore 20000\nwait-stage 4 10000\nwait 500\n"
    "press PanelMode3 5000\npress btnReceiveEnergy 5000\npress btnConfirm 10000\nwait 300\n"
    "press PanelMode3 5000\n";

// The reconnect prompt as the game logs it when it shows.
inline constexpr const char* kReconnectPrompt = "MessageBox: title 520 message 519 buttons 521 522";

inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// How often `part` stands in `text`, not overlapping.
inline size_t Count(const std::string& text, const std::string& part) {
  if (part.empty()) return 0;
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// The number after the last `prefix` in `text`, before `before` when given;
// -1 when there is none (a figure the game logs as it shows it).
long long LastNumberAfter(const std::string& text, const std::string& prefix, size_t before = std::string::npos);

// build/screens/<name>, where the pictures a test writes are looked at.
inline std::string ScreenPath(const std::string& name) {
  return std::string(LANEBEAT_BINARY_DIR) + "/screens/" + name;
}

// The server dump's block of the first received message with that id line
// ("subId 377\n", "msgId 107\n"), up to the next message; empty when none.
std::string Received(const std::string& dump, const std::string& idLine);

// A data folder under `dir` whose tutorial was offered already: the main
// page opens at once after the login.
std::string TutorialSeen(const TempDir& dir);

// A built server data file (build/server/<name>) as it is.
std::string BuiltServerFile(const std::string& name);
// A server data folder in `dir` (for `--data`): the built one's files,
// except `file` (a name below the folder, such as
// "tables/vireo_room_client.csv"), written with `text`.
void ServerDataWith(const TempDir& dir, const std::string& file, const std::string& text);
// The built ranks.txt with a first-tab list (2000 down to 550) that a
// whole play of any shipped chart passes: its rank notice (216) names
// rank-player-1 as passed.
std::string RanksAPlayPasses();
// The built ranks.txt with nobody on the first tab: a result brings no
// rank change.
std::string RanksNoPlayPasses();
// The same with several files written (name, text).
void ServerDataWith(const TempDir& dir, const std::vector<std::pair<std::string, std::string>>& files);

struct CommandOutcome {
  int status;       // as pclose gives it
  std::string out;  // standard output and error
};
// Runs build/lanebeat with `args` (a shell command line's words) to its end.
CommandOutcome RunLanebeat(const std::string& args);

}  // namespace lbtest

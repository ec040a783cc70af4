/*
 * Helpers for the road tests: some cut a block or a number out of printed output, some lay out
 * data folders in a temporary directory, and one runs the built program through the shell and
 * collects what it prints. A server data folder is made of links to the built one, with real files
 * only where the test brings its own.
 */
#include "support/road_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "support/game_process.h"

namespace lbtest {

std::string Received(const std::string& dump, const std::string& idLine) {
  const size_t at = dump.find(idLine);
  if (at == std::string::npos) return {};
  const size_t end = dump.find("localserver: ", at);
  return dump.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// With "gold 5\ngold 7\n" and the prefix "gold ", the result is 7; with `before` 3 it is 5. A
// match may begin at `before` itself. A prefix with no number after it gives 0, not -1.
long long LastNumberAfter(const std::string& text, const std::string& prefix, size_t before) {
  const size_t at = text.rfind(prefix, before);
  if (at == std::string::npos) return -1;
  return std::atoll(text.c_str() + at + prefix.size());
}

std::string TutorialSeen(const TempDir& dir) {
  dir.Write("data/Documents/publicconfig.xml",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><PublicConfig><IsLearn value=\"True\"/></PublicConfig>");
  return dir.path() + "/data";
}

std::string BuiltServerFile(const std::string& name) {
  return ReadFile(std::string(LANEBEAT_BINARY_DIR) + "/server/" + name);
}

void ServerDataWith(const TempDir& dir, const std::string& file, const std::string& text) {
  ServerDataWith(dir, {{file, text}});
}

// 30 entries from 2000 in steps of 50 end at 2000 - 29 * 50 = 550.
std::string RanksAPlayPasses() { return BuiltServerFile("ranks.txt") + "list 2 30 2000 50\n"; }

std::string RanksNoPlayPasses() { return BuiltServerFile("ranks.txt") + "list 2 0 0 0\n"; }

namespace {

// Links the built folder's entries into `to` (`under`: their path below
// the data folder), but for the test's own files; a folder holding one of
// them is made a folder of its own, its other entries linked.
void LinkBuilt(const std::filesystem::path& from, const std::filesystem::path& to, const std::string& under,
               const std::vector<std::pair<std::string, std::string>>& files) {
  for (const auto& entry : std::filesystem::directory_iterator(from)) {
    const std::string name = under + entry.path().filename().string();
    const bool own = std::any_of(files.begin(), files.end(), [&](const auto& f) { return f.first == name; });
    // The added slash keeps a folder "tables" from matching a file under "tables2/". For
    // "tables/a.csv", "tables" becomes a real folder, a.csv is left out and its neighbours are
    // linked.
    const bool holdsOwn = entry.is_directory() && std::any_of(files.begin(), files.end(), [&](const auto& f) {
                            return f.first.rfind(name + "/", 0) == 0;
                          });
    const std::filesystem::path target = to / entry.path().filename();
    if (holdsOwn) {
      std::filesystem::create_directories(target);
      LinkBuilt(entry.path(), target, name + "/", files);
    } else if (!own) {
      // Throws when the target exists already, so a directory can be filled this way only once. A
      // folder without a test file is linked whole.
      std::filesystem::create_symlink(entry.path(), target);
    }
  }
}

}  // namespace

void ServerDataWith(const TempDir& dir, const std::vector<std::pair<std::string, std::string>>& files) {
  // The built files are linked, never written through: a file of the test
  // is a file of its own.
  LinkBuilt(std::string(LANEBEAT_BINARY_DIR) + "/server", dir.path(), "", files);
  // The linking left these names free, so no write follows a link into the built folder.
  for (const auto& [name, text] : files) dir.Write(name, text);
}

CommandOutcome RunLanebeat(const std::string& args) {
  ExpectRoadTest();
  // The shell splits `args`, so quoting is up to the caller.
  const std::string cmd = std::string(LANEBEAT_BINARY_DIR) + "/lanebeat " + args + " 2>&1";
  CommandOutcome run{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return run;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), p)) > 0) run.out.append(buf, n);
  // A wait status, not the bare exit code: on Linux exit code 3 reads as 768. It stays -1 with no
  // output when the pipe could not be opened.
  run.status = pclose(p);
  return run;
}

}  // namespace lbtest

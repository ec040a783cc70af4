// Every PaPa song of table 17, in the real game against the real local
// server: its loading fetches the song's large picture (the PaPa scene's
// backdrop, "<res>_ipad.jpg") and nothing it asks for is missing.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/game_process.h"
#include "support/local_server.h"
#include "support/temp_dir.h"
#include "tools/tablepack/csv_cells.h"

namespace {

// Turns the song table into one test per song: PaPaSongs runs when the suite is instantiated, and
// its id and res pairs become the test parameters. Each test starts its own server and game, lets
// a script carry the game to stage 33 and quit, then judges the run by the server's log. The id
// picks the song to play, while res forms the picture path looked for in that log.
struct PaPaSong {
  int id = 0;
  std::string res;
};

// One entry a song id, as the PaPa song table lists them.
std::vector<PaPaSong> PaPaSongs() {
  std::ifstream in(std::string(LANEBEAT_SOURCE_DIR) + "/assets/tables/vireo_papasong_client.csv");
  std::vector<std::string> header;
  std::map<int, std::string> byId;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> cells = tablepack::CsvCells(line);
    if (header.empty()) {
      header = cells;
      continue;
    }
    std::map<std::string, std::string> row;
    // A row shorter than the header leaves its last columns out of the map, so they read back as
    // empty strings; an empty id would make std::stoi throw.
    for (size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
    // emplace keeps the first row of a repeated id, so two rows with id 1 give one song with the
    // first row's resName.
    byId.emplace(std::stoi(row["id"]), row["resName"]);
  }
  std::vector<PaPaSong> out;
  for (const auto& [id, res] : byId) out.push_back({id, res});
  return out;
}

class PaPaBackdropRoad : public ::testing::TestWithParam<PaPaSong> {};

TEST_P(PaPaBackdropRoad, TheLoadingFetchesTheLargePictureAndNothingIsMissing) {
  const PaPaSong song = GetParam();
  lbtest::LocalServerProcess server;
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir dir;
  const std::string script = dir.Write("papa.script", "wait-stage 11 60000\npress btnSkip 10000\n"
                                                      "wait-stage 33 60000\nwait 200\nquit\n");
  lbtest::GameProcess game({"--dev-login", "papa-backdrop", "--dev-play", "papa:" + std::to_string(song.id) + ":1",
                            "--script", script},
                           server.GamePort(), server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("ULDelegate::applicationWillTerminate", 120000)) << game.Output() << server.Output();
  EXPECT_EQ(game.Stop(), 0);
  const std::string said = server.Output();
  // Answered whole or in ranges (200 or 206).
  const std::string large = "localserver: http GET /res/song/" + song.res + "/" + song.res + "_ipad.jpg 20";
  EXPECT_NE(said.find(large), std::string::npos) << large << "\n" << said;
  for (size_t at = said.find("localserver: http GET "); at != std::string::npos;
       at = said.find("localserver: http GET ", at + 1)) {
    // On a last line without a newline, find gives npos and substr stops at the end of the log.
    const std::string line = said.substr(at, said.find('\n', at) - at);
    EXPECT_EQ(line.find(" 404 "), std::string::npos) << line;
  }
}

// GoogleTest needs unique names of letters, digits and underscores, so every resName must meet
// that.
INSTANTIATE_TEST_SUITE_P(EverySong, PaPaBackdropRoad, ::testing::ValuesIn(PaPaSongs()),
                         [](const ::testing::TestParamInfo<PaPaSong>& info) { return info.param.res; });

}  // namespace

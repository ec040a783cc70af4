// The short song of the road tests is the local server's only with
// --short-song: without it the table update is the one every run fetches,
// with it the update that adds the song's rows, while the song's own files
// are served either way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <httplib.h>

#include "support/local_server.h"
#include "support/temp_dir.h"

namespace {

const std::string kServer = std::string(LANEBEAT_BINARY_DIR) + "/server/";

std::string Get(const lbtest::LocalServerProcess& server, const std::string& path) {
  httplib::Client client("127.0.0.1", server.HttpPort());
  const httplib::Result got = client.Get(path);
  return got && got->status == 200 ? got->body : std::string("(no answer, or not 200)");
}

TEST(LocalServerShortSong, OnlyTheSwitchServesTheTableUpdateWithTheShortSong) {
  const std::string plain = lbtest::ReadFile(kServer + "http/table/Table.zip");
  const std::string withShort = lbtest::ReadFile(kServer + "short_song/http/table/Table.zip");
  ASSERT_FALSE(plain.empty());
  ASSERT_FALSE(withShort.empty()) << "the build makes the short song's table update";
  ASSERT_NE(plain, withShort);
  const std::string plainIndex = lbtest::ReadFile(kServer + "http/table/TableIdxNew.xml");
  const std::string shortIndex = lbtest::ReadFile(kServer + "short_song/http/table/TableIdxNew.xml");
  const struct {
    std::vector<std::string> args;
    const std::string& table;
    const std::string& index;
    bool said;
  } cases[] = {{{}, plain, plainIndex, false}, {{"--short-song"}, withShort, shortIndex, true}};
  for (const auto& c : cases) {
    const std::string name = c.args.empty() ? "without the switch" : "with --short-song";
    lbtest::LocalServerProcess server(c.args);
    ASSERT_TRUE(server.Ready()) << name << "\n" << server.Output();
    EXPECT_TRUE(Get(server, "/table/Table.zip") == c.table) << name;
    // The index names the same version either way, so a fresh data folder
    // fetches whichever archive its server holds; each gives the digests
    // of its own archive's files.
    const std::string index = Get(server, "/table/TableIdxNew.xml");
    EXPECT_EQ(index, c.index) << name;
    EXPECT_EQ(index.substr(0, index.find("</TableCfg>")), plainIndex.substr(0, plainIndex.find("</TableCfg>"))) << name;
    // Files the short song does not bring are the tree's own.
    EXPECT_TRUE(Get(server, "/res/MD5List.zip") == lbtest::ReadFile(kServer + "http/res/MD5List.zip")) << name;
    EXPECT_TRUE(Get(server, "/res/song/short_run/short_run.mp3") ==
                lbtest::ReadFile(kServer + "http/res/song/short_run/short_run.mp3"))
        << name;
    EXPECT_EQ(server.Output().find("the short song is served") != std::string::npos, c.said) << server.Output();
  }
}

}  // namespace

// The guest login as a player makes it, through real programs: the game
// presses the login screen's guest button, registers at the local SDK
// server, gets its pf values, and logs in to the game server with the
// token the SDK server issued; a second run on the same data folder logs
// the stored guest in again without a registration. Meanwhile the SDK keeps
// what its server sends: the notices, the advertisements and their
// pictures, checked against their MD5 digests.
#include <gtest/gtest.h>

#include <unistd.h>

#include <set>
#include <string>

#include "platform/paths.h"
#include "sdk/game/db_helper.h"
#include "support/game_process.h"
#include "support/local_server.h"
#include "support/road_text.h"
#include "support/temp_dir.h"

namespace {

using lbtest::Count;

// Pages through the tutorial of a fresh data folder when it shows, then
// presses the guest button and waits for the main page, staying there
// (an hour of the game's clock, a bound only) until the test has seen the
// SDK's work settle and stops the game: that work runs on real time.
std::string GuestScript(bool tutorial) {
  std::string script = "wait-stage 0 30000\n";
  if (tutorial) script += "wait 600\ntap 480 320\nwait 600\ntap 480 320\nwait 600\ntap 480 320\nwait 600\ntap 480 320\nwait 900\npress Click\n";
  return script + "wait 1500\npress BtnGuestMask\nwait-stage 25 60000\nwait 3600000\nquit\n";
}

std::set<std::string> Column(DBHelper& db, const std::string& sql, const char* column) {
  std::set<std::string> values;
  for (const Dict& row : db.query(sql)) values.insert(row[column].is_string() ? row[column].get<std::string>() : row[column].dump());
  return values;
}

// The SDK's work after a login ends with the pictures' checks, a second
// after the last picture came: the three ads and every picture checked.
bool SdkSettled(DBHelper& db) {
  const Dict pictures = db.query("select * from PICINFO");
  if (db.query("select * from ADVERTISMENTINFO").size() < 3 || pictures.size() < 4) return false;
  for (const Dict& row : pictures)
    if (row["localHashValue"].is_null()) return false;
  return true;
}

TEST(GuestRoad, TheGuestButtonRegistersASecondRunLogsInAgainAndTheSdkKeepsNoticesAndAds) {
  lbtest::LocalServerProcess server({"--sdk-notices"});
  ASSERT_TRUE(server.Ready()) << server.Output();
  lbtest::TempDir scripts;
  // The first run's data folder lives as long as its process object.
  lbtest::GameProcess game({"--script", scripts.Write("first.script", GuestScript(true))}, server.GamePort(),
                           server.NotifyPort(), server.HttpPort());
  ASSERT_TRUE(game.WaitFor("Game::ChangeStage 0 -> 25", 90000)) << game.Output() << server.Output();
  {
    DBHelper db(game.DataDir() + "/Documents/ORVIKINFO.sqlite");
    for (int waited = 0; waited < 60000 && game.Running() && !SdkSettled(db); waited += 50) ::usleep(50000);
  }
  game.Stop();
  {
    const std::string out = game.Output(), sdk = server.Output();
    EXPECT_EQ(Count(sdk, "sdk /auth/guest_register/ sig ok body ok"), 1u) << sdk;
    EXPECT_EQ(Count(sdk, "sdk /auth/guest_login/"), 0u) << sdk;
    EXPECT_NE(sdk.find("sdk /auth/getlogin_info/ sig ok body ok"), std::string::npos) << sdk;
    EXPECT_NE(sdk.find("token issued by the SDK"), std::string::npos) << sdk;
    EXPECT_EQ(sdk.find("not issued"), std::string::npos) << sdk;
    EXPECT_EQ(Count(out, "LoginRet::Guest授权成功"), 1u) << out;
    EXPECT_NE(out.find("MsgID = 101"), std::string::npos) << out;
    // The SDK's own log lines go to the console too: no token, no pf key.
    EXPECT_EQ(out.find("gtok_"), std::string::npos) << out;
    EXPECT_EQ(out.find("pfk_"), std::string::npos) << out;
    // One guest login stores one login row, the guest's own: never a row
    // without an open id that a later start would read as the newest.
    DBHelper db(game.DataDir() + "/Documents/ORVIKINFO.sqlite");
    const Dict rows = db.query("select openId, platform from GUESTLOGININFO");
    ASSERT_EQ(rows.size(), 1u) << rows.dump();
    ASSERT_TRUE(rows[0]["openId"].is_string()) << rows.dump();
    EXPECT_FALSE(rows[0]["openId"].get<std::string>().empty()) << rows.dump();
    EXPECT_EQ(rows[0]["platform"].dump(), "5") << rows.dump();
  }
  // A stored guest starts no login by itself: the button again. The
  // notices the game reads on reaching the main page include the picture
  // notice, whose picture the first run fetched and checked, although the
  // new answer names that picture again.
  lbtest::GameProcess again({"--script", scripts.Write("second.script", GuestScript(false)), "--dev-sdk",
                             "notice-data:2:12"},
                            server.GamePort(), server.NotifyPort(), server.HttpPort(), game.DataDir());
  ASSERT_TRUE(again.WaitFor("Game::ChangeStage 0 -> 25", 90000)) << again.Output() << server.Output();
  EXPECT_TRUE(again.WaitFor("lanebeat: --dev-sdk notice-data", 30000)) << again.Output();
  DBHelper db(again.DataDir() + "/Documents/ORVIKINFO.sqlite");
  for (int waited = 0; waited < 60000 && again.Running() && !SdkSettled(db); waited += 50) ::usleep(50000);
  again.Stop();
  EXPECT_NE(again.Output().find("lanebeat: notice data type=2: 4 notices"), std::string::npos) << again.Output();
  EXPECT_NE(again.Output().find("n_picture(type 0, content 1, pictures 1)"), std::string::npos) << again.Output();
  const std::string sdk = server.Output();
  EXPECT_EQ(Count(sdk, "sdk /auth/guest_register/"), 1u) << "no second registration\n" << sdk;
  EXPECT_EQ(Count(sdk, "sdk /auth/guest_login/ sig ok body ok"), 1u) << sdk;
  EXPECT_EQ(Count(sdk, "token issued by the SDK"), 2u) << sdk;
  EXPECT_EQ(sdk.find("not issued"), std::string::npos) << sdk;

  // The SDK's store after the two runs: the answer's notices but the ended
  // and the withdrawn one, every picture fetched and verified, the ads of
  // the pause position with their relations.
  EXPECT_NE(sdk.find("sdk /notice/gather_data/ sig ok body ok notices 6 withdrawn 1"), std::string::npos) << sdk;
  EXPECT_NE(sdk.find("sdk /notice/gather_data/ sig ok body ok ads 3 positions 2"), std::string::npos) << sdk;
  EXPECT_EQ(Column(db, "select messageId from MESSAGEINFO", "messageId"),
            (std::set<std::string>{"n_banner", "n_maintenance", "n_picture", "n_welcome"}));
  EXPECT_EQ(Column(db, "select scene from MESSAGEINFO", "scene"), std::set<std::string>{"12"});
  const Dict pictures = db.query("select * from PICINFO");
  std::set<std::string> owners;
  for (const Dict& row : pictures) {
    owners.insert(row["messageId"].get<std::string>());
    EXPECT_EQ(row["picStatus"], "success") << row.dump();
    EXPECT_EQ(row["localHashValue"], row["hashValue"]) << row.dump();
    EXPECT_TRUE(lb::IsRegularFile(again.DataDir() + "/Library/Caches/OrvikImageCache/" +
                                  row["picName"].get<std::string>()))
        << row.dump();
  }
  EXPECT_EQ(owners, (std::set<std::string>{"n_picture", "ad_1", "ad_2", "ad_3"}));
  EXPECT_EQ(Column(db, "select adid from ADVERTISMENTINFO", "adid"), (std::set<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Column(db, "select adid from ADVERTISEMENTPOSRELAINFO where posid='1'", "adid"),
            (std::set<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Column(db, "select posid from ADVERTISEMENTPOSINFO", "posid"), (std::set<std::string>{"1", "3"}));
}

}  // namespace

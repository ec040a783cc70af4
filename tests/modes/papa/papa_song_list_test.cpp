// The current song selection: what it answers in either source, the PaPa
// song list's order, the short song name and the items' results.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gameplay/play/play_start.h"
#include "data/game_config.h"
#include "data/song_catalogue.h"
#include "gameplay/chart/song_chart.h"
#include "modes/papa/papa_song_files.h"
#include "modes/papa/select_song_info.h"
#include "support/screen_test.h"

namespace {

using GamePlay::PaPaGaming::PaPaSongItem;
using GamePlay::PaPaGaming::SelectSongInfo;

// Reads the expected wording from the same text table the game uses, so the checks below compare
// ids, not literal strings in one language.
std::string Text(int id) { return GamePlay::GameConfig::GetInstance()->GetTableText(id); }

// Builds one table row of 20 text columns, and the positions matter. Counting from 0, the id is
// column 0, the name 2, the difficulty 3, the resource name 5, the singer 6 and the sort key 13.
// Row(7, 2, 0) therefore has the resource name "song7", shared by all difficulties of that id.
std::vector<std::string> Row(int id, int difficulty, int sortKey, const std::string& name = "Song") {
  return {std::to_string(id), "0", name, std::to_string(difficulty), "1", "song" + std::to_string(id),
          "Singer", "", "90", "", "", "", "", std::to_string(sortKey), "0", "0", "0", "0", "0", "0"};
}

// The selection and the chart are singletons that outlive each test, so the fixture resets them to
// stop one test's choice leaking into the next.
class PaPaSongListTest : public lbtest::ScreenTest {
 protected:
  void SetUp() override {
    lbtest::ScreenTest::SetUp();
    // A skip raised in the base SetUp only returns from that function, so it has to be checked
    // again here. On a skip, info stays null.
    if (IsSkipped()) return;
    info = SelectSongInfo::GetInstance();
    info->source = info->songId = info->difficulty = 0;
    GamePlay::ShareChosenSong(-1);
  }
  void TearDown() override {
    // GoogleTest runs TearDown after a skipped SetUp too, and info would be null here.
    if (!IsSkipped()) {
      // SetUp doesn't empty the list, so items left here, which refer to this test's rows, would
      // still be present when the next test starts.
      info->songList.clear();
      info->source = info->songId = info->difficulty = 0;
      auto* chart = GamePlay::SongChart::GetInstance();
      chart->keyMode = chart->difficulty = 0;
    }
    lbtest::ScreenTest::TearDown();
  }
  // The list's rows as "id/difficulty".
  std::vector<std::string> Order() const {
    std::vector<std::string> order;
    for (const PaPaSongItem& item : info->songList)
      order.push_back(std::to_string(item.row->id) + "/" + std::to_string(item.row->difficulty));
    return order;
  }

  SelectSongInfo* info = nullptr;
};

TEST_F(PaPaSongListTest, TheSelectionAnswersForItsSource) {
  SetTableRows("vireo_papasong_client", {Row(7, 1, 0, "Seventh"), Row(7, 2, 0, "Seventh Normal")});
  auto* chart = GamePlay::SongChart::GetInstance();
  info->songId = 7;
  info->difficulty = 2;

  // A key-mode song: key mode x 5 + level + 1; the catalogue has none.
  info->source = SelectSongInfo::kSourceKeyMode;
  const struct {
    int keyMode, level, difficulty;
  } keyModes[] = {{0, 0, 1}, {0, 2, 3}, {1, 0, 6}, {2, 2, 13}};
  // The first column is the key mode, the second the level: 1 and 0 give 1 x 5 + 0 + 1 = 6, and 2
  // and 2 give 2 x 5 + 2 + 1 = 13. The record's own difficulty, 2, must not show through.
  for (const auto& k : keyModes) {
    chart->keyMode = k.keyMode;
    chart->difficulty = k.level;
    EXPECT_EQ(info->GetDifficulty(), k.difficulty) << k.keyMode << "/" << k.level;
  }
  chart->keyMode = 0;
  chart->difficulty = 0;
  // The text is made of a key mode part and a level part. Level 0 uses text 1147, the one a PaPa
  // song shows for difficulty 1.
  EXPECT_EQ(info->GetDifficultyText(), "4" + Text(1150) + Text(1147));
  chart->keyMode = 3;
  chart->difficulty = 4;
  EXPECT_EQ(info->GetDifficultyText(), "") << "neither part in range";
  EXPECT_EQ(info->GetSongId(), 0) << "no catalogue song, although songId holds a PaPa id";
  EXPECT_EQ(info->GetSongName(), "");
  EXPECT_EQ(info->GetSongResName(), "");
  ASSERT_NE(info->GetSelectedSongRow(), nullptr) << "the row ignores the source";
  // The row is looked up by the record's songId 7 and difficulty 2, not by the difficulty worked
  // out from the chart.
  EXPECT_EQ(info->GetSelectedSongRow()->name.str(), "Seventh Normal");
  EXPECT_EQ(info->GetGameKind(), GamePlay::kGameKeyMode);

  // A PaPa song: the record's own values and its row.
  info->source = SelectSongInfo::kSourcePaPa;
  EXPECT_EQ(info->GetSongId(), 7);
  EXPECT_EQ(info->GetDifficulty(), 2);
  EXPECT_EQ(info->GetSongName(), "Seventh Normal");
  EXPECT_EQ(info->GetSongNameW(), L"Seventh Normal");
  EXPECT_EQ(info->GetSingerNameW(), L"Singer");
  EXPECT_EQ(info->GetSongResName(), "song7");
  EXPECT_EQ(info->GetDifficultyText(), Text(1148));
  info->source = 0;  // nobody wrote it yet: a PaPa song too
  EXPECT_EQ(info->GetGameKind(), GamePlay::kGamePaPa);

  // Difficulties 1 to 3 have a suffix and a text. 0 and 4 lie just outside and must give the bare
  // stem and an empty text.
  const struct {
    int difficulty;
    const char* suffix;
    std::string text;
  } difficulties[] = {{0, "", ""},
                      {1, "_Papa_Easy", Text(1147)},
                      {2, "_Papa_Normal", Text(1148)},
                      {3, "_Papa_Hard", Text(1149)},
                      {4, "", ""}};
  for (const auto& d : difficulties) {
    info->difficulty = d.difficulty;
    EXPECT_EQ(info->GetDifficulty(), d.difficulty) << "unchanged, even 0";
    EXPECT_EQ(info->GetDifficultyText(), d.text) << d.difficulty;
    EXPECT_EQ(GamePlay::PaPaGaming::ChartStem("song7", d.difficulty), std::string("song7") + d.suffix) << d.difficulty;
  }
  // The table holds song 7 in difficulties 1 and 2 only, so the id alone is not enough to find a
  // row.
  info->difficulty = 3;
  EXPECT_EQ(info->GetSelectedSongRow(), nullptr);
  EXPECT_EQ(info->GetSongName(), "") << "no row of that difficulty";
  info->songId = 0;
  info->difficulty = 1;
  EXPECT_EQ(info->GetSelectedSongRow(), nullptr) << "ids below 1 match nothing";
}

TEST_F(PaPaSongListTest, TheListOrdersPositiveKeysThenKeyZeroByDescendingId) {
  SetTableRows("vireo_papasong_client", {Row(1, 1, 3), Row(2, 1, 1), Row(7, 1, 0), Row(9, 1, 0), Row(3, 1, 2)});
  info->BuildSongList();
  // Keys 1, 2 and 3 put songs 2, 3 and 1 first. Songs 9 and 7 have key 0 and follow, higher id
  // first.
  EXPECT_EQ(Order(), (std::vector<std::string>{"2/1", "3/1", "1/1", "9/1", "7/1"}));

  // Equal keys keep the table's order; a song's difficulties without a key
  // go easy to hard whatever the table says.
  SetTableRows("vireo_papasong_client",
               {Row(4, 3, 0), Row(5, 1, 2), Row(6, 1, 2), Row(4, 1, 0), Row(1, 1, 2), Row(4, 2, 0)});
  info->BuildSongList();
  // Songs 5, 6 and 1 share key 2 and stay in table order, so the id doesn't break ties between
  // positive keys.
  EXPECT_EQ(Order(), (std::vector<std::string>{"5/1", "6/1", "1/1", "4/1", "4/2", "4/3"}));

  SetTableRows("vireo_papasong_client", {});
  // Building again replaces the earlier items; an empty table leaves an empty list.
  info->BuildSongList();
  EXPECT_TRUE(info->songList.empty());
}

TEST_F(PaPaSongListTest, ANegativeKeyIsNeitherBeforeNorAfterAnything) {
  SetTableRows("vireo_papasong_client", {Row(1, 1, -4), Row(2, 1, 5), Row(3, 1, 0), Row(4, 1, -1)});
  info->BuildSongList();
  ASSERT_EQ(info->songList.size(), 4u);
  const PaPaSongItem* negative = info->FindItem(1, 1);
  ASSERT_NE(negative, nullptr);
  // The loop also meets the negative row itself, which must not come before itself. Since that row
  // ties with both key 5 and key 0, while 5 comes before 0, ties are not transitive and this is no
  // strict weak ordering, which std::sort requires.
  for (const PaPaSongItem& other : info->songList) {
    EXPECT_FALSE(*negative < other) << other.row->id;
    EXPECT_FALSE(other < *negative) << other.row->id;
  }
  // The merge keeps every row once, whatever the order says.
  std::vector<std::string> order = Order();
  // Sorting the labels drops the positions, so only the presence of each row is checked, not where
  // a negative key lands.
  std::sort(order.begin(), order.end());
  EXPECT_EQ(order, (std::vector<std::string>{"1/1", "2/1", "3/1", "4/1"}));
}

TEST_F(PaPaSongListTest, TheShortNameCutsBetweenWholeCharactersWithinTwelveBytes) {
  const std::string three = "\xE6\x98\x9F";   // a three-byte character
  const std::string two = "\xC3\xA9";         // a two-byte character
  const std::string four = "\xF0\x9F\x8E\xB5";  // a four-byte character
  // The limit of twelve bytes covers the kept part, without the dots. Five three-byte characters
  // are 15 bytes, so four stay. Eleven letters plus a two-byte character make 13, so the cut falls
  // back to 11, while ten letters plus that character fit exactly and get no dots.
  const struct {
    std::string name, shortName;
  } cases[] = {
      {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKL..."},
      {"ABCDEFGHIJKL", "ABCDEFGHIJKL"},
      {"", ""},
      {three + three + three + three + three, three + three + three + three + "..."},
      {two + two + two + two + two + two + two, two + two + two + two + two + two + "..."},
      {four + four + four + four, four + four + four + "..."},
      {"ABCDEFGHIJK" + two, "ABCDEFGHIJK..."},
      {"ABCDEFGHIJ" + two, "ABCDEFGHIJ" + two},
      // A sequence the name's end cuts short: the walk stops at the end.
      {"ABCDEFGHIJK\xE6", "ABCDEFGHIJK\xE6"},
      {"ABCDEFGHIJKLM\xF0\x9F", "ABCDEFGHIJKL..."},
      // Stray continuation bytes count one each.
      {"\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80", "\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80..."},
  };
  for (const auto& c : cases) EXPECT_EQ(SelectSongInfo::ShortName(c.name), c.shortName) << c.name;

  SetTableRows("vireo_papasong_client", {Row(2, 1, 0, "ABCDEFGHIJKLMNO")});
  info->source = SelectSongInfo::kSourcePaPa;
  info->songId = 2;
  info->difficulty = 1;
  // The selected row's name goes through the same cut as ShortName.
  EXPECT_EQ(info->GetShortSongName(), "ABCDEFGHIJKL...");
}

TEST_F(PaPaSongListTest, ResultsOnlyGrowAndCompleteNeedsAllThree) {
  SetTableRows("vireo_papasong_client", {Row(1, 1, 0)});
  info->BuildSongList();
  // This reference points into songList, so the list must not be rebuilt while it is in use.
  PaPaSongItem& item = info->songList.at(0);
  EXPECT_FALSE(item.IsComplete());
  item.RaiseBestScore(500);
  EXPECT_EQ(item.bestScore, 500);
  // The first result lifts both scores; the lower 300 after it changes neither.
  EXPECT_EQ(item.topScore, 500);
  item.RaiseBestScore(300);
  EXPECT_EQ(item.bestScore, 500);
  EXPECT_EQ(item.topScore, 500);
  // A top score can stand above the player's best, so raising the best to 600 must leave 900
  // alone.
  item.topScore = 900;
  item.RaiseBestScore(600);
  EXPECT_EQ(item.topScore, 900) << "the top score is never lowered to the best";

  EXPECT_FALSE(item.IsComplete()) << "stars and achievement unknown";
  // Zero counts as a known result here; -1 marks an unknown one, as the last check shows for the
  // best score.
  item.stars = 0;
  EXPECT_FALSE(item.IsComplete()) << "achievement unknown";
  item.achievement = 0;
  EXPECT_TRUE(item.IsComplete());
  item.bestScore = -1;
  EXPECT_FALSE(item.IsComplete());
}

}  // namespace

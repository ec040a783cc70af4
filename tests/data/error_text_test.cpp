// A result code the player is shown is never an empty alert: a code the
// error table does not know, or whose row is only spaces, reads as the
// general text naming the code; a known code reads as its own row.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/game_config.h"
#include "data/table_reader.h"
#include "data/table_records.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"
#include "tools/tablepack/table_pack.h"

namespace GamePlay {
namespace {

// The shipped tables, with error 2's message replaced by spaces.
class ErrorText : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"vireo_txt_client", "errno_main_client"}) {
      std::vector<std::vector<std::string>> rows;
      std::string error;
      const std::string source =
          lbtest::ReadFile(std::string(LANEBEAT_SOURCE_DIR) + "/assets/tables/" + name + ".csv");
      ASSERT_TRUE(tablepack::ParseCsv(source, rows, error)) << error;
      rows.erase(rows.begin());  // the header
      const bool errors = std::string(name) == "errno_main_client";
      if (errors)
        for (auto& r : rows)
          if (r.at(0) == "2") r.at(2) = "   ";
      std::string packed;
      ASSERT_TRUE(tablepack::PackTable(errors ? kTableError : kTableText, rows, packed, error)) << error;
      bundle_.Write(std::string("Table/") + name + ".bin", packed);
    }
    folders_ = std::make_unique<lbtest::ScopedFolders>(bundle_.path(), data_.path());
    reader_.LoadTable(kTableText);
    reader_.LoadTable(kTableError);
  }

  lbtest::TempDir bundle_, data_;
  std::unique_ptr<lbtest::ScopedFolders> folders_;
  TableReader reader_;
};

TEST_F(ErrorText, EveryCodeReadsAsATextThatIsNeverEmpty) {
  GameConfig* config = GameConfig::GetInstance();
  const struct {
    int32_t code;
    const char* text;
  } cases[] = {
      {1201, "You do not have enough gold."},
      {9999, "The server refused this (error 9999)."},
      {65535, "The server refused this (error 65535)."},
      {-1, "The server refused this (error -1)."},
      {0, "The server refused this (error 0)."},
      // A row of spaces is no text.
      {2, "The server refused this (error 2)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(config->GetErrorText(c.code), c.text);
  }
  EXPECT_EQ(config->GetErrorRowText(2), "");
  EXPECT_EQ(config->GetErrorRowText(9999), "");
  EXPECT_EQ(config->GetErrorRowText(1201), "You do not have enough gold.");
}

// Without the text table (a start that has not loaded it yet) the code
// is still named.
TEST(ErrorTextWithoutTables, TheCodeIsStillNamed) {
  lbtest::TempDir bundle, data;
  lbtest::ScopedFolders folders(bundle.path(), data.path());
  TableReader reader;
  EXPECT_EQ(GameConfig::GetInstance()->GetErrorText(308), "The server refused this (error 308).");
}

}  // namespace
}  // namespace GamePlay

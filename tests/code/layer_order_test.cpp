// The layer check (cmake/CheckLayers.cmake, the LayerOrder test) on a
// scratch copy of the product's sources: the copy passes as the repository
// does, and each planted include against the order, a folder the order
// does not know, or a stage decided in the connection makes it fail and
// names the file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const char* const kCopied[] = {"platform", "engine", "ui",    "app",   "data",   "net",  "screenbase",
                               "gameplay", "screens", "modes", "pvp",  "guild",  "ranks", "social",
                               "shop",     "sdk",     "shell", "bootstrap"};

class LayerCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path root = LANEBEAT_SOURCE_DIR;
    for (const char* folder : kCopied) {
      fs::create_directories(fs::path(dir_.path()) / folder);
      for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
        const fs::path rel = fs::relative(e.path(), root);
        if (e.is_directory()) {
          fs::create_directories(fs::path(dir_.path()) / rel);
        } else if (e.path().extension() == ".h" || e.path().extension() == ".cpp") {
          fs::copy_file(e.path(), fs::path(dir_.path()) / rel);
        }
      }
    }
  }

  // The check's exit status; its output in `output_`.
  int RunCheck() {
    const std::string out = dir_.path() + "/check.txt";
    const std::string command = std::string("\"") + LANEBEAT_CMAKE + "\" -DSOURCE_DIR=\"" + dir_.path() +
                                "\" -P \"" + LANEBEAT_SOURCE_DIR + "/cmake/CheckLayers.cmake\" > \"" + out + "\" 2>&1";
    const int status = std::system(command.c_str());
    output_ = lbtest::ReadFile(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  lbtest::TempDir dir_;
  std::string output_;
};

TEST_F(LayerCheck, TheCopyPassesAndEveryPlantedCaseFails) {
  ASSERT_EQ(RunCheck(), 0) << output_;

  struct Plant {
    const char* file;
    const char* text;
    const char* named;  // what the failure names
  } plants[] = {
      // A new top-level folder that includes a screen.
      {"widgets/gauge.h", "#include \"screens/kit/screen_kit.h\"\n", "widgets/"},
      // The engine reaching into that folder.
      {"engine/gauge_user.cpp", "#include \"widgets/gauge.h\"\n", "engine/gauge_user.cpp"},
      // One SDK using another than the game SDK.
      {"sdk/push/planted.cpp", "#include \"sdk/game/lq_platform.h\"\n", "sdk/push/planted.cpp"},
      // One mode using another.
      {"modes/floor/planted.cpp", "#include \"modes/papa/papa_game_stage.h\"\n", "modes/floor/planted.cpp"},
      // The race and the survival run share nothing but what lies below them.
      {"modes/race/planted.cpp", "#include \"modes/survival/survive_end_stage.h\"\n", "modes/race/planted.cpp"},
      // A new mode folder nobody placed.
      {"modes/quiz/quiz.cpp", "#include \"screens/kit/screen_kit.h\"\n", "modes/quiz/"},
      // The oldest rule: a low layer including a high one.
      {"core/planted.cpp", "#include \"net/message_manager.h\"\n", "core/planted.cpp"},
      // The connection showing alerts or changing stages behind the game's back.
      {"net/planted.cpp", "#include \"app/game.h\"\n", "net/planted.cpp"},
      // ... or deciding where the player goes: a stage id, a stage change
      // (a comment may still speak of them).
      {"net/planted_stage.cpp", "// ChangeStage(StageId::kLogin) is the game's\nint Next() { return StageId::kLogin; }\n",
       "net/planted_stage.cpp"},
      {"net/planted_move.cpp", "void Lost() { gSession->ChangeStage(3); }\n", "net/planted_move.cpp"},
      // Tables and downloads showing themselves in a control.
      {"data/planted.cpp", "#include \"ui/control.h\"\n", "data/planted.cpp"},
      // An id table that starts to depend on the product.
      {"data/text_ids.h", "#pragma once\n#include \"platform/log.h\"\n", "data/text_ids.h"},
  };
  // All planted at once: the check reports every finding on a line that
  // begins with what it names, so one run shows each plant failing on its
  // own account.
  std::vector<std::pair<fs::path, std::string>> replaced;
  for (const Plant& p : plants) {
    const fs::path file = fs::path(dir_.path()) / p.file;
    if (fs::exists(file)) replaced.emplace_back(file, lbtest::ReadFile(file.string()));
    dir_.Write(p.file, p.text);
  }
  EXPECT_NE(RunCheck(), 0) << output_;
  EXPECT_NE(output_.find(std::to_string(std::size(plants)) + " finding(s)"), std::string::npos) << output_;
  for (const Plant& p : plants)
    EXPECT_NE(output_.find(std::string(p.named) + ":"), std::string::npos) << p.file << ":\n" << output_;
  for (const Plant& p : plants) {
    const fs::path file = fs::path(dir_.path()) / p.file;
    fs::remove(file);
    if (fs::is_empty(file.parent_path())) fs::remove(file.parent_path());
  }
  for (const auto& [file, text] : replaced) dir_.Write(fs::relative(file, dir_.path()).string(), text);

  // Every layer may include the id tables.
  dir_.Write("core/uses_ids.cpp", "#include \"net/protocol/message_ids.h\"\n#include \"data/text_ids.h\"\n");
  EXPECT_EQ(RunCheck(), 0) << output_;
}

}  // namespace

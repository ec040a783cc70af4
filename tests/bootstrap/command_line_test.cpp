// The executable as scripts start it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/temp_dir.h"

namespace {

struct Outcome {
  int status;
  std::string out;
};

Outcome RunGame(const std::string& args) {
  std::string cmd = std::string(LANEBEAT_BINARY_DIR) + "/lanebeat " + args + " 2>&1";
  Outcome run{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return run;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof(buf), p)) > 0) run.out.append(buf, n);
  run.status = pclose(p);
  return run;
}

TEST(CommandLine, HeadlessFramesHelpAndBadOptions) {
  lbtest::TempDir data;
  const std::string folders =
      std::string("--bundle-dir ") + LANEBEAT_BUNDLE_DIR + " --data-dir " + data.path();

  Outcome frames = RunGame("--headless --frames 5 " + folders);
  EXPECT_EQ(frames.status, 0) << frames.out;
  EXPECT_NE(frames.out.find("Game::ChangeStage -1 -> 13"), std::string::npos) << frames.out;

  Outcome help = RunGame("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--headless", "--frames", "--bundle-dir", "--data-dir", "--help"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }

  struct Bad {
    const char* args;
  } bad[] = {{"--frames"}, {"--frames 0"}, {"--frames 12x"}, {"--nope"}};
  for (const Bad& b : bad) EXPECT_NE(RunGame(b.args).status, 0) << b.args;

  Outcome noBundle = RunGame("--headless --frames 1 --bundle-dir " + data.path() + "/missing --data-dir " +
                             data.path());
  EXPECT_NE(noBundle.status, 0);
}

}  // namespace

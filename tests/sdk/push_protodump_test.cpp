// protodump --wex, the real program, on a captured register request body
// and on a body cut short.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The status stays -1 when the program could not be started or did not exit by itself.
struct ToolRun {
  std::string out;
  int status = -1;
};

// Runs through the shell with stderr joined to stdout, so error lines land in the same text. The
// argument is unquoted and must therefore stay plain hex digits.
ToolRun Protodump(const std::string& hex) {
  ToolRun run;
  const std::string command = std::string(LANEBEAT_BINARY_DIR) + "/protodump --wex " + hex + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char chunk[512];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) run.out.append(chunk, n);
  // pclose gives a wait status, not an exit code, so it is taken apart below.
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string FixtureHex(const char* name) {
  std::ifstream in(std::string(LANEBEAT_SOURCE_DIR) + "/tests/fuzz/corpus/wex/" + name, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char b : bytes) {
    hex += kHex[b >> 4];
    hex += kHex[b & 15];
  }
  return hex;
}

TEST(ProtodumpWex, PrintsARegisterRequestFieldByField) {
  const std::string hex = FixtureHex("register_req");
  // A missing fixture would leave the tool without its argument, so the test stops here.
  ASSERT_FALSE(hex.empty());
  const ToolRun run = Protodump(hex);
  EXPECT_EQ(run.status, 0) << run.out;
  // The number after string is its length: "if_nametoindex failure" has 22 characters. Fields
  // inside a struct are indented by two blanks, and quotes inside a text are escaped.
  for (const char* line : {"tag 0 int64: 2200000001\n", "tag 1 string(2): \"k1\"\n", "tag 8 struct {\n",
                           "  tag 14 string(2): \"en\"\n", "tag 9 string(4): \"ab12\"\n",
                           "  tag 2 string(22): \"if_nametoindex failure\"\n", "tag 13 int8: 2\n",
                           "tag 15 string(17): \"{\\\"ch\\\":\\\"\\\",\\\"gs\\\":\\\"\\\"}\"\n"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
  }

  // 40 digits are 20 whole bytes, so the input is still valid hex and the error must come from the
  // body ending early.
  const ToolRun cut = Protodump(hex.substr(0, 40));
  EXPECT_EQ(cut.status, 1);
  EXPECT_NE(cut.out.find("error: "), std::string::npos) << cut.out;
}

}  // namespace

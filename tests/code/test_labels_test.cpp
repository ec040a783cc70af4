// Each test folder declares which of its sources start the game (ROAD in
// its lanebeat_test line); CTest hands every test its kind, and a quick
// test that starts the game fails, saying where to declare it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/game_process.h"

namespace {

// The variable as it is, put back when the test ends.
class ScopedKind {
 public:
  explicit ScopedKind(const char* kind) {
    if (const char* was = std::getenv("LANEBEAT_TEST_KIND")) was_ = was;
    ::setenv("LANEBEAT_TEST_KIND", kind, 1);
  }
  ~ScopedKind() {
    if (was_.empty()) {
      ::unsetenv("LANEBEAT_TEST_KIND");
    } else {
      ::setenv("LANEBEAT_TEST_KIND", was_.c_str(), 1);
    }
  }

 private:
  std::string was_;
};

TEST(TestLabels, AQuickTestThatStartsTheGameFailsAndSaysWhere) {
  // Under CTest (which also hands over the time-out) this quick test was
  // told its kind.
  if (std::getenv("LANEBEAT_TEST_TIMEOUT") != nullptr) {
    ASSERT_NE(std::getenv("LANEBEAT_TEST_KIND"), nullptr);
    EXPECT_EQ(std::string(std::getenv("LANEBEAT_TEST_KIND")), "quick");
  }
  {
    ScopedKind quick("quick");
    EXPECT_NONFATAL_FAILURE(lbtest::ExpectRoadTest(), "name its source under ROAD");
  }
  ScopedKind road("road");
  lbtest::ExpectRoadTest();
}

}  // namespace

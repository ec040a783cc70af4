// The sanitizer build's leak report keeps what the game forgets: the test
// runs its own binary again with two planted leaks (an engine GL texture
// and a fontconfig pattern, each made after the libraries' own one-time
// set-up, as a game frame would), and expects LeakSanitizer to name both
// and nothing else. Suppressing whole libraries would hide the pattern,
// which fontconfig allocates.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/pixel_buffer.h"
#include "engine/texture.h"
#include "support/gl_fixture.h"
#include "support/temp_dir.h"
#include "ui/font.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Kept out of the optimiser's sight, so the planted objects are really made.
void* volatile gSink = nullptr;

// Named frames, so the report shows which plant each leak is.
__attribute__((noinline)) void PlantTexture() {
  gSink = new ZRGL::CommonTexture(16, 16, ZRGL::kFormatRGBA8888);
  gSink = nullptr;
}

__attribute__((noinline)) void PlantFontPattern() {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  gSink = FcFontMatch(nullptr, pattern, &result);
  gSink = nullptr;
  FcPatternDestroy(pattern);
}

// Runs in the child only (the parent names it with --gtest_also_run_disabled_tests).
TEST(PlantedLeaks, DISABLED_ForgetATextureAndAFontPattern) {
  lb::EglSurfaceless* gl = lbtest::SharedGlContext();
  ASSERT_NE(gl, nullptr);
  // The libraries' one-time allocations first, as the game makes them.
  MYUI::FontCreatorFt fonts;
  fonts.AddFont("fonts/DejaVuSans.ttf", "DejaVu Sans");
  ASSERT_FALSE(fonts.ResolvedFile(0).empty());
  auto* keep = new ZRGL::CommonTexture(16, 16, ZRGL::kFormatRGBA8888);
  keep->Bind();

  // The plants: a texture and a matched font pattern nobody frees.
  PlantTexture();
  PlantFontPattern();
  keep->Release();
}

TEST(PlantedLeaks, TheSanitizerRunReportsBothAndNothingOfTheLibrariesSetUp) {
  if (!kSanitized) GTEST_SKIP() << "LeakSanitizer runs in the sanitizer build only";
  std::string why;
  if (lbtest::SharedGlContext(&why) == nullptr) GTEST_SKIP() << why;
  lbtest::TempDir dir;
  const std::string report = dir.path() + "/report.txt";
  // Full unwinds, so a plant is named through the library that allocated
  // for it.
  const std::string command =
      "ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0 "
      "/proc/" + std::to_string(::getpid()) + "/exe --gtest_also_run_disabled_tests "
      "--gtest_filter=PlantedLeaks.DISABLED_ForgetATextureAndAFontPattern > '" + report + "' 2>&1";
  const int status = std::system(command.c_str());
  const std::string text = lbtest::ReadFile(report);
  ASSERT_TRUE(WIFEXITED(status)) << text;
  EXPECT_NE(WEXITSTATUS(status), 0) << "the leaks end the run\n" << text;
  EXPECT_NE(text.find("[       OK ] PlantedLeaks.DISABLED_ForgetATextureAndAFontPattern"), std::string::npos) << text;
  EXPECT_NE(text.find("ERROR: LeakSanitizer: detected memory leaks"), std::string::npos) << text;
  // Each plant by the frame that made it.
  EXPECT_NE(text.find("PlantTexture"), std::string::npos) << "the texture\n" << text;
  EXPECT_NE(text.find("PlantFontPattern"), std::string::npos) << "the font pattern\n" << text;
  // Every leak reported is a plant's: fontconfig's configuration, made
  // once and kept, is not among them.
  size_t leaks = 0;
  for (size_t at = text.find(" leak of "); at != std::string::npos; at = text.find(" leak of ", at + 1)) {
    ++leaks;
    const size_t next = std::min(text.find(" leak of ", at + 1), text.find("SUMMARY:", at));
    const std::string stack = text.substr(at, next == std::string::npos ? std::string::npos : next - at);
    EXPECT_TRUE(stack.find("PlantTexture") != std::string::npos || stack.find("PlantFontPattern") != std::string::npos)
        << "a leak no plant made:\n" << stack;
  }
  EXPECT_GE(leaks, 2u) << text;
}

}  // namespace

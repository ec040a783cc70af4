// The push service's helpers: digests, device facts, local-time strings,
// JSON text and gzip with its limits.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/services.h"
#include "sdk/push/hv_helper.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

HVHelper& Helper() { return *HVHelper::getInstance(); }

TEST(PushHelper, Md5IsLowerHexOfTheBytesBeforeAZero) {
  EXPECT_EQ(Helper().md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  // The explicit length 7 puts the zero byte inside the string. The digest equals that of "abc",
  // so the bytes from the zero on are not hashed.
  EXPECT_EQ(Helper().md5(std::string("abc\0def", 7)), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Helper().md5(""), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(PushHelper, TimeStrings) {
  const auto start = std::chrono::system_clock::from_time_t(1700000000);
  // 89.9 seconds are cut to 89. The reverse order gives -89, so the cut goes toward zero; rounding
  // down would give -90.
  EXPECT_EQ(Helper().secondsBetweenTimes(start, start + 89900ms), 89);
  EXPECT_EQ(Helper().secondsBetweenTimes(start + 89900ms, start), -89);

  // A leap day, read and written back through the same local zone, so the result does not depend
  // on where the test runs.
  const auto parsed = Helper().strToTime("2024-02-29 13:05:09");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(Helper().timeToStr(*parsed), "2024-02-29 13:05:09");
  // The pattern is strict: a missing time, a one-digit month, a trailing blank, a T separator,
  // month 13 and letters are each refused instead of being partly read.
  for (const char* bad : {"", "2024-02-29", "2024-2-29 13:05:09", "2024-02-29 13:05:09 ", "2024-02-29T13:05:09",
                          "2024-13-01 00:00:00", "abcd-ef-gh ij:kl:mn"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(Helper().strToTime(bad));
  }
  // Ten characters of date, a blank and eight of time make 19.
  EXPECT_EQ(Helper().getCurrentTime().size(), 19u);
}

TEST(PushHelper, JsonText) {
  lbtest::ScopedLogMute mute;
  EXPECT_EQ(Helper().getJson(nlohmann::json::object()), "{}");
  EXPECT_EQ(Helper().getJson({{"ch", ""}, {"gs", "1"}}), R"({"ch":"","gs":"1"})");
  // The counter is compared before and after, since a bare string must yield "" and exactly one
  // log line.
  const unsigned lines = lb::LogLineCount();
  EXPECT_EQ(Helper().getJson("plain"), "");
  EXPECT_EQ(lb::LogLineCount(), lines + 1);

  EXPECT_TRUE(Helper().json2Obj(R"({"a":1})"));
  EXPECT_TRUE(Helper().json2Obj("[1,2]"));
  // A lone number is valid JSON, yet the top level has to be an object or an array.
  EXPECT_FALSE(Helper().json2Obj("7"));
  EXPECT_FALSE(Helper().json2Obj("{"));
}

TEST(PushHelper, GzipRoundTripAndItsLimits) {
  // A long run of one byte packs very small, so the unpacked size is many times that of the input.
  const std::vector<uint8_t> text(20000, 'z');
  std::vector<uint8_t> packed, unpacked;
  ASSERT_EQ(HVHelper::GZip(text, &packed), 0);
  // First of the two bytes that open a gzip stream.
  EXPECT_EQ(packed[0], 0x1f);
  ASSERT_EQ(HVHelper::GUnzip(packed, &unpacked), 0);
  EXPECT_EQ(unpacked, text);
  EXPECT_EQ(HVHelper::GZip({}, &packed), -1);
  EXPECT_EQ(HVHelper::GUnzip({}, &unpacked), -1);

  // One byte cannot make room to grow: a failure with its line, not a
  // loop.
  testing::internal::CaptureStdout();
  EXPECT_EQ(HVHelper::GUnzip({0x1f}, &unpacked), -1);
  // Also ends the capture; gtest allows one stdout capture at a time.
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Gunzip failed with status == "), std::string::npos) << out;

  // A small body that claims more than 16 MiB is refused.
  lbtest::ScopedLogMute mute;
  std::vector<uint8_t> bomb;
  // One byte over the limit. Zeros pack tightly, so the refusal must come from the unpacked size
  // and not from the size of the input.
  ASSERT_EQ(HVHelper::GZip(std::vector<uint8_t>(HVHelper::kMaxGunzipBytes + 1, 0), &bomb), 0);
  EXPECT_EQ(HVHelper::GUnzip(bomb, &unpacked), -1);
}

TEST(PushHelper, DeviceFacts) {
  lbtest::ScopedLogMute mute;
  struct Machine {
    const char* name;
    bool simulator;
  } machines[] = {{"x86_64", true}, {"i386", true}, {"i586", true}, {"aarch64", false}, {"handset5,2", false}};
  {
    lbtest::TempDir bundle;
    bundle.Write("Info.xml", "<plist><dict></dict></plist>");
    // Declared after the bundle and so destroyed before it: the folder setting is undone while the
    // directory still exists.
    lbtest::ScopedFolders folders(bundle.path(), "");
    for (const Machine& m : machines) {
      lb::SetMachineNameForTesting(m.name);
      EXPECT_EQ(Helper().IsSimulatorDevice(), m.simulator) << m.name;
    }
    // The information file may name the machine, so a desktop need not
    // count as a simulator.
    bundle.Write("Info.xml", "<plist><dict><key>DeviceMachine</key><string>desktop1,1</string></dict></plist>");
    // This name counted as a simulator in the loop above; DeviceMachine now takes precedence over
    // it.
    lb::SetMachineNameForTesting("x86_64");
    EXPECT_EQ(Helper().DeviceTypeName(), "desktop1,1");
    EXPECT_FALSE(Helper().IsSimulatorDevice());
  }
  lb::SetMachineNameForTesting("");

  // The Linux loopback interface has a hardware address of zeros.
  EXPECT_EQ(HVHelper::getMacAddress("lo"), "00:00:00:00:00:00");
  EXPECT_EQ(HVHelper::getMacAddress("no-such-if"), "if_nametoindex failure");
  const auto wifi = Helper().fetchSSIDInfo();
  EXPECT_EQ(wifi.at("SSID"), "Not Found");
  EXPECT_EQ(wifi.at("BSSID"), "Not Found");
  const HVEnv& env = Helper().getEnv();
  // Compares addresses: a second call has to return the same object.
  EXPECT_EQ(&Helper().getEnv(), &env) << "filled once";
  // The text form of a UUID, 32 hex digits and four hyphens.
  EXPECT_EQ(env.ifa.size(), 36u);
  EXPECT_NE(env.ifa, env.ifv);
  // The short version wins over the bundle version, which is the fallback before "unknown".
  struct Version {
    const char* keys;
    const char* version;
  } versions[] = {
      {"<key>CFBundleShortVersionString</key><string>2.1</string><key>CFBundleVersion</key><string>77</string>", "2.1"},
      {"<key>CFBundleVersion</key><string>77</string>", "77"},
      {"", "unknown"},
  };
  for (const Version& v : versions) {
    lbtest::TempDir bundle;
    bundle.Write("Info.xml", std::string("<plist><dict>") + v.keys + "</dict></plist>");
    lbtest::ScopedFolders folders(bundle.path(), "");
    EXPECT_EQ(Helper().getAppVersion(), v.version) << v.keys;
  }

  const char* was = std::getenv("LANG");
  // Copied because setenv may invalidate the pointer from getenv. The pointer itself is kept just
  // to tell an unset variable from an empty one when restoring.
  const std::string saved = was ? was : "";
  // The value is cut at '.' or '@' and the underscore becomes a hyphen; "C" and an empty value
  // fall back to "en".
  struct Lang {
    const char* lang;
    const char* language;
  } langs[] = {{"zh_CN.UTF-8", "zh-CN"}, {"de_DE@euro", "de-DE"}, {"C", "en"}, {"", "en"}};
  for (const Lang& l : langs) {
    setenv("LANG", l.lang, 1);
    EXPECT_EQ(Helper().getLanguage(), l.language) << l.lang;
  }
  if (was) setenv("LANG", saved.c_str(), 1);
  else unsetenv("LANG");
}

}  // namespace

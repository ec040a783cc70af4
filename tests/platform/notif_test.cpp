// The machine's notifications: the device token it keeps, payloads handed
// over, local notifications falling due in front and behind, and the
// system's answer to a registration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/notif.h"
#include "platform/captions.h"
#include "platform/remote_notifications.h"
#include "platform/timers.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"

namespace {

// Gives each test its own temporary bundle and data folders and resets both notification classes
// before and after it, so no token handler, schedule or receiver is shared between tests.
class NotifTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Info("");
    lb::Notif::ResetForTesting();
    lb::RemoteNotifications::ResetForTesting();
  }
  void TearDown() override {
    lb::Notif::ResetForTesting();
    lb::RemoteNotifications::ResetForTesting();
    // Registration answers travel through the main timers, so one left unrun would otherwise carry
    // over into the next test.
    lb::Timers::Main().Clear();
  }
  // Writes the whole information file anew, so entries from an earlier call are gone and only the
  // display name is in every version.
  void Info(const std::string& entries) {
    dir_.Write("bundle/Info.xml", "<plist><dict><key>CFBundleDisplayName</key><string>Lanebeat</string>" + entries +
                                      "</dict></plist>");
  }

  lbtest::ScopedLogMute mute_;
  // Must stay declared before folders_, whose initializer reads its path; members are also
  // destroyed in reverse, so the folders are let go first.
  lbtest::TempDir dir_;
  lbtest::ScopedFolders folders_{dir_.path() + "/bundle", dir_.path() + "/data"};
};

TEST_F(NotifTest, TheTokenIsMadeOnceAndKeptUnlessTheInformationFileNamesOne) {
  const std::vector<uint8_t> token = lb::Notif::DeviceToken();
  EXPECT_EQ(token.size(), lb::Notif::kTokenBytes);
  EXPECT_EQ(lb::Notif::DeviceToken(), token) << "kept in the keychain";
  // Mixed-case hex is read two digits to a byte: 0A, 1b, FF give three bytes, with no padding to
  // kTokenBytes.
  Info("<key>PushDeviceToken</key><string>0A1bFF</string>");
  EXPECT_EQ(lb::Notif::DeviceToken(), (std::vector<uint8_t>{0x0A, 0x1B, 0xFF}));
  // An odd number of digits, letters outside hex and an empty entry each fall back to the kept
  // token, which also shows that the named one never overwrote it.
  for (const char* bad : {"0A1", "zz", ""}) {
    Info(std::string("<key>PushDeviceToken</key><string>") + bad + "</string>");
    EXPECT_EQ(lb::Notif::DeviceToken(), token) << bad;
  }
}

TEST_F(NotifTest, PayloadsReachTheReceiverOnlyWhenOneIsSet) {
  EXPECT_FALSE(lb::Notif::Inject("{}"));
  std::vector<std::string> got;
  lb::Notif::SetReceiver([&](const std::string& payload) { got.push_back(payload); });
  EXPECT_TRUE(lb::Notif::Inject(R"({"hv":{}})"));
  EXPECT_EQ(got, (std::vector<std::string>{R"({"hv":{}})"}));
}

TEST_F(NotifTest, DueNotificationsShowInFrontAndAreDroppedBehind) {
  std::vector<std::string> shown;
  lb::Notif::SetPresenter([&](const std::string& title, const std::string& message, const std::string& button) {
    shown.push_back(title + "|" + message + "|" + button);
  });
  // Scheduled latest first, so the order shown below can only come from the due times. At 150
  // those due at 100 and 110 fire, and the one due at 200 stays.
  lb::Notif::Schedule({0, 200, "later", "", -1, ""});
  lb::Notif::Schedule({0, 110, "second", "", -1, ""});
  lb::Notif::Schedule({0, 100, "first", "", -1, ""});
  const int64_t cancelled = lb::Notif::Schedule({0, 100, "cancelled", "", -1, ""});
  lb::Notif::Cancel(cancelled);
  lb::Notif::FireDue(150);
  const std::string close = lb::CaptionText(lb::Caption::kClose);
  // The title comes from the bundle's display name and the button from the close caption.
  EXPECT_EQ(shown, (std::vector<std::string>{"Lanebeat|first|" + close, "Lanebeat|second|" + close}));
  ASSERT_EQ(lb::Notif::Scheduled().size(), 1u);

  lb::Notif::SetActive(false);
  // Being due still takes the last one off the schedule, though the presenter is not called, so it
  // cannot appear late once the game is in front again.
  lb::Notif::FireDue(250);
  EXPECT_EQ(shown.size(), 2u) << "behind the game nothing is shown";
  EXPECT_TRUE(lb::Notif::Scheduled().empty());
}

TEST_F(NotifTest, ARegistrationAnswersWithTheTokenLater) {
  std::vector<std::vector<uint8_t>> tokens;
  lb::RemoteNotifications::Register(7);  // no handler: nothing to answer
  // Runs the timers before a handler exists, so the single token counted below can only come from
  // the second registration.
  lb::Timers::Main().Run();
  lb::RemoteNotifications::SetTokenHandler([&](const std::vector<uint8_t>& t) { tokens.push_back(t); });
  lb::RemoteNotifications::Register(7);
  EXPECT_TRUE(tokens.empty()) << "never inside the asking call";
  lb::Timers::Main().Run();
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0], lb::Notif::DeviceToken());
}

}  // namespace

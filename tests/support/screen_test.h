// A screen as the player meets it, headless: the built bundle (layouts,
// sprite sets, tables), the real font rasteriser and renderer on the shared
// EGL context, touches through the real touch screen, one received
// message and the queued events delivered each frame. A screen is tested
// with this fixture:
//
//   class LoginScreen : public lbtest::ScreenTest {};
//   TEST_F(LoginScreen, GuestButtonLogsIn) {
//     auto* w = static_cast<LoginUIImpl*>(LoginUI::Create());
//     ScreenKit::EnterScreen(...);
//     Frames(2);
//     ASSERT_TRUE(Press("btnGuest"));
//     EXPECT_EQ(Requests(), (std::vector<lbtest::Request>{{101, 0}}));
//     SaveScreen("login");  // build/screens/login.png: look at it
//   }
//
// The game object runs with recording doubles (CallLog `log`), the shell's
// bridge is `shell`, the one double behind every port of the screens is
// `links`, the action router `router`, the alert presenter `alerts`, the
// sounds asked for are Sounds(), the requests queued are Requests(). The data folder is a fresh
// temporary one, so a test may put a layout under Documents/Upgrade or a
// table update in the caches (SetTableRows). A test folder using this
// fixture links lb_tablepack and depends on lanebeat_bundle.
#pragma once

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/sound/sound_manager.h"
#include "core/event_manager.h"
#include "core/message_dispatcher.h"
#include "data/table_reader.h"
#include "fakes/fake_screen_ports.h"
#include "fakes/recording_action_router.h"
#include "fakes/recording_game.h"
#include "fakes/recording_presenter.h"
#include "fakes/recording_shell_bridge.h"
#include "net/message_manager.h"
#include "net/message_record.h"
#include "platform/paths.h"
#include "screens/kit/player_data_helper.h"
#include "screens/kit/player_data_updater.h"
#include "screens/kit/screen_kit.h"
#include "support/scoped_state.h"
#include "support/temp_dir.h"
#include "tools/tablepack/table_pack.h"
#include "ui/bundle_screen.h"
#include "ui/ui_manager.h"

namespace lbtest {

// A request as the screen queued it: message id and, inside 300, sub id.
struct Request {
  int32_t msgId = 0;
  int32_t subId = 0;
  bool operator==(const Request&) const = default;
};

inline std::vector<int>& HeardSounds() {
  static std::vector<int> heard;
  return heard;
}

class ScreenTest : public BundleScreen {
 protected:
  void SetUp() override {
    BundleScreen::SetUp();
    if (IsSkipped()) return;
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) savedCwd_ = cwd;
    ASSERT_EQ(chdir(LANEBEAT_BUNDLE_DIR), 0) << "the game runs inside its bundle";
    folders_ = std::make_unique<ScopedFolders>(LANEBEAT_BUNDLE_DIR, data_.path());
    ASSERT_TRUE(lb::EnsureDataFolders());
    // The screens' own roots, relative to the bundle as in the game.
    ScreenKit::SetUiSpriteRoots();
    mute_ = std::make_unique<ScopedLogMute>();
    tables_ = std::make_unique<GamePlay::TableReader>();
    tables_->LoadAllTables();
    services.loginPlatform = 2;
    game = std::make_unique<GamePlay::Game>();
    game->SetFrameSteps(&steps_);
    game->SetServices(&services);
    links.Install();
    SetShellBridge(&shell);
    GamePlay::ActionRouter::SetInstance(&router);
    SetAlertPresenter(&alerts);
    HeardSounds().clear();
    SoundManager::SetPlayObserver([](int id) { HeardSounds().push_back(id); });
    GamePlay::MessageManager::GetInstance()->SetSendObserver(
        [this](const MessageRecord& r) {
          requests_.push_back({static_cast<int32_t>(r.head.msgId), r.subId});
          serials_.push_back(r.head.word0);
        });
    GamePlay::MessageDispatcher::GetInstance()->ClearQueue();
  }
  void TearDown() override {
    if (!IsSkipped()) {
      GamePlay::MessageManager::GetInstance()->SetSendObserver(nullptr);
      SoundManager::SetPlayObserver(nullptr);
      FakeScreenPorts::Uninstall();
      SetShellBridge(nullptr);
      GamePlay::ActionRouter::SetInstance(nullptr);
      SetAlertPresenter(nullptr);
      NativeAlert::ResetForTesting();
      GamePlay::MessageManager::GetInstance()->m_bConnected = false;
      GamePlay::MessageManager::GetInstance()->m_bLoggedIn = false;
      GamePlay::MessageDispatcher::GetInstance()->ClearQueue();
      // Windows go with the UI root (BundleScreen); their owners forget them.
      game.reset();
      tables_.reset();
      mute_.reset();
      folders_.reset();
      if (!savedCwd_.empty()) (void)chdir(savedCwd_.c_str());
    }
    BundleScreen::TearDown();
  }

  // One frame of the game as a screen sees it: touches, the UI, queued
  // events, one received message, the drawing.
  void GameFrame() {
    screen_.DispatchPending();
    manager_->Update(0.016f);
    EventManager::GetInstance()->Update();
    GamePlay::MessageDispatcher::GetInstance()->DispatchOne();
    RenderFrame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) GameFrame();
  }

  // A finger on the centre of the first visible control of that name
  // (searched from the front window), lifted on the next frame. False when
  // none is visible, as the script's `press` then exits with status 3.
  bool Press(const std::string& name) {
    MYUI::Control* target = MYUI::FindVisibleControl(name);
    if (target == nullptr) return false;
    const MYUI::Point at = MYUI::ScreenCentreOf(target);
    screen_.HandleTouch(at.x, at.y, 0, 1);
    GameFrame();
    screen_.HandleTouch(at.x, at.y, 2, 1);
    GameFrame();
    return true;
  }

  // A received message, delivered to the handlers at once (the frame's
  // message step).
  void Deliver(const MessageRecord& record) {
    auto* dispatcher = GamePlay::MessageDispatcher::GetInstance();
    {
      std::lock_guard<std::mutex> lock(dispatcher->GetMutex());
      dispatcher->PushMessage(static_cast<int32_t>(record.head.msgId), std::make_shared<MessageRecord>(record),
                              record.Footprint());
    }
    dispatcher->DispatchOne();
  }
  template <class Body>
  static MessageRecord Message(int32_t msgId, const Body& body) {
    MessageRecord r;
    r.head.msgId = static_cast<uint32_t>(msgId);
    r.SetBody<Body>() = body;
    return r;
  }
  template <class Body>
  static MessageRecord SubMessage(int32_t subId, const Body& body) {
    MessageRecord r = Message(static_cast<int32_t>(kSubMessageId), body);
    r.subId = subId;
    return r;
  }

  // The last drawn frame as build/screens/<name>.png, opaque as the window
  // shows it (blending leaves partial alpha in the frame buffer), checked
  // as a player reads it (CheckDrawnScreen).
  void SaveScreen(const std::string& name) {
    lb::FrameImage image;
    DrawPendingFrame();
    ASSERT_TRUE(lb::ReadFrame(0, 0, kGlWidth, kGlHeight, &image));
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 0xFF;
    const std::string dir = std::string(LANEBEAT_BINARY_DIR) + "/screens";
    lb::MakeDirs(dir);
    EXPECT_TRUE(lb::WritePng(dir + "/" + name + ".png", image)) << name;
    CheckDrawnScreen(name, &image);
  }

  const std::vector<Request>& Requests() const { return requests_; }
  // The serial each request carried (its head's word0), in order.
  const std::vector<uint32_t>& RequestSerials() const { return serials_; }
  const std::vector<int>& Sounds() const { return HeardSounds(); }
  void ClearRecords() {
    requests_.clear();
    serials_.clear();
    HeardSounds().clear();
  }

  // A finger down and up at a design-space point (the script's `tap`).
  void Tap(int x, int y) {
    screen_.HandleTouch(x, y, 0, 1);
    GameFrame();
    screen_.HandleTouch(x, y, 2, 1);
    GameFrame();
  }

  // Replaces a data table for this test with `rows` (cells as in its CSV,
  // without the header), as a downloaded table update would.
  void SetTableRows(const std::string& name, const std::vector<std::vector<std::string>>& rows) {
    const int32_t index = tablepack::TableIndexOf(name);
    ASSERT_GE(index, 0) << name;
    std::string bytes, error;
    ASSERT_TRUE(tablepack::PackTable(index, rows, bytes, error)) << error;
    SetTableBytes(name, bytes);
  }
  // The same with the table file's bytes as given (a damaged update).
  void SetTableBytes(const std::string& name, const std::string& bytes) {
    const int32_t index = tablepack::TableIndexOf(name);
    ASSERT_GE(index, 0) << name;
    const std::string dir = "Library/Caches/res/";
    data_.Write(dir + name + ".bin", bytes);
    const std::string idx = data_.Write(dir + "TableIdx.xml", tablepack::TableIndexXml({name}, 1));
    int32_t version = 0;
    ASSERT_TRUE(tables_->ReadTableIndex(idx, version));
    tables_->LoadTable(index);
  }

  // The connection as the request builders see it: while it is not
  // connected they queue nothing.
  void SetConnected(bool connected) { GamePlay::MessageManager::GetInstance()->m_bConnected = connected; }
  std::vector<int32_t> RequestIds() const {
    std::vector<int32_t> ids;
    for (const Request& r : requests_) ids.push_back(r.msgId == static_cast<int32_t>(kSubMessageId) ? r.subId : r.msgId);
    return ids;
  }

  // What a person looks for in a screen's picture, for the controls of
  // `names` under `root`: each is shown (with every parent), lies inside
  // the 960 x 640 screen, shows something inside its box when it carries a
  // text (a few dozen pixels that differ from its corner's), and no two of
  // them overlap. Name the controls that must stand apart (captions,
  // buttons, rows), not a label and the button it sits on.
  ::testing::AssertionResult DrawnApart(MYUI::Control* root, std::initializer_list<const char*> names) {
    struct Box {
      std::string name;
      int x0, y0, x1, y1;
    };
    std::vector<Box> boxes;
    for (const char* name : names) {
      MYUI::Control* c = root ? root->FindControlByName(name) : nullptr;
      if (c == nullptr) return ::testing::AssertionFailure() << name << " is not in the layout";
      for (MYUI::Control* p = c; p != nullptr && p != root->Parent; p = p->Parent)
        if (!p->Visible) return ::testing::AssertionFailure() << name << " is hidden (" << p->name << ")";
      const MYUI::Point at = c->GetScreenPosition();
      Box b{name, at.x, at.y, at.x + c->CurrentSize.width, at.y + c->CurrentSize.height};
      if (b.x0 < 0 || b.y0 < 0 || b.x1 > 960 || b.y1 > 640 || b.x1 <= b.x0 || b.y1 <= b.y0)
        return ::testing::AssertionFailure() << name << " lies outside the screen: " << b.x0 << "," << b.y0 << " to "
                                             << b.x1 << "," << b.y1;
      auto* label = MYUI::ControlAs<MYUI::Label>(c);
      if (label && !label->Text.empty() && InkInside(b.x0, b.y0, b.x1, b.y1) < 30)
        return ::testing::AssertionFailure() << name << " shows no text";
      for (const Box& other : boxes)
        if (b.x0 < other.x1 && other.x0 < b.x1 && b.y0 < other.y1 && other.y0 < b.y1)
          return ::testing::AssertionFailure() << name << " overlaps " << other.name;
      boxes.push_back(b);
    }
    return ::testing::AssertionSuccess();
  }
  // Pixels of the box that stand out from the colour at its top-left
  // corner (its background, for a text).
  int InkInside(int x0, int y0, int x1, int y1) {
    const std::vector<uint8_t> rgba = ReadRgba(x0, kGlHeight - y1, x1 - x0, y1 - y0);
    const size_t count = rgba.size() / 4;
    if (count == 0) return 0;
    // Rows come from the bottom: the box's top-left corner is in the last.
    const uint8_t* back = &rgba[(count - static_cast<size_t>(x1 - x0)) * 4];
    int n = 0;
    for (size_t i = 0; i < count; ++i) {
      int d = 0;
      for (int k = 0; k < 3; ++k) d += std::abs(int(rgba[i * 4 + k]) - int(back[k]));
      if (d > 90) ++n;
    }
    return n;
  }

  // How far the pixels of row y, from x0 to x1, stray from its first one:
  // the largest sum of channel differences. A band drawn in one colour
  // reads near 0; a faint glow left on it shows as a few dozen.
  int RowSpread(int y, int x0, int x1) {
    const std::vector<uint8_t> rgba = ReadRgba(x0, kGlHeight - 1 - y, x1 - x0, 1);
    int most = 0;
    for (size_t i = 4; i + 3 < rgba.size(); i += 4) {
      int d = 0;
      for (int k = 0; k < 3; ++k) d += std::abs(int(rgba[i + k]) - int(rgba[k]));
      most = std::max(most, d);
    }
    return most;
  }

  // How far a bar of colour `rgb` (0xRRGGBB, each channel within 40) runs
  // along row y from x0 before another colour, up to x1: a bar's drawn
  // length.
  int BarLength(int y, int x0, int x1, uint32_t rgb) {
    const std::vector<uint8_t> rgba = ReadRgba(x0, kGlHeight - 1 - y, x1 - x0, 1);
    int n = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4, ++n)
      for (int k = 0; k < 3; ++k)
        if (std::abs(int(rgba[i + k]) - int((rgb >> (16 - 8 * k)) & 0xFF)) > 40) return n;
    return n;
  }

  // A stage of that id that only records, registered with the game object.
  void AddStage(int id) { game->AddStage(new RecordingStage(game.get(), id, log)); }

  CallLog log;
  RecordingServices services{log};
  FakeScreenPorts links;
  RecordingShellBridge shell;
  // The actions the screens asked the router for; the alerts shown.
  RecordingActionRouter router;
  RecordingPresenter alerts;
  std::unique_ptr<GamePlay::Game> game;
  TempDir data_;

 private:
  RecordingSteps steps_{log};
  std::unique_ptr<ScopedFolders> folders_;
  std::unique_ptr<ScopedLogMute> mute_;
  std::unique_ptr<GamePlay::TableReader> tables_;
  std::string savedCwd_;
  std::vector<Request> requests_;
  std::vector<uint32_t> serials_;
};

// Whether `grows`, drawn up to 1.1 times its size by a loop animation,
// keeps clear of `other` on the screen.
inline bool KeepsClearWhileGrowing(MYUI::Control& grows, MYUI::Control& other) {
  const MYUI::Point b = grows.GetScreenPosition(), n = other.GetScreenPosition();
  const int grow = grows.CurrentSize.width / 20 + 1, growY = grows.CurrentSize.height / 20 + 1;
  return b.x + grows.CurrentSize.width + grow <= n.x || n.x + other.CurrentSize.width <= b.x - grow ||
         b.y + grows.CurrentSize.height + growY <= n.y || n.y + other.CurrentSize.height <= b.y - growY;
}

}  // namespace lbtest

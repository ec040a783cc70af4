// Hostile but well-formed server messages through the real game: the
// shipped wiring (every stage, manager and screen, headless, without
// drawing), the receive path and the dispatcher, and every handler that
// asks for the message. The input is read, not decoded:
//
//   byte 0                 the stage the game is on when the messages come
//   then, repeated:        u16 message key (a message id, or the sub id of
//                          message 300), u16 length, that many body bytes
//
// A key that names no answer the game reads is taken modulo the list of
// those that do. The body bytes are read field by field against the body's
// description (answer_fill.h): the description decides every length and
// count (a text never longer than its member, a list never over its limit),
// the bytes decide every value. So the fuzzer works on values, and the
// local server's recorded answers (tests/fuzz/corpus/answer_handlers/, made
// by scripts/answer_seeds) are seeds as they are.
//
// It must never crash, hang or read out of bounds (the sanitizers and the
// fuzzer's time-out), and never put up an alert with neither a title nor a
// message: that aborts here.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "answer_fill.h"
#include "app/connection_flow.h"
#include "app/game.h"
#include "bootstrap/game_wiring.h"
#include "bootstrap/system_alert_view.h"
#include "core/native_alert.h"
#include "core/stage_id.h"
#include "net/answer_ledger.h"
#include "net/framing.h"
#include "net/message_manager.h"
#include "net/protocol/message_codec.h"
#include "net/recon_process.h"
#include "platform/clock.h"
#include "platform/egl_surfaceless.h"
#include "platform/glview.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "shell/shell.h"

namespace {

using namespace GamePlay;

// The stages a player reaches by the menus and the plays, where answers
// arrive: menus, the result screens, the versus and guild stages, and the
// loading and play stages of both modes, whose entry shows the item page
// (the play starts' answers and the item page's purchases come there).
// The seeds' stage bytes index this list: new stages go at its end.
constexpr int kStages[] = {
    StageId::kMainPage,     StageId::kSelectMode,    StageId::kSelectSong,  StageId::kRank,
    StageId::kShopping,     StageId::kQuest,         StageId::kMsgBox,      StageId::kFloorStart,
    StageId::kShortFloorMode, StageId::kMap,         StageId::kNewMessageBox, StageId::kPvpMain,
    StageId::kPvpList,      StageId::kPvpState,      StageId::kRoleMain,    StageId::kGuildList,
    StageId::kMyGuild,      StageId::kGuildRank,     StageId::kStarMall,    StageId::kPaPaSelectSong,
    StageId::kActiveLogin,  StageId::kSummarize,     StageId::kGameOver,    StageId::kFloorSum,
    StageId::kPvpCompare,   StageId::kPvpScore,      StageId::kWinnerNotify, StageId::kSurviveBegin,
    StageId::kLoading,      StageId::kGame,          StageId::kPaPaLoading, StageId::kPaPaGame,
};

// The answers a play waits for with a time-out of its own: each finds its
// wait, as if its request had gone out (a start's, a PaPa result's).
struct AwaitedAnswer {
  int32_t answer;
  int timeoutId;
  int stage;
};
constexpr AwaitedAnswer kAwaited[] = {
    {MsgId::kPlayResponse, MessageManager::kPlayTimeoutId, StageId::kGame},
    {SubId::kPaPaPlayResponse, MessageManager::kPaPaPlayTimeoutId, StageId::kPaPaGame},
    {SubId::kPaPaResultResponse, MessageManager::kPaPaResultTimeoutId, StageId::kPaPaGame},
};

constexpr size_t kMaxMessages = 48;
constexpr int kFrameMs = 16;

// The game's line: a peer on 127.0.0.1 that takes every byte and never
// answers, so requests go out as they would and the line stands; the
// answers come from the input, through the receive path.
class Sink : public ConnectTargets {
 public:
  Sink() {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_, 8) != 0 ||
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &length) != 0)
      std::abort();
    port_ = ntohs(a.sin_port);
    std::thread([this] { Run(); }).detach();
  }
  bool GameTarget(int32_t, ConnectTarget& out) override {
    out.host = "127.0.0.1";
    out.port = port_;
    return true;
  }
  ConnectTarget NotifyTarget() override {
    ConnectTarget t;
    GameTarget(0, t);
    return t;
  }

 private:
  void Run() {
    std::vector<pollfd> fds{{listen_, POLLIN, 0}};
    char buffer[65536];
    for (;;) {
      if (::poll(fds.data(), fds.size(), -1) < 0) continue;
      for (size_t i = fds.size(); i-- > 1;) {
        if (fds[i].revents == 0) continue;
        if (::recv(fds[i].fd, buffer, sizeof buffer, 0) <= 0) {
          ::close(fds[i].fd);
          fds.erase(fds.begin() + static_cast<long>(i));
        }
      }
      if (fds[0].revents & POLLIN) {
        const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) fds.push_back({fd, POLLIN, 0});
      }
    }
  }
  int listen_ = -1;
  int port_ = 0;
};

bool Blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// Every alert is checked, then shown as the game shows it.
class AlertCheck : public AlertPresenter {
 public:
  void ShowAlert(const std::string& title, const std::string& message,
                 const std::vector<std::string>& buttons) override {
    if (Blank(title) && Blank(message)) {
      std::fprintf(stderr, "answer_handlers: an alert with neither a title nor a message\n");
      std::abort();
    }
    SystemAlertPresenter::GetInstance()->ShowAlert(title, message, buttons);
  }
  void ShowLoadingIndicator() override { SystemAlertPresenter::GetInstance()->ShowLoadingIndicator(); }
  void HideLoadingIndicator() override { SystemAlertPresenter::GetInstance()->HideLoadingIndicator(); }
};

// The answers the game reads: every described id that is not a request.
std::vector<int32_t> AnswerKeys() {
  std::vector<int32_t> keys;
  for (int32_t id = 0; id < 2000; ++id) {
    const proto::MessageInfo* m = MsgId::IsMessage(id) ? proto::FindMessage(id) : proto::FindSubMessage(id);
    if (m == nullptr || id == MsgId::kSubMessage) continue;
    if (std::strstr(m->name, "Request") != nullptr) continue;
    keys.push_back(id);
  }
  return keys;
}

// The request each counted answer (a purchase, a claim) waits for: the
// ledger lets an answer through only when its request went out.
std::map<int32_t, int32_t> RequestsOfCountedAnswers() {
  std::map<int32_t, int32_t> out;
  for (int32_t id = 0; id < 2000; ++id)
    if (int32_t answer = AnswerLedger::CountedAnswerOf(id)) out[answer] = id;
  return out;
}

struct World {
  std::string data;
  lb::EglSurfaceless gl;
  Sink sink;
  AlertCheck alerts;
  BootFrameSteps steps;
  BootServices services;
  std::unique_ptr<Game> game;
  uint32_t now = 100000;
  std::vector<int32_t> keys = AnswerKeys();
  std::map<int32_t, int32_t> counted = RequestsOfCountedAnswers();
  std::vector<uint8_t> frame = std::vector<uint8_t>(65535), scratch = std::vector<uint8_t>(65535);

  World() {
    lb::SetLogMuted(std::getenv("ANSWER_HANDLERS_LOG") == nullptr);
    setenv("ALSOFT_DRIVERS", "null", 1);
    char folder[] = "/tmp/lanebeat_answers_XXXXXX";
    if (mkdtemp(folder) == nullptr) std::abort();
    data = folder;
    lb::SetBundleDir(LANEBEAT_BUNDLE_DIR);
    lb::SetDataDir(data);
    if (!lb::EnsureDataFolders() || chdir(LANEBEAT_BUNDLE_DIR) != 0 || !gl.Create(960, 640)) {
      std::fprintf(stderr, "answer_handlers: no bundle, data folder or GL context\n");
      std::abort();
    }
    // The server settings as an earlier run kept them: the start-up reads
    // them when their download fails, then loads the tables.
    std::string settings;
    if (!lb::ReadWholeFile(LANEBEAT_SERVER_SETTINGS, &settings) || !lb::MakeDirs(GetCachesResDir()) ||
        !lb::WriteWholeFile(GetCachesResDir() + "GameCfg.xml", settings.data(), settings.size())) {
      std::fprintf(stderr, "answer_handlers: no server settings at %s\n", LANEBEAT_SERVER_SETTINGS);
      std::abort();
    }
    lb::SetDrawsSkipped(true);
    lb::SetTimeSourceForTesting([this] { return now; });
    shell::Install();
    game = std::make_unique<Game>();
    game->SetFrameSteps(&steps);
    game->SetServices(&services);
    game->InitEngine();
    MessageManager* manager = MessageManager::GetInstance();
    manager->SetTargets(&sink);
    game->InitResources();
    SetAlertPresenter(&alerts);
    // The start-up stage reads the settings and loads the tables; its
    // downloads fail, and the login stage is entered without them.
    for (int i = 0; i < 300; ++i) {
      Frames(1);
      AnswerAlerts();
    }
    game->ChangeStage(StageId::kLogin);
    // A guest signed in, as the login stage leaves the game.
    const char id[] = "fuzz-player", token[] = "fuzz-token-0000";
    game->SetLoginIdentity(static_cast<int>(std::strlen(id)), id, static_cast<int>(std::strlen(token)), token, 5, 0,
                           nullptr);
    game->loginPlatform = 5;
    Connect();
    MessageRecord login;
    proto::PrepareBody<LoginResponse>(login);
    Deliver(login);
    Frames(2);
  }

  // The line up again when something closed it.
  void Connect() {
    MessageManager* manager = MessageManager::GetInstance();
    if (!manager->m_bConnected && !manager->IsConnecting()) manager->OpenConnectFerry(5);
    for (int i = 0; i < 2000 && !manager->m_bConnected; ++i) {
      Frames(1);
      ::usleep(1000);
    }
  }

  // What the player would answer: every alert shown, its first button.
  void AnswerAlerts() {
    SystemAlertPresenter* alerts = SystemAlertPresenter::GetInstance();
    for (int i = 0; i < 64 && !alerts->Shown().empty(); ++i) alerts->Answer(alerts->Shown().back(), 0);
    NativeAlert::ResetForTesting();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      now += kFrameMs;
      game->Update();
      game->Render();
    }
  }

  // Through the receive path as the network thread hands it on.
  void Deliver(MessageRecord& record) {
    record.head.version = static_cast<uint16_t>(proto::kNewestVersion);
    MessageManager* manager = MessageManager::GetInstance();
    auto request = counted.find(record.KeyId());
    if (request != counted.end()) {
      MessageRecord asked = manager->PrepareRequest();
      proto::PrepareBody(asked, MsgId::kSubMessage, request->second);
      manager->SendMsg(asked);
    }
    for (const AwaitedAnswer& a : kAwaited)
      if (a.answer == record.KeyId())
        ReconProcess::GetInstance()->AddResponseTimeout(a.timeoutId, StageTimeoutOwner(a.stage), 0, 8000);
    size_t length = 0;
    if (proto::BuildFrame(record, proto::kNewestVersion, false, nullptr, frame.data(), frame.size(), scratch.data(),
                          &length) != 0)
      return;
    manager->ReceiveForTesting(frame.data(), length);
  }
};

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World* world = new World();
  if (size < 1) return 0;
  Game& game = *world->game;
  world->Connect();
  const int stage = kStages[data[0] % (sizeof kStages / sizeof kStages[0])];
  game.ChangeStage(stage);
  world->Frames(2);
  size_t at = 1, messages = 0;
  while (size - at >= 4 && messages++ < kMaxMessages) {
    int32_t key = U16(data + at);
    const size_t length = std::min<size_t>(U16(data + at + 2), size - at - 4);
    const uint8_t* body = data + at + 4;
    at += 4 + length;
    bool known = false;
    for (int32_t k : world->keys) known = known || k == key;
    if (!known) key = world->keys[static_cast<size_t>(key) % world->keys.size()];
    MessageRecord record;
    record.SetKeyId(key);
    void* filled = proto::PrepareBody(record, static_cast<int32_t>(record.head.msgId), record.subId);
    lbfuzz::FillFromBytes(*record.body.Desc(), filled, body, length, proto::kNewestVersion);
    world->Deliver(record);
    world->Frames(1);
  }
  world->Frames(4);
  // The next input starts from a quiet game: no alert, no spinner.
  world->AnswerAlerts();
  HideLoading();
  world->Frames(1);
  return 0;
}

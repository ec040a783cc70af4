// localserver: the test peer that lets the client run whole on one machine.
//
//   localserver [--port N | --ports G,N,H,P] [--data DIR] [--dump] [--ignore ID] [--answer ID=CODE]
//               [--close-after ID] [--after-login FILE] [--info FILE]
//               [--sdk-answer PATH=STATUS] [--floor-start FLOOR[:box]]
//               [--push-answer CMD=RESULT] [--push-split] [--push-silent CMD]
//
// Listens on 127.0.0.1 only: the game connection on N (default 39100), the
// notify connection on N + 1, HTTP on N + 2 (the files of DIR/http, see
// http.cpp) and the push server on N + 3. With --port 0 all four are free
// ports chosen by the system; --ports names each of the four (a server
// started again on the ports of one that was killed);
// the "listening" line names them, so tests that run side by side never
// race for a port. It speaks the game's own framing and
// codecs (net/framing.h) and logs every message it receives by name. The
// answers are in a table (server.h), one file per area: the login request
// gets a login answer carrying a fresh session key and its encrypt list,
// the song-data request the song list of DIR/songs.txt, the play requests
// the terms of DIR/play.txt. A data file with a bad line is refused (the
// server does not start). Tokens are never logged. The HTTP port also
// serves the game SDK's server under /sdk (answers_sdk.cpp), with the
// application ids and keys of the game's information file: FILE, by
// default bundle/Info.xml beside this program (where the build puts both);
// its notices and advertisements are DIR/sdk_notices.json and
// DIR/sdk_ads.json (answers_sdk_notices.cpp).
//
// Switches, ids being the received request's (the sub id inside 300), each
// may be given more than once. A switch that names an id no request the
// server takes carries (a message it sends unasked, such as 437, is none),
// or a request it takes without answering where the switch acts on an
// answer, or a value that is not a number where one is wanted, stops the
// server before it listens, with a line naming the switch (exit status 2):
//   --dump             print every received message field by field (secrets
//                      as their lengths)
//   --ignore ID        never answer ID
//   --answer ID=CODE   the next answer to ID carries result CODE
//   --close-after ID   close the connection when ID next arrives, unanswered
//   --drop-answer ID   the next answer to ID is made and the account keeps
//                      it, but it is never sent (an answer lost on the way)
//   --cut-answer ID    the next answer to ID is made and the account keeps
//                      it, then the line closes before it goes (an answer
//                      lost with its line)
//   --twice ID         every answer to ID is sent twice (a repeated answer)
//   --times ID=N       every answer to ID is sent N times (2 to 20)
//   --late-copy ID=MS  every answer to ID is sent once more MS ms later (a
//                      copy the network held back)
//   --record-answers FILE
//                      every message sent to the game is appended to FILE
//                      as the answer fuzz target reads it
//   --after-login FILE after every accepted login, send the messages of FILE
//                      (notices, chart flags, owned levels, song changes;
//                      answers_login.cpp names its lines)
//   --sdk-answer PATH=STATUS
//                      the SDK server's next answer on PATH (under /sdk, as
//                      "/auth/guest_register/") has HTTP status STATUS and
//                      no body
//   --floor-start FLOOR[:box]
//                      a new player's floor tower starts on FLOOR, with a
//                      reward box waiting when ":box" is given
//   --pvp-no-opponent  a versus entry is accepted but no opponent is found
//   --pvp-found-first  the match found is sent ahead of its entry answer
//   --match-wait MS    a versus opponent is found MS ms after the entry,
//                      over pvp.txt's match-wait line
//   --pvp-outcome win|lose|draw
//                      the player's outcome of every versus match
//   --noble LEVEL:SECONDS
//                      the player holds that noble level for that many
//                      seconds (-1: for ever), beside those of noble.txt
//   --play-items ID,ID...
//                      these items join every play start's answer, owned
//                      or not
//   --notices FILE     the notice list (1502) carries FILE's notices
//                      (assets/server/notices.txt shows how), not none
//   --sdk-notices      the SDK server's notice answer carries the notices
//                      of sdk_notices.json, not none (the game shows its
//                      alert notices over the main page after a login)
//   --sdk-notice-page  the SDK server's notice answer carries only the
//                      web-page notice of sdk_notice_page.json
//   --short-song       the song data and the table update add the short
//                      song of the road tests (DIR/short_song/, README.md
//                      there); without it every run sees the same song list
//   --wheel-ready      the wheel of fortune's free spin is ready from the
//                      start (wheel.txt's time left counts as 0)
//   --login-reward     a new player meets the day's login reward unclaimed
//                      (without it every login answer marks it taken, so
//                      no popup covers the main page)
//   --guild ID:ROLE    every player who made no guild of their own is a
//                      member of guild.txt's guild ID with ROLE (1 leads it,
//                      its own leader becoming an elite; 2 elite; 3 member)
//   --push-answer CMD=RESULT
//                      every push answer to command CMD carries RESULT
//   --push-split       push answers come in two writes
//   --push-silent CMD  push command CMD is never answered
//   --lumo-page deny|cancel|browser|page
//                      the Lumo OAuth page answers the game's web login
//                      with an error, the player's cancellation, a hand-
//                      over to the browser, or the page itself, which
//                      stays up until closed (answers_lumo_web.cpp)
//   --lumo-story success|cancel|fail|none
//                      the Lumo story page's outcome word (default success)
//   --state DIR        the players' accounts live in DIR/accounts.sqlite
//                      (default: the data folder, which must then not be
//                      the source tree's assets/server)
//   --reset-player OPENID
//                      that player's account starts again from the data
//                      files
//   --reset-accounts   every account starts again; a damaged or foreign
//                      account file is moved aside (never deleted) and a
//                      new one begins
//
// The push server's stand-in listens on N + 3 (push_peer.cpp) and prints
// one line per frame: "push command <n> result <r> <fields>".
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tools/localserver/server.h"

using namespace localserver;

namespace {
constexpr int kDefaultPort = 39100;

// An id a switch names, checked once the answers are known: a switch that
// could never act would start a server that silently does none of what its
// caller asked.
struct NamedId {
  enum Needs { kRequest, kAnswer, kPushCommand };
  std::string option;  // "--cut-answer 434", as given
  int32_t id = 0;
  Needs needs = kRequest;
};

// False, with a line naming the switch, for the first id nothing would
// ever meet.
bool CheckNamedIds(const std::vector<NamedId>& named, const AnswerTable& answers) {
  for (const NamedId& n : named) {
    const char* why = nullptr;
    if (n.needs == NamedId::kPushCommand) {
      if (!IsPushCommand(n.id)) why = "the push stand-in reads no such command (it reads 4, 5, 6, 15 and 16)";
    } else if (!answers.Takes(n.id)) {
      why = "no request the game sends carries that id here (a message the server sends unasked is no request)";
    } else if (n.needs == NamedId::kAnswer && !answers.Answers(n.id)) {
      why = "the server takes that request without answering it";
    }
    if (why != nullptr) {
      std::fprintf(stderr, "localserver: %s: %s, so the switch would never act\n", n.option.c_str(), why);
      return false;
    }
  }
  return true;
}

// bundle/Info.xml in this program's folder.
std::string DefaultInfoPath() {
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  std::string dir = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string();
  dir = dir.substr(0, dir.find_last_of('/') == std::string::npos ? 0 : dir.find_last_of('/'));
  return (dir.empty() ? std::string(".") : dir) + "/bundle/Info.xml";
}
}  // namespace

int main(int argc, char** argv) {
  int port = kDefaultPort;
  int ports[4] = {-1, -1, -1, -1};  // --ports: game, notify, HTTP, push
  std::string dataDir = "build/server";
  Switches switches;
  SdkSwitches sdk;
  sdk.infoPath = DefaultInfoPath();
  std::string afterLogin;
  std::vector<std::pair<int32_t, int32_t>> nobles;  // --noble
  PushSwitches push;
  AccountSwitches accounts;
  std::vector<NamedId> named;
  // A whole number from 0 up, ending the text or at `stop` ("ID=CODE").
  auto number = [](const char* text, int32_t& out, char stop = '\0') {
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end != stop || errno != 0 || !std::isdigit(static_cast<unsigned char>(*text)) || v < 0 ||
        v > 0x7fffffff)
      return false;
    out = static_cast<int32_t>(v);
    return true;
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    const int first = i;
    int32_t id = 0, code = 0;
    bool ok = true;
    // Each id-taking switch below names its id for the check after the
    // answers are known.
    auto name = [&](NamedId::Needs needs) { named.push_back({a + " " + argv[i], id, needs}); };
    if (a == "--port" && hasValue) {
      ok = number(argv[++i], port);
    } else if (a == "--ports" && hasValue) {
      ok = std::sscanf(argv[++i], "%d,%d,%d,%d", &ports[0], &ports[1], &ports[2], &ports[3]) == 4 &&
           std::all_of(std::begin(ports), std::end(ports), [](int p) { return p > 0 && p <= 65535; });
    } else if (a == "--data" && hasValue) {
      dataDir = argv[++i];
    } else if (a == "--after-login" && hasValue) {
      afterLogin = argv[++i];
    } else if (a == "--dump") {
      switches.dump = true;
    } else if (a == "--ignore" && hasValue) {
      ok = number(argv[++i], id);
      if (ok) {
        switches.ignore.insert(id);
        name(NamedId::kRequest);
      }
    } else if (a == "--record-answers" && hasValue) {
      RecordAnswersTo(argv[++i]);
    } else if (a == "--twice" && hasValue) {
      ok = number(argv[++i], id);
      if (ok) {
        switches.copies[id] = 2;
        name(NamedId::kAnswer);
      }
    } else if (a == "--times" && hasValue) {
      const char* v = argv[++i];
      const char* eq = std::strchr(v, '=');
      ok = eq && number(v, id, '=') && number(eq + 1, code) && code >= 2 && code <= 20;
      if (ok) {
        switches.copies[id] = code;
        name(NamedId::kAnswer);
      }
    } else if (a == "--late-copy" && hasValue) {
      const char* v = argv[++i];
      const char* eq = std::strchr(v, '=');
      ok = eq && number(v, id, '=') && number(eq + 1, code) && code >= 1 && code <= 600000;
      if (ok) {
        switches.lateCopies[id] = code;
        name(NamedId::kAnswer);
      }
    } else if (a == "--close-after" && hasValue) {
      ok = number(argv[++i], id);
      if (ok) {
        switches.closeAfter.insert(id);
        name(NamedId::kRequest);
      }
    } else if (a == "--drop-answer" && hasValue) {
      ok = number(argv[++i], id);
      if (ok) {
        switches.dropAnswer.insert(id);
        name(NamedId::kAnswer);
      }
    } else if (a == "--cut-answer" && hasValue) {
      ok = number(argv[++i], id);
      if (ok) {
        switches.cutAnswer.insert(id);
        name(NamedId::kAnswer);
      }
    } else if (a == "--info" && hasValue) {
      sdk.infoPath = argv[++i];
    } else if (a == "--sdk-answer" && hasValue) {
      std::string v = argv[++i];
      const size_t eq = v.rfind('=');
      std::string path = eq == std::string::npos ? std::string() : v.substr(0, eq);
      if (path.rfind("/sdk/", 0) == 0) path = path.substr(4);
      ok = !path.empty() && path[0] == '/' && number(v.c_str() + eq + 1, code) && code >= 100 && code <= 599;
      if (ok) sdk.answers[path].push_back(code);
    } else if (a == "--floor-start" && hasValue) {
      const std::string v = argv[++i];
      const size_t colon = v.find(':');
      const std::string rest = colon == std::string::npos ? std::string() : v.substr(colon);
      int32_t floor = 0;
      ok = number(v.substr(0, colon).c_str(), floor) && floor >= 1 && (rest.empty() || rest == ":box");
      if (ok) SetFloorStart(floor, rest == ":box");
    } else if (a == "--noble" && hasValue) {
      const std::string v = argv[++i];
      const size_t colon = v.find(':');
      int32_t level = 0, seconds = 0;
      const std::string time = colon == std::string::npos ? std::string() : v.substr(colon + 1);
      if (time == "-1") seconds = -1;
      ok = colon != std::string::npos && number(v.substr(0, colon).c_str(), level) && level >= 1 && level <= 255 &&
           (time == "-1" || number(time.c_str(), seconds));
      if (ok) nobles.push_back({level, seconds});
    } else if (a == "--play-items" && hasValue) {
      std::vector<uint16_t> ids;
      std::stringstream list(argv[++i]);
      for (std::string id; ok && std::getline(list, id, ',');) {
        int32_t v = 0;
        ok = number(id.c_str(), v) && v >= 0 && v <= 65535;
        ids.push_back(static_cast<uint16_t>(v));
      }
      SetPlayItems(ids);
    } else if (a == "--notices" && hasValue) {
      SetNoticesFile(argv[++i]);
    } else if (a == "--short-song") {
      ServeShortSong();
    } else if (a == "--wheel-ready") {
      SetWheelReady();
    } else if (a == "--sdk-notices") {
      ServeSdkNotices();
    } else if (a == "--sdk-notice-page") {
      ServeSdkPageNotice();
    } else if (a == "--login-reward") {
      OfferLoginReward();
    } else if (a == "--pvp-no-opponent") {
      SetPvpNoOpponent();
    } else if (a == "--pvp-found-first") {
      SetPvpFoundFirst();
    } else if (a == "--match-wait" && hasValue) {
      int32_t ms = 0;
      ok = number(argv[++i], ms) && ms <= 600000;
      if (ok) SetPvpMatchWait(ms);
    } else if (a == "--pvp-outcome" && hasValue) {
      const std::string v = argv[++i];
      ok = v == "win" || v == "lose" || v == "draw";
      if (ok) SetPvpOutcome(v == "win" ? 0 : v == "lose" ? 1 : 2);
    } else if (a == "--guild" && hasValue) {
      const std::string v = argv[++i];
      const size_t colon = v.find(':');
      char* end = nullptr;
      const unsigned long long guild = std::strtoull(v.c_str(), &end, 10);
      int32_t role = 0;
      ok = colon != std::string::npos && end == v.c_str() + colon && guild > 0 &&
           number(v.c_str() + colon + 1, role) && role >= 1 && role <= 3;
      if (ok) SetGuildMembership(guild, static_cast<uint32_t>(role));
    } else if (a == "--push-answer" && hasValue) {
      const char* v = argv[++i];
      const char* eq = std::strchr(v, '=');
      ok = eq && number(v, id, '=') && number(eq + 1, code) && id <= 127 && code <= 255;
      if (ok) {
        push.answers[id] = code;
        name(NamedId::kPushCommand);
      }
    } else if (a == "--push-split") {
      push.split = true;
    } else if (a == "--push-silent" && hasValue) {
      ok = number(argv[++i], id) && id <= 127;
      if (ok) {
        push.silent.insert(id);
        name(NamedId::kPushCommand);
      }
    } else if (a == "--lumo-page" && hasValue) {
      ok = SetLumoPage(argv[++i]);
    } else if (a == "--lumo-story" && hasValue) {
      ok = SetLumoStoryOutcome(argv[++i]);
    } else if (a == "--state" && hasValue) {
      accounts.stateDir = argv[++i];
    } else if (a == "--reset-player" && hasValue) {
      accounts.resetPlayers.push_back(argv[++i]);
      ok = !accounts.resetPlayers.back().empty();
    } else if (a == "--reset-accounts") {
      accounts.resetAll = true;
    } else if (a == "--answer" && hasValue) {
      const char* v = argv[++i];
      const char* eq = std::strchr(v, '=');
      ok = eq && number(v, id, '=') && number(eq + 1, code);
      if (ok) {
        switches.answerCodes[id].push_back(code);
        name(NamedId::kAnswer);
      }
    } else {
      ok = false;
    }
    if (!ok) {
      if (i > first)
        std::fprintf(stderr, "localserver: %s %s: not a value this switch takes\n", a.c_str(), argv[i]);
      else if (a != "--help")
        std::fprintf(stderr, "localserver: %s: an unknown switch, or one without its value\n", a.c_str());
      std::fprintf(stderr,
                   "usage: localserver [--port N] [--ports G,N,H,P] [--data DIR] [--dump] [--ignore ID] [--answer ID=CODE] "
                   "[--close-after ID] [--drop-answer ID] [--cut-answer ID] [--twice ID] [--times ID=N] [--late-copy ID=MS] [--record-answers FILE] [--after-login FILE] [--info FILE] [--sdk-answer PATH=STATUS] "
                   "[--floor-start FLOOR[:box]] [--pvp-no-opponent] [--pvp-found-first] [--match-wait MS] [--pvp-outcome win|lose|draw] "
                   "[--play-items ID,ID...] [--noble LEVEL:SECONDS] [--guild ID:ROLE] [--notices FILE] [--sdk-notices] [--sdk-notice-page] "
                   "[--push-answer CMD=RESULT] [--push-split] [--push-silent CMD] [--short-song] [--wheel-ready]"
                   " [--login-reward] [--lumo-page deny|cancel|browser|page]"
                   " [--lumo-story success|cancel|fail|none] [--state DIR] [--reset-player OPENID]"
                   " [--reset-accounts]\n");
      return 2;
    }
  }
  if (port < 0 || port > 65532) {
    std::fprintf(stderr, "localserver: bad port\n");
    return 2;
  }
  setvbuf(stdout, nullptr, _IOLBF, 0);
  ::signal(SIGPIPE, SIG_IGN);
  AnswerTable answers;
  LoadWorldTables(dataDir);
  for (auto add : {&AddLoginAnswers, &AddSongAnswers, &AddPlayAnswers, &AddPlayerAnswers, &AddMainPageAnswers,
                   &AddRoadAnswers, &AddRankAnswers, &AddMessageAnswers, &AddMapAnswers, &AddFloorAnswers,
                   &AddPaPaAnswers, &AddPvpAnswers, &AddRaceAnswers, &AddSurvivalAnswers, &AddRoleAnswers,
                   &AddItemAnswers, &AddNobleAnswers, &AddGuildAnswers, &AddWinnerAnswers,
                   &AddNoticeAnswers, &AddFriendsAnswers,
                   &AddRewardAnswers})
    if (!add(answers, dataDir)) return 1;
  // The shop's exchange hands other goods on to the items' answer.
  if (!AddShopAnswers(answers, dataDir)) return 1;
  // The wheel hands the floors' boxes and the mail's prizes on.
  if (!AddWheelAnswers(answers, dataDir)) return 1;
  if (!CheckNamedIds(named, answers)) return 2;
  for (const auto& [level, seconds] : nobles) SetNobleHold(static_cast<uint8_t>(level), seconds);
  if (!afterLogin.empty() && !LoadAfterLogin(afterLogin)) return 1;
  if (!LoadSdkNoticesAndAds(dataDir)) return 1;
  if (accounts.stateDir.empty()) {
    // Accounts written into the checkout would be committed by mistake.
    if (::access((dataDir + "/../server.cmake").c_str(), F_OK) == 0) {
      std::fprintf(stderr, "localserver: %s is the source tree's data; name a folder for the accounts with --state\n",
                   dataDir.c_str());
      return 2;
    }
    accounts.stateDir = dataDir;
  }
  KeepFirstAnswers();
  if (!OpenAccounts(accounts)) return 1;
  SetIssuedSecretsFolder(accounts.stateDir);
  if (!KeepNrLoginsIn(accounts.stateDir)) return 1;

  // Each port from --ports, else N, N + 1, N + 2, N + 3 (all 0: free ports).
  auto portOf = [&](int i) { return ports[i] > 0 ? ports[i] : port == 0 ? 0 : port + i; };
  int gamePort = portOf(0), notifyPort = portOf(1);
  int gameFd = Listen(gamePort), notifyFd = Listen(notifyPort);
  if (gameFd < 0 || notifyFd < 0) {
    std::fprintf(stderr, "localserver: cannot listen on 127.0.0.1:%d/%d: %s\n", gamePort, notifyPort,
                 std::strerror(errno));
    return 1;
  }
  SetServedPorts(gamePort, notifyPort);
  const int httpPort = StartHttp(portOf(2), dataDir, sdk);
  if (httpPort < 0) {
    std::fprintf(stderr, "localserver: cannot serve HTTP on 127.0.0.1:%d\n", portOf(2));
    return 1;
  }
  const int pushPort = StartPushPeer(portOf(3), push, sdk.infoPath);
  if (pushPort < 0) {
    std::fprintf(stderr, "localserver: cannot serve push on 127.0.0.1:%d\n", portOf(3));
    return 1;
  }
  // The pid lets a test kill this very process at a moment it picks.
  std::printf("localserver: listening game 127.0.0.1:%d notify 127.0.0.1:%d http 127.0.0.1:%d push 127.0.0.1:%d pid %d\n",
              gamePort, notifyPort, httpPort, pushPort, static_cast<int>(::getpid()));
  std::mt19937 rng{std::random_device{}()};
  std::vector<Client> clients;
  SetLiveClients(&clients);
  for (;;) {
    std::vector<pollfd> fds{{gameFd, POLLIN, 0}, {notifyFd, POLLIN, 0}};
    int32_t wait = 1000;
    for (Client& c : clients) {
      const int32_t due = SendDue(c);
      if (due >= 0) wait = std::min(wait, due);
    }
    for (const Client& c : clients)
      fds.push_back({c.fd, static_cast<short>(POLLIN | (c.out.empty() ? 0 : POLLOUT)), 0});
    if (::poll(fds.data(), fds.size(), wait) < 0) {
      if (errno == EINTR) continue;
      return 1;
    }
    for (int l = 0; l < 2; ++l) {
      if (!(fds[l].revents & POLLIN)) continue;
      int fd = ::accept4(fds[l].fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      Client c;
      c.fd = fd;
      c.game = l == 0;
      clients.push_back(std::move(c));
      std::printf("localserver: %s connection opened\n", l == 0 ? "game" : "notify");
    }
    for (size_t i = 0; i < clients.size(); ++i) {
      Client& c = clients[i];
      short ev = fds.size() > i + 2 ? fds[i + 2].revents : 0;
      bool keep = true;
      if (ev & (POLLIN | POLLHUP | POLLERR)) {
        uint8_t buf[16384];
        ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
        if (n <= 0) keep = false;
        else {
          c.in.insert(c.in.end(), buf, buf + n);
          keep = Consume(c, answers, rng, switches) && !c.closeNow;
        }
      }
      if (keep && !c.out.empty()) {
        ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) c.out.erase(c.out.begin(), c.out.begin() + n);
        else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) keep = false;
      }
      c.fd = keep ? c.fd : (::close(c.fd), -1);
      if (!keep) std::printf("localserver: %s connection closed\n", c.game ? "game" : "notify");
      if (!keep && c.game) KeepRunningPlay(c);
    }
    std::erase_if(clients, [](const Client& c) { return c.fd < 0; });
  }
}

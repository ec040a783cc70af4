// The local server's pieces: its connections and the table of answers.
//
// Answers live in one file per area (answers_login.cpp, answers_songs.cpp,
// ...). An area adds its answers to the table in its Add...Answers function
// and loads whatever data it serves there; main.cpp calls every area's
// function once. A new answer goes into its area's file; a new area is a new
// file, its function declared below and called from main.cpp.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/message_record.h"
#include "net/protocol/shared_structs.h"

struct FetchGuildPageResponse;
struct HiddenSongsInfo;
struct LoginResponse;

namespace httplib {
class Server;
struct Request;
}

namespace localserver {

// What the command line asks of the server beyond its answers. Ids are
// those of the received requests (the sub id inside message 300).
struct Switches {
  std::set<int32_t> ignore;                             // logged, never answered
  std::map<int32_t, std::deque<int32_t>> answerCodes;   // the next answers carry these result codes
  std::set<int32_t> closeAfter;                         // once: close instead of answering
  std::set<int32_t> dropAnswer;                         // once: answered and kept, but never sent (a lost answer)
  std::set<int32_t> cutAnswer;                          // once: answered and kept, then the line closes before it goes
  std::map<int32_t, int32_t> copies;                    // --twice, --times: every answer sent this often, as a network may repeat it
  std::map<int32_t, int32_t> lateCopies;                // --late-copy: every answer sent once more, this many ms later
  bool dump = false;                                    // every received message field by field
};

// One accepted connection.
struct Client {
  int fd = -1;
  bool game = true;  // game framing (else notify framing)
  std::vector<uint8_t> in;
  std::vector<uint8_t> out;
  bool haveKey = false;
  uint8_t key[16] = {};  // as the client stores it
  bool closeNow = false;
  // The running play: its song and chart, and the grades its reports gave
  // by note index (a resent report replaces, never adds).
  uint16_t playSongId = 0;
  uint8_t playLevelKey = 0;  // a PaPa play's difficulty
  int32_t playJudgePoints = 0;  // of the chart the play start named (key-mode or PaPa); 0 unknown
  std::map<uint16_t, uint8_t> reportedGrades;
  // The running PaPa play's judgements (0 to 3) by note index, likewise.
  std::map<uint16_t, uint8_t> papaReported;
  // The open id the connection logged in with (empty before a login).
  std::string openId;
  // The versus room the running play's start named (both words 0: none).
  LongId playRoom;
  // The running play's kind (a PlayKind; 0: none since its result), serial
  // and play mode, as its start named them.
  uint8_t playKind = 0;
  uint32_t playSerial = 0;
  uint8_t playMode = 0;
  // Messages due later (the simulated opponent's): when, and what.
  std::vector<std::pair<std::chrono::steady_clock::time_point, MessageRecord>> later;
  // Answers due later (a simulated guild leader's decision), each run in
  // its own account transaction as the request's player.
  std::vector<std::pair<std::chrono::steady_clock::time_point, std::function<void(Client&)>>> laterWork;
};

// What an answer may use: the connection the request came on, the
// server's random source and the result code the command line asked the
// answer to carry (-1: the answer's own).
struct Context {
  Client& client;
  std::mt19937& rng;
  int32_t resultCode = -1;
  int32_t copies = 1;  // --twice, --times: every message of the answer goes this often
  int32_t lateCopyMs = 0;  // --late-copy: the answer goes once more this much later
};

using AnswerFn = void (*)(Context& context, const MessageRecord& request);

// Answers by message id, and by sub id for the sub-messages of message 300.
class AnswerTable {
 public:
  void Add(uint32_t msgId, AnswerFn answer) { answers_[{msgId, 0}] = answer; }
  void AddSub(int32_t subId, AnswerFn answer) { answers_[{kSubMessageId, subId}] = answer; }
  // A report the game sends without awaiting an answer: `take` logs it (and
  // may count it), and nothing goes back.
  void TakeSub(int32_t subId, AnswerFn take) {
    AddSub(subId, take);
    unanswered_.insert(subId);
  }
  // Null when nothing answers the request.
  AnswerFn Find(const MessageRecord& request) const {
    const int32_t sub = request.head.msgId == kSubMessageId ? request.subId : 0;
    auto it = answers_.find({request.head.msgId, sub});
    return it == answers_.end() ? nullptr : it->second;
  }
  // By a request's id (a message id, or a sub id inside 300), as the
  // switches name it: whether the server takes such a request at all, and
  // whether it answers it.
  bool Takes(int32_t keyId) const {
    MessageRecord request;
    request.SetKeyId(keyId);
    return keyId > 0 && Find(request) != nullptr;
  }
  bool Answers(int32_t keyId) const { return Takes(keyId) && unanswered_.count(keyId) == 0; }

 private:
  std::map<std::pair<uint32_t, int32_t>, AnswerFn> answers_;
  std::set<int32_t> unanswered_;
};

// [SECTION] connections (connection.cpp)

// Listens on 127.0.0.1:`port` (0: a free port) and sets `port` to the port
// bound; -1 on failure.
int Listen(int& port);
// Frames and queues a message for the client; logged by name.
void Send(Client& client, const MessageRecord& message);
// The main loop's connections, for messages to another player than the
// one whose request is answered.
void SetLiveClients(std::vector<Client>* clients);
std::vector<Client>* LiveClients();
// Queues a message on every game connection that player logged in on;
// false when the player is not connected.
bool SendToPlayer(const std::string& openId, const MessageRecord& message);
// Queues a message to be sent `ms` from now (the main loop sends it).
void SendLater(Client& client, int32_t ms, const MessageRecord& message);
// Answers `request` with `answer` `ms` from now, in an account
// transaction of its own (the main loop runs it); the balances and items
// it changed follow it.
using LaterFn = std::function<void(Context& context, const MessageRecord& request)>;
void AnswerLater(Client& client, int32_t ms, const MessageRecord& request, LaterFn answer);
// Sends the client's messages that are due and runs its due answers; the
// milliseconds to the next one (-1: none waits).
int32_t SendDue(Client& client);
// Sends an answer, with the result code the command line asked for.
void Reply(Context& context, MessageRecord& answer);
// An answer's head: the request's identity without its token.
MessageRecord AnswerTo(const MessageRecord& request, uint32_t msgId);
// Cuts the whole frames received so far and answers each; false when the
// peer sent something that is not a frame.
bool Consume(Client& client, const AnswerTable& answers, std::mt19937& rng, Switches& switches);

// [SECTION] a play request sent again (first_answers.cpp)
//
// A play's start and result carry the play's serial (the head's word0):
// one that repeats a serial already answered gets the frames the first copy
// got, and changes nothing.

// Keeps the first answers in the account file; called before OpenAccounts.
void KeepFirstAnswers();
// Whether a repeated serial of this request gets its first answer again.
bool AnswersAgain(int32_t keyId);
// When `request` repeats a serial whose first answer is kept: that answer
// is queued on `client` again, and true.
bool ResendFirstAnswer(Client& client, const MessageRecord& request);
// Around a fresh answer (inside its account transaction): the frames Send
// queues on `client` meanwhile are kept as the request's first answer, and
// go with the answer's account changes (a refused answer keeps neither).
void BeginFirstAnswer(const Client& client, const MessageRecord& request);
void NoteAnswerFrame(const Client& client, const uint8_t* frame, size_t length);
// The answer's result code (Reply tells it): a refusal is not kept.
void NoteAnswerResult(const Client& client, int32_t result);
void EndFirstAnswer();

// [SECTION] a running play outlives its line (running_plays.cpp)
//
// A play's reports and result may come on a later connection than its start
// (the game logs in again after a lost line): the running play goes with
// the player, not with the connection.

// The connection closes: its running play waits for its player's next login.
void KeepRunningPlay(const Client& closing);
// The connection's player logged in: it takes over the play that player's
// earlier connection left running.
void TakeOverRunningPlay(Client& client);
// A result is taken only for the play the player started: its kind, its
// serial (the head's word0), its song and chart, and for a key-mode result
// (214) a normal song's play mode (a versus match's included). Anything
// else is refused with this code and keeps nothing.
enum class PlayKind : uint8_t { kNone = 0, kKeyMode = 1, kPaPa = 2 };
inline constexpr uint16_t kNotThisPlay = 1214;
// An accepted start (the connection's song, chart, judge points and room
// set already): the connection's running play, kept in the account too
// with its kind, serial and play mode.
void StartRunningPlay(Client& client, const MessageRecord& start, PlayKind kind, uint8_t playMode);
// 0 when `result` is the running play's: the connection's, or, when the
// connection holds none (a server started again), the one the account
// keeps, which the connection then takes; else kNotThisPlay, logged.
uint16_t CheckPlayResult(Client& client, const MessageRecord& result, PlayKind kind, uint16_t songId,
                         uint8_t levelKey);
// The running play's result was taken: no other result is, until the next
// start.
void EndRunningPlay(Client& client);
// The kind of the player's running play (kNone when none runs) and, when
// asked, its song: the connection's, or when it holds none (a server
// started again under the play) the account's.
PlayKind RunningPlayOf(const Client& client, uint16_t* songId = nullptr);
// The revives the running play had before this one; this one is counted.
uint32_t CountRevive();

// [SECTION] revives (answers_play.cpp)
//
// A revive (385 -> 386) is paid at the price the revive popup shows, the
// running play's kind's: the first to fifth price by the revives the play
// had (the fifth for every later one), in gold or diamonds, unless a free
// revive is left today. Free revives count per day and player, as the
// popup says, across plays and modes.
struct ReviveTerms {
  int64_t prices[5] = {};
  bool diamonds = false;
  uint16_t freePerDay = 0;
};
// papa.txt's (answers_papa.cpp); always gold, as the PaPa popup shows.
ReviveTerms PaPaReviveTerms();
// The free revives left today of `perDay`.
uint16_t FreeRevivesToday(uint16_t perDay);

// [SECTION] the players' accounts (account_store.cpp)
//
// What each player has (balances, items, claims, progress) lives in
// STATE/accounts.sqlite, by open id, as parts an area names ("wallet",
// "items", ...); the data files say only what the world offers and what a
// new player starts with. Consume runs each answer in one transaction of
// the file: a forced result code (--answer), a refusal marked with
// RefuseAccountChanges or a repeated request serial keeps nothing.

struct AccountSwitches {
  std::string stateDir;                   // --state (default: the data folder)
  std::vector<std::string> resetPlayers;  // --reset-player
  bool resetAll = false;                  // --reset-accounts
};
// Opens or makes the file; false, with a line naming the file, when it is
// damaged or not this server's (it is then left as it is).
bool OpenAccounts(const AccountSwitches& switches);
// The secrets this server issues (tokens, codes, keys) are appended to
// FOLDER/issued_secrets.txt as they are made (issued_secrets.cpp): the
// tests' log scan looks for each of them.
void SetIssuedSecretsFolder(const std::string& folder);
// --record-answers FILE: every message sent on the game and notify
// connections is appended to FILE as the answer fuzz target reads it
// (tests/fuzz/answer_handlers.cpp); scripts/answer_seeds makes its seeds so.
void RecordAnswersTo(const std::string& path);
void NoteIssuedSecret(const std::string& value);
// Around every answer: `changes` says whether the request may change an
// account; false when it carries a serial (the head's word0, not 0)
// already answered for its player.
bool BeginAccountAnswer(const MessageRecord& request, bool changes);
// Writes the parts the answer changed when `keep` (and nothing refused);
// false when writing failed (then nothing was kept).
bool EndAccountAnswer(bool keep);
// The answer refused after it changed a part: nothing it did is kept.
void RefuseAccountChanges();
// Whether the answer read a part of the account that cannot be read: it
// keeps nothing, and Reply turns its result into kNotCompleted, so the
// player is never told of a change the account does not hold.
bool AccountDamaged();
// The open id whose request is being answered.
const std::string& AccountPlayer();
// Another player's part as the file holds it (read only: what its own
// answers keep); false when it has none.
bool ReadPlayerPart(const std::string& openId, const std::string& part, std::string& text);
// The same read into T; false, `out` as it was, when the player has none or
// it cannot be read.
template <class T>
bool ReadPlayerPartAs(const std::string& openId, const std::string& part, T& out) {
  std::string text;
  if (!ReadPlayerPart(openId, part, text)) return false;
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) return false;
  try {
    T read = out;
    j.get_to(read);
    out = read;
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}
// Whether the answer that ended last wrote that part.
bool AccountPartWritten(const std::string& part);
// The balances (352 of gold and diamonds) and the energy (358) as the
// account holds them, told after an answer that changed them, so the top
// bar shows what the player has (answers_login.cpp).
void SendWalletFigures(Context& context, const MessageRecord& request);
// The player's items (419) as the account holds them, told after an answer
// that changed them (a purchase, a prize), so an item page shows the count.
void SendOwnedItems(Context& context, const MessageRecord& request);
// The gold and diamond balances (352 of each), as the account holds them.
void SendBalances(Context& context, const MessageRecord& request);
// Every part of an account, "part=json" lines (for logs and tests).
std::string DescribeAccount(const std::string& openId);
// Whether a request of this key id may change an account (its serial is
// remembered, a repeat answered once).
bool ChangesAccount(int32_t keyId);
// The result code of a request answered before ("already taken"), and of
// a grant or count past what an account holds.
inline constexpr uint16_t kTakenAlready = 1163;
inline constexpr uint16_t kPastLimit = 1212;
// The result of an answer whose account could not be read or written.
inline constexpr uint16_t kNotCompleted = 1213;
// The highest count an account holds of anything (a grant past it is
// refused).
inline constexpr int64_t kAccountLimit = 0x7fffffff;

// State an area keeps in memory for every player (the guilds players made
// or joined): `save` gives it, `load` puts it back. Read back from the file
// by OpenAccounts (so register before it), written with each answer that
// changed it, restored when an answer keeps nothing.
void KeepWorldState(const std::string& part, std::function<nlohmann::json()> save,
                    std::function<void(const nlohmann::json&)> load);

namespace account_detail {
void* FindPart(const std::string& part);
bool ReadPart(const std::string& part, std::string& text);
void KeepPart(const std::string& part, std::shared_ptr<void> object, std::string stored,
              std::function<std::string()> dump, bool damaged);
}  // namespace account_detail

// The current player's part `part`: read from the file on first use in an
// answer (`fresh`, the world's start, when the player has none), written
// back when the answer ends. T converts to and from JSON.
template <class T>
T& AccountPart(const std::string& part, const T& fresh) {
  if (void* found = account_detail::FindPart(part)) return *static_cast<T*>(found);
  auto object = std::make_shared<T>(fresh);
  std::string stored;
  bool damaged = false;
  if (account_detail::ReadPart(part, stored)) {
    const nlohmann::json j = nlohmann::json::parse(stored, nullptr, false);
    try {
      damaged = j.is_discarded();
      if (!damaged) j.get_to(*object);
    } catch (const nlohmann::json::exception&) {
      damaged = true;
    }
  }
  T* raw = object.get();
  // A part the player never changed stays out of the file: the world's
  // start keeps reaching it.
  if (stored.empty()) stored = nlohmann::json(*raw).dump();
  account_detail::KeepPart(part, object, stored, [raw] { return nlohmann::json(*raw).dump(); }, damaged);
  return *raw;
}

// Grants a reward of the game's reward types (1 gold, 2 energy, 3 a song,
// 5 an item, 6 experience, 7 diamonds, 8 a song for `count` days, 9 a role,
// 10 a time-limited role for `count` days, 11 gold) to the current
// player; false, granting nothing, for a count past kAccountLimit or an
// unknown type (account_grants.cpp).
bool GrantReward(uint32_t type, uint32_t id, uint32_t count);

// [SECTION] data files

// Reads "<kind> <values...>" lines ('#' starts a comment), handing each to
// `line`, which answers false (and why) for a line it cannot take. A bad
// line is reported with the file and line number, and the whole file is
// refused. A missing file is false too, with `missing` set.
using LineFn = std::function<bool(const std::string& kind, std::istringstream& values, std::string& why)>;
bool ReadDataFile(const std::string& path, const LineFn& line, bool* missing = nullptr);
// For a LineFn: reads a number of T's range, 0 or more.
template <class T>
bool ReadNumber(std::istream& in, T& out) {
  long long v = 0;
  if (!(in >> v) || v < 0 || v > static_cast<long long>(std::numeric_limits<T>::max())) return false;
  out = static_cast<T>(v);
  return true;
}
// For a LineFn: sets why, answers false.
inline bool Refuse(std::string& why, const char* text) {
  why = text;
  return false;
}

// [SECTION] the game's data tables (world_tables.cpp)
//
// The readable sources of the game's tables under DATA/tables/ (copied
// from assets/tables/ when the server's data are built): what the game
// shows as a price is what the server charges. A missing source is logged
// and leaves the answers that need it refusing.
bool LoadWorldTables(const std::string& dataDir);
// A value of the game information file (GameInfo.xml); false when it is
// missing or not a whole number.
bool GameInfoNumber(const std::string& name, int64_t& out);
// A row of the score offers (table 27) with an id of 1 or more.
struct ScoreOffer {
  int32_t id = 0, songId = 0, days = 0, score = 0, costType = 0, price = 0;
};
const ScoreOffer* FindScoreOffer(int32_t id);
// A row of the score exchanges (table 22) with an id of 1 or more: what
// its versus score buys, as a reward type (3 a song, 8 a song for
// `amount` days, 9 a role, 10 a role for `amount` days) and id.
struct ScoreExchange {
  int32_t id = 0, kind = 0, rewardId = 0, amount = 0, cost = 0;
};
const ScoreExchange* FindScoreExchange(int32_t id);
// A row of the song table: whether it carries the difficulty lock's tag.
struct TableSong {
  uint16_t id = 0;
  bool lockTag = false;
  // One of the limit flags (hidden1 to hidden3): the game lists the song
  // only once the login answer unlocks it or gives it a time.
  bool limited = false;
  std::string name, resName;
};
const TableSong* FindTableSong(uint16_t id);
// The resource name of a PaPa song of that difficulty (table 17), one path
// component; empty without such a row.
std::string PaPaSongResName(uint32_t id, uint8_t difficulty);
// A row of the versus rooms (table 21): what entering costs (cost kind 1
// gold, 7 diamonds), what a win takes home (the stake in its kind) and the
// versus score a win brings before the role's bonus (the prize).
struct RoomRow {
  int32_t type = 0, songKind = 0, costKind = 0, cost = 0, stakeKind = 0, stake = 0, prize = 0;
  bool listed = false;
};
const RoomRow* FindRoomRow(int32_t type);
// The experience that completes `level` by the player level table (table
// 15); false, with why, when the table has no usable row for it (none for
// that level, a threshold of 0 or less, or a level past its last row).
bool LevelThreshold(int32_t level, int64_t& needed, std::string& why);
// The level of the table's last row (0 without a table): the top level.
int32_t TopLevel();
// The quest table (19): whether it was read, and a quest's target (false
// for a quest id it has no row for).
bool QuestTableRead();
bool QuestTarget(uint32_t questId, int64_t& target);
// A goal of the game's tables: a requirement kind (the number of its
// text) and its value.
struct Goal {
  int32_t kind = 0, value = 0;
};
// The goal of a floor node (vireo.floornode_client); false for a node the
// table lacks.
bool FloorNodeGoal(int32_t nodeId, Goal& out);
// A map step of table 33 (a friends' floor): the floor it plays, its goal,
// its song and chart, the stars it asks for before it opens and the stars
// each friend invited to it brings (its friend bonus); false for a level
// and step the table lacks.
struct MapStep {
  int32_t floor = 0;
  Goal goal;
  uint16_t songId = 0;
  uint8_t levelKey = 0;
  uint32_t stars = 0, friendBonus = 0;
};
bool FindMapStep(uint32_t level, int32_t step, MapStep& out);
// A guild song of table 39: its song, chart and target.
struct TableGuildSong {
  uint16_t songId = 0;
  uint8_t levelKey = 0;
  Goal goal;
};
bool FindGuildSong(uint32_t id, TableGuildSong& out);
// A floor reward row (table 0): its reward type and amount.
bool FloorRewardRow(int32_t id, int32_t& kind, int32_t& amount);
// A system parameter's value (table 23); false for an id it lacks.
bool SystemParameter(int32_t id, int64_t& out);
// Takes `price` of the balance a cost type names (1 or 2 gold, 3 or 7
// diamonds, as the game's tables write them) from the current player;
// 0 when paid, else the refusal the game shows: 1008 or 1202 when the
// balance is short, 1 for a cost type, a price below 0 or past
// kAccountLimit that no offer can carry (login answers and shops log it).
uint16_t Charge(int32_t costType, int64_t price, const char* what);
// The balance a cost type is paid from, as Charge takes it: 0 gold, 1
// diamonds; -1 for a cost type nobody pays in.
int32_t CostBalance(int32_t costType);
// Gives back what Charge took for `costType` and `price`, to the balance it
// came from; false, giving nothing, for a cost type nobody pays in or a
// balance that would pass kAccountLimit (logged).
bool GiveBackCharge(int32_t costType, int64_t price, const char* what);

// [SECTION] HTTP (http.cpp) and the SDK server on it (answers_sdk.cpp)

struct SdkSwitches {
  std::string infoPath;                               // the game's information file
  std::map<std::string, std::deque<int>> answers;     // by path under /sdk: the next answers' status, no body
};

// Serves DIR/http on 127.0.0.1:`port` (0: a free port) from a thread of
// its own, with the SDK server under /sdk; the port bound, or -1.
int StartHttp(int port, const std::string& dataDir, const SdkSwitches& sdk);
// Adds the SDK server's routes.
void AddSdkAnswers(httplib::Server& server, const SdkSwitches& switches);
// Whether the SDK server issued `token` to guest `guestId`, still valid
// (any thread).
bool SdkIssuedGuestToken(const std::string& guestId, const std::string& token);
// The NR platform's stand-in (answers_nr.cpp): one-use codes on
// POST /nr/oauth/code, their exchange for an NR account and tokens (the
// SDK server's "/auth/nrfirst_login/" answer; `what` gets the log line's
// tail) and whether an access token was issued to an open id (any thread).
void AddNrAnswers(httplib::Server& server);
// For the platforms' stand-ins (defined in answers_nr.cpp): seconds since
// the epoch, `digits` random lower-case hex digits, and whether an app id
// is 1 to 64 letters and digits.
int64_t PlatformNow();
std::string RandomHex(std::mt19937_64& rng, size_t digits);
bool IsPlatformAppId(const std::string& id);
nlohmann::json NrFirstLoginAnswer(const nlohmann::json& body, std::string& what);
// "/auth/nrexpired_login/": a renewal (a new access token for a refresh
// token issued here) or, with "isCheckToken" "1", a check of a stored
// login's tokens ("ret" 0 as they stand); "ret" -1 for tokens not issued.
nlohmann::json NrExpiredLoginAnswer(const nlohmann::json& body, std::string& what);
bool NrIssuedAccessToken(const std::string& openId, const std::string& token);
// The NR logins issued are kept (as digests) in STATE/nr_logins.json and
// read back from there; false when a file there cannot be read and cannot
// be set aside either (logged).
bool KeepNrLoginsIn(const std::string& stateDir);
// The SDK server's notice and advertisement answers (answers_sdk_notices.cpp):
// DIR/sdk_notices.json and DIR/sdk_ads.json, read once at start (false, with
// the file named, when one is there but cannot be used; a missing one gives
// an empty success), filled in for each answer; `what` gets the log line's
// tail.
bool LoadSdkNoticesAndAds(const std::string& dataDir);
nlohmann::json SdkNoticeAnswer(const std::string& appId, std::string& what);
// Without this the notice answer is an empty success: stored alert notices
// would stand over the main page of every run that did not ask for them.
void ServeSdkNotices();
// The notice answer carries only sdk_notice_page.json's web-page notice.
void ServeSdkPageNotice();
nlohmann::json SdkAdAnswer(std::string& what);
// The Lumo platform's stand-in under /lumo (answers_lumo.cpp), answering
// its policy request from DIR/lumo_policy.json.
void AddLumoAnswers(httplib::Server& server, const std::string& dataDir);
// "lumo <METHOD> <path> <parameter names>" with secrets as lengths.
std::string DescribeLumoRequest(const httplib::Request& req);
// The Lumo platform's sign-on stand-in (answers_lumo_sso.cpp): tokens for
// the stand-in Lumo app (POST /lumo/sso/authorize) to the first account
// of DIR/lumo_accounts.txt, the owner of a token (GET /lumo/oauth2.0/m_me),
// and whether a token was issued to an open id (any thread). Registered
// before AddLumoAnswers, whose catch-all would take its paths.
void AddLumoSsoAnswers(httplib::Server& server, const std::string& dataDir);
bool LumoIssuedToken(const std::string& openId, const std::string& token);
// The Lumo platform's share page (/lumo/share), its preview picture and
// the Lumo app's store page (answers_lumo_share.cpp); before AddLumoAnswers,
// whose catch-all would take them.
void AddLumoShareAnswers(httplib::Server& server, const std::string& dataDir);
// A sign-on grant of the first account of DIR/lumo_accounts.txt to an app
// (the same tokens the stand-in Lumo app gets); false with the reason when
// the app id is unusable or there is no account.
struct LumoGrantTokens {
  std::string account, openId, access, pay, encrypted;
  int64_t lifetime = 0;
};
// `account` empty: the first account (the one signed in on the Lumo app);
// else that account, which must be listed.
bool IssueLumoGrant(const std::string& dataDir, const std::string& appId, LumoGrantTokens* out, std::string* why,
                    const std::string& account = {});
// The Lumo OAuth page (answers_lumo_web.cpp): GET /lumo/oauth2.0/m_authorize
// answers by default with the redirect carrying a grant; `--lumo-page`
// picks another answer. Before AddLumoAnswers, whose catch-all would take it.
void AddLumoWebAnswers(httplib::Server& server, const std::string& dataDir);
// The pages of the SDK's page windows that are more than a file
// (answers_pages.cpp). Before the files' catch-all.
void AddPageAnswers(httplib::Server& server, const std::string& dataDir);
// "deny", "cancel", "browser" or "page"; false for another word.
bool SetLumoPage(const std::string& mode);
// The Lumo account name (DIR/lumo_accounts.txt) whose open id this is in
// an app it was issued to; empty when none (answers_lumo_sso.cpp).
std::string LumoAccountOf(const std::string& openId, const std::string& dataDir);
// The Lumo open API for a logged-in player, the head-picture upload and
// the story page (answers_lumo_open.cpp); before AddLumoAnswers.
void AddLumoOpenAnswers(httplib::Server& server, const std::string& dataDir);
// The story page's outcome word: success (the default), cancel, fail or
// none; false for another word.
bool SetLumoStoryOutcome(const std::string& outcome);
// The port StartHttp bound, for answers that hand out addresses (0 before).
int ServedHttpPort();
// The game and notify ports that the served settings (config/*.xml) name.
void SetServedPorts(int gamePort, int notifyPort);

// [SECTION] the areas: each adds its answers (and loads its data from
// `dataDir`); false when its data is refused

bool AddLoginAnswers(AnswerTable& table, const std::string& dataDir);
// Takes `amount` from the player's balance of that kind (player.txt);
// false, taking nothing, when the balance is short.
bool SpendBalance(uint8_t kind, uint32_t amount);
// Adds `amount` to the player's balance of that kind; false, adding
// nothing, past kAccountLimit.
bool AddBalance(uint8_t kind, uint32_t amount);
// Adds experience inside the player level table (table 15): each threshold
// crossed raises the level, the rest stays gathered, and the table's last
// level fills and stops. False, adding nothing, past kAccountLimit or where
// the table has no usable row for the level (logged); `added` is what it
// took (less than `points` where the top level's bar filled).
bool AddExperience(uint32_t points, int32_t* levelsGained = nullptr, uint32_t* added = nullptr);
// The player's level (1 at first) and the experience completing it (0 when
// the table has no usable row for it).
int32_t PlayerLevelNow();
// Any player's level as its account holds it (the asking player's as
// PlayerLevelNow; 1 for a player with none).
int32_t PlayerLevelOf(const std::string& openId);
int32_t PlayerLevelThreshold();
// The player values (191): balances, level and experience, energy, as the
// account holds them.
void SendPlayerValues(Context& context, const MessageRecord& request);
// A result's experience parts into the account: the levels it raised, or,
// when the account cannot take them, 0 with the parts set to 0, so the
// result never shows experience the account does not hold.
int32_t GrantResultExperience(uint16_t& first, uint16_t& second, uint16_t& third);
// The level-up notice (384) of the account's new level, then the player
// values (191) that carry it to the labels. A level-up grants nothing more.
void SendLevelUp(Context& context, const MessageRecord& request);
// The current player's nickname, kept in the account from its first login
// (its open id until then); NicknameOf gives any player's.
std::string PlayerNickname();
std::string NicknameOf(const std::string& openId);
// The player's balance of that kind (the account; player.txt's at first).
uint32_t Balance(uint8_t kind);
// The player's energy as the login answer gives it (the account;
// player.txt's at first); AddPlayerEnergy is false, changing nothing, when
// the energy would go below 0 or past kAccountLimit.
int32_t PlayerEnergy();
bool AddPlayerEnergy(int32_t points);
// Seconds to the next point of the refill clock (one point every 600 s
// below five), from the account; -1 at five or more, where it stands.
int32_t PlayerEnergyCountdown();
// A play start takes one point: 0, or 1203 (no energy left), taking
// nothing; `what` names the play in the log.
uint16_t SpendPlayEnergy(const char* what);
bool AddSongAnswers(AnswerTable& table, const std::string& dataDir);
// --short-song: the song data and the table update also carry the short
// song of the road tests (DATA/short_song/: its songs.txt lines, and the
// files under its http/ served over those of DATA/http/). Without it the
// song list is the one every other run sees.
void ServeShortSong();
bool ServesShortSong();
bool AddPlayAnswers(AnswerTable& table, const std::string& dataDir);
bool AddPlayerAnswers(AnswerTable& table, const std::string& dataDir);
bool AddMainPageAnswers(AnswerTable& table, const std::string& dataDir);
// Friends and mail (friends.txt, answers_friends.cpp): the present list,
// presents, asks, the presents waiting, the mail box's lists and receipts.
bool AddFriendsAnswers(AnswerTable& table, const std::string& dataDir);
// An --after-login line of the friends' area ("gift FRIEND", "refuse
// FRIEND", "mail ID") into its message; false (and why) for a bad line.
bool FriendsAfterLoginLine(const std::string& kind, std::istringstream& values, std::string& why, MessageRecord& m);
// Such a message about to go to the player of `login`: what it announces
// joins that player's mail (a present waiting, a system mail).
void FriendsAfterLoginSent(const MessageRecord& login, MessageRecord& m);
// The main page's friends (main_page.txt): how many, friend-01 first; the
// floor areas rank and invite the same players.
uint16_t FriendCount();
// The main page's friends' rank page (499 of kind 18): the friends and the
// player by its floor score in all.
void AnswerMainPageFriendRanks(Context& ctx, const MessageRecord& req);
// The player's floors passed and floor scores, in all and this week, and
// its places among the friends by them (0: not ranked, nothing passed).
struct FloorRecord {
  uint32_t floors = 0, weekFloors = 0, score = 0, weekScore = 0, rank = 0, weekRank = 0;
};
FloorRecord OwnFloorRecord();
bool AddRoadAnswers(AnswerTable& table, const std::string& dataDir);
// Whether the player bought the PaPa mode's unlock (the login answer's
// mode flag).
bool PaPaModeUnlocked();
// A rank request of a PaPa kind answered from papa.txt: a song's top lines
// (15) or the PaPa ranking (16); false, answering nothing, for any other
// kind.
inline constexpr uint8_t kPaPaRankKind = 15;
inline constexpr uint8_t kPaPaRankingKind = 16;
bool AnswerPaPaRank(Context& ctx, const MessageRecord& req);
// The song ranks (ranks.txt, answers_ranks.cpp): 111 by kind, 118, 407,
// 361 and 417. A rank request goes first to each answerer of
// RankKindAnswers() in turn (an area that owns a rank kind adds its own:
// true when it answered), then to ranks.txt's lists, then to a fixture list
// of three players.
using RankKindAnswer = bool (*)(Context& ctx, const MessageRecord& req);
std::vector<RankKindAnswer>& RankKindAnswers();

// [SECTION] a player's place among others (answers_ranks.cpp)
//
// Every list that ranks the asking player (a chart's, a PaPa song's, the
// friends' floors, survival, races, the guild song) places it by its own
// figure from the account: first those with more, then the player, then
// those with as much or less. A player without a figure is not ranked.

// Whether the asking player has friends: a guest (login platform 5) has
// none, as the game's screens tell it, so no friends' list ranks it and
// no friend is passed or invited by it.
inline bool HasFriends(const MessageRecord& request) { return request.head.platform != 5; }
// The player's place among `others` with `own` (1 is first); 0 for 0.
uint32_t PlaceAmong(const std::vector<uint32_t>& others, uint32_t own);
// What a new best did: the places before and after (0: not ranked) and,
// when it moved past someone who had a figure, the index in `others` of
// the one now just below the player; -1 when it passed nobody.
struct PlaceChange {
  uint32_t before = 0, now = 0;
  int32_t passed = -1;
};
PlaceChange ChangeOfPlace(const std::vector<uint32_t>& others, uint32_t oldBest, uint32_t newBest);
// A player a result names as passed.
struct PassedPlayer {
  std::string openId, nickname;
  uint32_t score = 0, rank = 0;
  uint16_t roleId = 0;
};
// The player's place on a chart's first-tab list (ranks.txt's kind 2,
// the friends') when its best went from `oldBest` to `newBest`; `passed`
// names the player it passed, with the role of ranks.txt's
// "opponent-role" line. A player without friends has no place there.
PlaceChange SongPlaceChange(const MessageRecord& request, uint16_t songId, uint8_t levelKey, uint32_t oldBest,
                            uint32_t newBest, PassedPlayer& passed);
// The player's place on a chart's global list (ranks.txt's kind 0, the
// "Everyone" tab) with its best there; 0 without one. A key-mode result
// names it beside the first tab's place its rank notice (216) names.
uint32_t SongGlobalPlace(uint16_t songId, uint8_t levelKey, uint32_t best);
// The chart a rank list's simulated players are listed on: its judge
// points and the most a play of it scores (both 0 when the server cannot
// read it: then nothing bounds the list).
struct ListedChart {
  bool papa = false;
  int32_t judgePoints = 0;
  uint32_t maximum = 0;
};
ListedChart KeyModeChart(uint16_t songId, uint8_t levelKey);
ListedChart PaPaChart(uint32_t songId, uint8_t difficulty);
// The listed players' scores (best first) as that chart allows them: a
// list whose best passes the chart's maximum is scaled down so that its
// best is the maximum, and each score is what the play nearest below it
// scores, so a listed player's detail is a play of the chart.
void BoundToChart(std::vector<uint32_t>& scores, const ListedChart& chart);
bool AddRankAnswers(AnswerTable& table, const std::string& dataDir);
// Last week's rank (494 from ranks.txt's "last-week-..." lines) goes out
// after each login once the --after-login file's "last-week" line asked.
void WantLastWeekRank();
void SendLastWeekRank(Context& ctx, const MessageRecord& login);
// The message-box overview of the PaPa kind (137 of kind 3): papa.txt's
// message kinds, the kind echoed.
inline constexpr uint8_t kPaPaMessageKind = 3;
void AnswerPaPaMessageKinds(Context& ctx, const MessageRecord& req);
bool AddMessageAnswers(AnswerTable& table, const std::string& dataDir);
bool AddMapAnswers(AnswerTable& table, const std::string& dataDir);
bool AddPaPaAnswers(AnswerTable& table, const std::string& dataDir);
// The map level the login answer names (map.txt; 1 without one).
uint32_t MapLevel();
// A friends' floor result of map step `step`, its grade (1 D to 7 SSS)
// and whether it met the step's goal: a result that meets it passes the
// step when it is the open one (the next, its stars reached: the account's
// map progress, its icon the player's head) and earns its grade's stars,
// each step's best counted once; true when it passed the step now. A step
// not open yet counts nothing.
bool RecordMapStepResult(int32_t step, uint8_t grade, bool goalMet);
// A friend invited to the friends' floors helps the open map step: its
// friend bonus in stars, once a friend for each step; 0, or the refusal
// (logged, nothing changed): 1 when the level has no open step (every
// step passed), 1163 for a friend who helped that step already. The new
// star count goes to the player's map (491).
uint16_t HelpOpenMapStep(Context& context, const MessageRecord& request, const std::string& friendId);
// The friends who helped the open map step so far (the invitation list
// shows them invited).
std::vector<std::string> OpenMapStepHelpers();
bool AddFloorAnswers(AnswerTable& table, const std::string& dataDir);
// --floor-start: a new player's tower starts on `floor`, with a box waiting
// when `box` is set (over the data file's start line).
void SetFloorStart(int32_t floor, bool box);
// A rank request of the short floors' kinds (12, 13) answered from
// floor.txt's friends; false, answering nothing, for any other kind.
bool AnswerShortFloorRanks(Context& ctx, const MessageRecord& req);
bool AddPvpAnswers(AnswerTable& table, const std::string& dataDir);
// Races (race.txt): the race information, the sign-up and the race songs.
bool AddRaceAnswers(AnswerTable& table, const std::string& dataDir);
// The player's best score of a race song (its song and level key) in a
// race, the account's; 0 before a result there.
uint32_t RaceBestScore(uint32_t raceId, uint16_t songId, uint8_t levelKey);
// Keeps a race result's score and grade where they beat the song's best in
// that race; the player's place in the race's ranking after it (0: not
// ranked, as before signing up).
uint32_t RecordRaceResult(uint32_t raceId, uint16_t songId, uint8_t levelKey, uint32_t score, uint8_t grade);
// A rank request of the race ranking's tab (4) answered from race.txt's
// ranking lines, followed by the page's head addresses (141); false,
// answering nothing, for any other tab.
bool AnswerRaceRank(Context& ctx, const MessageRecord& req);
// Survival (survival.txt): the friends' ranking pages and the result of a run.
bool AddSurvivalAnswers(AnswerTable& table, const std::string& dataDir);
// After a survival play's start: the friends' runs (467, weakest first, 20
// a message), which the play shows as it passes them and the end screen as
// the friends passed; nothing for a guest.
void SendSurvivalRivals(Context& context, const MessageRecord& start);
// --pvp-no-opponent: no match is ever found; --pvp-outcome: the player's
// outcome of every match (0 win, 1 lose, 2 draw), over pvp.txt's line.
void SetPvpNoOpponent();
// --pvp-found-first: the match found is sent ahead of its entry answer.
void SetPvpFoundFirst();
void SetPvpOutcome(int32_t outcome);
// --match-wait: the opponent is found that many ms after the entry, over
// pvp.txt's line (tests shorten the simulated player's wait).
void SetPvpMatchWait(int32_t ms);
// The player's versus rank level and points, as the login answer carries
// them: the account's level (a new player's is pvp.txt's rank-level,
// moved by its rank-step lines) and that level's rank-points.
int32_t PvpRankLevel();
int32_t PvpRankPoints();
// The player's versus score (pvp.txt's score line, moved by exchanges,
// score offers and matches) as it stands (447).
void SendPvpScore(Context& context, const MessageRecord& request);
// After every login: an entry whose match never started is given back
// (then the balances; the items follow the login's answer), a match whose
// play started is lost unless its play's result comes soon after, and the
// versus score is told.
void SendVersusAfterLogin(Context& context, const MessageRecord& login);
// The player's open entry before `why` (a new entry, a login): given back
// when its match never started, lost when its play started and was left.
void SettleOpenEntry(Context& context, const MessageRecord& request, const char* why);
// A play start (107, 387) naming `room`: 0 to go on, or the refusal of a
// room that is not the player's match to play now (its opponent found, its
// song and chart, not started before). A start naming no room leaves a
// match whose play started (it is lost).
uint16_t TakeMatchPlayStart(Context& context, const MessageRecord& start, const LongId& room, uint16_t songId,
                            uint8_t levelKey);
// After a play's result (214 or the PaPa 391): the match result (437) when
// the play's start named the room of the player's match, the player's
// figures from the reports the server scored (a play that ended in a game
// over loses; `score` below 0: as its reports count), with the rank level
// (477), the versus score (447) and the balances ahead of it.
void AfterPvpPlay(Context& context, const MessageRecord& result, int32_t score);

// [SECTION] a play's figures by the game's own rules (answers_play.cpp,
// answers_papa.cpp)

// A key-mode play: its score, counts and grade (1 D to 7 SSS) from its
// final grades in judgement order (0 to 3 perfect, 4 great, 5 a miss).
struct PlayFigures {
  int32_t score = 0, judgements = 0;
  uint16_t perfect = 0, great = 0, miss = 0, maxCombo = 0;
  uint8_t grade = 0;
  // No miss, and every judge point of the chart reported: the no-miss mark.
  bool noMiss = false;
};
PlayFigures FiguresOf(const std::vector<int>& finalGrades, int32_t judgePoints);
// Whether a finished key-mode play meets a goal (a requirement kind of the
// game's tables and its value): the game's own rule on the play's figures,
// its judge points and its start and end HP; the grade goal (7), which the
// game leaves to the server, by a grade at least the value; no goal (0)
// by finishing.
bool GoalMet(int32_t kind, int32_t value, const PlayFigures& figures, int32_t judgePoints, uint32_t startHp,
             uint32_t endHp);
// The running play's, from the reports the client sent.
PlayFigures ReportedFigures(const Client& client);
// The running play's reports in judgement order, those past its chart's
// judge points (`Client::playJudgePoints`; 0, not known, bounds nothing)
// left out with a log line: the key-mode final grades (0 to 4 hits, 5 a
// miss) and the PaPa grades (0 to 2 hits, 3 a miss). Every count of a
// play's reports (its result, its versus result) goes through these.
std::vector<int> ReportedGrades(const Client& client);
std::vector<uint8_t> ReportedPaPaGrades(const Client& client);
// A play of that many judgements with misses and greats spread evenly, the
// rest perfect: what the simulated players play.
std::vector<int> SpreadPlay(int32_t judgements, int32_t misses, int32_t greats);
// The judge points of a song's chart (its key 1 to 15) as the server
// serves it; 0 when there is none.
int32_t ChartJudgePoints(uint16_t songId, uint8_t levelKey);
// The most a play of a key-mode chart of that many judge points scores:
// every one at the best grade; 0 for none.
uint32_t KeyModeMaximum(int32_t judgePoints);
// The play of a chart of that many judge points, by the game's rules,
// whose score comes nearest to `target` without passing it (misses and
// greats spread over the rest perfect): what a simulated player whose
// score is listed played.
PlayFigures PlayNearBelow(int32_t judgePoints, uint32_t target);
// A key-mode grade (1 D to 7 SSS) in stars, as the profile's star value
// counts them: SSS 5, SS 4, S 3, A 2, B 1, less nothing.
inline uint32_t StarsOfGrade(uint8_t grade) { return grade > 2 ? grade - 2u : 0u; }
// The judge points of a PaPa song's chart (difficulty 1 to 3), read with
// the game's PaPa chart reader from the package the server serves (its
// "<res>_Papa_<Difficulty>.zip"); 0 when there is none or it is damaged.
int32_t PaPaChartJudgePoints(uint32_t songId, uint8_t difficulty);
// A PaPa play: its score, counts by grade (0 to 2 hits, 3 a miss) and
// stars, from its grades in note order.
struct PaPaFigures {
  uint32_t score = 0;
  uint32_t counts[4] = {};
  uint8_t stars = 0;
};
PaPaFigures PaPaFiguresOf(const std::vector<uint8_t>& grades);
// The PaPa play of `notes` judgements whose score comes nearest to
// `target` without passing it (its counts by grade; order plays no part in
// a PaPa score).
PaPaFigures PaPaPlayNearBelow(int32_t notes, uint32_t target);
// The player's own PaPa best of a song and difficulty as the rank detail
// shows it: the play that set the all-time best, or this week's best play;
// all 0 without one.
PaPaFigures OwnPaPaBest(uint32_t songId, uint8_t difficulty, bool thisWeek);
// Another player's score on a PaPa song's list (papa.txt's top lines); 0
// for one the list does not hold.
uint32_t PaPaListedScore(uint32_t songId, uint8_t difficulty, const std::string& openId);
// The new-message count (139) the server tells a player after the login.
void SendMessageCount(Context& context, const MessageRecord& login);
// The PaPa message count (411) told after the login (papa.txt).
void SendPaPaMessageCount(Context& context, const MessageRecord& login);

// Items (items.txt, answers_items.cpp): owned items, purchases, 343.
bool AddItemAnswers(AnswerTable& table, const std::string& dataDir);
// --play-items: ids added to every play start's answer (for tests).
void SetPlayItems(const std::vector<uint16_t>& ids);
// The price rates the login answer carries (percent).
uint16_t EnergyPriceRate();
uint16_t ItemPriceRate();
// The items of a play start that the player owns, each taking one from its
// count, then the --play-items ids: written to `out` (room for `room`),
// their number returned. A start that names no items gets one of each
// owned item of `slotItems`, the play's item slots, as the item page only
// buys: what the player bought before a play serves in it.
uint16_t TakePlayItems(const MessageRecord& req, const uint16_t* asked, uint16_t askedCount, uint16_t* out,
                       uint16_t room, std::span<const uint16_t> slotItems);
// The account's items: adding is false, adding nothing, past the count an
// item list holds; taking is false, taking nothing, when too few are owned.
bool AddOwnedItem(uint16_t itemId, uint32_t count);
bool TakeOwnedItems(uint16_t itemId, uint32_t count);
uint32_t OwnedItemCount(uint16_t itemId);
// At start: a new player owns `count` more of the item.
void AddStartItem(uint16_t itemId, uint32_t count);
// The best item discount (percent) of the noble levels held now.
int32_t ItemDiscount();
// The play items of a key-mode play of `mode` and of a PaPa play.
std::span<const uint16_t> KeyModeSlotItems(uint8_t mode);
std::span<const uint16_t> PaPaSlotItems();

// The shop (shop.txt, answers_shop.cpp): the top-up window's exchange of
// diamonds for gold (322 of an exchange id; other goods go on to the items'
// answer) and the key shop's offers (486 -> 487). Added after the items.
bool AddShopAnswers(AnswerTable& table, const std::string& dataDir);

// Nobles (noble.txt, answers_noble.cpp): the levels and gifts told after
// each login, the gift collection.
bool AddNobleAnswers(AnswerTable& table, const std::string& dataDir);
// --noble LEVEL:SECONDS (-1 for ever): holds one more level.
void SetNobleHold(uint8_t level, int32_t seconds);
// The best role upgrade discount (percent) of the levels held now.
int32_t RoleUpgradeDiscount();
// 538 and 539 after a login.
void SendNobles(Context& context, const MessageRecord& login);

// Roles (roles.txt): the role list, buying, upgrading, the current role.
bool AddRoleAnswers(AnswerTable& table, const std::string& dataDir);
// The role line of roles.txt with that id, as the server sends it; false
// when there is none.
bool RoleEntryOf(uint16_t roleId, RoleInfo& out);
// The account owns the role (for `days` days, 0: for good); false when
// the role list is full. A role without a line in roles.txt is logged and
// not held.
bool GrantRole(uint16_t roleId, uint32_t days);
// The account holds the role at a level, for good.
bool OwnsRoleForGood(uint16_t roleId);
// The current value of a property of the player's current role (0 when the
// role lacks it or is not held): property 14 raises a versus prize, by
// percent, as the room list shows it.
int32_t CurrentRoleProperty(uint16_t propertyId);

// The simulated guilds (guild.txt, answers_guild.cpp): the guild list,
// search, applications, creation and the player's guild. Refusals carry
// these result codes (each has a row in the error table):
inline constexpr uint16_t kGuildNoGuild = 5024;            // the player is in no guild
inline constexpr uint16_t kGuildNotFound = 5026;           // no guild of that name or id
inline constexpr uint16_t kGuildNameTaken = 5027;
inline constexpr uint16_t kGuildAlreadyMember = 5028;
inline constexpr uint16_t kGuildBadRequest = 5029;         // an empty name or no area
inline constexpr uint16_t kGuildTooManyApplications = 5030;
inline constexpr uint16_t kGuildNotAllowed = 5031;          // the player's role does not allow it
inline constexpr uint16_t kGuildLeaderStays = 5032;         // the leader asked to leave
inline constexpr uint16_t kGuildApplicationGone = 5040;     // no open application of that player
inline constexpr uint16_t kGuildNoPraiseLeft = 5041;        // the player's praises are used up
inline constexpr uint16_t kGuildClosed = 5042;              // the join rule lets nobody in
inline constexpr uint16_t kGuildFull = 5043;
inline constexpr uint16_t kGuildRefusedYou = 5044;     // the leader turned the application down
struct SimMember {
  std::string openId;
  std::string nickname;
  uint32_t role = 3;  // 1 leader, 2 elite, 3 member
  uint32_t level = 1;
  uint32_t todayVitality = 0;
  uint32_t totalVitality = 0;
};
struct SimGuild {
  uint64_t id = 0;
  uint32_t area = 0;
  uint32_t joinRule = 1;
  uint32_t level = 1;
  uint32_t activity = 0;
  uint32_t activityNext = 0;
  uint32_t capacity = 30;
  // What the simulated leader does with an application (guild.txt's
  // "leader-decides" line): 0 leaves it open, 1 accepts, 2 refuses, after
  // decisionMs.
  uint32_t decision = 0;
  int32_t decisionMs = 0;
  std::string name, notice;
  // The other players; a --guild player is not among them.
  std::vector<SimMember> members;
  bool playerLeads = false;  // --guild ID:1 (the old leader is an elite)
  // The member line of role 1, -1 when the player leads.
  int LeaderIndex() const;
  std::string LeaderOpenId(const std::string& playerOpenId) const;
  std::string LeaderName() const;
  // The member lines, and the --guild player.
  uint32_t MemberCount() const;
};
struct GuildMembership {
  uint64_t guildId = 0;
  uint32_t role = 0;
};
struct GuildWorld {
  uint32_t songId = 0;  // the login answer's guild song
  std::vector<SimGuild> guilds;
  // Guilds made by players (their makers lead them), by open id.
  std::map<std::string, GuildMembership> memberships;
  // Guild ids each open id has applied to, oldest first.
  std::map<std::string, std::vector<uint64_t>> applied;
  // Guilds whose leader turned an open id's application down while it was
  // away: told after its next login.
  std::map<std::string, std::vector<uint64_t>> refusals;
  // The best guild song score each player finished, by open id.
  std::map<std::string, uint32_t> songBests;
};
bool AddGuildAnswers(AnswerTable& table, const std::string& dataDir);
// The guild refusals kept for the player of `login` (509 with 5044 each).
void SendGuildRefusals(Context& context, const MessageRecord& login);

// [SECTION] the week's winners (answers_winners.cpp)

// Reads winners.txt (a missing file lists nobody).
bool AddWinnerAnswers(AnswerTable& table, const std::string& dataDir);
// The winner list (416) of winners.txt; false when it lists nobody.
bool WinnerListMessage(MessageRecord& out);
GuildWorld& Guilds();
SimGuild* FindGuild(uint64_t id);
// The requesting player's guild and role (null: none): a guild the player
// made, else the --guild switch's.
SimGuild* PlayerGuild(const MessageRecord& req, uint32_t* role);
uint32_t GuildSongId();
// The play mode of a guild song's result (310); its finished score is the
// requesting player's in the guild song ranking when it beats the last.
inline constexpr uint8_t kGuildSongPlayMode = 9;
void RecordGuildSongScore(const MessageRecord& req, uint32_t score);
// --guild ID:ROLE; checked against guild.txt when the answers are added.
void SetGuildMembership(uint64_t guildId, uint32_t role);
// The guild match is a versus match in this room (table 21's row 10); a
// decided one counts for the player's guild this week: its guild points
// (system parameters 170 won, 172 lost, 174 drawn) add to the player's
// guild match score of the week, which places it on the week rank. The
// outcomes are the match list's (1 won, 2 lost, 4 drawn).
inline constexpr uint32_t kGuildMatchRoom = 10;
void CountGuildMatch(uint32_t outcome);
// A page of the guild match's week rank (547 of kind 0) into its answer.
void FillGuildWeekRank(const MessageRecord& req, FetchGuildPageResponse& answer);
// The guild match notice (551) after the login, when guild.txt asks.
void SendGuildMatchNotice(Context& context, const MessageRecord& login);

// The operator's notices (answers_notices.cpp): 1501 -> 1502, empty unless
// --notices FILE names the notices to send.
void SetNoticesFile(const std::string& path);
bool AddNoticeAnswers(AnswerTable& table, const std::string& dataDir);
// Daily rewards (rewards.txt, answers_rewards.cpp): the login reward's day
// number and claim, stars, the star mall, daily tasks and chests, quests.
bool AddRewardAnswers(AnswerTable& table, const std::string& dataDir);
// The login answer's login-reward day, its claimed flag and the star
// mall's period for the player of `login`.
void FillLoginRewards(const MessageRecord& login, LoginResponse& answer);
// A new player meets the login reward unclaimed; else it counts as taken.
void OfferLoginReward();
// What a player did that daily tasks and quests count (rewards.txt names
// the kind each counts): a key-mode song played to its end, a floor
// finished, a versus match played, energy sent to a friend, the quests
// looked at (the quest stage's operation report 433 of the quests' action,
// 13), a PaPa song played to its end, a floor finished without a miss.
enum class Progress {
  kSongPlayed,
  kFloorFinished,
  kVersusPlayed,
  kEnergySent,
  kQuestsSeen,
  kPaPaPlayed,
  kFloorFullCombo
};
// Moves the current player's tasks and quests of that kind one step on
// (up to their targets).
void CountProgress(Progress kind);

// The wheel of fortune (wheel.txt, answers_wheel.cpp): its state, spins
// and rewards. Added after the floors and the mail, whose answers to 312
// and 482 it hands on what is not the wheel's.
bool AddWheelAnswers(AnswerTable& table, const std::string& dataDir);
// --wheel-ready: the free spin is ready from the start.
void SetWheelReady();

// The messages sent unasked after every accepted login (--after-login).
bool LoadAfterLogin(const std::string& path);

// The player's best score and grade (1 D to 7 SSS) of a chart (the
// account's, over songs.txt's start), kept by the results the server
// scores: RecordScore counts a finished play and keeps what beats the best
// (with the play that set it) and the song information's marks it earned
// (no miss, SSS).
uint32_t BestScore(uint16_t songId, uint8_t levelKey);
uint8_t BestGrade(uint16_t songId, uint8_t levelKey);
void RecordScore(uint16_t songId, uint8_t levelKey, const PlayFigures& play);
// The player's best record of a chart as the rank detail shows it: the
// best score with the grade, the counts (perfect, great, good, miss) and
// the time of the play that set it; all 0 but the chart key when the
// player never finished it.
ChartRecordInfo OwnBestRecord(uint16_t songId, uint8_t levelKey);
// Whether the player bought a chart (its key 1 to 15) of a song; BuyChart
// marks it bought (false for a key out of range).
bool IsChartBought(uint16_t songId, uint8_t levelKey);
bool BuyChart(uint16_t songId, uint8_t levelKey);
// The songs the player owns, for the login answer: songs.txt's owned
// songs and those the account was granted.
void FillBoughtSongs(SongIdList& out);
// The account owns the song (for `days` days, 0: for good).
bool GrantSong(uint16_t songId, uint32_t days);
bool OwnsSongForGood(uint16_t songId);
// A reward of a song kind (3 for good, 8 for days) whose song the player
// owns for good already: it would add nothing, so it is no prize.
bool IsOwnedSongPrize(int64_t kind, int64_t id);
// The login answer's unlocked songs: every limited song (see TableSong)
// the player owns for good, and the time left of those it owns for days.
void FillHiddenSongs(HiddenSongsInfo& out);
// The player's key-mode charts with a result: how many, how many graded
// SSS, how many played without a miss, and the stars their best grades
// give (grade less 2: SSS 5 down to B 1).
struct SongTally {
  uint32_t played = 0, sss = 0, noMiss = 0, stars = 0;
};
SongTally OwnSongTally();
// The stars of the player's best PaPa results, one per song and difficulty.
uint32_t OwnPaPaStars();

// The push server's stand-in (push_peer.cpp).
struct PushSwitches {
  std::map<int, int> answers;  // --push-answer CMD=RESULT: every answer of CMD
  bool split = false;          // --push-split: answers in two writes
  std::set<int> silent;        // --push-silent CMD: never answered
};
// Serves the push protocol on 127.0.0.1:`port` (0: a free port) from a
// thread of its own, checking access keys against the application keys of
// the information file `infoPath`; the port bound, or -1.
int StartPushPeer(int port, const PushSwitches& switches, const std::string& infoPath);
// The commands the push stand-in reads and answers (4, 5, 6, 15, 16).
bool IsPushCommand(int cmd);

}  // namespace localserver

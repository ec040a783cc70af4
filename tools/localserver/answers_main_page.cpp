// The main page: what its entry and its refresh ask (survival 450 -> 451,
// notices 429 -> 430; daily stars are answers_rewards.cpp's; its floor
// state 308 is answered by the floor area, answers_floor.cpp), the
// friends' rank page of kind 18 (499 -> 500, which answers_floor.cpp
// hands back here) by start and count, the reports it takes without an
// answer (activity events 355, operation reports 433), from
// DATA/main_page.txt. Mail and energy presents are answers_friends.cpp's.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "net/protocol/subs_308_348.h"
#include "net/protocol/subs_349_390.h"
#include "net/protocol/subs_391_417.h"
#include "net/protocol/subs_418_450.h"
#include "net/protocol/subs_451_487.h"
#include "net/protocol/subs_488_525.h"
#include "net/protocol/subs_526_562.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

struct Notice {
  uint32_t action = 0;
  std::string path;  // on the server's own HTTP side; empty: none
  std::string text;
};

struct MainPageData {
  uint16_t friends = 0;
  uint16_t survivalResult = 1;
  uint32_t activityId = 0;
  uint16_t activitySong = 0;
  uint8_t activityCode = 0;
  std::vector<Notice> notices;
};

MainPageData& Data() {
  static MainPageData data;
  return data;
}

template <size_t N>
void Put(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

MessageRecord Sub(const MessageRecord& req, int32_t subId) {
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = subId;
  return a;
}

// Reports the game sends without waiting for an answer: the activity
// events (355: the invitation, a picture shared) and the operation reports
// (433: the invitation, a share that succeeded). Taken, logged, unanswered.
void TakeActivityEvent(Context&, const MessageRecord& req) {
  if (const auto* b = req.Body<ActivityEventRequest>())
    std::printf("localserver: activity event kind %u value %u taken\n", b->kind, b->value);
}

// The quest stage reports each visit with the quests' action (13): the
// daily task and the quests that count looking at the quests move on.
constexpr uint32_t kQuestsSeenOperation = 13;

void TakeOperationReport(Context&, const MessageRecord& req) {
  const auto* b = req.Body<OperationReportRequest>();
  if (b == nullptr) return;
  std::printf("localserver: operation report %u value %u count %u taken\n", b->operationId, b->value, b->count);
  if (b->operationId == kQuestsSeenOperation) CountProgress(Progress::kQuestsSeen);
}

void AnswerSurvival(Context& ctx, const MessageRecord& req) {
  MessageRecord a = Sub(req, 451);
  FetchSurviveActInfoResponse& r = a.SetBody<FetchSurviveActInfoResponse>();
  r.wM_ushResultID = Data().survivalResult;
  if (r.wM_ushResultID == 0) {
    r.activityId = Data().activityId;
    r.songId = Data().activitySong;
    r.levelKey = Data().activityCode;
  }
  Reply(ctx, a);
}

void AnswerNotices(Context& ctx, const MessageRecord& req) {
  MessageRecord a = Sub(req, 430);
  MainPageFlagResponse& r = a.SetBody<MainPageFlagResponse>();
  for (const Notice& n : Data().notices) {
    MainPageEntryInfo e;
    e.value4 = n.action;
    Put(e.content, n.text);
    if (!n.path.empty()) Put(e.text4, "http://127.0.0.1:" + std::to_string(ServedHttpPort()) + n.path);
    r.entries.push_back(e);
  }
  r.entryCount = static_cast<uint16_t>(r.entries.size());
  Reply(ctx, a);
}

// Friend i (0-based) of the list: scores fall with the rank.
template <class Entry>
Entry FriendAt(uint16_t i) {
  Entry e;
  char id[16];
  std::snprintf(id, sizeof id, "friend-%02u", i + 1u);
  Put(e.openId, id);
  Put(e.nickName, "Friend " + std::to_string(i + 1));
  e.score = 300000u - 9000u * i;
  return e;
}

// The page's rows: from `start`, at most `count`, within `total`.
std::pair<uint16_t, uint16_t> PageRange(uint16_t start, uint16_t count, uint16_t total) {
  const uint16_t from = std::min(start, total);
  return {from, static_cast<uint16_t>(std::min<int>(count, total - from))};
}

}  // namespace

void AnswerMainPageFriendRanks(Context& ctx, const MessageRecord& req) {
  const auto* ask = req.Body<FetchFriendFloorRankRequest>();
  if (ask == nullptr) return;
  MessageRecord a = Sub(req, 500);
  FetchFriendFloorRankResponse& r = a.SetBody<FetchFriendFloorRankResponse>();
  // The friends, best first, and the player among them by its own floor
  // score, as every list places it (not at all before a floor is passed).
  const uint32_t own = OwnFloorRecord().score;
  std::vector<uint32_t> friends;
  for (uint16_t i = 0; i < Data().friends; ++i) friends.push_back(FriendAt<FloorRankPlayerInfo>(i).score);
  const uint32_t place = PlaceAmong(friends, own);
  const uint16_t above = place == 0 ? 0xFFFF : static_cast<uint16_t>(place - 1);
  const uint16_t total = static_cast<uint16_t>(Data().friends + (place != 0 ? 1 : 0));
  const auto [from, n] = PageRange(ask->first, std::min<uint16_t>(ask->count, 25), total);
  r.kind = ask->kind;
  r.total = total;
  r.first = from;
  for (uint16_t i = from; i < from + n; ++i) {
    FloorRankPlayerInfo e;
    if (i == above) {
      Put(e.openId, AccountPlayer());
      Put(e.nickName, PlayerNickname());
      e.score = own;
      e.level = static_cast<uint32_t>(PlayerLevelNow());
    } else {
      const uint16_t friendNo = place == 0 || i < above ? i : static_cast<uint16_t>(i - 1);
      e = FriendAt<FloorRankPlayerInfo>(friendNo);
      e.level = 10u + friendNo % 20u;
      e.badgeLevel = friendNo % 6u;
    }
    r.entries.push_back(e);
  }
  r.entryCount = n;
  r.value2 = place;
  std::printf("localserver: friends' floor ranks kind %u from %u: %u of %u, own rank %u by %u\n", ask->kind, from, n,
              total, r.value2, own);
  Reply(ctx, a);
}

uint16_t FriendCount() { return Data().friends; }

namespace {

// Lines: "friends <count>", "survival <result> [<activity>
// <song> <code>]",
// "notice <action> <path or -> <text>".
bool LoadMainPage(const std::string& path, bool* missing) {
  const size_t maxNotices = proto::ListLimit(MainPageFlagResponse::Desc(), "entries");
  return ReadDataFile(
      path,
      [&](const std::string& kind, std::istringstream& s, std::string& why) {
        MainPageData& d = Data();
        std::string extra;
        if (kind == "survival") {
          if (!ReadNumber(s, d.survivalResult)) return Refuse(why, "survival wants a result");
          if (d.survivalResult != 0) return (s >> extra) ? Refuse(why, "a refused survival names no activity") : true;
          if (!ReadNumber(s, d.activityId) || !ReadNumber(s, d.activitySong) || !ReadNumber(s, d.activityCode) ||
              d.activityCode < 1 || d.activityCode > 15 || (s >> extra))
            return Refuse(why, "survival 0 wants an activity id, a song id and a difficulty code 1-15");
          return true;
        }
        if (kind == "friends") {
          if (!ReadNumber(s, d.friends) || (s >> extra)) return Refuse(why, "wants one number");
          return true;
        }
        if (kind != "notice") return Refuse(why, "unknown line");
        Notice n;
        if (!ReadNumber(s, n.action) || !(s >> n.path)) return Refuse(why, "notice wants an action, a path or -, a text");
        if (n.path == "-") n.path.clear();
        else if (n.path.front() != '/') return Refuse(why, "a notice path starts with /");
        std::getline(s >> std::ws, n.text);
        if (n.text.empty() || n.text.size() >= sizeof MainPageEntryInfo::content) return Refuse(why, "notice text empty or too long");
        if (d.notices.size() >= maxNotices) return Refuse(why, "more notices than the answer holds");
        d.notices.push_back(std::move(n));
        return true;
      },
      missing);
}

}  // namespace

bool AddMainPageAnswers(AnswerTable& table, const std::string& dataDir) {
  bool missing = false;
  if (!LoadMainPage(dataDir + "/main_page.txt", &missing)) {
    if (!missing) return false;
    std::printf("localserver: no friends or notices\n");
  }
  table.TakeSub(355, &TakeActivityEvent);
  table.TakeSub(433, &TakeOperationReport);
  table.AddSub(450, &AnswerSurvival);
  table.AddSub(429, &AnswerNotices);
  return true;
}

}  // namespace localserver

// The map: the map level the login answer names and the answer to the map
// being opened (490 -> 491: the steps passed, whose heads they show, and the
// star count), the account's; DATA/map.txt says where a new player starts.
// A friends' floor result that meets its step's goal passes the step when
// it is the open one, and earns its grade's stars (answers_floor.cpp); a
// friend invited to the friends' floors brings the open step's friend
// bonus. A step opens once the stars reach what it asks for (table 33),
// so a player who plays well or invites its friends climbs the whole
// level.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "net/protocol/subs_488_525.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

struct MapData {
  uint32_t level = 1;
  int32_t passed = 0;
  uint32_t stars = 0;
  std::vector<std::string> heads;  // one open id per passed step
};

MapData& Data() {
  static MapData data;
  return data;
}

bool LoadMap(const std::string& path, MapData& out, bool* missing) {
  const size_t maxSteps = proto::ListLimit(MapEnterResponse::Desc(), "entries");
  const bool read = ReadDataFile(
      path,
      [&](const std::string& kind, std::istringstream& s, std::string& why) {
        if (kind == "level") return ReadNumber(s, out.level) || Refuse(why, "level wants a number");
        if (kind == "stars") return ReadNumber(s, out.stars) || Refuse(why, "stars wants a count");
        if (kind == "passed") {
          if (!ReadNumber(s, out.passed)) return Refuse(why, "passed wants a count");
          if (static_cast<size_t>(out.passed) > maxSteps) return Refuse(why, "more steps than the answer holds");
          return true;
        }
        if (kind == "step") {
          std::string openId;
          if (!(s >> openId)) return Refuse(why, "step wants the open id of the player who passed it");
          if (openId.size() >= sizeof(MapEntryInfo{}.openId)) return Refuse(why, "open id too long");
          if (out.heads.size() >= maxSteps) return Refuse(why, "more steps than the answer holds");
          out.heads.push_back(openId);
          return true;
        }
        return Refuse(why, "unknown line");
      },
      missing);
  if (read && out.heads.size() != static_cast<size_t>(out.passed)) {
    std::printf("localserver: %s: %zu step lines for %d passed steps\n", path.c_str(), out.heads.size(),
                out.passed);
    return false;
  }
  return read;
}

// The player's progress on the map: the steps passed (whose heads they
// show) and the stars, the account's "map" part; map.txt's at first. The
// stars are those map.txt starts with, the best result of each step in
// stars (by step number) and the friends' help: the friends who helped
// the open step `helpedStep`.
struct MapProgress {
  int32_t passed = 0;
  uint32_t stars = 0;
  std::vector<std::string> heads;
  std::map<std::string, uint32_t> stepStars;
  int32_t helpedStep = 0;
  std::vector<std::string> helpers;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(MapProgress, passed, stars, heads, stepStars, helpedStep, helpers)

MapProgress& OwnProgress() {
  return AccountPart("map", MapProgress{Data().passed, Data().stars, Data().heads, {}, 0, {}});
}

MessageRecord ProgressAnswer(const MessageRecord& req) {
  const MapProgress& p = OwnProgress();
  MessageRecord a = AnswerTo(req, kSubMessageId);
  a.subId = 491;
  MapEnterResponse& r = a.SetBody<MapEnterResponse>();
  r.result = 0;
  r.entryCount = p.passed;
  for (const std::string& head : p.heads) {
    MapEntryInfo e;
    std::copy_n(head.begin(), std::min(head.size(), sizeof e.openId - 1), e.openId);
    r.entries.push_back(e);
  }
  r.starCount = p.stars;
  std::printf("localserver: map: %d steps passed, %u stars\n", p.passed, p.stars);
  return a;
}

void AnswerMapEnter(Context& ctx, const MessageRecord& req) {
  MessageRecord a = ProgressAnswer(req);
  Reply(ctx, a);
}

void AddStars(MapProgress& p, uint32_t stars) {
  p.stars = static_cast<uint32_t>(std::min<int64_t>(int64_t{p.stars} + stars, kAccountLimit));
}

}  // namespace

uint32_t MapLevel() { return Data().level; }

bool RecordMapStepResult(int32_t step, uint8_t grade, bool goalMet) {
  MapProgress& p = OwnProgress();
  MapStep row;
  const bool known = FindMapStep(MapLevel(), step, row);
  const bool open = step == p.passed + 1 && known && p.stars >= row.stars;
  if (step > p.passed && !open) {
    std::printf("localserver: map step %d is not open (%d passed, %u stars of %u): not counted\n", step, p.passed,
                p.stars, row.stars);
    return false;
  }
  if (!goalMet) return false;
  // Each step's best result counts once: a better one adds the stars it
  // earns beyond the step's best before.
  uint32_t& best = p.stepStars[std::to_string(step)];
  const uint32_t earned = StarsOfGrade(grade);
  if (earned > best) {
    AddStars(p, earned - best);
    best = earned;
  }
  if (step <= p.passed) {
    std::printf("localserver: map step %d passed again: %d steps passed as before, %u stars\n", step, p.passed,
                p.stars);
    return false;
  }
  const size_t room = proto::ListLimit(MapEnterResponse::Desc(), "entries");
  if (p.heads.size() >= room) {
    std::printf("localserver: map step %d: the map holds no more steps: not counted\n", step);
    return false;
  }
  p.passed = step;
  // The step's icon shows the head of the player who passed it.
  p.heads.push_back(AccountPlayer());
  std::printf("localserver: map step %d passed: %d steps passed, %u stars\n", step, p.passed, p.stars);
  return true;
}

uint16_t HelpOpenMapStep(Context& ctx, const MessageRecord& req, const std::string& friendId) {
  constexpr uint16_t kNoOpenStep = 1;
  MapProgress& p = OwnProgress();
  const int32_t step = p.passed + 1;
  MapStep row;
  if (!FindMapStep(MapLevel(), step, row)) {
    std::printf("localserver: friends' floor invitation of %s for map step %d of level %u: no such step; refused "
                "with %u\n",
                friendId.c_str(), step, MapLevel(), unsigned{kNoOpenStep});
    return kNoOpenStep;
  }
  if (p.helpedStep != step) {
    p.helpedStep = step;
    p.helpers.clear();
  }
  if (std::find(p.helpers.begin(), p.helpers.end(), friendId) != p.helpers.end()) {
    std::printf("localserver: friends' floor invitation of %s: helped map step %d already; refused with %u\n",
                friendId.c_str(), step, unsigned{kTakenAlready});
    return kTakenAlready;
  }
  p.helpers.push_back(friendId);
  AddStars(p, row.friendBonus);
  std::printf("localserver: friends' floor invitation of %s helps map step %d: %u stars more, %u stars\n",
              friendId.c_str(), step, row.friendBonus, p.stars);
  if (ctx.resultCode <= 0) Send(ctx.client, ProgressAnswer(req));
  return 0;
}

std::vector<std::string> OpenMapStepHelpers() {
  const MapProgress& p = OwnProgress();
  return p.helpedStep == p.passed + 1 ? p.helpers : std::vector<std::string>{};
}

bool AddMapAnswers(AnswerTable& table, const std::string& dataDir) {
  bool missing = false;
  if (!LoadMap(dataDir + "/map.txt", Data(), &missing)) {
    if (!missing) return false;
    Data() = MapData{};
    std::printf("localserver: no map progress\n");
  }
  table.AddSub(490, &AnswerMapEnter);
  return true;
}

}  // namespace localserver

// The map: the map level the login answer names and the answer to the map
// being opened (490 -> 491: the steps passed, whose heads they show, and the
// star count), the account's; DATA/map.txt says where a new player starts.
// A friends' floor result that meets its step's goal passes the step when
// it is the next open one (answers_floor.cpp).
#include <algorithm>
#include <cstdio>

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
// show) and the stars, the account's "map" part; map.txt's at first.
struct MapProgress {
  int32_t passed = 0;
  uint32_t stars = 0;
  std::vector<std::string> heads;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(MapProgress, passed, stars, heads)

MapProgress& OwnProgress() { return AccountPart("map", MapProgress{Data().passed, Data().stars, Data().heads}); }

void AnswerMapEnter(Context& ctx, const MessageRecord& req) {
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
  Reply(ctx, a);
}

}  // namespace

uint32_t MapLevel() { return Data().level; }

bool RecordMapStepPassed(int32_t step) {
  MapProgress& p = OwnProgress();
  if (step <= p.passed) {
    std::printf("localserver: map step %d passed again: %d steps passed as before\n", step, p.passed);
    return false;
  }
  const size_t room = proto::ListLimit(MapEnterResponse::Desc(), "entries");
  if (step != p.passed + 1 || p.heads.size() >= room) {
    std::printf("localserver: map step %d is not the next open one (%d passed): not counted\n", step, p.passed);
    return false;
  }
  p.passed = step;
  // The step's icon shows the head of the player who passed it.
  p.heads.push_back(AccountPlayer());
  std::printf("localserver: map step %d passed: %d steps passed\n", step, p.passed);
  return true;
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

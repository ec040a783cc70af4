// The week's winners (winners.txt): the winner list (416) and the winner
// reward (415), sent after each login when the --after-login file has a
// "winners" or "winner-reward N" line. The winners are simulated players;
// the player's own rank and score close the list.
#include <cstring>
#include <string>
#include <vector>

#include "net/protocol/core_bodies.h"
#include "net/protocol/subs_391_417.h"
#include "tools/localserver/server.h"

namespace localserver {
namespace {

struct Winners {
  std::vector<RankPlayerInfo> entries;
  int32_t ownRank = 0;
  uint32_t ownScore = 0;
};

Winners& Data() {
  static Winners data;
  return data;
}

// Lines: "winner <score> <openId> <nickname...>" in order (at most the
// list's limit), "self <rank> <score>".
bool LoadWinners(const std::string& path, bool* missing) {
  const size_t limit = proto::ListLimit(WinnerListNotify::Desc(), "winners");
  return ReadDataFile(
      path,
      [&](const std::string& kind, std::istringstream& s, std::string& why) {
        if (kind == "self") {
          uint32_t rank = 0;
          if (!ReadNumber(s, rank) || !ReadNumber(s, Data().ownScore)) return Refuse(why, "self wants a rank and a score");
          Data().ownRank = static_cast<int32_t>(rank);
          return true;
        }
        if (kind != "winner") return Refuse(why, "unknown line");
        RankPlayerInfo w;
        std::string openId, name;
        if (!ReadNumber(s, w.score) || !(s >> openId)) return Refuse(why, "winner wants a score, an open id and a name");
        std::getline(s >> std::ws, name);
        if (name.empty() || name.size() >= sizeof w.nickName || openId.size() >= sizeof w.openId)
          return Refuse(why, "a winner's name is empty or longer than its field");
        if (Data().entries.size() >= limit) return Refuse(why, "more winners than the list holds");
        std::memcpy(w.openId, openId.data(), openId.size());
        std::memcpy(w.nickName, name.data(), name.size());
        Data().entries.push_back(w);
        return true;
      },
      missing);
}

}  // namespace

bool AddWinnerAnswers(AnswerTable& table, const std::string& dataDir) {
  (void)table;
  bool missing = false;
  if (LoadWinners(dataDir + "/winners.txt", &missing)) return true;
  return missing;  // a missing file lists nobody
}

bool WinnerListMessage(MessageRecord& out) {
  if (Data().entries.empty()) return false;
  WinnerListNotify& list = out.SetBody<WinnerListNotify>();
  list.winners = Data().entries;
  list.winnerCount = static_cast<uint16_t>(list.winners.size());
  list.value2 = static_cast<uint32_t>(Data().ownRank);
  list.value3 = Data().ownScore;
  out.head.msgId = kSubMessageId;
  out.subId = WinnerListNotify::kId;
  return true;
}

}  // namespace localserver
